#pragma once
// Writing an export where the person asked, without ever leaving half a file
// in place of the one that was there.
#include <filesystem>
#include <functional>
#include <string>

#include "xml/Texto.h"

namespace exportacao {

// Calls `escrever` with a new, empty file beside `destino` (created by this
// function under a name no one can guess, never through a link; `escrever`
// opens it by that name and truncates it), then puts that file in
// the place of `destino`. When `escrever` throws, or the file cannot be
// created or moved, the new file is removed, `destino` stays as it was and
// EExportacao names `destino` and the cause.
void GravarSubstituindo(const std::filesystem::path& destino,
                        const std::function<void(const std::filesystem::path&)>& escrever);

// Why the system refused a file (errno), in words.
std::string CausaDoSistema(int erro);

// Paths become text through the one conversion of the text layer.
using ::CaminhoUtf8;

}  // namespace exportacao
