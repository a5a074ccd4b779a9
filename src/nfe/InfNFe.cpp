#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nfe/ModeloIdentificacao.h"

namespace nfe {
namespace {

// "#0.00" with a point for a positive value: its 15 significant digits rounded
// half away from zero to two decimals, as the desktop formatting of a double does.
std::string DuasCasas(double valor) {
  if (std::isinf(valor)) return "INF";
  char mantissa[64];
  std::snprintf(mantissa, sizeof mantissa, "%.14e", valor);
  // mantissa = d.dddddddddddddde[+-]XX
  std::string digitos;
  digitos.push_back(mantissa[0]);
  digitos.append(mantissa + 2, 14);
  const int expoente = std::atoi(mantissa + 17);
  // Digits kept: those before the point (expoente + 1) and two decimals.
  const int mantidos = expoente + 3;
  std::string inteiro;  // the scaled value x 100 as decimal digits
  if (mantidos <= 0) {
    inteiro = (mantidos == 0 && digitos[0] >= '5') ? "1" : "0";
  } else {
    while (static_cast<int>(digitos.size()) < mantidos) digitos.push_back('0');
    inteiro = digitos.substr(0, mantidos);
    if (mantidos < static_cast<int>(digitos.size()) && digitos[mantidos] >= '5') {
      int i = static_cast<int>(inteiro.size()) - 1;
      for (; i >= 0 && inteiro[i] == '9'; --i) inteiro[i] = '0';
      if (i >= 0)
        ++inteiro[i];
      else
        inteiro.insert(inteiro.begin(), '1');
    }
  }
  while (inteiro.size() < 3) inteiro.insert(inteiro.begin(), '0');
  while (inteiro.size() > 3 && inteiro[0] == '0') inteiro.erase(inteiro.begin());
  return inteiro.substr(0, inteiro.size() - 2) + "." + inteiro.substr(inteiro.size() - 2);
}

}  // namespace

Texto TInfNFe::VersaoStr() const {
  const std::string versao = versao_ > 0 ? DuasCasas(versao_) : "2.00";
  return u"versao=\"" + Widen(versao) + u"\"";
}

}  // namespace nfe
