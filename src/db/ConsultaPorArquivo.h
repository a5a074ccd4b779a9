#pragma once
// The per-file lookup: one CONTAINING query per lookup text, the parameter
// always bound, the first row returned deciding.
#include "db/Conexao.h"
#include "db/ConsultaTotal.h"

namespace db {

// The lookup query exactly as the management system's books are read.
extern const char* const kSqlConsulta;

class ConsultaPorArquivo : public ConsultaTotal {
 public:
  // `conexao` must outlive this object.
  explicit ConsultaPorArquivo(Conexao& conexao) : conexao_(conexao) {}

  // Drops an attachment the server no longer knows, so the first lookup of
  // this run attaches again (once) instead of failing until a restart.
  void IniciarApuracao() override;

 protected:
  // Attaches first when not connected (EFalhaReconexao when that fails). A
  // text longer than the parameter's declared length is cut to it. Waits end
  // within the connection's time limit (EBancoSemResposta); other failures
  // raise EBancoDados.
  std::optional<Currency> Consultar(TextoView textoConsulta) override;

 private:
  std::optional<Currency> ConsultarConectada(TextoView textoConsulta);

  Conexao& conexao_;
};

}  // namespace db
