#pragma once
// The file loading shared by the sale and cancellation documents.
#include <string_view>

#include "xml/Texto.h"

struct TTextoArquivo {
  // The file's text narrowed to Windows-1252 (look-alikes for missing characters).
  ByteString texto;
  // True when a byte-order mark chose the encoding, so the text is already decoded.
  bool decodificadoPorBOM = false;
};

// A file's bytes as text lines (a byte-order mark selects UTF-8, UTF-16 LE or
// BE; otherwise every byte is its Windows-1252 character), split at CR LF, CR
// or LF, joined with CR LF after each line and narrowed.
TTextoArquivo TextoAnsiDeBytes(std::string_view bytes);
