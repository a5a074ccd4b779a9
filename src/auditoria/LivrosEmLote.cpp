#include "auditoria/LivrosEmLote.h"

#include <algorithm>
#include <map>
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
  // The keys to look up first, found in runs: one of each length and first
  // letter, and every key of other characters.
  std::vector<std::map<std::pair<std::size_t, std::size_t>, std::string_view>> tipos(partes);
  std::vector<std::vector<std::string_view>> outras(partes);
  EmPartes(chaves.size(), partes, [&](std::size_t parte, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) {
      std::string_view c = chaves[i];
      const auto letra = std::find_if_not(c.begin(), c.end(), Digito) - c.begin();
      if (std::all_of(c.begin(), c.end(), LetraOuDigito))
        tipos[parte].try_emplace({c.size(), static_cast<std::size_t>(letra)}, c);
      else
        outras[parte].push_back(c);
    }
  });
  std::set<std::pair<std::size_t, std::size_t>> vistos;
  auto primeira = [&](std::string_view c) {
    try {
      TotalLancado(c);
    } catch (...) {
    }
  };
  for (std::size_t p = 0; p < partes; ++p) {
    for (const auto& [tipo, c] : tipos[p])
      if (vistos.insert(tipo).second) primeira(c);
    for (std::string_view c : outras[p]) primeira(c);
  }
  std::vector<std::optional<Currency>> totais(chaves.size());
  EmPartes(chaves.size(), partes, [&](std::size_t, std::size_t inicio, std::size_t fim) {
    for (std::size_t i = inicio; i < fim; ++i) totais[i] = TotalLancado(chaves[i]);
  });
  return totais;
}

}  // namespace auditoria
