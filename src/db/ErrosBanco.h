#pragma once
// Failures of the management database, each its own type so that the
// window and the command line can tell them apart.
#include <string>

#include "xml/Erros.h"

namespace db {

// Both connection attempts failed; the reason is deliberately not kept.
class EFalhaConexao : public Exception {
 public:
  EFalhaConexao() : Exception(std::string("Falha na conexão!!!")) {}
};

// The Firebird client library cannot be loaded; the message names what to install.
class EClienteFirebirdAusente : public Exception {
 public:
  using Exception::Exception;
};

// A failure of the server or of the client library while querying, or a
// column that cannot be read as asked.
class EBancoDados : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace db
