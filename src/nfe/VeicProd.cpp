/*
 * Turns a vehicle's fuel code into its description.
 */
#include <array>
#include <string_view>

#include "nfe/ModeloProduto.h"
#include "xml/Erros.h"
#include "xml/Variant.h"

namespace nfe {
namespace {

// The position carries the meaning: code n is found at index n - 1, so entries must stay in code
// order without gaps.
constexpr std::array<std::u16string_view, 18> kCombustiveis = {
    u"01 - ALCOOL",
    u"02 - GASOLINA",
    u"03 - DIESEL",
    u"04 - GASOGENIO",
    u"05 - GAS METANO",
    u"06 - ELETRICO/FONTE INTERNA",
    u"07 - ELETRICO/FONTE EXTERNA",
    u"08 - GASOL/GAS NATURAL COMBUSTIVEL",
    u"09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    u"10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    u"11 - VIDE/CAMPO/OBSERVACAO",
    u"12 - ALCOOL/GAS NATURAL VEICULAR",
    u"13 - GASOLINA/GAS NATURAL VEICULAR",
    u"14 - DIESEL/GAS NATURAL VEICULAR",
    u"15 - GAS NATURAL VEICULAR",
    u"16 - ALCOOL/GASOLINA",
    u"17 - GASOLINA/ALCOOL/GAS NATURAL",
    u"18 - GASOLINA/ELETRICO",
};

// Text that does not convert becomes 0, which lies outside the table's range and so leads
// CombDescricao to its fallback.
int CodigoOuZero(TextoView texto) {
  try {
    return InteiroDeTexto(texto);
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

Texto TveicProd::CombDescricao() const {
  const int codigo = CodigoOuZero(tpComb);
  if (codigo >= 1 && codigo <= static_cast<int>(kCombustiveis.size()))
    return Texto(kCombustiveis[codigo - 1]);
  // Codes outside 1 to 18 come back as written: "16" gives "16 - ALCOOL/GASOLINA", but "99" stays
  // "99".
  return tpComb;
}

}  // namespace nfe
