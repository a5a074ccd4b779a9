/*
 * Builds the digit-only form of a text and the two summary lines, and finds the decimal separator
 * a caller can give to the value line.
 */
#include "run/TextosApuracao.h"

#include <string>

#include "run/ListaArquivos.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace run {

Texto ExtraiNumero(TextoView texto) {
  Texto r;
  for (char16_t c : texto)
    if (c >= u'0' && c <= u'9') r.push_back(c);
  return r;
}

Texto TextoTotalArquivos(std::size_t quantidade) {
  return T("Total de Arquivos: " + std::to_string(quantidade));
}

Texto TextoValorTotal(Currency soma, char separadorDecimal) {
  return T("Valor Total: R$ " + soma.ToString2(separadorDecimal));
}

char SeparadorDecimal(const std::locale& local) {
  return std::use_facet<std::numpunct<char>>(local).decimal_point();
}

char SeparadorDecimalUsuario() {
#ifdef _WIN32
  wchar_t sep[8] = {};
  // A failed call returns 0; that, or a separator outside ASCII, falls back to '.'. Only the first
  // character is used.
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8) > 0 && sep[0] > 0 &&
      sep[0] < 128)
    return static_cast<char>(sep[0]);
  return '.';
#else
  return SeparadorDecimal(LocalUsuario());
#endif
}

}  // namespace run
