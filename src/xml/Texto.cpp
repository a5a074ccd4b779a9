#include "xml/Texto.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the processor has AVX2 (asked at run time), the literal searches
// take sixteen or thirty-two candidate starts a step instead of eight or
// sixteen; the build itself targets plain x86-64.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define TESSARIN_AVX2 1
#include <immintrin.h>
#endif

namespace {

// Indexed by byte minus 0x80. CharToByte searches the same table backwards, so its entries must
// stay distinct or a byte would not survive Widen and Narrow.
constexpr std::array<char16_t, 32> kC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::array<char16_t, 256> kWindows1252 = [] {
  std::array<char16_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    t[b] = static_cast<char16_t>(b >= 0x80 && b < 0xA0 ? kC1[b - 0x80] : b);
  return t;
}();

// Base letters of Latin Extended-A (U+0100..U+017F); '?' where none fits.
constexpr std::string_view kLatinExtA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??"
    "RrRrRrSsSsSs"
    "??TtTtTtUuUuUuUuUuUuWwYy?ZzZz??s";
// LookAlike indexes with c - 0x100, up to 0x7F, without another bound check, so the string needs
// exactly one letter for each of the 128 codes.
static_assert(kLatinExtA.size() == 0x80);

int CharToByte(char16_t c) {
  // Codes 0x80 to 0x9F are left to the table: character 0x81 is found there as byte 0x81, while
  // character 0x80 ends in -1, since byte 0x80 means 0x20AC.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (std::size_t i = 0; i < kC1.size(); ++i)
    if (kC1[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

char LookAlike(char16_t c) {
  if (c >= 0x100 && c < 0x180) return kLatinExtA[c - 0x100];
  switch (c) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2015:
    case 0x2212:
      return '-';
    case 0x201B:
    case 0x2032:
      return '\'';
    case 0x201F:
    case 0x2033:
      return '"';
    case 0x00A0:
      return ' ';
    default:
      return '?';
  }
}

// Documents are mostly ASCII, so the conversions copy ASCII runs a block at a
// time and leave the per-character rules to the other characters. Both
// helpers return the length of the leading ASCII run of p[0..n) and need room
// for n units at out: a block is stored whole, past the run's end too, since
// the caller overwrites (or cuts off) whatever follows the run.
std::size_t WidenAscii(const char* p, std::size_t n, char16_t* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    // One mask bit for each byte, set from 0x80 up, so the lowest set bit is the length of the run
    // in this block: mask 0b1000 returns i + 3.
    if (const unsigned altos = _mm_movemask_epi8(v)) return i + std::countr_zero(altos);
  }
#endif
  // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass as
  // ASCII.
  for (; i < n && static_cast<unsigned char>(p[i]) < 0x80; ++i) out[i] = p[i];
  return i;
}

std::size_t NarrowAscii(const char16_t* p, std::size_t n, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8));
    // The pack saturates signed input: 0x2019 becomes 0xFF, but 0xD800 counts as negative and
    // becomes 0x00, which looks like ASCII. The signed pack turns it into 0x80, so the two
    // together flag it.
    const __m128i bytes = _mm_packus_epi16(a, b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
    // The unsigned pack sets the top bit for 0x80..0x7FFF, the signed one for 0x8000 up.
    const __m128i outros = _mm_or_si128(bytes, _mm_packs_epi16(a, b));
    if (const unsigned altos = _mm_movemask_epi8(outros)) return i + std::countr_zero(altos);
  }
#endif
  for (; i < n && p[i] < 0x80; ++i) out[i] = static_cast<char>(p[i]);
  return i;
}

// The standard UTF-8 bytes of cp; returns how many.
std::size_t Utf8Bytes(char32_t cp, char* out) {
  // Needs room for 4 bytes at out and a cp that is no surrogate and at most 0x10FFFF, which
  // TextoToUtf8 sees to. For 0x20AC the three-byte branch gives E2 82 AC.
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Adds delta to the 26 codes from `primeira` on, leaving every other character.
Texto MudaCaixa(TextoView s, char16_t primeira, int delta) {
  Texto r(s);
  std::size_t i = 0;
#if defined(__SSE2__)
  // Signed compares: characters from 0x8000 up read as negative, never letters.
  const __m128i antes = _mm_set1_epi16(static_cast<short>(primeira - 1));
  // Both compares are strict, so the bounds lie one code outside the letters: for u'a' they are
  // 0x60 and 0x7B.
  const __m128i depois = _mm_set1_epi16(static_cast<short>(primeira + 26));
  const __m128i d = _mm_set1_epi16(static_cast<short>(delta));
  for (; i + 8 <= r.size(); i += 8) {
    auto* p = reinterpret_cast<__m128i*>(r.data() + i);
    const __m128i v = _mm_loadu_si128(p);
    const __m128i letra = _mm_and_si128(_mm_cmpgt_epi16(v, antes), _mm_cmplt_epi16(v, depois));
    _mm_storeu_si128(p, _mm_add_epi16(v, _mm_and_si128(letra, d)));
  }
#endif
  for (; i < r.size(); ++i)
    if (r[i] >= primeira && r[i] < primeira + 26) r[i] = static_cast<char16_t>(r[i] + delta);
  return r;
}

}  // namespace

Texto Widen(std::string_view bytes) {
  const std::size_t n = bytes.size();
  Texto r(n, u'\0');
  for (std::size_t i = 0; i < n; ++i) {
    // One byte gives one character, so i serves both strings. The call moves i to the first byte
    // from 0x80 up, the table converts it, and the loop's ++i steps past it.
    i += WidenAscii(bytes.data() + i, n - i, r.data() + i);
    if (i < n) r[i] = kWindows1252[static_cast<unsigned char>(bytes[i])];
  }
  return r;
}

bool WidenIgual(std::string_view bytes, TextoView texto) {
  if (bytes.size() != texto.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (kWindows1252[static_cast<unsigned char>(bytes[i])] != texto[i]) return false;
  return true;
}

ByteString Narrow(TextoView texto) {
  const std::size_t n = texto.size();
  ByteString r(n, '\0');  // a character never takes more than one byte
  std::size_t j = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // j never passes i, so r still has the n - i bytes NarrowAscii may write from j on.
    const std::size_t ascii = NarrowAscii(texto.data() + i, n - i, r.data() + j);
    i += ascii, j += ascii;
    if (i == n) break;
    char16_t c = texto[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && texto[i + 1] >= 0xDC00 &&
        texto[i + 1] <= 0xDFFF) {
      ++i;  // one substitute for the whole pair
      r[j++] = '?';
      continue;
    }
    int b = CharToByte(c);
    r[j++] = b >= 0 ? static_cast<char>(b) : LookAlike(c);
  }
  r.resize(j);
  return r;
}

namespace {

// One UTF-8 sequence that begins at s[i] with a byte over 0x7F: its code
// point and length when well formed; otherwise the length of its maximal
// ill-formed subpart (at least one byte).
struct SequenciaUtf8 {
  char32_t cp;
  std::size_t bytes;
  bool valida;
};

SequenciaUtf8 LerSequenciaUtf8(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t len = 0;
  char32_t cp = 0, min = 0;
  if (b >= 0xC2 && b <= 0xDF)
    len = 2, cp = b & 0x1F, min = 0x80;
  else if (b >= 0xE0 && b <= 0xEF)
    len = 3, cp = b & 0x0F, min = 0x800;
  else if (b >= 0xF0 && b <= 0xF4)
    len = 4, cp = b & 0x07, min = 0x10000;
  if (len == 0) return {0, 1, false};
  std::size_t k = 1;
  for (; k < len && i + k < s.size() && (byte(i + k) & 0xC0) == 0x80; ++k)
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  if (k < len) return {0, k, false};
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, len, false};
  return {cp, len, true};
}

// Writes cp at r[j] as UTF-16 (a surrogate pair above U+FFFF); returns the next j.
std::size_t PorUtf16(char32_t cp, char16_t* r, std::size_t j) {
  if (cp < 0x10000) {
    r[j++] = static_cast<char16_t>(cp);
    return j;
  }
  cp -= 0x10000;
  r[j++] = static_cast<char16_t>(0xD800 + (cp >> 10));
  r[j++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  return j;
}

}  // namespace

Texto Utf8ToTexto(std::string_view s) {
  const std::size_t n = s.size();
  // Only a four-byte sequence gives two characters, so n is room enough.
  Texto r(n, u'\0');
  std::size_t i = 0, j = 0;
  while (i < n) {
    const std::size_t ascii = WidenAscii(s.data() + i, n - i, r.data() + j);
    i += ascii, j += ascii;
    if (i == n) break;
    const SequenciaUtf8 q = LerSequenciaUtf8(s, i);
    i += q.bytes;
    if (!q.valida) {  // its maximal ill-formed subpart becomes one U+FFFD
      r[j++] = 0xFFFD;
      continue;
    }
    j = PorUtf16(q.cp, r.data(), j);
  }
  r.resize(j);
  return r;
}

std::string TextoToUtf8(TextoView t) {
  const std::size_t n = t.size();
  // Sized for ASCII; grows when a character takes more than one byte.
  std::string r(n, '\0');
  std::size_t j = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t ascii = NarrowAscii(t.data() + i, n - i, r.data() + j);
    i += ascii, j += ascii;
    if (i == n) break;
    char32_t cp = t[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra ++i takes the low
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    char bytes[4];
    const std::size_t k = Utf8Bytes(cp, bytes);
    // Room for this character and one byte for each one still to come.
    const std::size_t precisa = j + k + (n - i - 1);
    // NarrowAscii counts on this room in the next pass. For 0x00E9 followed by 'a', r has 2 bytes
    // and needs 0 + 2 + 1 = 3. Growing by at least half spares long texts a resize at each such
    // character.
    if (precisa > r.size()) r.resize(std::max(precisa, r.size() + r.size() / 2));
    std::memcpy(r.data() + j, bytes, k);
    j += k;
  }
  r.resize(j);
  return r;
}

namespace {
// The readers look for tags of a few characters in texts of many kilobytes.
// Candidates are positions where both the first and the last character of
// the needle match, tested eight at a time; only those are compared whole.
#if defined(TESSARIN_AVX2)
bool TemAvx2() {
  static const bool tem = __builtin_cpu_supports("avx2");
  return tem;
}

// The step of BuscaLiteral sixteen characters at a time: where the search
// stands once fewer are left (npos when found nowhere before), and in
// `achada` the position found.
__attribute__((target("avx2"))) std::size_t PassosAvx2(TextoView agulha, TextoView texto,
                                                       std::size_t i, std::size_t& achada) {
  const std::size_t m = agulha.size();
  const __m256i primeiro = _mm256_set1_epi16(static_cast<short>(agulha.front()));
  const __m256i ultimo = _mm256_set1_epi16(static_cast<short>(agulha.back()));
  for (; i + m + 15 <= texto.size(); i += 16) {
    const auto* bloco = reinterpret_cast<const __m256i*>(texto.data() + i);
    const auto* blocoFim = reinterpret_cast<const __m256i*>(texto.data() + i + m - 1);
    const __m256i iguais =
        _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_loadu_si256(bloco), primeiro),
                         _mm256_cmpeq_epi16(_mm256_loadu_si256(blocoFim), ultimo));
    for (auto mascara = static_cast<unsigned>(_mm256_movemask_epi8(iguais)); mascara != 0;
         mascara &= mascara - 1, mascara &= mascara - 1) {
      const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(mascara)) / 2;
      if (texto.compare(p, m, agulha) == 0) {
        achada = p;
        return i;
      }
    }
  }
  return i;
}

// The same for bytes, thirty-two at a time.
__attribute__((target("avx2"))) std::size_t PassosAvx2(std::string_view agulha,
                                                       std::string_view texto, std::size_t i,
                                                       std::size_t& achada) {
  const std::size_t m = agulha.size();
  const __m256i primeiro = _mm256_set1_epi8(agulha.front());
  const __m256i ultimo = _mm256_set1_epi8(agulha.back());
  for (; i + m + 31 <= texto.size(); i += 32) {
    const auto* bloco = reinterpret_cast<const __m256i*>(texto.data() + i);
    const auto* blocoFim = reinterpret_cast<const __m256i*>(texto.data() + i + m - 1);
    const __m256i iguais =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(bloco), primeiro),
                         _mm256_cmpeq_epi8(_mm256_loadu_si256(blocoFim), ultimo));
    for (auto mascara = static_cast<unsigned>(_mm256_movemask_epi8(iguais)); mascara != 0;
         mascara &= mascara - 1) {
      const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(mascara));
      if (texto.compare(p, m, agulha) == 0) {
        achada = p;
        return i;
      }
    }
  }
  return i;
}
#endif

std::size_t BuscaLiteral(TextoView agulha, TextoView texto, std::size_t inicio) {
  const std::size_t m = agulha.size();
  std::size_t i = inicio;
#if defined(TESSARIN_AVX2)
  if (TemAvx2()) {
    std::size_t achada = TextoView::npos;
    i = PassosAvx2(agulha, texto, i, achada);
    if (achada != TextoView::npos) return achada;
  }
#endif
#if defined(__SSE2__)
  const __m128i primeiro = _mm_set1_epi16(static_cast<short>(agulha.front()));
  const __m128i ultimo = _mm_set1_epi16(static_cast<short>(agulha.back()));
  for (; i + m + 7 <= texto.size(); i += 8) {
    const auto* bloco = reinterpret_cast<const __m128i*>(texto.data() + i);
    const auto* blocoFim = reinterpret_cast<const __m128i*>(texto.data() + i + m - 1);
    const __m128i iguais = _mm_and_si128(_mm_cmpeq_epi16(_mm_loadu_si128(bloco), primeiro),
                                         _mm_cmpeq_epi16(_mm_loadu_si128(blocoFim), ultimo));
    // Two mask bits per character.
    for (auto mascara = static_cast<unsigned>(_mm_movemask_epi8(iguais)); mascara != 0;
         mascara &= mascara - 1, mascara &= mascara - 1) {
      const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(mascara)) / 2;
      if (texto.compare(p, m, agulha) == 0) return p;
    }
  }
#endif
  for (; i + m <= texto.size(); ++i)
    if (texto[i] == agulha.front() && texto.compare(i, m, agulha) == 0) return i;
  return TextoView::npos;
}
}  // namespace

std::size_t Pos(TextoView sub, TextoView s, std::size_t desde) {
  // 0 counts as 1, or desde - 1 would wrap round to a huge offset.
  if (desde < 1) desde = 1;
  if (sub.empty() || desde > s.size()) return 0;
  const std::size_t p = BuscaLiteral(sub, s, desde - 1);
  return p == TextoView::npos ? 0 : p + 1;
}

namespace {
// The same filter over bytes, sixteen candidate starts at a time. Both
// must equal the plain search (std::basic_string_view::find).
std::size_t BuscaLiteral(std::string_view agulha, std::string_view texto, std::size_t inicio) {
  const std::size_t m = agulha.size();
  std::size_t i = inicio;
#if defined(TESSARIN_AVX2)
  if (TemAvx2()) {
    std::size_t achada = std::string_view::npos;
    i = PassosAvx2(agulha, texto, i, achada);
    if (achada != std::string_view::npos) return achada;
  }
#endif
#if defined(__SSE2__)
  const __m128i primeiro = _mm_set1_epi8(agulha.front());
  const __m128i ultimo = _mm_set1_epi8(agulha.back());
  for (; i + m + 15 <= texto.size(); i += 16) {
    const auto* bloco = reinterpret_cast<const __m128i*>(texto.data() + i);
    const auto* blocoFim = reinterpret_cast<const __m128i*>(texto.data() + i + m - 1);
    const __m128i iguais = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(bloco), primeiro),
                                         _mm_cmpeq_epi8(_mm_loadu_si128(blocoFim), ultimo));
    for (auto mascara = static_cast<unsigned>(_mm_movemask_epi8(iguais)); mascara != 0;
         mascara &= mascara - 1) {
      const std::size_t p = i + static_cast<std::size_t>(std::countr_zero(mascara));
      if (texto.compare(p, m, agulha) == 0) return p;
    }
  }
#endif
  for (; i + m <= texto.size(); ++i)
    if (texto[i] == agulha.front() && texto.compare(i, m, agulha) == 0) return i;
  return std::string_view::npos;
}
}  // namespace

std::size_t Procurar(std::string_view s, std::string_view sub, std::size_t inicio) {
  // Pos answers 0 for an empty needle, while find matches it at any start up to the length, so it
  // is settled here.
  if (sub.empty()) return inicio <= s.size() ? inicio : std::string_view::npos;
  // Also keeps inicio + 1 from wrapping to 0 when inicio is npos.
  if (inicio >= s.size()) return std::string_view::npos;
  const std::size_t p = Pos(sub, s, inicio + 1);
  return p == 0 ? std::string_view::npos : p - 1;
}

std::size_t Pos(std::string_view sub, std::string_view s, std::size_t desde) {
  if (desde < 1) desde = 1;
  if (sub.empty() || desde > s.size()) return 0;
  const std::size_t p = BuscaLiteral(sub, s, desde - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

TextoView CopyFrom(TextoView s, long long inicio) {
  if (inicio < 1) inicio = 1;
  auto start = static_cast<std::size_t>(inicio - 1);
  if (start >= s.size()) return {};
  return s.substr(start);
}

TextoView TrimRight(TextoView s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] <= 32) --e;
  return s.substr(0, e);
}

std::string_view Trim(std::string_view s) {
  // The casts keep bytes from 0x80 up, negative where char is signed, from being trimmed as
  // blanks.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}

bool SoAsciiSimples(TextoView s) {
  char16_t todos = 0;
  for (char16_t c : s) todos |= c;
  return todos < 0x80;
}

bool SoAscii(TextoView s) {
  std::size_t i = 0;
  char16_t todos = 0;
#if defined(__SSE2__)
  __m128i juntos = _mm_setzero_si128();
  for (; i + 8 <= s.size(); i += 8)
    juntos = _mm_or_si128(juntos, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i)));
  // Any bit from the eighth up in any character.
  const __m128i altos = _mm_and_si128(juntos, _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(altos, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
  for (; i < s.size(); ++i) todos |= s[i];
  return todos < 0x80;
}

Texto UpperAscii(TextoView s) {
  return MudaCaixa(s, u'a', -32);
}

Texto LowerAscii(TextoView s) {
  return MudaCaixa(s, u'A', 32);
}

namespace {
template <typename S, typename V>
S ReplaceAllImpl(V s, V de, V para) {
  S r;
  // An empty de would match at i without moving it, and the loop would not end.
  if (de.empty()) return S(s);
  r.reserve(s.size());
  std::size_t i = 0;
  for (;;) {
    auto p = s.find(de, i);
    if (p == V::npos) break;
    r.append(s.substr(i, p - i));
    r.append(para);
    // Resuming after the match keeps matches disjoint: "aa" to "b" in "aaa" gives "ba".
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

bool Contains(TextoView s, TextoView sub) {
  // Pos reports 0 for an empty sub, which counts as contained here.
  return sub.empty() || Pos(sub, s) != 0;
}

Texto Utf8OuLatin1ParaTexto(std::string_view s) {
  // Only a four-byte sequence gives two characters, so the size is room enough.
  Texto r(s.size(), u'\0');
  std::size_t j = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const SequenciaUtf8 q = b < 0x80 ? SequenciaUtf8{b, 1, true} : LerSequenciaUtf8(s, i);
    if (!q.valida) {  // a byte that begins no valid sequence: Latin-1
      r[j++] = static_cast<char16_t>(b);
      ++i;
      continue;
    }
    j = PorUtf16(q.cp, r.data(), j);
    i += q.bytes;
  }
  r.resize(j);
  return r;
}

Texto CaminhoParaTexto(const std::filesystem::path& caminho) {
#ifdef _WIN32
  const std::wstring& nome = caminho.native();
  return Texto(nome.begin(), nome.end());
#else
  return Utf8OuLatin1ParaTexto(caminho.native());
#endif
}

std::string CaminhoUtf8(const std::filesystem::path& caminho) {
  return TextoToUtf8(CaminhoParaTexto(caminho));
}

std::string CaminhoGenericoUtf8(const std::filesystem::path& caminho) {
#ifdef _WIN32
  return CaminhoUtf8(std::filesystem::path(caminho.generic_wstring()));
#else
  return CaminhoUtf8(caminho);
#endif
}
