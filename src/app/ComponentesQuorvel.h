#pragma once
// The window's real components: the NF-e and SAT document components and
// the management database named by quorvel.ini.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/ComponentesJanela.h"
#include "db/Conexao.h"
#include "db/ConsultaTotal.h"
#include "run/LeitoresComponentes.h"

class TComponentesQuorvel : public TComponentesJanela {
 public:
  // Settings from the first quorvel.ini found (db::ArquivoConfiguracaoPadrao).
  TComponentesQuorvel();
  // Settings from `arquivoIni` (defaults still relative to the executable).
  explicit TComponentesQuorvel(std::filesystem::path arquivoIni);
  ~TComponentesQuorvel() override;

  void Conectar() override;
  run::TLeitoresDocumento Leitores() override { return documentos_.Leitores(); }
  // Throws db::EFalhaConexao when Conectar has not run.
  db::ConsultaTotal& Consulta() override;
  std::string TextoSobre() override;
  // The Threads setting, as read by the last Conectar.
  unsigned ThreadsLeitura() const override { return threads_; }
  run::TFabricaLeitores FabricaLeitores() const override {
    return run::FabricaComponentesDocumento();
  }
  // Safe on any thread: it reads the settings again and opens its own connection.
  std::unique_ptr<auditoria::TLivrosAuditoria> AbrirLivrosAuditoria() override;

 private:
  std::optional<std::filesystem::path> arquivoIni_;  // none: looked for at each connection
  run::TComponentesDocumento documentos_;
  std::unique_ptr<db::Conexao> conexao_;
  std::unique_ptr<db::ConsultaTotal> consulta_;  // on conexao_
  unsigned threads_ = 0;
};
