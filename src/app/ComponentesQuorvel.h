#pragma once
// The window's real components: the NF-e and SAT document components and
// the management database named by quorvel.ini.
#include <filesystem>
#include <memory>

#include "app/ComponentesJanela.h"
#include "db/Conexao.h"
#include "db/ConsultaTotal.h"
#include "run/LeitoresComponentes.h"

class TComponentesQuorvel : public TComponentesJanela {
 public:
  // Settings from quorvel.ini beside the executable.
  TComponentesQuorvel();
  // Settings from `arquivoIni` (defaults still relative to the executable).
  explicit TComponentesQuorvel(std::filesystem::path arquivoIni);
  ~TComponentesQuorvel() override;

  void Conectar() override;
  run::TLeitoresDocumento Leitores() override { return documentos_.Leitores(); }
  // Throws db::EFalhaConexao when Conectar has not run.
  db::ConsultaTotal& Consulta() override;
  // Safe on any thread: it reads the settings again and opens its own connection.
  std::unique_ptr<auditoria::TLivrosAuditoria> AbrirLivrosAuditoria() override;

 private:
  std::filesystem::path arquivoIni_;
  run::TComponentesDocumento documentos_;
  std::unique_ptr<db::Conexao> conexao_;
  std::unique_ptr<db::ConsultaTotal> consulta_;  // on conexao_
};
