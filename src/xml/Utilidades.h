#pragma once
// Small text and number utilities of the readers. Numbers never consult the
// machine's locale: both "." and "," are taken as the decimal mark.
#include "xml/Texto.h"

// Trims, takes "." and "," as the decimal mark and converts strictly.
// Throws EConvertError for text that is empty after trimming or not a number
// (more than one mark, letters, thousands separators).
double StringToFloat(TextoView texto);
// The default for the empty (untrimmed) text and for any text that does not convert; never throws.
double StringToFloatDef(TextoView texto, double padrao);
// The characters "0".."9" of the text, in order.
Texto OnlyNumber(TextoView texto);
// The default when the (trimmed, when doTrim) text is empty, else the text untrimmed.
Texto IfEmptyThen(TextoView texto, TextoView padrao, bool doTrim = true);
// True when the text has length 0; blanks count as content.
inline bool EstaVazio(TextoView texto) {
  return texto.empty();
}
