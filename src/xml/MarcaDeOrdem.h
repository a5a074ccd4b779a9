#pragma once
// The byte-order mark at the start of a file and the decoding it chooses,
// for every reader of files (the tag reader, the CF-e loader, the audit).
#include <optional>
#include <string_view>

#include "xml/Texto.h"

enum class TMarcaDeOrdem { nenhuma, utf8, utf16le, utf16be };

// The mark `bytes` begin with: EF BB BF, FF FE or FE FF.
TMarcaDeOrdem MarcaDeOrdem(std::string_view bytes);

// True for FF FE and FE FF: the file's tags are not byte runs.
bool ComecaPorMarcaUtf16(std::string_view bytes);

// UTF-16 code units, two bytes each; an odd last byte becomes U+FFFD.
Texto Utf16ParaTexto(std::string_view bytes, bool bigEndian);

// The bytes after a mark, decoded as it says; nothing when there is no mark.
std::optional<Texto> DecodificarPelaMarca(std::string_view bytes);
