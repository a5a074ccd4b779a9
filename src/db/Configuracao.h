#pragma once
// The settings file quorvel.ini: section Quorvel, keys Servidor, Caminho and
// ConsultaEmLote and Threads, names matched without regard to case. Never written.
#include <filesystem>
#include <optional>

#include "xml/Texto.h"

namespace db {

struct Configuracao {
  // Host of the database server; empty means embedded access to Caminho.
  Texto Servidor;
  // Path of the database file as the server sees it.
  Texto Caminho;
  // "1" turns on the batch lookup; anything else keeps the per-file lookup.
  bool ConsultaEmLote = false;
  // Threads reading the files of a run; 0 (the default) means one per core.
  unsigned Threads = 0;
};

// A thread count as written in a setting or an option: decimal digits, blanks
// around them allowed; nullopt otherwise (a sign included) or above 9999.
std::optional<unsigned> LerNumeroThreads(TextoView texto);

// quorvel.ini in the executable's folder, never the working directory.
std::filesystem::path ArquivoConfiguracaoPadrao();

// Reads `arquivoIni`; a missing or unreadable file, section or key gives the
// default: Servidor "localhost", Caminho `pastaExecutavel` + "QUORVEL.FDB",
// ConsultaEmLote off, Threads 0 (also for a value that is not a count). Values are UTF-8 when
// valid, Windows-1252 otherwise.
Configuracao LerConfiguracao(const std::filesystem::path& arquivoIni,
                             const std::filesystem::path& pastaExecutavel);

// The settings of the running program: quorvel.ini beside the executable.
Configuracao LerConfiguracao();

}  // namespace db
