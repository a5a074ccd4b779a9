#include "auditoria/LivrosEmLote.h"

#include <algorithm>
#include <set>
#include <utility>

#include "auditoria/EmPartes.h"

namespace auditoria {

namespace {

bool Digito(char c) {
  return c >= '0' && c <= '9';
}

bool LetraOuDigito(char c) {
  return Digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<Currency> TLivrosEmLote::TotalLancado(std::string_view chave) {
  return consulta_.TotalSeLancado(Utf8ToTexto(chave));
}

// Must equal the default, one key after another. The batch lookup builds
// the window table of a text's length and kind (digits; digits and letters)
// the first time it looks such a text up, and afterwards only reads it. So
// one key of each kind is looked up here first, and then the lookups only
// read and may run on any number of threads. Keys of ASCII digits and
// letters with one length and their first letter at one place give texts
// of one length and kind whatever length the query cuts them to; any other
// key is looked up here itself. What these first lookups answer or throw
// is left: every key is answered again, in its run, below.
std::vector<std::optional<Currency>> TLivrosEmLote::TotaisLancados(
    const std::vector<std::string_view>& chaves, std::size_t partes) {
  partes = std::max<std::size_t>(1, std::min(partes, chaves.size()));
  if (partes == 1) return TLivrosAuditoria::TotaisLancados(chaves, partes);
  std::set<std::pair<std::size_t, std::size_t>> tipos;  // length, first letter
  for (std::string_view c : chaves) {
    if (std::all_of(c.begin(), c.end(), LetraOuDigito) &&
        !tipos.insert({c.size(), std::find_if_not(c.begin(), c.end(), Digito) - c.begin()}).second)
      continue;
    try {
      TotalLancado(c);
    } catch (...) {
    }
  }
  std::vector<std::optional<Currency>> totais(chaves.size());
  EmPartes(chaves.size(), partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) totais[i] = TotalLancado(chaves[i]);
  });
  return totais;
}

}  // namespace auditoria
