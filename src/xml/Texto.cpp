#include "xml/Texto.h"

#include <array>

namespace {

constexpr std::array<char16_t, 32> kC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Base letters of Latin Extended-A (U+0100..U+017F); '?' where none fits.
constexpr std::string_view kLatinExtA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSsSs"
    "??TtTtTtUuUuUuUuUuUuWwYy?ZzZz??s";
static_assert(kLatinExtA.size() == 0x80);

char16_t ByteToChar(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kC1[b - 0x80];
  return b;
}

int CharToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (std::size_t i = 0; i < kC1.size(); ++i)
    if (kC1[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

char LookAlike(char16_t c) {
  if (c >= 0x100 && c < 0x180) return kLatinExtA[c - 0x100];
  switch (c) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2212: return '-';
    case 0x201B: case 0x2032: return '\'';
    case 0x201F: case 0x2033: return '"';
    case 0x00A0: return ' ';
    default: return '?';
  }
}

}  // namespace

Texto Widen(std::string_view bytes) {
  Texto r;
  r.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) r[i] = ByteToChar(static_cast<unsigned char>(bytes[i]));
  return r;
}

ByteString Narrow(TextoView texto) {
  ByteString r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char16_t c = texto[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texto.size() && texto[i + 1] >= 0xDC00 &&
        texto[i + 1] <= 0xDFFF) {
      ++i;  // one substitute for the whole pair
      r.push_back('?');
      continue;
    }
    int b = CharToByte(c);
    r.push_back(b >= 0 ? static_cast<char>(b) : LookAlike(c));
  }
  return r;
}

Texto Utf8ToTexto(std::string_view s) {
  Texto r;
  r.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < n) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      r.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if (b >= 0xC2 && b <= 0xDF) len = 2, cp = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, cp = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, cp = b & 0x07, min = 0x10000;
    if (len == 0) {
      r.push_back(0xFFFD);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < n && (byte(i + k) & 0xC0) == 0x80; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    // Maximal subpart of an ill-formed sequence becomes one U+FFFD.
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      r.push_back(0xFFFD);
      i += (k < len) ? std::max(k, 1) : len;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return r;
}

std::string TextoToUtf8(TextoView t) {
  std::string r;
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t cp = t[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      r.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      r.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      r.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      r.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      r.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return r;
}

namespace {
// Horspool search keyed on the low byte of each character: the readers look
// for tags of a few characters in texts of many kilobytes, where skipping
// beats checking every position. A shift shared by characters with the same
// low byte is the smallest of theirs, so no match is skipped.
std::size_t Horspool(TextoView agulha, TextoView texto, std::size_t inicio) {
  const std::size_t m = agulha.size();
  std::size_t salto[256];
  for (auto& v : salto) v = m;
  for (std::size_t i = 0; i + 1 < m; ++i) salto[agulha[i] & 0xFF] = m - 1 - i;
  const char16_t ultimo = agulha[m - 1];
  for (std::size_t i = inicio; i + m <= texto.size();) {
    const char16_t c = texto[i + m - 1];
    if (c == ultimo && texto.compare(i, m - 1, agulha, 0, m - 1) == 0) return i;
    i += salto[c & 0xFF];
  }
  return TextoView::npos;
}
}  // namespace

std::size_t Pos(TextoView sub, TextoView s, std::size_t desde) {
  if (desde < 1) desde = 1;
  if (sub.empty() || desde > s.size()) return 0;
  const bool longo = sub.size() >= 3 && s.size() - (desde - 1) >= 256;
  auto p = longo ? Horspool(sub, s, desde - 1) : s.find(sub, desde - 1);
  return p == TextoView::npos ? 0 : p + 1;
}

std::size_t Pos(std::string_view sub, std::string_view s, std::size_t desde) {
  if (desde < 1) desde = 1;
  if (sub.empty() || desde > s.size()) return 0;
  auto p = s.find(sub, desde - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

TextoView Copy(TextoView s, long long inicio, long long n) {
  if (inicio < 1) inicio = 1;
  if (n < 0) n = 0;
  auto start = static_cast<std::size_t>(inicio - 1);
  if (start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(n));
}

TextoView CopyFrom(TextoView s, long long inicio) {
  if (inicio < 1) inicio = 1;
  auto start = static_cast<std::size_t>(inicio - 1);
  if (start >= s.size()) return {};
  return s.substr(start);
}

TextoView Trim(TextoView s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= 32) ++b;
  while (e > b && s[e - 1] <= 32) --e;
  return s.substr(b, e - b);
}

TextoView TrimRight(TextoView s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] <= 32) --e;
  return s.substr(0, e);
}

std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

Texto UpperAscii(TextoView s) {
  Texto r(s);
  for (auto& c : r)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}

Texto LowerAscii(TextoView s) {
  Texto r(s);
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

namespace {
template <typename S, typename V>
S ReplaceAllImpl(V s, V de, V para) {
  S r;
  if (de.empty()) return S(s);
  r.reserve(s.size());
  std::size_t i = 0;
  for (;;) {
    auto p = s.find(de, i);
    if (p == V::npos) break;
    r.append(s.substr(i, p - i));
    r.append(para);
    i = p + de.size();
  }
  r.append(s.substr(i));
  return r;
}
}  // namespace

Texto ReplaceAll(TextoView s, TextoView de, TextoView para) {
  return ReplaceAllImpl<Texto>(s, de, para);
}

std::string ReplaceAll(std::string_view s, std::string_view de, std::string_view para) {
  return ReplaceAllImpl<std::string>(s, de, para);
}

bool Contains(TextoView s, TextoView sub) { return s.find(sub) != TextoView::npos; }

Texto CaminhoParaTexto(const std::filesystem::path& caminho) {
#ifdef _WIN32
  const std::wstring& nome = caminho.native();
  return Texto(nome.begin(), nome.end());
#else
  return Utf8ToTexto(caminho.native());
#endif
}
