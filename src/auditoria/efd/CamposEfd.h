#pragma once
// Conversions of the EFD ICMS/IPI field formats. Each one is strict and throws
// ECampoEfd with the cause; the reader adds the file and the line.
#include <cstdint>
#include <string_view>

#include "xml/Currency.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"
#include "xml/Texto.h"

namespace efd {

// A field that does not hold what its layout asks for; the message is the cause only.
class ECampoEfd : public Exception {
 public:
  using Exception::Exception;
};

// Throws ECampoEfd "<causa> em <nome>: "<valor>"" (the value decoded from ISO-8859-1).
[[noreturn]] void CampoInvalido(std::string_view causa, std::string_view nome,
                                std::string_view valor);
// "ddmmaaaa": exactly eight digits of a date that exists.
TDateTime DataEfd(std::string_view campo, std::string_view nome);
// Digits with an optional decimal comma and up to four decimals ("1234,56",
// "0", "10,5"): exact, no sign, no grouping, at most 14 integer digits.
Currency ValorEfd(std::string_view campo, std::string_view nome);
// One to `maximo` ASCII digits (maximo <= 9), as a number.
std::uint32_t NumeroEfd(std::string_view campo, std::string_view nome, std::size_t maximo);
// True when the field is made only of ASCII digits and has exactly `tamanho` of them.
bool SoDigitos(std::string_view campo, std::size_t tamanho);
// True when the field has exactly `tamanho` characters, each a digit or a
// letter A-Z (an access key since the alphanumeric CNPJ).
bool SoDigitosELetras(std::string_view campo, std::size_t tamanho);
// True for a CNPJ of 14 characters: twelve digits or letters A-Z, then two
// check digits. The check digits themselves are not verified here.
bool FormatoCnpj(std::string_view campo);
// ISO-8859-1 bytes as text: every byte is the character of the same code.
Texto Latin1ParaTexto(std::string_view bytes);

}  // namespace efd
