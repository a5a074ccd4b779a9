#include "auditoria/NomesLocais.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace auditoria {

namespace {

// The characters of a prefix or name as the audit takes them: ASCII letters,
// "_" to start; digits, "-" and "." after.
struct Letras {
  bool inicio[256] = {};
  bool letra[256] = {};
  constexpr Letras() {
    for (int c = 0; c < 256; ++c) {
      inicio[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
      letra[c] = inicio[c] || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
  }
};
constexpr Letras kLetras;

bool InicioDeNome(char c) {
  return kLetras.inicio[static_cast<unsigned char>(c)];
}

// Length of "prefix:" of the name starting at i, 0 when it has none.
std::size_t Prefixo(std::string_view s, std::size_t i) {
  if (i >= s.size() || !InicioDeNome(s[i])) return 0;
  std::size_t j = i + 1;
  while (j < s.size() && kLetras.letra[static_cast<unsigned char>(s[j])]) ++j;
  if (j + 1 >= s.size() || s[j] != ':' || !InicioDeNome(s[j + 1])) return 0;
  return j + 1 - i;
}

// Where a markup that is no tag (comment, CDATA) starting at i ends, or i.
std::size_t FimDeTrechoLiteral(std::string_view s, std::size_t i) {
  if (i + 1 >= s.size() || s[i + 1] != '!') return i;
  for (auto [abre, fecha] :
       {std::pair<std::string_view, std::string_view>{"<!--", "-->"}, {"<![CDATA[", "]]>"}}) {
    if (s.substr(i, abre.size()) != abre) continue;
    std::size_t f = s.find(fecha, i + abre.size());
    return f == std::string_view::npos ? s.size() : f + fecha.size();
  }
  return i;
}

// Whether a ':' follows "<" or "</" and a name, and a name start follows it:
// every prefix the tag scan below removes has that shape. Colons are far
// fewer than tags in a fiscal file, so most files are passed over here. It
// must answer true wherever the scan removes something
// (tests/auditoria/prefixos_test.cpp holds it to that).
bool TalvezComPrefixo(std::string_view s) {
  for (std::size_t p = s.find(':'); p != std::string_view::npos; p = s.find(':', p + 1)) {
    if (p + 1 >= s.size() || !InicioDeNome(s[p + 1])) continue;
    std::size_t i = p;  // walks back to the name's start; stops at the last colon at worst
    while (i > 0 && kLetras.letra[static_cast<unsigned char>(s[i - 1])]) --i;
    if (i == p || i == 0 || !InicioDeNome(s[i])) continue;
    if (s[i - 1] == '<' || (s[i - 1] == '/' && i >= 2 && s[i - 2] == '<')) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> SemPrefixos(std::string_view s) {
  if (!TalvezComPrefixo(s)) return std::nullopt;
  std::optional<std::string> r;
  std::size_t copiado = 0;  // s[0, copiado) is in r
  for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i)) {
    std::size_t fim = FimDeTrechoLiteral(s, i);
    if (fim != i) {
      i = fim;
      continue;
    }
    std::size_t nome = i + 1 + (i + 1 < s.size() && s[i + 1] == '/');
    std::size_t n = Prefixo(s, nome);
    if (n) {
      if (!r) r.emplace().reserve(s.size());
      r->append(s.substr(copiado, nome - copiado));
      copiado = nome + n;
    }
    i = nome;
  }
  if (r) r->append(s.substr(copiado));
  return r;
}

}  // namespace auditoria
