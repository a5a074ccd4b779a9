#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "auditoria/Achados.h"
#include "auditoria/Chaves.h"

namespace auditoria {

namespace {

// Emitter's digits, model, series and environment: a voiding of the test
// environment covers no production number, nor the reverse.
using Serie = std::tuple<std::string, int, int, int>;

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
    brutas[{TextoDoCnpj(v->CNPJ), v->modelo, v->serie, v->ambiente}].push_back(
        {v->nNFIni, v->nNFFin, i});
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
// voiding of its environment and lowest start that covers it
// (tests/auditoria/lacunas_test.cpp).
void AcharLacunas(TResultadoAuditoria& r) {
  std::map<std::tuple<std::string, int, int, int>, std::vector<std::int64_t>> numeros;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (d.numero > 0) numeros[{d.cnpj_emitente, d.modelo, d.serie, d.ambiente}].push_back(d.numero);
  std::map<Serie, std::vector<Cobertura>> coberturas = Coberturas(r);
  static const std::vector<Cobertura> nenhuma;
  for (auto& [grupo, lista] : numeros) {
    std::sort(lista.begin(), lista.end());
    lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    auto it = coberturas.find({TextoDoCnpj(std::get<0>(grupo)), std::get<1>(grupo),
                               std::get<2>(grupo), std::get<3>(grupo)});
    const std::vector<Cobertura>& cob = it == coberturas.end() ? nenhuma : it->second;
    TLacuna base;
    std::tie(base.cnpj_emitente, base.modelo, base.serie, base.ambiente) = grupo;
    std::size_t k = 0;
    for (std::size_t i = 1; i < lista.size(); ++i)
      if (lista[i] > lista[i - 1] + 1)
        Dividir(base, lista[i - 1] + 1, lista[i] - 1, cob, k, r.Lacunas);
  }
}

// Each voiding searches the sorted numbers of its series for the first it
// covers, then walks while they stay inside its range.
void AcharInutilizacoesComDocumento(TResultadoAuditoria& r) {
  std::map<Serie, std::vector<std::pair<std::int64_t, std::size_t>>> numeros;
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    if (d.numero > 0)
      numeros[{TextoDoCnpj(d.cnpj_emitente), d.modelo, d.serie, d.ambiente}].push_back({d.numero, i});
  }
  for (auto& [serie, lista] : numeros) std::sort(lista.begin(), lista.end());
  std::vector<TAnomalia> achadas;
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const auto& v = r.Arquivos[i].Inutilizacao;
    if (!v || !v->Homologada()) continue;
    auto it = numeros.find({TextoDoCnpj(v->CNPJ), v->modelo, v->serie, v->ambiente});
    if (it == numeros.end()) continue;
    const auto& lista = it->second;
    for (auto d =
             std::lower_bound(lista.begin(), lista.end(), std::pair{v->nNFIni, std::size_t{0}});
         d != lista.end() && d->first <= v->nNFFin; ++d)
      achadas.push_back({i, r.Documentos[d->second].chave, anInutilizacaoComDocumento,
                         "A inutilização homologada dos números " + std::to_string(v->nNFIni) +
                             " a " + std::to_string(v->nNFFin) + " (modelo " +
                             std::to_string(v->modelo) + ", série " + std::to_string(v->serie) +
                             ") cobre o documento de número " + std::to_string(d->first)});
  }
  r.Anomalias.insert(r.Anomalias.end(), achadas.begin(), achadas.end());
}

}  // namespace auditoria
