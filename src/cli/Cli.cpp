#include "cli/Cli.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/Argumentos.h"
#include "cli/Progresso.h"
#include "cli/Relatorio.h"
#include "db/Conexao.h"
#include "db/Configuracao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"
#include "db/Senhas.h"
#include "run/LeitoresComponentes.h"
#include "run/TextosApuracao.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kPrograma = "tessarin-cli: ";

// Folder and settings file named on the command line must exist.
void ValidarCaminhos(const TArgumentos& a) {
  std::error_code ec;
  if (!fs::is_directory(a.Pasta, ec))
    throw EArgumentos("pasta não encontrada: " + Utf8Caminho(a.Pasta));
  if (a.Ini && !fs::is_regular_file(*a.Ini, ec))
    throw EArgumentos("arquivo de configuração não encontrado: " + Utf8Caminho(*a.Ini));
}

db::Configuracao Configuracao(const TArgumentos& a) {
  return a.Ini ? db::LerConfiguracao(*a.Ini, db::plataforma::PastaDoExecutavel())
               : db::LerConfiguracao();
}

// As the window at start: a failure is reported and the run tries again at its first lookup.
void ConectarNaPartida(db::Conexao& conexao, std::ostream& erros) {
  db::Senhas senhas = db::LerSenhasDoAmbiente();
  try {
    conexao.ConectarNaPartida(senhas);
  } catch (const db::EClienteFirebirdAusente& e) {
    erros << kPrograma << e.what() << '\n' << db::EFalhaConexao().what() << '\n';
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
  } catch (...) {
    return false;
  }
}

void Escrever(std::ostream& saida, TFormato formato, const TRelatorio& r) {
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
}

run::TResultadoApuracao Apurar(const TArgumentos& a, const run::TListaArquivos& lista,
                               run::TTabelaXML& tabela, std::ostream& erros) {
  db::Configuracao cfg = Configuracao(a);
  db::Conexao conexao(cfg.Servidor, cfg.Caminho);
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

int Reconciliar(const TArgumentos& a, std::ostream& saida, std::ostream& erros) {
  run::TListaArquivos lista = run::ListarArquivosXml(a.Pasta);
  if (lista.Nomes.empty()) {
    erros << run::ENenhumArquivoXml().what() << '\n';
    return ssSemArquivos;
  }
  run::TTabelaXML tabela;  // ordered as the window shows it after a run
  run::TResultadoApuracao resultado = Apurar(a, lista, tabela, erros);
  TRelatorio r{a.NomeTipo, a.Pasta,     tabela.Linhas(),
               resultado,  a.Continuar, run::SeparadorDecimalUsuario()};
  Escrever(saida, a.Formato, r);
  if (const auto& f = resultado.Falha) {
    erros << kPrograma << (f->Arquivo.empty() ? std::string() : Utf8Caminho(f->Arquivo) + ": ")
          << Utf8(f->Mensagem) << '\n';
    return BancoInacessivel(*f) ? ssBanco : ssFalhou;
  }
  return resultado.ArquivosComErro ? ssFalhou : ssConcluida;
}

}  // namespace

int Executar(const std::vector<fs::path>& argumentos, std::ostream& saida, std::ostream& erros) {
  TArgumentos a;
  try {
    a = LerArgumentos(argumentos);
    ValidarCaminhos(a);
  } catch (const EArgumentos& e) {
    erros << kPrograma << e.what() << '\n' << kUso;
    return ssArgumentos;
  }
  try {
    return Reconciliar(a, saida, erros);
  } catch (const EFOpenError& e) {
    erros << kPrograma << e.what() << '\n';
    return ssArgumentos;
  } catch (const std::exception& e) {
    erros << kPrograma << e.what() << '\n';
    return ssFalhou;
  }
}

}  // namespace cli
