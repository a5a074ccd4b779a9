#pragma once
// The settings file quorvel.ini: section Quorvel, keys Servidor, Caminho,
// ConsultaEmLote, TempoLimite and Threads, names matched without regard to
// case. Never written.
#include <chrono>
#include <filesystem>
#include <optional>

#include "db/Conexao.h"
#include "xml/Texto.h"

namespace db {

struct Configuracao {
  // Host of the database server; empty means embedded access to Caminho.
  Texto Servidor;
  // Path of the database file as the server sees it.
  Texto Caminho;
  // "1" turns on the batch lookup; anything else keeps the per-file lookup.
  bool ConsultaEmLote = false;
  // Longest wait on the database, in seconds.
  std::chrono::seconds TempoLimite = kTempoLimitePadrao;
  // Threads reading the files of a run; 0 (the default) means one per core.
  unsigned Threads = 0;
};

// The longest time limit accepted: one day.
inline constexpr std::chrono::seconds kTempoLimiteMaximo{86400};

// A time limit as written in the settings or on the command line: a whole
// number of seconds from 1 to kTempoLimiteMaximo, blanks around allowed;
// nullopt for anything else.
std::optional<std::chrono::seconds> LerTempoLimite(TextoView texto);

// A thread count as written in a setting or an option: decimal digits, blanks
// around them allowed; nullopt otherwise (a sign included) or above 9999.
std::optional<unsigned> LerNumeroThreads(TextoView texto);

// The running program's settings file: the first of LocaisConfiguracao that
// exists (beside the executable first, never the working directory), else
// quorvel.ini beside the executable, whose absence gives the defaults.
std::filesystem::path ArquivoConfiguracaoPadrao();

// Reads `arquivoIni`; a missing or unreadable file, section or key gives the
// default: Servidor "localhost", Caminho `pastaExecutavel` + "QUORVEL.FDB",
// ConsultaEmLote off, TempoLimite 60 (also for a value LerTempoLimite
// refuses), Threads 0 (also for a value that is not a count). Values are
// UTF-8 when valid, Windows-1252 otherwise.
Configuracao LerConfiguracao(const std::filesystem::path& arquivoIni,
                             const std::filesystem::path& pastaExecutavel);

// The settings of the running program, from ArquivoConfiguracaoPadrao().
Configuracao LerConfiguracao();

}  // namespace db
