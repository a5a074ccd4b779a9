#include "cli/Cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "cli/Argumentos.h"
#include "cli/Auditoria.h"
#include "cli/Progresso.h"
#include "cli/Relatorio.h"
#include "cli/SaidaArquivo.h"
#include "cli/Visivel.h"
#include "db/Conexao.h"
#include "db/Configuracao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"
#include "db/Senhas.h"
#include "db/Sobre.h"
#include "exportacao/TabelaApuracao.h"
#include "run/LeitoresComponentes.h"
#include "run/TextosApuracao.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kPrograma = "tessarin-cli: ";

// Folder and settings file named on the command line must exist.
void ValidarCaminhos(const TArgumentos& a) {
  std::error_code ec;
  if (!a.Versao && !fs::is_directory(a.Pasta, ec))
    throw EArgumentos("pasta não encontrada: " + Utf8Caminho(a.Pasta));
  if (a.Ini && !fs::is_regular_file(*a.Ini, ec))
    throw EArgumentos("arquivo de configuração não encontrado: " + Utf8Caminho(*a.Ini));
}

db::Configuracao Configuracao(const TArgumentos& a) {
  return a.Ini ? db::LerConfiguracao(*a.Ini, db::plataforma::PastaDoExecutavel())
               : db::LerConfiguracao();
}

// As the window at start: a failure is reported and the run tries again at
// its first lookup, whose failure then gives the reason (a missing client
// library included).
void ConectarNaPartida(db::Conexao& conexao, std::ostream& erros) {
  db::Senhas senhas = db::LerSenhasDoAmbiente();
  try {
    conexao.ConectarNaPartida(senhas);
  } catch (const db::EClienteFirebirdAusente&) {
    erros << db::EFalhaConexao().what() << '\n';
  } catch (const db::EFalhaConexao& e) {
    erros << e.what() << '\n';
  }
  db::Apagar(senhas.Primaria);
  db::Apagar(senhas.Alternativa);
}

bool BancoInacessivel(const run::TFalhaApuracao& falha) {
  try {
    std::rethrow_exception(falha.Excecao);
  } catch (const db::EFalhaConexao&) {
    return true;
  } catch (const db::EClienteFirebirdAusente&) {
    return true;
  } catch (const db::EBancoIndisponivel&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Whether the whole report reached the output (every write and the flush).
bool Escrever(std::ostream& saida, TFormato formato, const TRelatorio& r) {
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
  saida.flush();
  return static_cast<bool>(saida);
}

run::TResultadoApuracao Apurar(const TArgumentos& a, const run::TListaArquivos& lista,
                               run::TTabelaXML& tabela, std::ostream& erros) {
  db::Configuracao cfg = Configuracao(a);
  db::Conexao conexao(cfg.Servidor, cfg.Caminho, a.TempoLimite.value_or(cfg.TempoLimite));
  ConectarNaPartida(conexao, erros);
  std::unique_ptr<db::ConsultaTotal> consulta =
      db::CriarConsulta(conexao, a.Lote || cfg.ConsultaEmLote);
  run::TComponentesDocumento componentes;
  run::TApuracao apuracao(tabela, componentes.Leitores(), *consulta);
  apuracao.LerEmParalelo(a.Threads.value_or(cfg.Threads), run::FabricaComponentesDocumento());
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
    bool banco = BancoInacessivel(*f);
    // A database failure is not the file's: the file is not named.
    std::string arquivo = banco || f->Arquivo.empty() ? "" : Utf8Caminho(f->Arquivo) + ": ";
    erros << kPrograma << Visivel(arquivo) << VisivelEmMensagem(Utf8(f->Mensagem)) << '\n';
    return banco ? ssBanco : ssFalhou;
  }
  return resultado.ArquivosComErro ? ssFalhou : ssConcluida;
}

int Reconciliar(const TArgumentos& a, std::ostream& saida, std::ostream& erros) {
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
  errno = 0;
  bool escrito = Escrever(saida, a.Formato, r);
  int erroEscrita = errno;
  int status = StatusDaApuracao(resultado, erros);
  if (!escrito) {
    // A cut or empty report must not pass for a result, whatever the run gave.
    erros << kPrograma << "não foi possível escrever o relatório: "
          << (erroEscrita ? std::strerror(erroEscrita) : "erro de escrita") << '\n';
    status = ssSaida;
  }
  if (a.Saida && !GravarSaida(*a.Saida, r, a.Tipo, inicio, erros)) status = ssSaida;
  return status;
}

}  // namespace

int Executar(const std::vector<fs::path>& argumentos, std::ostream& saida, std::ostream& erros) {
  TArgumentos a;
  try {
    a = LerArgumentos(argumentos);
    if (a.Auditoria && !a.Versao) return ExecutarAuditoria(a, saida, erros);
    ValidarCaminhos(a);
  } catch (const EArgumentos& e) {
    erros << kPrograma << Visivel(e.what()) << '\n' << kUso;
    return ssArgumentos;
  }
  if (a.Versao) {
    saida << db::TextoSobre(db::DescreverInstalacao(a.Ini));
    return ssConcluida;
  }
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

}  // namespace cli
