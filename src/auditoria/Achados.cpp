#include "auditoria/Achados.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "xml/Erros.h"

namespace auditoria {

namespace {

std::string Digitos(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

bool Documento(TTipoArquivo t) {
  return t == tqNFe || t == tqNFCe;
}

std::unordered_set<std::string> ChavesDosDocumentos(const TResultadoAuditoria& r) {
  std::unordered_set<std::string> chaves;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (!d.chave.empty()) chaves.insert(d.chave);
  return chaves;
}

}  // namespace

void MarcarCancelamentos(TResultadoAuditoria& r) {
  std::unordered_map<std::string, TEvidencia> provas;
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const TArquivoAuditado& a = r.Arquivos[i];
    for (const TEvento& e : a.Eventos)
      if (e.Cancelamento() && e.Registrado())
        provas.try_emplace(Digitos(e.chNFe),
                           TEvidencia{i, Documento(a.Tipo) ? pvRetEvento : pvEvento});
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& chave : a.Chaves) provas.try_emplace(chave, TEvidencia{i, pvCFeCanc});
  }
  for (TDocumentoAuditado& d : r.Documentos) {
    if (d.situacao == stCancelada) {  // by its own protocol
      d.evidencia = TEvidencia{d.Arquivo, pvProtNFe};
      continue;
    }
    if (d.chave.empty()) continue;
    auto it = provas.find(d.chave);
    if (it == provas.end()) continue;
    d.situacao = stCancelada;
    d.evidencia = it->second;
  }
}

void AcharEventosSemDocumento(TResultadoAuditoria& r) {
  std::unordered_set<std::string> chaves = ChavesDosDocumentos(r);
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const TArquivoAuditado& a = r.Arquivos[i];
    for (const TEvento& e : a.Eventos) {
      std::string chave = Digitos(e.chNFe);
      if (e.Cancelamento() && !chaves.count(chave))
        r.EventosSemDocumento.push_back({i, chave, e.tpEvento, e.cStat});
    }
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& chave : a.Chaves)
        if (!chaves.count(chave)) r.EventosSemDocumento.push_back({i, chave, std::string(), 0});
  }
}

void AcharConflitosNumeracao(TResultadoAuditoria& r) {
  using Numero = std::tuple<std::string, int, int, std::int64_t>;
  std::map<Numero, std::vector<std::size_t>> porNumero;
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    if (d.chave.empty() || d.numero <= 0) continue;
    porNumero[{d.cnpj_emitente, d.modelo, d.serie, d.numero}].push_back(i);
  }
  // Documents are each key once, so two documents under one number are two keys.
  for (auto& [n, docs] : porNumero) {
    if (docs.size() < 2) continue;
    TConflitoNumeracao c{std::get<0>(n), std::get<1>(n), std::get<2>(n), std::get<3>(n), {}, docs};
    for (std::size_t i : docs) c.Chaves.push_back(r.Documentos[i].chave);
    r.ConflitosNumeracao.push_back(std::move(c));
  }
}

namespace {

using Serie = std::tuple<std::string, int, int>;  // emitter, model, series

// A stretch of numbers covered by one voiding; stretches do not overlap.
struct Cobertura {
  std::int64_t inicio, fim;
  std::size_t arquivo;
};

// The homologated voidings of each series as disjoint stretches, each
// credited to the voiding that starts first.
std::map<Serie, std::vector<Cobertura>> Coberturas(const TResultadoAuditoria& r) {
  std::map<Serie, std::vector<Cobertura>> brutas;
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const auto& v = r.Arquivos[i].Inutilizacao;
    if (!v || !v->Homologada() || v->nNFFin < v->nNFIni) continue;
    brutas[{Digitos(v->CNPJ), v->modelo, v->serie}].push_back({v->nNFIni, v->nNFFin, i});
  }
  for (auto& [s, lista] : brutas) {
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Cobertura& a, const Cobertura& b) { return a.inicio < b.inicio; });
    std::vector<Cobertura> disjuntas;
    std::int64_t coberto = INT64_MIN;
    for (const Cobertura& c : lista) {
      std::int64_t inicio = std::max(c.inicio, coberto == INT64_MIN ? c.inicio : coberto + 1);
      if (inicio <= c.fim) disjuntas.push_back({inicio, c.fim, c.arquivo});
      coberto = std::max(coberto, c.fim);
    }
    lista = std::move(disjuntas);
  }
  return brutas;
}

// Appends the gap [a, b] split into covered and missing stretches; `k` is
// the first stretch that may still reach this or a later gap.
void Dividir(TLacuna base, std::int64_t a, std::int64_t b, const std::vector<Cobertura>& cob,
             std::size_t& k, std::vector<TLacuna>& saida) {
  auto trecho = [&](std::int64_t i, std::int64_t f, std::optional<std::size_t> arquivo) {
    TLacuna l = base;
    l.inicio = i;
    l.fim = f;
    l.Inutilizada = arquivo.has_value();
    l.Arquivo = arquivo;
    saida.push_back(std::move(l));
  };
  while (k < cob.size() && cob[k].fim < a) ++k;
  std::int64_t atual = a;
  for (std::size_t m = k; m < cob.size() && cob[m].inicio <= b; ++m) {
    if (cob[m].inicio > atual) trecho(atual, cob[m].inicio - 1, std::nullopt);
    std::int64_t fim = std::min(b, cob[m].fim);
    trecho(std::max(atual, cob[m].inicio), fim, cob[m].arquivo);
    atual = fim + 1;
    if (cob[m].fim > b) break;  // it reaches the next gap too
    k = m + 1;
  }
  if (atual <= b) trecho(atual, b, std::nullopt);
}

}  // namespace

// A sweep over sorted numbers and disjoint voided stretches; it must equal,
// a number at a time, crediting each missing number to the homologated
// voiding of lowest start that covers it (tests/auditoria/lacunas_test.cpp).
void AcharLacunas(TResultadoAuditoria& r) {
  std::map<std::tuple<std::string, int, int, int>, std::vector<std::int64_t>> numeros;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (d.numero > 0) numeros[{d.cnpj_emitente, d.modelo, d.serie, d.ambiente}].push_back(d.numero);
  std::map<Serie, std::vector<Cobertura>> coberturas = Coberturas(r);
  static const std::vector<Cobertura> nenhuma;
  for (auto& [grupo, lista] : numeros) {
    std::sort(lista.begin(), lista.end());
    lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    auto it =
        coberturas.find({Digitos(std::get<0>(grupo)), std::get<1>(grupo), std::get<2>(grupo)});
    const std::vector<Cobertura>& cob = it == coberturas.end() ? nenhuma : it->second;
    TLacuna base;
    std::tie(base.cnpj_emitente, base.modelo, base.serie, base.ambiente) = grupo;
    std::size_t k = 0;
    for (std::size_t i = 1; i < lista.size(); ++i)
      if (lista[i] > lista[i - 1] + 1)
        Dividir(base, lista[i - 1] + 1, lista[i] - 1, cob, k, r.Lacunas);
  }
}

namespace {

// What a key says of its emitter (positions 7-20) and of its model, series
// and year-month (21-22, 23-25, 3-6), as two numbers.
using Assinatura = std::pair<std::uint64_t, std::uint64_t>;

std::uint64_t Numero(std::string_view s) {
  std::uint64_t n = 0;
  for (char c : s) n = n * 10 + static_cast<std::uint64_t>(c - '0');
  return n;
}

Assinatura AssinaturaDaChave(std::string_view chave) {
  return {Numero(chave.substr(6, 14)),
          Numero(chave.substr(20, 5)) * 10000 + Numero(chave.substr(2, 4))};
}

struct HashAssinatura {
  std::size_t operator()(const Assinatura& a) const {
    return std::hash<std::uint64_t>()(a.first * 0x9E3779B97F4A7C15ull ^ a.second);
  }
};

// Whether a voiding of the folders covers the number a key carries
// (positions 26-34) in its emitter, model and series, whatever its answer.
class Inutilizacoes {
 public:
  explicit Inutilizacoes(const TResultadoAuditoria& r) {
    for (const TArquivoAuditado& a : r.Arquivos)
      if (const auto& v = a.Inutilizacao) {
        std::string cnpj = Digitos(v->CNPJ);
        if (cnpj.size() != 14) continue;
        std::uint64_t serie =
            static_cast<std::uint64_t>(v->modelo) * 1000 + static_cast<std::uint64_t>(v->serie);
        faixas_[{Numero(cnpj), serie}].push_back({v->nNFIni, v->nNFFin});
      }
  }
  bool Cobre(std::string_view chave) const {
    if (faixas_.empty()) return false;
    auto it = faixas_.find({Numero(chave.substr(6, 14)), Numero(chave.substr(20, 5))});
    if (it == faixas_.end()) return false;
    auto n = static_cast<std::int64_t>(Numero(chave.substr(25, 9)));
    for (auto [i, f] : it->second)
      if (n >= i && n <= f) return true;
    return false;
  }

 private:
  std::map<std::pair<std::uint64_t, std::uint64_t>,
           std::vector<std::pair<std::int64_t, std::int64_t>>>
      faixas_;
};

// Keeps the first of each key, in order.
void SemRepetir(std::vector<TLancadaSemXml>& v) {
  std::vector<std::size_t> ordem(v.size());
  for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&](std::size_t a, std::size_t b) { return v[a].chave < v[b].chave; });
  std::vector<bool> repetida(v.size(), false);
  for (std::size_t i = 1; i < ordem.size(); ++i)
    if (v[ordem[i]].chave == v[ordem[i - 1]].chave) repetida[ordem[i]] = true;
  std::size_t k = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (repetida[i]) continue;
    if (k != i) v[k] = std::move(v[i]);  // never onto itself: a self-move empties the key
    ++k;
  }
  v.resize(k);
}

}  // namespace

void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros) {
  for (TDocumentoAuditado& d : r.Documentos) {
    bool cancelada = d.situacao == stCancelada;
    d.valor_banco.reset();
    d.diferenca.reset();
    if (!d.chave.empty()) d.valor_banco = livros.TotalLancado(d.chave);  // never an empty text
    if (!d.valor_banco) {
      d.conciliacao = cancelada ? ccCancelada : ccNaoLancada;
      continue;
    }
    std::int64_t diferenca;
    if (!__builtin_sub_overflow(d.valor.Raw(), d.valor_banco->Raw(), &diferenca))
      d.diferenca = Currency::FromRaw(diferenca);  // else none: it does not fit
    d.conciliacao = cancelada                   ? ccCanceladaLancada
                    : d.valor == *d.valor_banco ? ccConferida
                                                : ccDivergente;
  }

  std::unordered_set<Assinatura, HashAssinatura> assinaturas;
  std::unordered_set<std::string> carregadas;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (d.chave.size() == 44) assinaturas.insert(AssinaturaDaChave(d.chave));
  for (const std::string& c : ChavesDosDocumentos(r)) carregadas.insert(c);
  for (const TArquivoAuditado& a : r.Arquivos) {
    for (const TEvento& e : a.Eventos) carregadas.insert(Digitos(e.chNFe));
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& c : a.Chaves) carregadas.insert(c);
  }
  Inutilizacoes inutilizacoes(r);
  std::string chave;  // reused: one row at a time, no allocation per row
  livros.ParaCadaLancamento([&](std::string_view texto, std::optional<Currency> total) {
    chave.clear();
    for (char c : texto)
      if (c >= '0' && c <= '9' && chave.size() <= 44) chave += c;
    if (chave.size() != 44 || !assinaturas.count(AssinaturaDaChave(chave))) return;
    if (carregadas.count(chave) || inutilizacoes.Cobre(chave)) return;
    r.LancadasSemXml.push_back({chave, total});
  });
  SemRepetir(r.LancadasSemXml);
}

namespace {

// Sums that do not fit Currency stop the audit rather than wrap.
void Somar(TSoma& s, Currency v) {
  std::int64_t t;
  if (__builtin_add_overflow(s.valor.Raw(), v.Raw(), &t))
    throw EConvertError(std::string("Valor Total fora do intervalo de Currency"));
  s.valor = Currency::FromRaw(t);
  ++s.quantidade;
}

}  // namespace

void Totalizar(TResultadoAuditoria& r) {
  TTotais t;
  for (const TArquivoAuditado& a : r.Arquivos) ++t.Arquivos[a.Tipo];
  t.Documentos = r.Documentos.size();
  TSoma autorizadas;
  for (const TDocumentoAuditado& d : r.Documentos) {
    if (d.ambiente == 2) {
      Somar(t.Homologacao, d.valor);
      continue;
    }
    Somar(t.PorSituacao[d.situacao], d.valor);
    if (d.conciliacao) Somar(t.PorConciliacao[*d.conciliacao], d.valor);
    Somar(t.PorModeloSerie[{d.modelo, d.serie}], d.valor);
    Somar(t.PorDia[d.emissao.value_or(std::string())], d.valor);
    if (d.situacao == stAutorizada) Somar(autorizadas, d.valor);
  }
  t.ValorAutorizado = autorizadas.valor;
  r.Totais = std::move(t);
}

}  // namespace auditoria
