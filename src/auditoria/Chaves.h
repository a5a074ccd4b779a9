#pragma once
// Keys as the audit compares them: a key's text (TextoDaChave, its digits
// and letters) and a CNPJ's (TextoDoCnpj), and the keys of the audited
// documents.
#include <string>
#include <string_view>
#include <unordered_set>

#include "auditoria/ResultadoAuditoria.h"
#include "xml/ChaveAcesso.h"

namespace auditoria {

// Views of r's keys: valid while r.Documentos is not changed.
inline std::unordered_set<std::string_view> ChavesDosDocumentos(const TResultadoAuditoria& r) {
  std::unordered_set<std::string_view> chaves;
  chaves.reserve(r.Documentos.size());
  for (const TDocumentoAuditado& d : r.Documentos)
    if (!d.chave.empty()) chaves.insert(d.chave);
  return chaves;
}

}  // namespace auditoria
