#pragma once
// The standard streams as the program starts.

namespace cli {

// A closed standard input, output or error gets a stand-in that refuses
// writes, so that no file or connection the program opens takes its number
// (the report would go into the database's socket) and a write to a closed
// output fails as it should.
void OcuparSaidasFechadas();

}  // namespace cli
