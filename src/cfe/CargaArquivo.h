#pragma once
// The file loading shared by the sale and cancellation documents.
#include <filesystem>

#include "xml/Texto.h"

// The file as text lines (a byte-order mark selects UTF-8, UTF-16 LE or BE;
// otherwise every byte is its Windows-1252 character), split at CR LF, CR or
// LF, joined with CR LF after each line and narrowed to Windows-1252 with
// look-alikes for missing characters. A file that cannot be opened or read
// raises EFOpenError naming the path and the cause.
ByteString CarregarTextoAnsi(const std::filesystem::path& arquivo);
