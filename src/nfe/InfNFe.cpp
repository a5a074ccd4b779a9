#include <cmath>
#include <cstdlib>
#include <string>

#include "nfe/ModeloIdentificacao.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

// Adds one to a string of decimal digits.
void SomarUm(std::string& digitos) {
  int i = static_cast<int>(digitos.size()) - 1;
  for (; i >= 0 && digitos[i] == '9'; --i) digitos[i] = '0';
  if (i >= 0)
    ++digitos[i];
  else
    digitos.insert(digitos.begin(), '1');
}

// "#0.00" with a point for a positive value: its 15 significant digits rounded
// half away from zero to two decimals, as the desktop formatting of a double does.
std::string DuasCasas(double valor) {
  if (std::isinf(valor)) return "INF";
  const std::string mantissa = Cientifico14(valor);  // d.dddddddddddddde+XX
  std::string digitos(1, mantissa[0]);
  digitos.append(mantissa, 2, 14);
  // Digits of value x 100: those before the point and two decimals.
  const int mantidos = std::atoi(mantissa.c_str() + 17) + 3;
  std::string centesimos(1, '0');
  bool arredondar = mantidos == 0 && digitos[0] >= '5';
  if (mantidos > 0) {
    if (static_cast<int>(digitos.size()) < mantidos) digitos.resize(mantidos, '0');
    centesimos = digitos.substr(0, mantidos);
    arredondar = mantidos < static_cast<int>(digitos.size()) && digitos[mantidos] >= '5';
  }
  if (arredondar) SomarUm(centesimos);
  if (centesimos.size() < 3) centesimos.insert(0, 3 - centesimos.size(), '0');
  return centesimos.substr(0, centesimos.size() - 2) + "." +
         centesimos.substr(centesimos.size() - 2);
}

}  // namespace

Texto TInfNFe::VersaoStr() const {
  const std::string versao = versao_ > 0 ? DuasCasas(versao_) : "2.00";
  return u"versao=\"" + Widen(versao) + u"\"";
}

}  // namespace nfe
