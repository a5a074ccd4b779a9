/*
 * Ties the window to a database session built from the ini path, which Conectar must create before
 * Consulta can answer.
 */
#include "app/ComponentesQuorvel.h"

#include "auditoria/ExecucaoAuditoria.h"
#include "db/Sobre.h"

TComponentesQuorvel::TComponentesQuorvel() = default;

TComponentesQuorvel::TComponentesQuorvel(std::filesystem::path arquivoIni)
    : arquivoIni_(std::move(arquivoIni)) {}

TComponentesQuorvel::~TComponentesQuorvel() = default;

void TComponentesQuorvel::Conectar() {
  // Dropped first, so if building the new session throws, Consulta throws too instead of using the
  // old one.
  sessao_.reset();
  sessao_ = std::make_unique<db::Sessao>(db::OpcoesSessao{.Ini = arquivoIni_});
  // Read before connecting, so the setting is kept even when the connection fails.
  threads_ = sessao_->Ajustes().Threads;
  sessao_->Conectar();
}

db::ConsultaTotal& TComponentesQuorvel::Consulta() {
  if (!sessao_) throw db::EFalhaConexao();
  return sessao_->Consulta();
}

std::string TComponentesQuorvel::TextoSobre() {
  return db::TextoSobre(db::DescreverInstalacao(arquivoIni_));
}

std::unique_ptr<auditoria::TLivrosAuditoria> TComponentesQuorvel::AbrirLivrosAuditoria() {
  return auditoria::AbrirLivros(db::OpcoesSessao{.Ini = arquivoIni_});
}
