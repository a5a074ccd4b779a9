#pragma once
// Byte encodings met at the edges of the database component: settings and
// client messages (UTF-8 or Windows-1252) and the connection's ISO8859_1.
#include <string>
#include <string_view>

#include "xml/Texto.h"

namespace db {

// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
Texto DecodificarBytes(std::string_view bytes);

// ISO8859_1 bytes; a character outside it becomes '?'.
std::string CodificarLatin1(TextoView texto);

// Upper case of ISO8859_1 letters, as the server folds them for CONTAINING.
char MaiusculaLatin1(char c);

}  // namespace db
