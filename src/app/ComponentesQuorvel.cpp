/*
 * Connects the window and a folder audit to the management database, each through a connection of
 * its own. Conectar keeps its connection and lookup in members for Consulta; AbrirLivrosAuditoria
 * hands its connection to the object it returns. Both read the settings again and hold the
 * passwords only while connecting.
 */
#include "app/ComponentesQuorvel.h"

#include "auditoria/LivrosEmLote.h"
#include "db/Configuracao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"
#include "db/Senhas.h"
#include "db/Sobre.h"

namespace {

// The passwords leave memory however the attempts end.
struct SenhasApagadas {
  db::Senhas senhas = db::LerSenhasDoAmbiente();
  ~SenhasApagadas() {
    db::Apagar(senhas.Primaria);
    db::Apagar(senhas.Alternativa);
  }
};

// The batch lookup with the connection it reads through.
class TLivrosComConexao : public auditoria::TLivrosAuditoria {
 public:
  // livros_ is built from the member, as the parameter has already been moved from by then.
  explicit TLivrosComConexao(std::unique_ptr<db::Conexao> conexao)
      : conexao_(std::move(conexao)), livros_(*conexao_) {}
  void Preparar() override { livros_.Preparar(); }
  std::optional<Currency> TotalLancado(std::string_view chave) override {
    return livros_.TotalLancado(chave);
  }
  void ParaCadaLancamento(const TVisitante& visitante) override {
    livros_.ParaCadaLancamento(visitante);
  }

 private:
  // Declared before livros_, which is built on it: constructed first and destroyed last.
  std::unique_ptr<db::Conexao> conexao_;
  auditoria::TLivrosEmLote livros_;
};

}  // namespace

TComponentesQuorvel::TComponentesQuorvel() = default;

TComponentesQuorvel::TComponentesQuorvel(std::filesystem::path arquivoIni)
    : arquivoIni_(std::move(arquivoIni)) {}

TComponentesQuorvel::~TComponentesQuorvel() = default;

void TComponentesQuorvel::Conectar() {
  const db::Configuracao cfg = db::LerConfiguracao(
      arquivoIni_.value_or(db::ArquivoConfiguracaoPadrao()), db::plataforma::PastaDoExecutavel());
  // The old lookup was made on the old connection, so it goes before conexao_ is replaced.
  consulta_.reset();
  threads_ = cfg.Threads;
  conexao_ = std::make_unique<db::Conexao>(cfg.Servidor, cfg.Caminho, cfg.TempoLimite);
  // Created before connecting, so that when ConectarNaPartida throws, Consulta still has a lookup
  // to return.
  consulta_ = db::CriarConsulta(*conexao_, cfg.ConsultaEmLote);
  SenhasApagadas s;
  conexao_->ConectarNaPartida(s.senhas);
}

db::ConsultaTotal& TComponentesQuorvel::Consulta() {
  if (!consulta_) throw db::EFalhaConexao();
  return *consulta_;
}

std::string TComponentesQuorvel::TextoSobre() {
  return db::TextoSobre(db::DescreverInstalacao(arquivoIni_));
}

std::unique_ptr<auditoria::TLivrosAuditoria> TComponentesQuorvel::AbrirLivrosAuditoria() {
  const db::Configuracao cfg = db::LerConfiguracao(
      arquivoIni_.value_or(db::ArquivoConfiguracaoPadrao()), db::plataforma::PastaDoExecutavel());
  auto conexao = std::make_unique<db::Conexao>(cfg.Servidor, cfg.Caminho, cfg.TempoLimite);
  SenhasApagadas s;
  // A failure here throws before anything is returned, and the window's own connection is
  // untouched.
  conexao->ConectarNaPartida(s.senhas);
  return std::make_unique<TLivrosComConexao>(std::move(conexao));
}
