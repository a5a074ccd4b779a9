#pragma once
// tessarin-cli as a function: arguments in, rendered run out, exit status back.
#include <filesystem>
#include <ostream>
#include <vector>

namespace cli {

// Exit statuses: a contract, scripts test them.
enum TStatusSaida {
  ssConcluida = 0,    // the run completed
  ssFalhou = 1,       // it stopped at a failing file, or (--continuar) some file failed
  ssArgumentos = 2,   // bad arguments
  ssBanco = 3,        // the database could not be reached, or was lost or silent during the run
  ssSemArquivos = 4,  // the folder holds no "*.xml" file
  ssSaida = 5,        // the report or the file of --saida could not be written
};

// The arguments after the program name. Writes the rows to `saida` and
// messages (and nothing else) to `erros`; a progress bar goes to the standard
// error only when that is a terminal.
int Executar(const std::vector<std::filesystem::path>& argumentos, std::ostream& saida,
             std::ostream& erros);

}  // namespace cli
