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

// The database cannot serve the rest of the run: the run stops, and the
// message is about the database, not about the file being read.
class EBancoIndisponivel : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// Attaching again during a run failed; the server's reason is kept (it never
// holds the password).
class EFalhaReconexao : public EBancoIndisponivel {
 public:
  explicit EFalhaReconexao(const std::string& motivo)
      : EBancoIndisponivel("Não foi possível conectar ao banco de dados: " + motivo) {}
};

// The link to the server broke (network, server shut down or restarted).
class EConexaoPerdida : public EBancoIndisponivel {
 public:
  explicit EConexaoPerdida(const std::string& motivo)
      : EBancoIndisponivel("A conexão com o banco de dados foi perdida: " + motivo) {}
};

// No answer within the time limit: the wait was cancelled.
class EBancoSemResposta : public EBancoIndisponivel {
 public:
  explicit EBancoSemResposta(long long segundos)
      : EBancoIndisponivel("O banco de dados parou de responder: nenhuma resposta em " +
                           std::to_string(segundos) + " s.") {}
};

}  // namespace db
