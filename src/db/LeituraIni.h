#pragma once
// The keys of section Quorvel of an INI file, names matched without regard
// to case; the first value of a repeated key wins. Nullopt for a key that is
// absent, and for every key when the file cannot be read.
#include <filesystem>
#include <optional>

#include "xml/Texto.h"

namespace db::ini {

struct ValoresQuorvel {
  std::optional<Texto> servidor, caminho, consultaEmLote, tempoLimite, threads;
};

ValoresQuorvel LerSecaoQuorvel(const std::filesystem::path& arquivo);

}  // namespace db::ini
