#pragma once
// Readable, stable names for the cases of value-parameterised suites, so that
// ctest lists and runs them by name and GoogleTest prints a case as text, not
// as the raw bytes of its structure.
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace casos {

inline constexpr std::size_t kComprimentoNome = 40;

// The ASCII letters and digits of `texto`, every other run of characters
// turned into one '_', cut to kComprimentoNome characters.
template <class Caractere>
std::string Identificador(std::basic_string_view<Caractere> texto) {
  std::string nome;
  for (Caractere c : texto) {
    if (nome.size() >= kComprimentoNome) break;
    const bool alfanumerico =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alfanumerico)
      nome += static_cast<char>(c);
    else if (!nome.empty() && nome.back() != '_')
      nome += '_';
  }
  while (!nome.empty() && nome.back() == '_') nome.pop_back();
  return nome;
}
inline std::string Identificador(const char* texto) {
  return Identificador(std::string_view(texto ? texto : ""));
}
inline std::string Identificador(const char16_t* texto) {
  return Identificador(std::u16string_view(texto ? texto : u""));
}

// A name unique in its suite: the case's place in the table, then its text
// ("vazio" for an empty one, "simbolos" for one without letters or digits).
template <class Caractere>
std::string Nome(std::size_t indice, std::basic_string_view<Caractere> texto) {
  std::string resto = Identificador(texto);
  if (resto.empty()) resto = texto.empty() ? "vazio" : "simbolos";
  return std::to_string(indice) + "_" + resto;
}
inline std::string Nome(std::size_t indice, const char* texto) {
  return Nome(indice, std::string_view(texto ? texto : ""));
}
inline std::string Nome(std::size_t indice, const char16_t* texto) {
  return Nome(indice, std::u16string_view(texto ? texto : u""));
}

// `texto` as printable ASCII for GoogleTest's messages: other characters as
// \xHH or \uHHHH, cut to a few dozen characters.
template <class Caractere>
void Imprimir(std::basic_string_view<Caractere> texto, std::ostream* os) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t escritos = 0;
  for (Caractere c : texto) {
    if (++escritos > 2 * kComprimentoNome) {
      *os << "...";
      return;
    }
    const auto u = static_cast<std::make_unsigned_t<Caractere>>(c);
    if (u >= 0x20 && u < 0x7F) {
      *os << static_cast<char>(u);
    } else if (u <= 0xFF) {
      *os << "\\x" << kHex[u >> 4] << kHex[u & 0xF];
    } else {
      *os << "\\u";
      for (int d = 12; d >= 0; d -= 4) *os << kHex[(u >> d) & 0xF];
    }
  }
}
inline void Imprimir(const char* texto, std::ostream* os) {
  Imprimir(std::string_view(texto ? texto : ""), os);
}
inline void Imprimir(const char16_t* texto, std::ostream* os) {
  Imprimir(std::u16string_view(texto ? texto : u""), os);
}
inline void Imprimir(const std::string& texto, std::ostream* os) {
  Imprimir(std::string_view(texto), os);
}

}  // namespace casos
