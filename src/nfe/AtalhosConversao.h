#pragma once
// Shorter roads to two conversions the NF-e reader makes on every document.
#include <algorithm>
#include <utility>

#include "xml/Texto.h"
#include "xml/Variant.h"

namespace nfe {

// Fast path for valor.AsTexto(), which it must equal: a double that is a
// whole number from 0 to 9 prints as its one digit (a coded field read as a
// decimal holds such a number); any other value takes AsTexto.
inline Texto TextoDoCodigo(Variant&& valor) {
  if (valor.TipoValor() == Variant::Tipo::vtDouble) {
    const double d = valor.AsDouble();
    if (d >= 0 && d <= 9 && d == static_cast<double>(static_cast<int>(d)))
      return Texto(1, static_cast<char16_t>(u'0' + static_cast<int>(d)));
  }
  return std::move(valor).AsTexto();
}

// Fast path for !OnlyNumber(texto).empty(), which it must equal, without
// building the digits.
inline bool TemAlgarismo(TextoView texto) {
  return std::any_of(texto.begin(), texto.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace nfe
