/*
 * Runs the folder audit for the command line and turns its outcome into an exit status. Auditar
 * builds the request, runs it with a progress bar when stderr is a terminal, prints the result and
 * then writes the file of --saida. Failures that leave no result travel as exceptions to
 * ExecutarAuditoria, which picks the message and the status. Failed writes are handled inside
 * Auditar and end as ssSaida.
 */
#include "cli/Auditoria.h"

#include <cstdio>
#include <optional>

#include "auditoria/ExecucaoAuditoria.h"
#include "cli/Cli.h"
#include "cli/EscritaPdf.h"
#include "cli/Progresso.h"
#include "cli/SaidaArquivo.h"
#include "cli/SaidasPadrao.h"
#include "cli/Visivel.h"
#include "db/ErrosBanco.h"
#include "db/Sessao.h"
#include "exportacao/RelatorioMes.h"
#include "exportacao/TabelaAuditoria.h"
#include "run/Apuracao.h"
#include "run/TextosApuracao.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kPrograma = "tessarin-cli: ";

void EscreverResultado(std::ostream& saida, TFormato formato,
                       const auditoria::TResultadoAuditoria& r) {
  switch (formato) {
    case fmCsv:
      EscreverAuditoriaCsv(saida, r);
      break;
    case fmJson:
      EscreverAuditoriaJson(saida, r);
      break;
    default:
      EscreverAuditoriaTabela(saida, r, run::SeparadorDecimalUsuario());
  }
}

// The documents to the file of --saida; false (and a message) when it cannot be written.
bool GravarSaida(const fs::path& arquivo, const auditoria::TResultadoAuditoria& r,
                 const exportacao::TDataHora& inicio, std::ostream& erros) {
  // Only export failures become a message and false; anything else goes on to the handlers of
  // ExecutarAuditoria.
  try {
    GravarTabela(arquivo, exportacao::TabelaDaAuditoria(r, inicio));
    return true;
  } catch (const exportacao::EExportacao& e) {
    erros << kPrograma << e.what() << '\n';
    return false;
  }
}

// --relatorio: the month-closing report to the file of --saida (a .pdf or
// .xlsx, as the arguments required); false (and a message) when it cannot be written.
bool GravarRelatorio(const fs::path& arquivo, const auditoria::TResultadoAuditoria& r,
                     const exportacao::TDataHora& inicio, std::ostream& erros) {
  try {
    const exportacao::TRelatorioMes mes = exportacao::MontarRelatorioMes(r, inicio);
    if (exportacao::FormatoRelatorio(arquivo) == exportacao::TFormatoRelatorio::Xlsx) {
      exportacao::GravarRelatorioMesXlsx(arquivo, mes);
    } else {
#ifdef TESSARIN_PDF
      GravarRelatorioMesPdf(arquivo, mes);
#endif
    }
    return true;
  } catch (const exportacao::EExportacao& e) {
    erros << kPrograma << e.what() << '\n';
    return false;
  }
}

// The database's failure as the reconciliation says it: the start-up's
// message alone, the others with the program's name.
void DizerFalhaDoBanco(std::ostream& erros) {
  // Rethrows the exception being handled to sort it by type, so this may be called only from
  // inside a catch block; with no active exception, "throw;" ends the program. The general handler
  // must stay last.
  try {
    throw;
  } catch (const db::EFalhaConexao& e) {
    erros << e.what() << '\n';
  } catch (const db::EClienteFirebirdAusente& e) {
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n' << db::EFalhaConexao().what() << '\n';
  } catch (const std::exception& e) {
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n';
  }
}

auditoria::TPedidoAuditoria Pedido(const TArgumentosAuditoria& a) {
  auditoria::TPedidoAuditoria p;
  p.Pastas = a.Pastas;
  p.Recursivo = a.Recursivo;
  p.Efd = a.Efd;
  // The settings are read for the thread count only when --threads was not given; an explicit 0
  // still counts as given.
  p.Threads = a.Threads ? *a.Threads : db::LerAjustes(a.Ini).Threads;
  // AbrirLivros stays unset with --sem-banco. Otherwise the books are opened when the audit calls
  // it, not here.
  if (!a.SemBanco)
    p.AbrirLivros = [opcoes = db::OpcoesSessao{.Ini = a.Ini, .TempoLimite = a.TempoLimite}] {
      return auditoria::AbrirLivros(opcoes);
    };
  return p;
}

int Auditar(const TArgumentosAuditoria& a, std::ostream& saida, std::ostream& erros) {
  auditoria::TPedidoAuditoria pedido = Pedido(a);
  std::optional<TBarraProgresso> barra;
  if (TBarraProgresso::EhTerminal(stderr)) {
    barra.emplace(stderr);
    // Zero done announces the total; later counts become positions from 0, so 3 done reports file
    // 2. The callback refers to `barra` and must not run after the bar is reset.
    pedido.Progresso = [&](std::size_t feitos, std::size_t total) {
      if (feitos == 0)
        barra->Iniciada(total);
      else
        barra->ArquivoConcluido(feitos - 1);
    };
  }
  // Taken before the run, so the exported file carries the moment the audit started, not the
  // moment it was written.
  const exportacao::TDataHora inicio = exportacao::AgoraLocal();
  auditoria::TResultadoAuditoria r;
  try {
    r = auditoria::ExecutarAuditoria(pedido).Resultado;
  } catch (...) {
    // The bar goes away before the exception reaches the handler that prints the message, as both
    // may write to stderr.
    barra.reset();
    throw;
  }
  barra.reset();
  int status = ssConcluida;
  // A failed print does not stop the function: the file of --saida is still attempted, and either
  // failure gives ssSaida.
  if (auto falha =
          FalhaDeEscrita(saida, [&](std::ostream& s) { EscreverResultado(s, a.Formato, r); })) {
    DizerFalhaDeEscrita(erros, *falha);
    status = ssSaida;
  }
  if (a.Saida && !(a.Relatorio ? GravarRelatorio(*a.Saida, r, inicio, erros)
                               : GravarSaida(*a.Saida, r, inicio, erros)))
    status = ssSaida;
  return status;
}

}  // namespace

int ExecutarAuditoria(const TArgumentosAuditoria& a, std::ostream& saida, std::ostream& erros) {
  try {
    return Auditar(a, saida, erros);
  } catch (const run::ENenhumArquivoXml& e) {
    erros << e.what() << '\n';
    return ssSemArquivos;
  } catch (const EFOpenError& e) {  // a folder or an EFD file that cannot be read
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n';
    return ssArgumentos;
  } catch (const std::exception& e) {
    // Both calls look at the exception in flight, so they have to stay inside this handler.
    if (db::FalhaDoBanco(std::current_exception())) {
      DizerFalhaDoBanco(erros);
      return ssBanco;
    }
    erros << kPrograma << VisivelEmMensagem(e.what()) << '\n';
    return ssFalhou;
  }
}

}  // namespace cli
