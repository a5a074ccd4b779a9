#pragma once
// What an installed program says about itself ("tessarin-cli --versao", the
// window's "Sobre" box): its version, the settings file it reads and the
// Firebird client library it loads.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace db {

struct Instalacao {
  std::string Versao;
  // The settings file read; nothing when none was found and defaults apply.
  std::optional<std::filesystem::path> Configuracao;
  // Where it was looked for, in order.
  std::vector<std::filesystem::path> LocaisProcurados;
  // The client library loaded; nothing when none could be loaded.
  std::optional<std::filesystem::path> ClienteFirebird;
  std::string FalhaCliente;  // why, when none could be loaded
};

// `arquivoIni`: the file named by the user (--ini); nothing for the running
// program's own lookup. Loads the client library if it is not loaded yet.
Instalacao DescreverInstalacao(const std::optional<std::filesystem::path>& arquivoIni);

// The text of both front ends, in UTF-8, one fact per line.
std::string TextoSobre(const Instalacao& instalacao);

}  // namespace db
