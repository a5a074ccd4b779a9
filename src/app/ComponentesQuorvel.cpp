#include "app/ComponentesQuorvel.h"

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

}  // namespace

TComponentesQuorvel::TComponentesQuorvel() = default;

TComponentesQuorvel::TComponentesQuorvel(std::filesystem::path arquivoIni)
    : arquivoIni_(std::move(arquivoIni)) {}

TComponentesQuorvel::~TComponentesQuorvel() = default;

void TComponentesQuorvel::Conectar() {
  const db::Configuracao cfg = db::LerConfiguracao(
      arquivoIni_.value_or(db::ArquivoConfiguracaoPadrao()), db::plataforma::PastaDoExecutavel());
  consulta_.reset();
  threads_ = cfg.Threads;
  conexao_ = std::make_unique<db::Conexao>(cfg.Servidor, cfg.Caminho, cfg.TempoLimite);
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
