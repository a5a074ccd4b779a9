#include "auditoria/ChavesInvalidas.h"

#include <algorithm>
#include <optional>
#include <string>

#include "xml/ChaveAcesso.h"

namespace auditoria {

namespace {

// Why a key is not one, for the person; none for a valid key.
std::optional<std::string> Defeito(const std::string& chave) {
  if (chave.empty()) return std::string("Documento sem chave de acesso.");
  if (chave.size() != kComprimentoChave)
    return "Chave de acesso com " + std::to_string(chave.size()) + " caracteres em vez de 44.";
  std::optional<char> digito = DigitoModulo11(std::string_view(chave).substr(0, 43));
  if (digito == chave.back()) return std::nullopt;
  return "Dígito verificador da chave de acesso errado: " + std::string(1, chave.back()) +
         " em vez de " + std::string(1, digito.value_or('?')) + ".";
}

}  // namespace

void AcharChavesInvalidas(TResultadoAuditoria& r) {
  for (const TDocumentoAuditado& d : r.Documentos)
    if (std::optional<std::string> defeito = Defeito(d.chave))
      r.Anomalias.push_back({d.Arquivo, d.chave, anChaveInvalida, std::move(*defeito)});
}

}  // namespace auditoria
