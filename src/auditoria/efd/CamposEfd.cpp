/*
 * Converts the raw fields of an EFD record to dates, amounts, numbers and text. The converters
 * that can refuse a field check all of it before computing, and their arithmetic relies on that
 * check. A refusal goes through CampoInvalido, which throws, so the lines after a check run only
 * for a valid field.
 */
#include "auditoria/efd/CamposEfd.h"

#include <algorithm>
#include <string>

namespace efd {

namespace {

bool EhDigito(char c) {
  return c >= '0' && c <= '9';
}

// True for an empty text, so callers test the length themselves.
bool Digitos(std::string_view s) {
  for (char c : s)
    if (!EhDigito(c)) return false;
  return true;
}

int Dois(std::string_view s, std::size_t i) {
  return (s[i] - '0') * 10 + (s[i + 1] - '0');
}

}  // namespace

void CampoInvalido(std::string_view causa, std::string_view nome, std::string_view valor) {
  throw ECampoEfd(std::string(causa) + " em " + std::string(nome) + ": \"" +
                  TextoToUtf8(Latin1ParaTexto(valor)) + "\"");
}

bool SoDigitos(std::string_view campo, std::size_t tamanho) {
  return campo.size() == tamanho && Digitos(campo);
}

bool SoDigitosELetras(std::string_view campo, std::size_t tamanho) {
  return campo.size() == tamanho && std::all_of(campo.begin(), campo.end(), [](char c) {
           return EhDigito(c) || (c >= 'A' && c <= 'Z');
         });
}

bool FormatoCnpj(std::string_view campo) {
  return campo.size() == 14 && SoDigitosELetras(campo.substr(0, 12), 12) &&
         SoDigitos(campo.substr(12), 2);
}

TDateTime DataEfd(std::string_view campo, std::string_view nome) {
  TDateTime data = 0;
  // The length and digit test comes first because Dois checks neither. "31012025" gives day 31,
  // month 1 and year 20 * 100 + 25 = 2025.
  if (!SoDigitos(campo, 8) ||
      !TryEncodeDate(Dois(campo, 4) * 100 + Dois(campo, 6), Dois(campo, 2), Dois(campo, 0), data))
    CampoInvalido("data inválida", nome, campo);
  return data;
}

Currency ValorEfd(std::string_view campo, std::string_view nome) {
  std::size_t virgula = campo.find(',');
  // Without a comma virgula is npos, and substr takes the whole field.
  std::string_view inteiro = campo.substr(0, virgula);
  std::string_view decimais =
      virgula == std::string_view::npos ? std::string_view() : campo.substr(virgula + 1);
  // At most 14 + 4 = 18 digits, which fit a signed 64-bit integer. A comma needs digits on both
  // sides: "10," and ",5" are refused.
  bool ok = !inteiro.empty() && inteiro.size() <= 14 && Digitos(inteiro) &&
            (virgula == std::string_view::npos ||
             (!decimais.empty() && decimais.size() <= 4 && Digitos(decimais)));
  if (!ok) CampoInvalido("valor inválido", nome, campo);
  std::int64_t escalado = 0;
  for (char c : inteiro) escalado = escalado * 10 + (c - '0');
  // Appends exactly four decimals, zeros for those not written: "10,5" goes from 10 to 105 and
  // ends as 105000, in ten-thousandths.
  for (std::size_t i = 0; i < 4; ++i)
    escalado = escalado * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
  return Currency::FromRaw(escalado);
}

std::uint32_t NumeroEfd(std::string_view campo, std::string_view nome, std::size_t maximo) {
  if (campo.empty() || campo.size() > maximo || !Digitos(campo))
    CampoInvalido("número inválido", nome, campo);
  // Nine digits fit 32 bits; ten could wrap, hence the limit on maximo.
  std::uint32_t n = 0;
  for (char c : campo) n = n * 10 + static_cast<std::uint32_t>(c - '0');
  return n;
}

Texto Latin1ParaTexto(std::string_view bytes) {
  Texto texto(bytes.size(), u'\0');
  // Through unsigned char, since a signed char would extend its sign: byte 0xE7 must give U+00E7,
  // not U+FFE7.
  std::transform(bytes.begin(), bytes.end(), texto.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return texto;
}

}  // namespace efd
