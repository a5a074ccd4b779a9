/*
 * Runs the audit as a fixed sequence and turns each outcome into an exit status. ExecutarAuditoria
 * checks the paths, then Auditar reads the EFD files, lists the sources, connects to the books
 * unless told not to, audits, compares with the EFD data and writes the result. Cheap refusals
 * come first, so a bad path or an empty folder ends the run before any connection is tried.
 * Exceptions that Auditar does not handle itself are mapped to a status in ExecutarAuditoria.
 */
#include "cli/Auditoria.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "auditoria/Auditoria.h"
#include "auditoria/EfdAuditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/efd/LeitorEfd.h"
#include "cli/Cli.h"
#include "cli/Progresso.h"
#include "cli/Relatorio.h"
#include "cli/SaidaArquivo.h"
#include "db/Conexao.h"
#include "db/Configuracao.h"
#include "db/ErrosBanco.h"
#include "db/Plataforma.h"
#include "db/Senhas.h"
#include "exportacao/TabelaAuditoria.h"
#include "run/Apuracao.h"
#include "run/TextosApuracao.h"

namespace fs = std::filesystem;

namespace cli {

namespace {

constexpr const char* kPrograma = "tessarin-cli: ";

void ValidarCaminhos(const TArgumentos& a) {
  // The error_code overloads do not throw: a path whose state cannot be read is reported as not
  // found, like a missing one.
  std::error_code ec;
  for (const fs::path& p : a.Pastas)
    if (!fs::is_directory(p, ec)) throw EArgumentos("pasta não encontrada: " + Utf8Caminho(p));
  if (a.Ini && !fs::is_regular_file(*a.Ini, ec))
    throw EArgumentos("arquivo de configuração não encontrado: " + Utf8Caminho(*a.Ini));
  for (const fs::path& p : a.Efd)
    if (!fs::is_regular_file(p, ec))
      throw EArgumentos("arquivo EFD não encontrado: " + Utf8Caminho(p));
}

// Every EFD file, before the audit: one that cannot be read stops the run
// (EFOpenError); the lines a file could not read go with the result.
std::vector<efd::TArquivoEfd> LerEfds(const TArgumentos& a) {
  std::vector<efd::TArquivoEfd> arquivos;
  for (const fs::path& p : a.Efd) arquivos.push_back(efd::LerEfd(p));
  return arquivos;
}

// The books through the batch lookup on a connection made as the window makes it.
class Banco {
 public:
  explicit Banco(const TArgumentos& a) {
    db::Configuracao cfg = a.Ini ? db::LerConfiguracao(*a.Ini, db::plataforma::PastaDoExecutavel())
                                 : db::LerConfiguracao();
    conexao_ = std::make_unique<db::Conexao>(cfg.Servidor, cfg.Caminho);
    db::Senhas senhas = db::LerSenhasDoAmbiente();
    // Both ways out of the connection attempt erase the passwords, so neither is left behind in
    // senhas.
    try {
      conexao_->ConectarNaPartida(senhas);
    } catch (...) {
      db::Apagar(senhas.Primaria);
      db::Apagar(senhas.Alternativa);
      throw;
    }
    db::Apagar(senhas.Primaria);
    db::Apagar(senhas.Alternativa);
    livros_ = std::make_unique<auditoria::TLivrosEmLote>(*conexao_);
  }
  auditoria::TLivrosAuditoria& Livros() { return *livros_; }

 private:
  // Declared before livros_, so it is destroyed after the lookup that was built on it.
  std::unique_ptr<db::Conexao> conexao_;
  std::unique_ptr<auditoria::TLivrosEmLote> livros_;
};

void Escrever(std::ostream& saida, TFormato formato, const auditoria::TResultadoAuditoria& r) {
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
  saida.flush();
}

// The documents to the file of --saida; false (and a message) when it cannot be written.
bool GravarSaida(const fs::path& arquivo, const auditoria::TResultadoAuditoria& r,
                 const exportacao::TDataHora& inicio, std::ostream& erros) {
  // Only export errors become false; anything else goes up to ExecutarAuditoria.
  try {
    GravarTabela(arquivo, exportacao::TabelaDaAuditoria(r, inicio));
    return true;
  } catch (const exportacao::EExportacao& e) {
    erros << kPrograma << e.what() << '\n';
    return false;
  }
}

int Auditar(const TArgumentos& a, std::ostream& saida, std::ostream& erros) {
  std::vector<efd::TArquivoEfd> efds = LerEfds(a);
  auditoria::TListaAuditoria lista = auditoria::ListarFontes(a.Pastas, a.Recursivo);
  if (lista.Vazia()) {
    erros << run::ENenhumArquivoXml().what() << '\n';
    return ssSemArquivos;
  }
  // Declared out here because opcoes keeps a pointer into it during the audit.
  std::optional<Banco> banco;
  try {
    if (!a.SemBanco) banco.emplace(a);
  } catch (const db::EClienteFirebirdAusente& e) {
    // A missing client library prints its own message before the general connection one; the
    // status is the same.
    erros << kPrograma << e.what() << '\n' << db::EFalhaConexao().what() << '\n';
    return ssBanco;
  } catch (const db::EFalhaConexao& e) {
    erros << e.what() << '\n';
    return ssBanco;
  }
  auditoria::TOpcoesAuditoria opcoes;
  if (banco) opcoes.Livros = &banco->Livros();
  std::optional<TBarraProgresso> barra;
  if (TBarraProgresso::EhTerminal(stderr)) {
    barra.emplace(stderr);
    barra->Iniciada(lista.Fontes.size());
    // feitos is a count and the bar takes an index: the first finished source arrives as 1 and is
    // passed as 0.
    opcoes.Progresso = [&](std::size_t feitos, std::size_t) {
      barra->ArquivoConcluido(feitos - 1);
    };
  }
  auditoria::TResultadoAuditoria r;
  // Taken before the audit, so the saved table is given the starting time, not the end.
  const exportacao::TDataHora inicio = exportacao::AgoraLocal();
  try {
    r = auditoria::Auditar(lista, opcoes);
  } catch (const db::EFalhaConexao& e) {
    barra.reset();
    erros << e.what() << '\n';
    return ssBanco;
  }
  // The bar is destroyed before the result is written, since both may share a terminal.
  barra.reset();
  if (!a.Efd.empty()) auditoria::CompararComEfd(r, std::move(efds));
  Escrever(saida, a.Formato, r);
  // The result is already on saida by now, so ssSaida concerns just the extra file.
  if (a.Saida && !GravarSaida(*a.Saida, r, inicio, erros)) return ssSaida;
  return ssConcluida;
}

}  // namespace

int ExecutarAuditoria(const TArgumentos& a, std::ostream& saida, std::ostream& erros) {
  try {
    ValidarCaminhos(a);
  } catch (const EArgumentos& e) {
    erros << kPrograma << e.what() << '\n' << kUso;
    return ssArgumentos;
  }
  try {
    return Auditar(a, saida, erros);
  } catch (const EFOpenError& e) {  // a folder or an EFD file that cannot be read
    // Caught ahead of std::exception to keep its own status; unlike bad arguments, it prints no
    // usage text.
    erros << kPrograma << e.what() << '\n';
    return ssArgumentos;
  } catch (const std::exception& e) {
    erros << kPrograma << e.what() << '\n';
    return ssFalhou;
  }
}

}  // namespace cli
