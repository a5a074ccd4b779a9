/*
 * Turns a Currency into decimal text from its raw count of ten-thousandths, using integers alone
 * so that nothing is rounded. Separar splits the amount, and both public functions join its parts.
 */
#include "exportacao/FormatoValor.h"

#include <cstdint>

namespace exportacao {

namespace {

struct Partes {
  bool negativo;
  std::string inteiro;   // digits
  std::string decimais;  // two to four digits
};

Partes Separar(Currency valor) {
  const std::int64_t raw = valor.Raw();
  // The magnitude as unsigned: the most negative amount has no positive twin.
  const std::uint64_t m = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : raw;
  std::string decimais = std::to_string(m % 10000);
  // Restores the leading zeros to_string drops: raw 10500 leaves 500, padded to 0500, then trimmed
  // to 05 for 1,05.
  decimais.insert(0, 4 - decimais.size(), '0');
  while (decimais.size() > 2 && decimais.back() == '0') decimais.pop_back();
  return {raw < 0, std::to_string(m / 10000), decimais};
}

}  // namespace

std::string TextoDecimal(Currency valor, char separadorDecimal) {
  const Partes p = Separar(valor);
  return (p.negativo ? "-" : "") + p.inteiro + separadorDecimal + p.decimais;
}

std::string TextoDecimalAgrupado(Currency valor) {
  const Partes p = Separar(valor);
  std::string agrupado;
  for (std::size_t i = 0; i < p.inteiro.size(); ++i) {
    // A dot goes where the digits left are a multiple of three: 1234567 gets one before the 2 and
    // one before the 5.
    if (i > 0 && (p.inteiro.size() - i) % 3 == 0) agrupado += '.';
    agrupado += p.inteiro[i];
  }
  return (p.negativo ? "-" : "") + agrupado + ',' + p.decimais;
}

}  // namespace exportacao
