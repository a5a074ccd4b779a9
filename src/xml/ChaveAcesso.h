#pragma once
// Access keys and CNPJs, numeric or alphanumeric: the text a key is looked
// up and compared by, and their check digits. A CNPJ's first twelve
// characters are digits or letters A-Z, its last two digits; inside a key it
// is characters 7-20.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "xml/Texto.h"

// Characters of an access key.
inline constexpr std::size_t kComprimentoChave = 44;
// Characters of a CNPJ.
inline constexpr std::size_t kComprimentoCnpj = 14;

// The text a key is looked up and compared by: after the characters before
// its first digit (the "NFe" / "CFe" prefix) are dropped, its ASCII digits
// and letters, upper-cased, in order. For a numeric key, its digits.
Texto TextoDaChave(TextoView chave);
std::string TextoDaChave(std::string_view chave);
// The same, appended to `saida` until it holds `limite` characters (enough
// to tell a text that is too long without building all of it).
void AcrescentarTextoDaChave(std::string_view chave, std::string& saida,
                             std::size_t limite = std::string::npos);

// A CNPJ as compared: its ASCII digits and letters, upper-cased, in order
// (for a numeric CNPJ, its digits).
std::string TextoDoCnpj(std::string_view cnpj);

// The check digit of the first 43 characters of a key, or of the first 12
// (then 13) of a CNPJ: modulo 11 of the characters' values (ASCII code - 48,
// so A = 17 ... Z = 42) weighted 2, 3, ... 9, 2, ... from the right; a
// remainder of 0 or 1 gives '0', another r gives 11 - r. None when a
// character is not in [0-9A-Z].
std::optional<char> DigitoModulo11(std::string_view caracteres);

// 44 characters [0-9A-Z] whose last is the check digit of the others.
bool ChaveValida(std::string_view chave);
// 12 characters [0-9A-Z] and the two check digits.
bool CnpjValido(std::string_view cnpj);
