/*
 * Builds a session from settings, passwords, connection and lookup, and tells database failures
 * from others. Construction only prepares these parts; Conectar() makes the start-up attempt with
 * the stored passwords.
 */
#include "db/Sessao.h"

#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"

namespace db {

Configuracao LerAjustes(const std::optional<std::filesystem::path>& ini) {
  return LerConfiguracao(ini.value_or(ArquivoConfiguracaoPadrao()),
                         plataforma::PastaDoExecutavel());
}

// Members are initialized in declaration order, which matters here: the connection needs ajustes_
// and the lookup needs *conexao_.
Sessao::Sessao(const OpcoesSessao& opcoes)
    : opcoes_(opcoes),
      ajustes_(LerAjustes(opcoes.Ini)),
      senhas_(LerSenhasDoAmbiente()),
      conexao_(std::make_unique<db::Conexao>(ajustes_.Servidor, ajustes_.Caminho,
                                             opcoes.TempoLimite.value_or(ajustes_.TempoLimite))),
      consulta_(CriarConsulta(*conexao_, opcoes.Lote || ajustes_.ConsultaEmLote)) {}

// Members end in reverse order: the lookup, the connection, then the passwords.
Sessao::~Sessao() = default;

void Sessao::Conectar() {
  conexao_->ConectarNaPartida(senhas_, opcoes_.Seguimento);
}

bool FalhaDoBanco(const std::exception_ptr& falha) {
  if (!falha) return false;
  try {
    // Rethrown only so that the catch clauses can sort it by type; nothing leaves this function.
    std::rethrow_exception(falha);
  } catch (const EFalhaConexao&) {
    return true;
  } catch (const EClienteFirebirdAusente&) {
    return true;
  } catch (const EBancoIndisponivel&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace db
