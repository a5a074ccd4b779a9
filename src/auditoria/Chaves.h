#pragma once
// Keys as the audit compares them: the digits of a text, and the keys of the
// audited documents.
#include <string>
#include <string_view>
#include <unordered_set>

#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

inline std::string Digitos(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

inline std::unordered_set<std::string> ChavesDosDocumentos(const TResultadoAuditoria& r) {
  std::unordered_set<std::string> chaves;
  for (const TDocumentoAuditado& d : r.Documentos)
    if (!d.chave.empty()) chaves.insert(d.chave);
  return chaves;
}

}  // namespace auditoria
