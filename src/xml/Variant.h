#pragma once
// The value of a field read by the tag reader: a text, a 32-bit integer, a
// date-time or a double. Conversions that the readers never need raise
// EConvertError instead of guessing.
#include <cstdint>
#include <string>
#include <utility>

#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Texto.h"

class Variant {
 public:
  enum class Tipo { vtTexto, vtInteiro, vtDataHora, vtDouble };

  // Holds the empty text. Inline: the tag reader makes one a field.
  Variant() = default;
  static Variant DeTexto(Texto valor) {
    Variant v;
    v.texto_ = std::move(valor);
    return v;
  }
  static Variant DeInteiro(std::int32_t valor) {
    Variant v;
    v.tipo_ = Tipo::vtInteiro;
    v.inteiro_ = valor;
    return v;
  }
  static Variant DeDataHora(TDateTime valor) {
    Variant v;
    v.tipo_ = Tipo::vtDataHora;
    v.numero_ = valor;
    return v;
  }
  static Variant DeDouble(double valor) {
    Variant v;
    v.tipo_ = Tipo::vtDouble;
    v.numero_ = valor;
    return v;
  }

  Tipo TipoValor() const { return tipo_; }

  // Text as is; integer in decimal digits; double in general form with up to
  // 15 significant digits and the given decimal separator. A date-time raises.
  Texto AsTexto(char16_t separadorDecimal = u',') const&;
  // The same, moving the text out of a value about to go.
  Texto AsTexto(char16_t separadorDecimal = u',') &&;
  // Text must be a decimal integer (blanks before, a sign) or EConvertError.
  // Double and date-time raise.
  std::int32_t AsInteger() const;
  // Integer exactly; the exact double x 10 000 rounded once, half to even.
  // Text, date-time and a double beyond Currency's range raise.
  Currency AsCurrency() const;
  // A number read from a document into Currency: one beyond its range reads
  // as 0, as a number that does not convert does. Text and date-time raise.
  Currency AsCurrencyDeCampo() const;
  // Integer, double or date-time as the number; text raises.
  double AsDouble() const;
  TDateTime AsDateTime() const { return AsDouble(); }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  Tipo tipo_ = Tipo::vtTexto;
  Texto texto_;
  std::int32_t inteiro_ = 0;
  double numero_ = 0;  // double or date-time
};

// A finite double as printf's "%.14e" writes it (d.dddddddddddddde+XX, a
// "-" first when negative), without the C library's formatting.
std::string Cientifico14(double v);

// A decimal integer: blanks before it, an optional sign, digits and nothing
// after, within 32 bits. Anything else raises EConvertError.
std::int32_t InteiroDeTexto(TextoView texto);
