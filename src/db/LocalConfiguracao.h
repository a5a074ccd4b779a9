#pragma once
// Where the settings file quorvel.ini is looked for, in order: beside the
// executable (always first); outside Windows then the user's configuration
// folder ($XDG_CONFIG_HOME/tessarin, else ~/.config/tessarin) and the
// system's (/etc/tessarin), for a program installed in /usr/bin.
#include <filesystem>
#include <optional>
#include <vector>

namespace db {

// The system's folder of an installed program's settings.
inline const std::filesystem::path kPastaConfiguracaoSistema = "/etc/tessarin";

// The candidate files in the order they are tried; the user's folder comes
// from XDG_CONFIG_HOME (when absolute) or HOME, and is left out without both.
std::vector<std::filesystem::path> LocaisConfiguracao(
    const std::filesystem::path& pastaExecutavel,
    const std::filesystem::path& pastaSistema = kPastaConfiguracaoSistema);

// The first candidate that is a file; nothing when none is.
std::optional<std::filesystem::path> LocalizarConfiguracao(
    const std::filesystem::path& pastaExecutavel,
    const std::filesystem::path& pastaSistema = kPastaConfiguracaoSistema);

}  // namespace db
