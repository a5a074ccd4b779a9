#include "xml/Currency.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "xml/Erros.h"

Currency Currency::FromDouble(double valor) {
  const std::optional<Currency> r = DeDouble(valor);
  if (!r) throw EConvertError(std::string("Valor fora do intervalo de Currency"));
  return *r;
}

// valor is m x 2^e exactly, with a 53-bit integer m, so m x 10 000 fits in
// 128 bits and the rounding is done once, on integers.
std::optional<Currency> Currency::DeDoubleSimples(double valor) {
  if (!std::isfinite(valor)) return std::nullopt;
  // Beyond 2^50 the result is out of range anyway (2^50 x 10 000 > 2^63).
  if (std::fabs(valor) >= 0x1p50) return std::nullopt;
  int expoente = 0;
  const double fracao = std::frexp(std::fabs(valor), &expoente);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fracao, 53));
  // |valor| x 10 000 = produto / 2^deslocamento, with deslocamento >= 3.
  const unsigned __int128 produto = static_cast<unsigned __int128>(mantissa) * 10000u;
  const int deslocamento = 53 - expoente;
  // Below half a ten-thousandth: produto < 2^67 <= half of 2^deslocamento.
  if (deslocamento > 68) return Currency();
  unsigned __int128 inteiro = produto >> deslocamento;
  const unsigned __int128 resto = produto - (inteiro << deslocamento);
  const unsigned __int128 metade = static_cast<unsigned __int128>(1) << (deslocamento - 1);
  if (resto > metade || (resto == metade && (inteiro & 1) != 0)) ++inteiro;
  const bool negativo = std::signbit(valor);
  // INT64_MAX, or its magnitude plus one for a negative result.
  const auto limite = static_cast<unsigned __int128>(INT64_MAX) + (negativo ? 1 : 0);
  if (inteiro > limite) return std::nullopt;
  const auto magnitude = static_cast<std::uint64_t>(inteiro);
  return Currency(negativo ? static_cast<std::int64_t>(0 - magnitude)
                           : static_cast<std::int64_t>(magnitude));
}

// The fast path for DeDoubleSimples, which it must equal: the significand and
// the exponent taken from the double's bits instead of frexp and ldexp.
std::optional<Currency> Currency::DeDouble(double valor) {
  const auto bits = std::bit_cast<std::uint64_t>(valor);
  const auto campoExpoente = static_cast<int>(bits >> 52 & 0x7FF);
  if (campoExpoente == 0x7FF) return std::nullopt;  // not finite
  // A subnormal or zero is below half a ten-thousandth.
  if (campoExpoente == 0) return Currency();
  // valor = mantissa x 2^(expoente - 53), as frexp and ldexp give them.
  const int expoente = campoExpoente - 1022;
  if (expoente > 50) return std::nullopt;  // |valor| >= 2^50
  const int deslocamento = 53 - expoente;
  if (deslocamento > 68) return Currency();
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const unsigned __int128 produto = static_cast<unsigned __int128>(mantissa) * 10000u;
  unsigned __int128 inteiro = produto >> deslocamento;
  const unsigned __int128 resto = produto - (inteiro << deslocamento);
  const unsigned __int128 metade = static_cast<unsigned __int128>(1) << (deslocamento - 1);
  if (resto > metade || (resto == metade && (inteiro & 1) != 0)) ++inteiro;
  const bool negativo = (bits >> 63) != 0;
  const auto limite = static_cast<unsigned __int128>(INT64_MAX) + (negativo ? 1 : 0);
  if (inteiro > limite) return std::nullopt;
  const auto magnitude = static_cast<std::uint64_t>(inteiro);
  return Currency(negativo ? static_cast<std::int64_t>(0 - magnitude)
                           : static_cast<std::int64_t>(magnitude));
}

namespace {
std::string Digitos(std::uint64_t inteiro, std::uint64_t frac, int casas, char sep, bool negativo) {
  std::string f = std::to_string(frac);
  while (static_cast<int>(f.size()) < casas) f.insert(f.begin(), '0');
  // Appended piece by piece: MinGW's GCC 12 warns falsely on "-" + std::string.
  std::string r = negativo ? "-" : "";
  r += std::to_string(inteiro);
  r += sep;
  r += f;
  return r;
}
}  // namespace

std::string Currency::ToString4() const {
  bool neg = escalado_ < 0;
  std::uint64_t m =
      neg ? 0 - static_cast<std::uint64_t>(escalado_) : static_cast<std::uint64_t>(escalado_);
  return Digitos(m / 10000, m % 10000, 4, '.', neg);
}

std::string Currency::ToString2(char sep) const {
  bool neg = escalado_ < 0;
  std::uint64_t m =
      neg ? 0 - static_cast<std::uint64_t>(escalado_) : static_cast<std::uint64_t>(escalado_);
  std::uint64_t cent = m / 100, resto = m % 100;
  if (resto > 50 || (resto == 50 && (cent % 2) == 1)) ++cent;
  return Digitos(cent / 100, cent % 100, 2, sep, neg && cent != 0);
}
