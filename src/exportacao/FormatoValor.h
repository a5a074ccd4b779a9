#pragma once
// Amounts as the exports write them: exact (never rounded away), with at
// least two decimals and the four of Currency only when they are needed.
#include <string>

#include "xml/Currency.h"

namespace exportacao {

// "-1234,50", "0,0001": no grouping, the given decimal separator.
std::string TextoDecimal(Currency valor, char separadorDecimal);
// "-1.234,50": grouped as in Brazil, for people to read.
std::string TextoDecimalAgrupado(Currency valor);

}  // namespace exportacao
