/*
 * Builds the ordered list of candidate paths for the settings file and picks the first that is a
 * regular file. LocalizarConfiguracao walks the list that LocaisConfiguracao returns, so the order
 * of insertion there is the precedence.
 */
#include "db/LocalConfiguracao.h"

#include "db/Plataforma.h"

namespace fs = std::filesystem;

namespace db {

namespace {

constexpr const char* kNomeArquivo = "quorvel.ini";

#ifndef _WIN32
// The user's configuration folder as the XDG base directories define it:
// a relative XDG_CONFIG_HOME is ignored.
std::optional<fs::path> PastaUsuario() {
  // An absent variable comes back as an empty string and an empty path is not absolute, so unset,
  // empty and relative values all fall through to HOME.
  const fs::path xdg = plataforma::VariavelAmbiente("XDG_CONFIG_HOME");
  if (xdg.is_absolute()) return xdg;
  const fs::path casa = plataforma::VariavelAmbiente("HOME");
  if (casa.is_absolute()) return casa / ".config";
  return std::nullopt;
}
#endif

}  // namespace

std::vector<fs::path> LocaisConfiguracao(const fs::path& pastaExecutavel,
                                         const fs::path& pastaSistema) {
  std::vector<fs::path> locais = {pastaExecutavel / kNomeArquivo};
#ifndef _WIN32
  if (auto usuario = PastaUsuario()) locais.push_back(*usuario / "tessarin" / kNomeArquivo);
  locais.push_back(pastaSistema / kNomeArquivo);
#else
  (void)pastaSistema;
#endif
  return locais;
}

std::optional<fs::path> LocalizarConfiguracao(const fs::path& pastaExecutavel,
                                              const fs::path& pastaSistema) {
  for (const fs::path& local : LocaisConfiguracao(pastaExecutavel, pastaSistema)) {
    // With an error_code a candidate that cannot be examined counts as not found instead of
    // throwing.
    std::error_code erro;
    if (fs::is_regular_file(local, erro)) return local;
  }
  return std::nullopt;
}

}  // namespace db
