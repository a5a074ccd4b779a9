#include "xml/Currency.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "xml/Erros.h"

Currency Currency::FromDouble(double valor) {
  double escalado = valor * 10000.0;
  if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2e18)
    throw EConvertError(std::string("Valor fora do intervalo de Currency"));
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return Currency(static_cast<std::int64_t>(std::nearbyint(escalado)));
}

namespace {
std::string Digitos(std::uint64_t inteiro, std::uint64_t frac, int casas, char sep, bool negativo) {
  std::string f = std::to_string(frac);
  while (static_cast<int>(f.size()) < casas) f.insert(f.begin(), '0');
  return (negativo ? "-" : "") + std::to_string(inteiro) + sep + f;
}
}  // namespace

std::string Currency::ToString4() const {
  bool neg = escalado_ < 0;
  std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(escalado_) : static_cast<std::uint64_t>(escalado_);
  return Digitos(m / 10000, m % 10000, 4, '.', neg);
}

std::string Currency::ToString2(char sep) const {
  bool neg = escalado_ < 0;
  std::uint64_t m = neg ? 0 - static_cast<std::uint64_t>(escalado_) : static_cast<std::uint64_t>(escalado_);
  std::uint64_t cent = m / 100, resto = m % 100;
  if (resto > 50 || (resto == 50 && (cent % 2) == 1)) ++cent;
  return Digitos(cent / 100, cent % 100, 2, sep, neg && cent != 0);
}
