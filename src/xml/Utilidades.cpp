#include "xml/Utilidades.h"

#include <charconv>
#include <string>

#include "xml/Erros.h"

double StringToFloat(TextoView texto) {
  TextoView t = Trim(texto);
  std::string ascii;
  ascii.reserve(t.size());
  for (char16_t c : t) {
    bool permitido = (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'+' || c == u'-' ||
                     c == u'e' || c == u'E';
    if (!permitido) {
      ascii.clear();
      break;
    }
    ascii.push_back(c == u',' ? '.' : static_cast<char>(c));
  }
  const char* inicio = ascii.data();
  const char* fim = inicio + ascii.size();
  if (inicio != fim && *inicio == '+' && fim - inicio > 1 && inicio[1] != '-') ++inicio;
  double valor = 0;
  auto [ptr, ec] = std::from_chars(inicio, fim, valor);
  if (ascii.empty() || ec != std::errc() || ptr != fim)
    throw EConvertError("'" + TextoToUtf8(texto) + "' is not a valid floating point value");
  return valor;
}

double StringToFloatDef(TextoView texto, double padrao) {
  if (texto.empty()) return padrao;
  try {
    return StringToFloat(texto);
  } catch (...) {
    return padrao;
  }
}

Texto OnlyNumber(TextoView texto) {
  Texto r;
  for (char16_t c : texto)
    if (c >= u'0' && c <= u'9') r.push_back(c);
  return r;
}

Texto IfEmptyThen(TextoView texto, TextoView padrao, bool doTrim) {
  TextoView testado = doTrim ? Trim(texto) : texto;
  return Texto(testado.empty() ? padrao : texto);
}
