/*
 * Turns text into numbers without the locale and filters or defaults small texts. StringToFloat
 * tries DecimalSimples first and falls back to std::from_chars; StringToFloatDef wraps it and
 * turns the exception into the default.
 */
#include "xml/Utilidades.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "xml/Erros.h"

namespace {

// Plain decimals ("-12.50", "3,25") of up to 15 digits with up to 22 after the
// point: the digits and the power of ten are exact doubles, so one division
// gives the correctly rounded value, the same that from_chars gives. False
// for anything else, which takes the general road.
bool DecimalSimples(TextoView t, double& valor) {
  static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const bool negativo = !t.empty() && t[0] == u'-';
  if (!t.empty() && (t[0] == u'-' || t[0] == u'+')) ++i;
  std::uint64_t digitos = 0;
  int quantos = 0, decimais = 0, antesDoPonto = 0;
  bool ponto = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c >= u'0' && c <= u'9') {
      // A long run of digits may wrap round, which unsigned arithmetic allows; the limit of 15
      // digits below then rejects the text.
      digitos = digitos * 10 + static_cast<unsigned>(c - u'0');
      ++quantos;
      ponto ? ++decimais : ++antesDoPonto;
    } else if ((c == u'.' || c == u',') && !ponto) {
      ponto = true;
    } else {
      return false;
    }
  }
  if (antesDoPonto == 0 || (ponto && decimais == 0) || quantos > 15 || decimais > 22) return false;
  // "-12.50" arrives as 1250 with two decimals: 1250 / 100 = 12.5, then the sign.
  const double absoluto = static_cast<double>(digitos) / kPotencias[decimais];
  valor = negativo ? -absoluto : absoluto;
  return true;
}

}  // namespace

double StringToFloat(TextoView texto) {
  TextoView t = Trim(texto);
  if (double valor; DecimalSimples(t, valor)) return valor;
  std::string ascii;
  ascii.reserve(t.size());
  for (char16_t c : t) {
    bool permitido = (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'+' || c == u'-' ||
                     c == u'e' || c == u'E';
    // The filter keeps out words such as "inf" and "nan", which from_chars would accept. The
    // emptied string makes the check below throw.
    if (!permitido) {
      ascii.clear();
      break;
    }
    ascii.push_back(c == u',' ? '.' : static_cast<char>(c));
  }
  const char* inicio = ascii.data();
  const char* fim = inicio + ascii.size();
  // from_chars takes no leading plus. "+-5" keeps its plus and fails, since dropping it would
  // leave a valid "-5".
  if (inicio != fim && *inicio == '+' && fim - inicio > 1 && inicio[1] != '-') ++inicio;
  double valor = 0;
  auto [ptr, ec] = std::from_chars(inicio, fim, valor);
  // ptr short of fim means leftover text, as in "1.2.3", and ec reports a value out of range.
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
  // Trimming serves the test alone; the view is not what gets returned.
  TextoView testado = doTrim ? Trim(texto) : texto;
  return Texto(testado.empty() ? padrao : texto);
}
