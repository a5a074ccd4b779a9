#include "auditoria/Achados.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "auditoria/Chaves.h"

namespace auditoria {

namespace {

bool Documento(TTipoArquivo t) {
  return t == tqNFe || t == tqNFCe;
}

// Keys are looked up per environment: a test-environment event never names
// a production document, nor the reverse.
std::size_t Ambiente(int ambiente) {
  return ambiente == 2 ? 1 : 0;
}

}  // namespace

void MarcarCancelamentos(TResultadoAuditoria& r, const TDivisao& divisao) {
  std::unordered_map<std::string, TEvidencia> provas[2];
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const TArquivoAuditado& a = r.Arquivos[i];
    for (const TEvento& e : a.Eventos)
      if (e.Cancelamento() && e.Registrado())
        provas[Ambiente(e.ambiente)].try_emplace(
            TextoDaChave(e.chNFe), TEvidencia{i, Documento(a.Tipo) ? pvRetEvento : pvEvento});
    // A CFeCanc names the sale only: any environment.
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& chave : a.Chaves)
        for (auto& p : provas) p.try_emplace(chave, TEvidencia{i, pvCFeCanc});
  }
  // Each document is marked by itself from the proofs alone: runs of them at once.
  const std::size_t n = r.Documentos.size();
  EmPartes(n, divisao.Partes(n), [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) {
      TDocumentoAuditado& d = r.Documentos[i];
      if (d.situacao == stCancelada) {  // by its own protocol
        d.evidencia = TEvidencia{d.Arquivo, pvProtNFe};
        continue;
      }
      if (d.chave.empty()) continue;
      const auto& doAmbiente = provas[Ambiente(d.ambiente)];
      auto it = doAmbiente.find(d.chave);
      if (it == doAmbiente.end()) continue;
      d.situacao = stCancelada;
      d.evidencia = it->second;
    }
  });
}

// Must equal looking every event's key up in a map of all the documents'
// keys to their environments: only the events' keys are mapped, and the
// documents looked through (in runs) mark the environments of those they carry.
void AcharEventosSemDocumento(TResultadoAuditoria& r, const TDivisao& divisao) {
  // The environments of the documents of each event key, a bit each (Ambiente).
  std::unordered_map<std::string, std::atomic<unsigned>> ambientes;
  for (const TArquivoAuditado& a : r.Arquivos) {
    for (const TEvento& e : a.Eventos)
      if (e.Cancelamento()) ambientes.try_emplace(TextoDaChave(e.chNFe), 0u);
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& chave : a.Chaves) ambientes.try_emplace(chave, 0u);
  }
  const std::size_t n = ambientes.empty() ? 0 : r.Documentos.size();
  EmPartes(n, divisao.Partes(n), [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) {
      const TDocumentoAuditado& d = r.Documentos[i];
      if (d.chave.empty()) continue;
      auto doc = ambientes.find(d.chave);
      if (doc != ambientes.end())
        doc->second.fetch_or(1u << Ambiente(d.ambiente), std::memory_order_relaxed);
    }
  });
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const TArquivoAuditado& a = r.Arquivos[i];
    for (const TEvento& e : a.Eventos) {
      if (!e.Cancelamento()) continue;
      std::string chave = TextoDaChave(e.chNFe);
      if (!(ambientes.at(chave).load() & (1u << Ambiente(e.ambiente))))
        r.EventosSemDocumento.push_back({i, chave, e.tpEvento, e.cStat});
    }
    if (a.Tipo == tqCFeCancelamento)
      for (const std::string& chave : a.Chaves)
        if (!ambientes.at(chave).load())
          r.EventosSemDocumento.push_back({i, chave, std::string(), 0});
  }
}

// Must equal grouping the documents in a std::map by (CNPJ, model, series,
// number) and listing its groups of two or more in the map's order: the
// first document of each number is found by hash, and only the numbers
// taken more than once are sorted.
void AcharConflitosNumeracao(TResultadoAuditoria& r) {
  auto numero = [&](std::size_t i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    return std::tuple<std::string_view, int, int, std::int64_t>(d.cnpj_emitente, d.modelo, d.serie,
                                                                d.numero);
  };
  struct Hash {
    std::size_t operator()(const std::tuple<std::string_view, int, int, std::int64_t>& n) const {
      std::size_t h = std::hash<std::string_view>()(std::get<0>(n));
      for (std::uint64_t v :
           {static_cast<std::uint64_t>(std::get<1>(n)), static_cast<std::uint64_t>(std::get<2>(n)),
            static_cast<std::uint64_t>(std::get<3>(n))})
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
      return h;
    }
  };
  std::unordered_map<std::tuple<std::string_view, int, int, std::int64_t>, std::size_t, Hash>
      primeiro;
  primeiro.reserve(r.Documentos.size());
  std::vector<std::pair<std::size_t, std::size_t>> outros;  // (first of its number, document)
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    if (d.chave.empty() || d.numero <= 0) continue;
    auto [it, novo] = primeiro.try_emplace(numero(i), i);
    if (!novo) outros.emplace_back(it->second, i);
  }
  // By number, then (stable) in the documents' order.
  std::stable_sort(outros.begin(), outros.end(),
                   [&](const auto& a, const auto& b) { return numero(a.first) < numero(b.first); });
  // Documents are each key once, so two documents under one number are two keys.
  for (std::size_t k = 0; k < outros.size();) {
    const std::size_t p = outros[k].first;
    const TDocumentoAuditado& d = r.Documentos[p];
    TConflitoNumeracao c{d.cnpj_emitente, d.modelo, d.serie, d.numero, {}, {p}};
    for (; k < outros.size() && outros[k].first == p; ++k) c.Documentos.push_back(outros[k].second);
    for (std::size_t i : c.Documentos) c.Chaves.push_back(r.Documentos[i].chave);
    r.ConflitosNumeracao.push_back(std::move(c));
  }
}

}  // namespace auditoria
