/*
 * Turns a tagged value into text, a 32-bit integer, Currency or double, raising EConvertError for
 * the pairs it refuses. Each conversion looks at the tag first, because only the member that
 * matches it holds the value. Doubles become text in two steps: Cientifico14 rounds to 15
 * significant digits, then FormatoGeral lays those digits out again. Text becomes an integer
 * through InteiroDeTexto, which works without a Variant too.
 */
#include "xml/Variant.h"

#include <utility>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "xml/Erros.h"

namespace {

[[noreturn]] void ConversaoInvalida(const char* de, const char* para) {
  throw EConvertError(std::string("Não é possível converter ") + de + " em " + para);
}

const char* NomeTipo(Variant::Tipo t) {
  switch (t) {
    case Variant::Tipo::vtTexto:
      return "texto";
    case Variant::Tipo::vtInteiro:
      return "inteiro";
    case Variant::Tipo::vtDataHora:
      return "data e hora";
    case Variant::Tipo::vtDouble:
      return "número decimal";
  }
  return "";
}

// General form with 15 significant digits: plain digits while the decimal
// exponent stays within -4..14, scientific ("1,5E20", "1E-5") outside.
Texto FormatoGeral(double v, char16_t separador) {
  if (!std::isfinite(v)) return std::isnan(v) ? u"NAN" : (v > 0 ? u"INF" : u"-INF");
  // Also catches negative zero, which would otherwise come out as "-0".
  if (v == 0) return u"0";
  // Rounding comes before the exponent is read, so a carry counts: 999999999999999.9 becomes
  // 1.00000000000000e+15 and prints as "1E15".
  std::string s = Cientifico14(v);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  std::size_t e = s.find('e');
  int expoente = std::atoi(s.c_str() + e + 1);
  // Joins the digit before the point to the 14 after it: 1234.5 arrives as 1.23450000000000e+03
  // and leaves "12345" once the zeros are dropped.
  std::string digitos = s.substr(0, 1) + s.substr(2, e - 2);
  while (digitos.size() > 1 && digitos.back() == '0') digitos.pop_back();
  std::string r;
  if (expoente >= 15 || expoente < -4) {
    r = digitos.substr(0, 1);
    if (digitos.size() > 1) r += '\x01' + digitos.substr(1);
    r += 'E' + std::to_string(expoente);
  } else if (expoente < 0) {
    // 0.00012 has exponent -4, so three zeros go between the mark and "12".
    r = "0\x01" + std::string(static_cast<std::size_t>(-expoente - 1), '0') + digitos;
  } else {
    // Exponent 3 means four integer digits: "12345" splits into 1234 and 5, while "12" is padded
    // to 1200.
    auto inteiros = static_cast<std::size_t>(expoente + 1);
    if (digitos.size() <= inteiros) {
      r = digitos + std::string(inteiros - digitos.size(), '0');
    } else {
      r = digitos.substr(0, inteiros) + '\x01' + digitos.substr(inteiros);
    }
  }
  Texto t = neg ? u"-" : u"";
  // \x01 held the place of the separator, a 16-bit character that may not fit in the narrow
  // string.
  for (char c : r) t.push_back(c == '\x01' ? separador : static_cast<char16_t>(c));
  return t;
}

}  // namespace

// Only text is moved out; the other kinds go through the const overload.
Texto Variant::AsTexto(char16_t separadorDecimal) && {
  if (tipo_ == Tipo::vtTexto) return std::move(texto_);
  return static_cast<const Variant&>(*this).AsTexto(separadorDecimal);
}

Texto Variant::AsTexto(char16_t separadorDecimal) const& {
  switch (tipo_) {
    case Tipo::vtTexto:
      return texto_;
    case Tipo::vtInteiro:
      return Utf8ToTexto(std::to_string(inteiro_));
    case Tipo::vtDouble:
      return FormatoGeral(numero_, separadorDecimal);
    case Tipo::vtDataHora:
      break;
  }
  ConversaoInvalida(NomeTipo(tipo_), "texto");
}

std::int32_t Variant::AsInteger() const {
  if (tipo_ == Tipo::vtInteiro) return inteiro_;
  if (tipo_ == Tipo::vtTexto) return InteiroDeTexto(texto_);
  ConversaoInvalida(NomeTipo(tipo_), "inteiro");
}

Currency Variant::AsCurrency() const {
  if (tipo_ == Tipo::vtInteiro) return Currency::FromInt(inteiro_);
  if (tipo_ == Tipo::vtDouble) return Currency::FromDouble(numero_);
  ConversaoInvalida(NomeTipo(tipo_), "Currency");
}

Currency Variant::AsCurrencyDeCampo() const {
  // Only the out-of-range double turns into zero here; text and date-time still raise in
  // AsCurrency.
  if (tipo_ == Tipo::vtDouble) return Currency::DeDouble(numero_).value_or(Currency());
  return AsCurrency();
}

double Variant::AsDouble() const {
  if (tipo_ == Tipo::vtInteiro) return inteiro_;
  // Double and date-time share numero_, so both return it.
  if (tipo_ != Tipo::vtTexto) return numero_;
  ConversaoInvalida(NomeTipo(tipo_), "número");
}

// Fast path for snprintf(buf, n, "%.14e", v), whose digits it must equal:
// both give the exact binary value rounded to 15 significant digits.
std::string Cientifico14(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  // to_chars writes no terminating null, so the length comes from r.ptr.
  return std::string(buf, r.ptr);
}

std::int32_t InteiroDeTexto(TextoView texto) {
  std::size_t i = 0;
  while (i < texto.size() && texto[i] <= 32) ++i;
  bool negativo = false;
  if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) negativo = texto[i++] == u'-';
  std::size_t inicioDigitos = i;
  long long valor = 0;
  for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
    valor = valor * 10 + (texto[i] - u'0');
    // Stops before a long run of digits can overflow valor; i stays short of the end, so the check
    // below raises.
    if (valor > 2147483648LL) break;
  }
  // The negative side reaches one further: "-2147483648" converts, "2147483648" raises.
  long long limite = negativo ? 2147483648LL : 2147483647LL;
  if (i == inicioDigitos || i != texto.size() || valor > limite)
    throw EConvertError("'" + TextoToUtf8(texto) + "' is not a valid integer value");
  return static_cast<std::int32_t>(negativo ? -valor : valor);
}
