/*
 * Appends an anomaly for each document whose key is empty, has the wrong length or ends in the
 * wrong check digit. Runs of documents are checked in parallel, each filling its own list so that
 * no lock is needed, and the lists are then joined in run order.
 */
#include "auditoria/ChavesInvalidas.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "xml/ChaveAcesso.h"

namespace auditoria {

namespace {

// Why a key is not one, for the person; none for a valid key.
std::optional<std::string> Defeito(const std::string& chave) {
  if (chave.empty()) return std::string("Documento sem chave de acesso.");
  if (chave.size() != kComprimentoChave)
    return "Chave de acesso com " + std::to_string(chave.size()) + " caracteres em vez de 44.";
  // The length test above guarantees the 43 characters that the check digit is worked out from.
  std::optional<char> digito = DigitoModulo11(std::string_view(chave).substr(0, 43));
  // An empty optional equals no character, so a key whose digit cannot be worked out is reported
  // too, with "?" as the expected one.
  if (digito == chave.back()) return std::nullopt;
  return "Dígito verificador da chave de acesso errado: " + std::string(1, chave.back()) +
         " em vez de " + std::string(1, digito.value_or('?')) + ".";
}

}  // namespace

void AcharChavesInvalidas(TResultadoAuditoria& r, const TDivisao& divisao) {
  const std::size_t n = r.Documentos.size(), partes = divisao.Partes(n);
  std::vector<std::vector<TAnomalia>> achadas(partes);  // each run's, joined in order
  EmPartes(n, partes, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) {
      const TDocumentoAuditado& d = r.Documentos[i];
      if (std::optional<std::string> defeito = Defeito(d.chave))
        achadas[parte].push_back({d.Arquivo, d.chave, anChaveInvalida, std::move(*defeito)});
    }
  });
  for (auto& a : achadas) std::move(a.begin(), a.end(), std::back_inserter(r.Anomalias));
}

}  // namespace auditoria
