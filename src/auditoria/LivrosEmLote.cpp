#include "auditoria/LivrosEmLote.h"

#include <algorithm>
#include <utility>

#include "auditoria/EmPartes.h"

namespace auditoria {

std::optional<Currency> TLivrosEmLote::TotalLancado(std::string_view chave) {
  return consulta_.TotalSeLancado(Utf8ToTexto(chave));
}

// Must equal the default, one key after another: once the books are read,
// the batch lookup answers from any number of threads at once (it builds
// the table of a text's kind under a lock). The first key is looked up here
// first, which reads the books if they were not; its answer is asked again.
std::vector<std::optional<Currency>> TLivrosEmLote::TotaisLancados(
    const std::vector<std::string_view>& chaves, std::size_t partes) {
  partes = std::max<std::size_t>(1, std::min(partes, chaves.size()));
  if (partes == 1) return TLivrosAuditoria::TotaisLancados(chaves, partes);
  try {
    TotalLancado(chaves.front());
  } catch (...) {  // thrown again in its run below
  }
  std::vector<std::optional<Currency>> totais(chaves.size());
  EmPartes(chaves.size(), partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) totais[i] = TotalLancado(chaves[i]);
  });
  return totais;
}

}  // namespace auditoria
