#pragma once
// The window's real components: the NF-e and SAT document components and
// the management database named by quorvel.ini.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/ComponentesJanela.h"
#include "db/ConsultaTotal.h"
#include "db/Sessao.h"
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
  // Safe on any thread: a session of its own (the settings read again).
  std::unique_ptr<auditoria::TLivrosAuditoria> AbrirLivrosAuditoria() override;

 private:
  std::optional<std::filesystem::path> arquivoIni_;  // none: looked for at each connection
  run::TComponentesDocumento documentos_;
  std::unique_ptr<db::Sessao> sessao_;  // the window's, from Conectar
  unsigned threads_ = 0;
};
