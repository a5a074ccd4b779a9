#include "auditoria/ExecucaoAuditoria.h"

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "auditoria/EfdAuditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/efd/LeitorEfd.h"
#include "run/Apuracao.h"

namespace fs = std::filesystem;

namespace auditoria {

namespace {

struct TEfdsLidos {
  std::vector<efd::TArquivoEfd> arquivos;
  std::vector<std::string> erros;  // of the files left out
};

TEfdsLidos LerEfds(const TPedidoAuditoria& p) {
  TEfdsLidos lidos;
  for (const fs::path& e : p.Efd) {
    try {
      lidos.arquivos.push_back(efd::LerEfd(e));
    } catch (const std::exception& erro) {
      if (p.SeEfdIlegivel == seParar) throw;
      lidos.erros.emplace_back(erro.what());
    }
  }
  return lidos;
}

// The EFD files read on a thread of their own while the folders are listed
// and audited, when several threads are asked for and one can be had; else
// read here, before the folders, at once.
std::future<TEfdsLidos> LerEfdsAParte(const TPedidoAuditoria& p) {
  if (!p.Efd.empty() && p.Threads != 1) {
    try {
      return std::async(std::launch::async, [&p] { return LerEfds(p); });
    } catch (const std::system_error&) {
    }
  }
  std::promise<TEfdsLidos> lidos;
  lidos.set_value(LerEfds(p));
  return lidos.get_future();
}

// The books, or none when the policy lets a database failure pass.
std::unique_ptr<TLivrosAuditoria> Livros(const TPedidoAuditoria& p, TAuditoriaExecutada& r) {
  if (!p.AbrirLivros) return nullptr;
  try {
    return p.AbrirLivros();
  } catch (const std::exception&) {
    if (p.SeBancoFalhar == sbParar || !db::FalhaDoBanco(std::current_exception())) throw;
    r.SemLivros = true;
    return nullptr;
  }
}

// The books with their session: its connection goes once they are read.
class TLivrosDaSessao : public TLivrosAuditoria {
 public:
  explicit TLivrosDaSessao(std::unique_ptr<db::Sessao> sessao)
      : sessao_(std::move(sessao)), livros_(sessao_->Conexao()) {}
  void Preparar() override {
    livros_.Preparar();
    sessao_->Conexao().Desconectar();
  }
  std::optional<Currency> TotalLancado(std::string_view chave) override {
    return livros_.TotalLancado(chave);
  }
  std::vector<std::optional<Currency>> TotaisLancados(const std::vector<std::string_view>& chaves,
                                                      std::size_t partes) override {
    return livros_.TotaisLancados(chaves, partes);
  }
  std::size_t Lancamentos() const override { return livros_.Lancamentos(); }
  void ParaCadaLancamento(std::size_t inicio, std::size_t fim,
                          const TVisitante& visitante) const override {
    livros_.ParaCadaLancamento(inicio, fim, visitante);
  }

 private:
  std::unique_ptr<db::Sessao> sessao_;
  TLivrosEmLote livros_;
};

// The folders listed and audited into r, with the books when asked for;
// `listadas` is called once the folders are listed.
void AuditarPastas(const TPedidoAuditoria& p, TAuditoriaExecutada& r,
                   const std::function<void()>& listadas) {
  const TListaAuditoria lista = ListarFontes(p.Pastas, p.Recursivo);
  listadas();
  if (lista.Vazia()) throw run::ENenhumArquivoXml();
  if (p.Progresso) p.Progresso(0, lista.Fontes.size());
  std::unique_ptr<TLivrosAuditoria> livros = Livros(p, r);
  TOpcoesAuditoria opcoes;
  opcoes.Livros = livros.get();
  opcoes.Progresso = p.Progresso;
  opcoes.Cancelar = p.Cancelar;
  opcoes.Threads = p.Threads;
  try {
    r.Resultado = Auditar(lista, opcoes);
  } catch (const std::exception&) {
    if (!livros || p.SeBancoFalhar == sbParar || !db::FalhaDoBanco(std::current_exception())) throw;
    livros.reset();  // lost while reading the books: the folders alone
    opcoes.Livros = nullptr;
    r.SemLivros = true;
    r.Resultado = Auditar(lista, opcoes);
  }
}

}  // namespace

TAuditoriaExecutada ExecutarAuditoria(const TPedidoAuditoria& p) {
  TAuditoriaExecutada r;
  std::future<TEfdsLidos> leituraEfd = LerEfdsAParte(p);
  std::optional<TEfdsLidos> efds;
  // A file that cannot be read stops the audit before anything else fails:
  // it is taken as soon as it is read, and before any failure is thrown.
  auto tomarEfds = [&] {
    if (!efds && leituraEfd.valid()) efds = leituraEfd.get();  // taken once, even when it throws
  };
  try {
    AuditarPastas(p, r, [&] {
      if (leituraEfd.wait_for(std::chrono::seconds(0)) == std::future_status::ready) tomarEfds();
    });
  } catch (...) {
    tomarEfds();
    throw;
  }
  tomarEfds();
  r.ErrosEfd = std::move(efds->erros);
  if (!efds->arquivos.empty()) CompararComEfd(r.Resultado, std::move(efds->arquivos), {p.Threads});
  return r;
}

std::unique_ptr<TLivrosAuditoria> AbrirLivros(const db::OpcoesSessao& opcoes) {
  auto sessao = std::make_unique<db::Sessao>(opcoes);
  sessao->Conectar();
  return std::make_unique<TLivrosDaSessao>(std::move(sessao));
}

}  // namespace auditoria
