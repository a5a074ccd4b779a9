/*
 * Punctuates a CNPJ for display by slicing it into groups of 2, 3, 3, 4 and 2 characters; the
 * check digits are not verified.
 */
#include "xml/Cnpj.h"

#include <algorithm>

std::string CnpjFormatado(std::string_view c) {
  const bool valido = c.size() == 14 && std::all_of(c.begin(), c.end(), [](char x) {
                        return (x >= '0' && x <= '9') || (x >= 'A' && x <= 'Z');
                      });
  if (!valido) return std::string(c);
  std::string r;
  // Fourteen characters plus four separators.
  r.reserve(18);
  r.append(c.substr(0, 2)).append(".").append(c.substr(2, 3)).append(".").append(c.substr(5, 3));
  r.append("/").append(c.substr(8, 4)).append("-").append(c.substr(12, 2));
  return r;
}
