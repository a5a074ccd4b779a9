#include "auditoria/Auditoria.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "auditoria/Achados.h"
#include "auditoria/ChavesInvalidas.h"
#include "auditoria/EmPartes.h"
#include "auditoria/LeituraArquivo.h"
#include "run/LeituraParalela.h"

namespace auditoria {

namespace {

// Documents each key once: a later copy replaces the kept one only when it
// carries a protocol the kept one lacks; every copy's file is listed. The
// kept keys are found by open addressing over the documents' positions
// (+1; 0 for none), comparing the documents' own keys: as a map of key to
// position, without a copy of every key.
class Documentos {
 public:
  explicit Documentos(TResultadoAuditoria& r)
      : r_(r), hashes_(r.Documentos.size(), 0), vagas_(1024, 0) {}

  void Adicionar(TDocumentoAuditado d) {
    if (d.chave.empty()) {  // nothing to match it by
      hashes_.push_back(0);
      r_.Documentos.push_back(std::move(d));
      return;
    }
    const std::size_t hash = std::hash<std::string>()(d.chave);
    if (2 * (guardadas_ + 1) > vagas_.size()) Crescer();
    std::size_t& vaga = Vaga(d.chave, hash);
    if (vaga == 0) {
      vaga = r_.Documentos.size() + 1;
      ++guardadas_;
      hashes_.push_back(hash);
      r_.Documentos.push_back(std::move(d));
      return;
    }
    TDocumentoAuditado& mantido = r_.Documentos[vaga - 1];
    auto [dup, primeira] = duplicadas_.try_emplace(d.chave, r_.Duplicadas.size());
    if (primeira) r_.Duplicadas.push_back({d.chave, {mantido.Arquivo}});
    r_.Duplicadas[dup->second].Arquivos.push_back(d.Arquivo);
    if (mantido.situacao == stSemProtocolo && d.situacao != stSemProtocolo) mantido = std::move(d);
  }

 private:
  // The place of `chave`: its document's, or the empty one it would take.
  std::size_t& Vaga(const std::string& chave, std::size_t hash) {
    const std::size_t mascara = vagas_.size() - 1;
    for (std::size_t s = hash & mascara;; s = (s + 1) & mascara) {
      std::size_t& v = vagas_[s];
      if (v == 0 || (hashes_[v - 1] == hash && r_.Documentos[v - 1].chave == chave)) return v;
    }
  }
  void Crescer() {
    std::vector<std::size_t> antigas(2 * vagas_.size(), 0);
    antigas.swap(vagas_);
    const std::size_t mascara = vagas_.size() - 1;
    for (std::size_t v : antigas) {
      if (v == 0) continue;
      std::size_t s = hashes_[v - 1] & mascara;
      while (vagas_[s] != 0) s = (s + 1) & mascara;
      vagas_[s] = v;
    }
  }

  TResultadoAuditoria& r_;
  std::vector<std::size_t> hashes_;  // of each document's key (0 without one)
  std::vector<std::size_t> vagas_;   // a power of two, at most half taken
  std::size_t guardadas_ = 0;
  std::unordered_map<std::string, std::size_t> duplicadas_;
};

TArquivoAuditado ArquivoComErro(const TFonte& fonte, std::string mensagem) {
  TArquivoAuditado a;
  a.Fonte = fonte;
  a.Tipo = tqErro;
  a.Erro = std::move(mensagem);
  return a;
}

// A file reader and a source reader for each reading thread.
class LeitoresDasThreads {
 public:
  LeitoresDasThreads(std::size_t pedidas, std::size_t arquivos) {
    const unsigned efetivas = run::ThreadsEfetivas(
        static_cast<unsigned>(std::min<std::size_t>(pedidas, run::kMaximoThreads)));
    const std::size_t n = std::max<std::size_t>(1, std::min<std::size_t>(efetivas, arquivos));
    for (std::size_t t = 0; t < n; ++t) {
      fontes_.push_back(std::make_unique<TLeitorFontes>());
      arquivos_.push_back(std::make_unique<TLeitorArquivos>());
    }
  }
  unsigned Quantidade() const { return static_cast<unsigned>(arquivos_.size()); }

  // None when the audit was cancelled before the file was read.
  std::optional<TLeituraArquivo> Ler(std::size_t thread, const TFonte& fonte,
                                     const std::atomic<bool>* cancelar) {
    if (cancelar && cancelar->load()) return std::nullopt;
    std::string bytes = fontes_[thread]->Ler(fonte);
    return arquivos_[thread]->Ler(fonte, bytes);
  }

 private:
  std::vector<std::unique_ptr<TLeitorFontes>> fontes_;
  std::vector<std::unique_ptr<TLeitorArquivos>> arquivos_;
};

// The books load on a thread of their own when several are asked for (and
// one can be had), else here at once: the files are taken and the findings
// made meanwhile, which use nothing of the books. Then the first key taken
// is looked up there too: the batch lookup builds its table for keys of
// that kind at the first lookup of one (see TLivrosEmLote::TotaisLancados),
// and its answer is dropped (Conciliar asks again). Esperar gives the load's
// failure; Falhou tells of it early, so the files need not all be taken.
class CargaDosLivros {
 public:
  CargaDosLivros(TLivrosAuditoria* livros, bool aParte) {
    if (!livros) return;
    if (aParte) {
      try {
        carga_ = std::async(std::launch::async, [this, livros] { Carregar(*livros); });
        return;
      } catch (const std::system_error&) {  // no thread to be had
      }
    }
    livros->Preparar();
  }
  CargaDosLivros(const CargaDosLivros&) = delete;
  CargaDosLivros& operator=(const CargaDosLivros&) = delete;
  ~CargaDosLivros() { DarPrimeiraChave({}); }  // a thread still waiting for it ends

  bool Falhou() const { return falhou_.load(std::memory_order_relaxed); }
  // The key to look up first once loaded; only the first one given counts.
  void DarPrimeiraChave(const std::string& chave) {
    if (!chaveDada_ && carga_.valid()) {
      chaveDada_ = true;
      primeiraChave_.set_value(chave);
    }
  }
  void Esperar() {
    DarPrimeiraChave({});
    if (carga_.valid()) carga_.get();
  }

 private:
  void Carregar(TLivrosAuditoria& livros) {
    try {
      livros.Preparar();
    } catch (...) {
      falhou_ = true;
      throw;
    }
    try {
      if (std::string chave = chaveFutura_.get(); !chave.empty()) livros.TotalLancado(chave);
    } catch (...) {
    }
  }

  std::atomic<bool> falhou_{false};
  bool chaveDada_ = false;
  std::promise<std::string> primeiraChave_;
  std::future<std::string> chaveFutura_ = primeiraChave_.get_future();
  std::future<void> carga_;  // last: waited for (by its destructor) before the rest goes
};

// Lets go of `documentos` on a thread of its own when several are asked for
// and one can be had; else when waited for.
std::future<void> Liberar(std::unique_ptr<Documentos> documentos, bool aParte) {
  auto liberar = [d = std::move(documentos)]() mutable { d.reset(); };
  if (aParte) {
    try {
      return std::async(std::launch::async, std::move(liberar));
    } catch (const std::system_error&) {
    }
  }
  return std::async(std::launch::deferred, std::move(liberar));
}

}  // namespace

TResultadoAuditoria Auditar(const TListaAuditoria& lista, const TOpcoesAuditoria& opcoes) {
  TResultadoAuditoria r;
  r.Pastas = lista.Pastas;
  r.ComBanco = opcoes.Livros != nullptr;
  r.Arquivos.reserve(lista.ArquivosIlegiveis.size() + lista.Fontes.size());  // one each
  for (const auto& [fonte, mensagem] : lista.ArquivosIlegiveis)
    r.Arquivos.push_back(ArquivoComErro(fonte, mensagem));

  const std::size_t total = lista.Fontes.size();
  auto leitores = std::make_unique<LeitoresDasThreads>(opcoes.Threads, total);
  // Files are read ahead on the reading threads and taken here in list order:
  // each file's reading depends on that file alone, so what follows sees
  // what reading them one after another gives. The readers and the window
  // of files read ahead go once the files are in.
  auto leitura = std::make_unique<run::TLeituraParalela<std::optional<TLeituraArquivo>>>(
      total, leitores->Quantidade(),
      [&](std::size_t thread, std::size_t posicao) {
        return leitores->Ler(thread, lista.Fontes[posicao], opcoes.Cancelar);
      },
      8, run::kAdianteNoInicio);
  const bool variasThreads = TDivisao{opcoes.Threads, 1}.Partes(2) > 1;
  // The books load while the files are read (and, on several threads, taken).
  CargaDosLivros carga(opcoes.Livros, variasThreads);
  auto documentos = std::make_unique<Documentos>(r);  // so does its index
  for (std::size_t i = 0; i < total; ++i) {
    if (carga.Falhou()) break;  // thrown below: what was taken is dropped
    if (opcoes.Cancelar && opcoes.Cancelar->load()) {
      r.Cancelada = true;
      break;
    }
    const TFonte& fonte = lista.Fontes[i];
    const std::size_t indice = r.Arquivos.size();
    try {
      std::optional<TLeituraArquivo> lido = leitura->Proximo();
      if (!lido) {  // left unread: the audit was cancelled meanwhile
        r.Cancelada = true;
        break;
      }
      r.Arquivos.push_back(std::move(lido->Arquivo));
      for (TDocumentoAuditado& d : lido->Documentos) {
        d.Arquivo = indice;
        if (!d.chave.empty()) carga.DarPrimeiraChave(d.chave);
        documentos->Adicionar(std::move(d));
      }
    } catch (const std::exception& e) {  // the file or member could not be read
      r.Arquivos.push_back(ArquivoComErro(fonte, e.what()));
    }
    if (opcoes.Progresso) opcoes.Progresso(i + 1, total);
  }
  leitura.reset();
  leitores.reset();
  if (carga.Falhou()) carga.Esperar();
  // The documents' index goes on a thread of its own while the findings are
  // made (nothing uses it any more); waited for before returning.
  std::future<void> indiceLiberado = Liberar(std::move(documentos), variasThreads);
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i)
    if (r.Arquivos[i].Tipo == tqErro) r.Erros.push_back(i);

  const TDivisao divisao{opcoes.Threads, opcoes.ItensPorThread};
  AcharChavesInvalidas(r, divisao);
  MarcarCancelamentos(r, divisao);
  AcharEventosSemDocumento(r, divisao);
  AcharConflitosNumeracao(r);
  AcharLacunas(r);
  AcharInutilizacoesComDocumento(r);
  AcharAnomaliasDaReforma(r);
  // In the order of their files, whichever step found each.
  std::stable_sort(r.Anomalias.begin(), r.Anomalias.end(),
                   [](const TAnomalia& a, const TAnomalia& b) { return a.Arquivo < b.Arquivo; });
  // What the books are looked up against, while they may still be loading.
  std::optional<TChavesDaPasta> daPasta;
  if (opcoes.Livros) daPasta.emplace(r, divisao);
  carga.Esperar();
  if (opcoes.Livros) Conciliar(r, *opcoes.Livros, *daPasta, divisao);
  Totalizar(r);
  indiceLiberado.wait();
  return r;
}

}  // namespace auditoria
