#pragma once
// Keys of the EFD comparison tests: NF-e of one issuer or another, by number.
#include <cstdint>
#include <string>

namespace efd::teste {

constexpr const char* kCnpj = "40718223000103";
constexpr const char* kOutroCnpj = "58203917000173";

inline std::string Chave(std::uint32_t numero, const char* cnpj = kCnpj) {
  std::string n = std::to_string(numero);
  return std::string("352501") + cnpj + "55001" + std::string(9 - n.size(), '0') + n + "1123456780";
}

}  // namespace efd::teste
