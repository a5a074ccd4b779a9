#pragma once
// The standard streams: as the program starts, and every write of a report.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

// A closed standard input, output or error gets a stand-in that refuses
// writes, so that no file or connection the program opens takes its number
// (the report would go into the database's socket) and a write to a closed
// output fails as it should.
void OcuparSaidasFechadas();

// Runs `escrever` on `saida` and flushes it: the cause (the system's text)
// when some byte did not reach the output, none when all did.
std::optional<std::string> FalhaDeEscrita(std::ostream& saida,
                                          const std::function<void(std::ostream&)>& escrever);

// "tessarin-cli: não foi possível escrever o relatório: <causa>"
void DizerFalhaDeEscrita(std::ostream& erros, const std::string& causa);

}  // namespace cli
