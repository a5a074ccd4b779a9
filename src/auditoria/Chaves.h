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

inline std::unordered_set<std::string> ChavesDosDocumentos(const TResultadoAuditoria& r) {
  std::unordered_set<std::string> chaves;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (!d.chave.empty()) chaves.insert(d.chave);
  return chaves;
}

}  // namespace auditoria
