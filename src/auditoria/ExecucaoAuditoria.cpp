#include "auditoria/ExecucaoAuditoria.h"

#include <optional>
#include <utility>

#include "auditoria/EfdAuditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/efd/LeitorEfd.h"
#include "run/Apuracao.h"

namespace fs = std::filesystem;

namespace auditoria {

namespace {

std::vector<efd::TArquivoEfd> LerEfds(const TPedidoAuditoria& p, TAuditoriaExecutada& r) {
  std::vector<efd::TArquivoEfd> arquivos;
  for (const fs::path& e : p.Efd) {
    try {
      arquivos.push_back(efd::LerEfd(e));
    } catch (const std::exception& erro) {
      if (p.SeEfdIlegivel == seParar) throw;
      r.ErrosEfd.emplace_back(erro.what());
    }
  }
  return arquivos;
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

}  // namespace

TAuditoriaExecutada ExecutarAuditoria(const TPedidoAuditoria& p) {
  TAuditoriaExecutada r;
  std::vector<efd::TArquivoEfd> efds = LerEfds(p, r);
  const TListaAuditoria lista = ListarFontes(p.Pastas, p.Recursivo);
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
  if (!efds.empty()) CompararComEfd(r.Resultado, std::move(efds), {p.Threads});
  return r;
}

std::unique_ptr<TLivrosAuditoria> AbrirLivros(const db::OpcoesSessao& opcoes) {
  auto sessao = std::make_unique<db::Sessao>(opcoes);
  sessao->Conectar();
  return std::make_unique<TLivrosDaSessao>(std::move(sessao));
}

}  // namespace auditoria
