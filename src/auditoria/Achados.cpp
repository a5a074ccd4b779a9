#include "auditoria/Achados.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "auditoria/Chaves.h"

namespace auditoria {

namespace {

bool Documento(TTipoArquivo t) {
  return t == tqNFe || t == tqNFCe;
}

}  // namespace

void MarcarCancelamentos(TResultadoAuditoria& r) {
  std::unordered_map<std::string, TEvidencia> provas;
  for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
    const TArquivoAuditado& a = r.Arquivos[i];
    for (const TEvento& e : a.Eventos)
      if (e.Cancelamento() && e.Registrado())
        provas.try_emplace(TextoDaChave(e.chNFe),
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
      std::string chave = TextoDaChave(e.chNFe);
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

}  // namespace auditoria
