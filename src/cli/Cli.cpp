#include "cli/Cli.h"

#include <cstdio>
#include <optional>
#include <variant>

#include "cli/Argumentos.h"
#include "cli/Auditoria.h"
#include "cli/Progresso.h"
#include "cli/Relatorio.h"
#include "cli/SaidaArquivo.h"
#include "cli/SaidasPadrao.h"
#include "cli/Visivel.h"
#include "db/ErrosBanco.h"
#include "db/Sessao.h"
#include "db/Sobre.h"
#include "exportacao/TabelaApuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/TextosApuracao.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kPrograma = "tessarin-cli: ";

void EscreverRelatorio(std::ostream& saida, TFormato formato, const TRelatorio& r) {
  switch (formato) {
    case fmCsv:
      EscreverCsv(saida, r);
      break;
    case fmJson:
      EscreverJson(saida, r);
      break;
    default:
      EscreverTabela(saida, r);
  }
}

// As the window at start: a failure is reported and the run tries again at
// its first lookup, whose failure then gives the reason (a missing client
// library included), within what is left of the one limit.
run::TResultadoApuracao Apurar(const TArgumentosApuracao& a, const run::TListaArquivos& lista,
                               run::TTabelaXML& tabela, std::ostream& erros) {
  db::Sessao sessao({.Ini = a.Ini,
                     .TempoLimite = a.TempoLimite,
                     .Lote = a.Lote,
                     .Seguimento = db::Conexao::sgApuracaoEmSeguida});
  try {
    sessao.Conectar();
  } catch (const db::EClienteFirebirdAusente&) {
    erros << db::EFalhaConexao().what() << '\n';
  } catch (const db::EFalhaConexao& e) {
    erros << e.what() << '\n';
  }
  run::TComponentesDocumento componentes;
  run::TApuracao apuracao(tabela, componentes.Leitores(), sessao.Consulta());
  apuracao.LerEmParalelo(a.Threads.value_or(sessao.Ajustes().Threads),
                         run::FabricaComponentesDocumento());
  std::optional<TBarraProgresso> barra;
  if (TBarraProgresso::EhTerminal(stderr)) barra.emplace(stderr);
  return apuracao.Executar(lista, a.Tipo, barra ? &*barra : nullptr,
                           a.Continuar ? run::tfContinuar : run::tfRegistrar);
}

// The rows, as printed, to the file of --saida; false (and a message) when it cannot be written.
bool GravarSaida(const fs::path& arquivo, const TRelatorio& r, run::TTipoApuracao tipo,
                 const exportacao::TDataHora& inicio, std::ostream& erros) {
  try {
    GravarTabela(arquivo, exportacao::TabelaDaApuracao(
                              r.Linhas, fs::absolute(r.Pasta).lexically_normal(), tipo, inicio));
    return true;
  } catch (const exportacao::EExportacao& e) {
    erros << kPrograma << e.what() << '\n';
    return false;
  }
}

// Reports the failure that stopped the run, if any.
int StatusDaApuracao(const run::TResultadoApuracao& resultado, std::ostream& erros) {
  if (const auto& f = resultado.Falha) {
    bool banco = db::FalhaDoBanco(f->Excecao);
    // A database failure is not the file's: the file is not named.
    std::string arquivo = banco || f->Arquivo.empty() ? "" : Utf8Caminho(f->Arquivo) + ": ";
    erros << kPrograma << Visivel(arquivo) << VisivelEmMensagem(Utf8(f->Mensagem)) << '\n';
    return banco ? ssBanco : ssFalhou;
  }
  return resultado.ArquivosComErro ? ssFalhou : ssConcluida;
}

int Reconciliar(const TArgumentosApuracao& a, std::ostream& saida, std::ostream& erros) {
  run::TListaArquivos lista = run::ListarArquivosXml(a.Pasta);
  if (lista.Nomes.empty()) {
    erros << run::ENenhumArquivoXml().what() << '\n';
    return ssSemArquivos;
  }
  run::TTabelaXML tabela;  // ordered as the window shows it after a run
  const exportacao::TDataHora inicio = exportacao::AgoraLocal();
  run::TResultadoApuracao resultado = Apurar(a, lista, tabela, erros);
  TRelatorio r{a.NomeTipo, a.Pasta,     tabela.Linhas(),
               resultado,  a.Continuar, run::SeparadorDecimalUsuario()};
  std::optional<std::string> falha =
      FalhaDeEscrita(saida, [&](std::ostream& s) { EscreverRelatorio(s, a.Formato, r); });
  int status = StatusDaApuracao(resultado, erros);
  if (falha) {
    // A cut or empty report must not pass for a result, whatever the run gave.
    DizerFalhaDeEscrita(erros, *falha);
    status = ssSaida;
  }
  if (a.Saida && !GravarSaida(*a.Saida, r, a.Tipo, inicio, erros)) status = ssSaida;
  return status;
}

int ExecutarApuracao(const TArgumentosApuracao& a, std::ostream& saida, std::ostream& erros) {
  try {
    return Reconciliar(a, saida, erros);
  } catch (const EFOpenError& e) {
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n';
    return ssArgumentos;
  } catch (const std::exception& e) {
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n';
    return ssFalhou;
  }
}

int ExecutarVersao(const TArgumentosVersao& a, std::ostream& saida, std::ostream& erros) {
  std::optional<std::string> falha = FalhaDeEscrita(
      saida, [&](std::ostream& s) { s << db::TextoSobre(db::DescreverInstalacao(a.Ini)); });
  if (!falha) return ssConcluida;
  DizerFalhaDeEscrita(erros, *falha);
  return ssSaida;
}

}  // namespace

int Executar(const std::vector<fs::path>& argumentos, std::ostream& saida, std::ostream& erros) {
  TArgumentos a;
  try {
    a = LerArgumentos(argumentos);
    ValidarCaminhos(a);
  } catch (const EArgumentos& e) {
    erros << kPrograma << Visivel(e.what()) << '\n' << kUso;
    return ssArgumentos;
  }
  if (auto* auditoria = std::get_if<TArgumentosAuditoria>(&a))
    return ExecutarAuditoria(*auditoria, saida, erros);
  if (auto* versao = std::get_if<TArgumentosVersao>(&a))
    return ExecutarVersao(*versao, saida, erros);
  return ExecutarApuracao(std::get<TArgumentosApuracao>(a), saida, erros);
}

}  // namespace cli
