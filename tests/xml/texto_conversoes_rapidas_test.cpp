// The conversions copy ASCII runs a block at a time; their results must stay
// those of the plain per-character rules below, wherever the first
// non-ASCII unit falls relative to a block and however the input is aligned.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "xml/Texto.h"

namespace {

namespace referencia {

// Indexed by the byte minus 0x80. The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own code as
// character, so all 32 entries differ and CharToByte can undo Widen for every byte.
constexpr std::array<char16_t, 32> kC1 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One letter per code from U+0100 to U+017F, at index code minus 0x100: U+0141 reads entry 0x41,
// an 'L'. A '?' marks a code that gets no letter.
constexpr std::string_view kLatinExtA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??"
    "RrRrRrSsSsSs??TtTtTtUuUuUuUuUuUuWwYy?ZzZz??s";
// LookAlike indexes the table without a bounds check, and one letter missing or added would shift
// the answer for all codes after it.
static_assert(kLatinExtA.size() == 0x80);

// Returns the code page byte, or -1 when the page has none. Codes 0x80 to 0x9F can't stand for
// themselves, because those bytes belong to the characters in kC1: U+20AC is found at index 0 and
// gives 0x80, while U+0080 is not in the table and gives -1.
int CharToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (std::size_t i = 0; i < kC1.size(); ++i)
    if (kC1[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

// Narrow asks here only after CharToByte has failed. That is why the en dash U+2013 and the quote
// U+2018, which have bytes of their own, are not among the cases.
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

// One unit comes out for each byte, so the result has the length of the input and no byte is ever
// rejected.
Texto Widen(std::string_view bytes) {
  Texto r;
  for (char c : bytes) {
    // Where plain char is signed, 0xE7 is negative and would sign-extend to 0xFFE7; the cast keeps
    // it at 0xE7 and makes the range test below work.
    const auto b = static_cast<unsigned char>(c);
    r.push_back(b >= 0x80 && b < 0xA0 ? kC1[b - 0x80] : b);
  }
  return r;
}

// Writes one byte per character, so the result is shorter than the text only by the surrogate
// pairs in it. A lone surrogate is not in the page and ends as '?' through LookAlike.
ByteString Narrow(TextoView texto) {
  ByteString r;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    char16_t c = texto[i];
    // The length is tested before the next unit is read, so a high surrogate in last place counts
    // as a lone one and nothing past the view is touched.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texto.size() && texto[i + 1] >= 0xDC00 &&
        texto[i + 1] <= 0xDFFF) {
      // Steps over the low half as well; without this the pair would give two '?' instead of one.
      ++i;
      r.push_back('?');
      continue;
    }
    int b = CharToByte(c);
    r.push_back(b >= 0 ? static_cast<char>(b) : LookAlike(c));
  }
  return r;
}

// The lead byte sets the length, the first bits and the smallest code allowed for that length;
// each continuation byte then adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC.
// Bad input never stops the decoder: it turns into U+FFFD and decoding goes on.
Texto Utf8ToTexto(std::string_view s) {
  Texto r;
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
    // C0 and C1 could only start overlong forms and F5 upwards only codes past U+10FFFF, so they
    // match no range here. They keep len at 0, as continuation bytes without a lead do, and cost
    // one U+FFFD each.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, cp = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, cp = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, cp = b & 0x07, min = 0x10000;
    }
    if (len == 0) {
      r.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Counts the bytes that really belong to the sequence. It stops at the end of the input or at
    // the first byte that is not a continuation, so k below len means the sequence is unfinished.
    int k = 1;
    for (; k < len && i + k < n && (byte(i + k) & 0xC0) == 0x80; ++k)
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    // The finished code still has to be legal: E0 80 80 decodes to 0, below the 0x800 a three-byte
    // form must reach, and ED A0 80 decodes to the surrogate 0xD800.
    if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      r.push_back(0xFFFD);
      // An unfinished sequence skips only the bytes it matched, so the byte that broke it is
      // decoded on its own: E2 82 41 gives U+FFFD and then 'A'. A complete but forbidden sequence
      // is skipped whole and gives a single U+FFFD.
      i += (k < len) ? std::max(k, 1) : len;
      continue;
    }
    // Codes above 0xFFFF need two units. U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D,
    // give 0xD83D and its lower ten, 0x200, give 0xDE00.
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

// Joins surrogate pairs into one code before choosing between one and four bytes. A lone surrogate
// has no UTF-8 form and is written as U+FFFD, so only text without lone surrogates survives the
// way there and back.
std::string TextoToUtf8(TextoView t) {
  std::string r;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t cp = t[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
        t[i + 1] <= 0xDFFF) {
      // Inverse of the split in Utf8ToTexto: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200,
      // which is 0x1F600.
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

// Only the 26 ASCII letters move; accented letters such as ç stay as they are, which keeps the
// length and every other unit unchanged.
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

}  // namespace referencia

// A constant seed makes mt19937 repeat the same sequence, so a failing input turns up again on the
// next run.
constexpr std::uint32_t kSemente = 20240611;
// Four blocks of 16: past every block edge of the fast paths.
constexpr std::size_t kMaximo = 64;

template <typename C>
std::string Hex(std::basic_string_view<C> s) {
  // Failing inputs are shown as unit values because many hold control codes, lone surrogates or
  // broken UTF-8 that would not print legibly.
  std::string r;
  // The longest unit is a 16-bit one, "FFFF " plus the terminator, six characters in all. The
  // unsigned cast below keeps a negative char from printing as eight digits.
  char unidade[8];
  for (C c : s) {
    std::snprintf(unidade, sizeof unidade, "%X ",
                  static_cast<unsigned>(std::make_unsigned_t<C>(c)));
    r += unidade;
  }
  return r;
}

// Each input is also read through views that start off alignment inside a
// longer string: text after the view must not be read as part of it.
template <typename C, typename Rapida, typename Referencia>
void Comparar(const std::vector<std::basic_string<C>>& entradas,
              const std::vector<std::basic_string<C>>& continuacoes, Rapida rapida,
              Referencia referencia) {
  // With no inputs the loops would compare nothing and the test would pass.
  ASSERT_FALSE(entradas.empty());
  for (const auto& entrada : entradas) {
    const std::basic_string_view<C> vista(entrada);
    // Worked out once from the plain view. The framed copies hold the same units, so the same
    // result must come back from each of them.
    const auto esperado = referencia(vista);
    ASSERT_EQ(rapida(vista), esperado) << Hex(vista);
    for (const auto& continuacao : continuacoes) {
      // Offsets are in units: one to three bytes for char strings, two to six for char16_t ones.
      for (std::size_t desvio = 1; desvio < 4; ++desvio) {
        const auto moldura = std::basic_string<C>(desvio, C('x')) + entrada + continuacao;
        // The view has the length of the input alone; the units of continuacao lie right behind
        // it, where a block read that runs too far would pick them up.
        const std::basic_string_view<C> dentro(moldura.data() + desvio, entrada.size());
        ASSERT_EQ(rapida(dentro), esperado) << Hex(vista) << "at offset " << desvio;
      }
    }
  }
}

// ASCII of every code, 0 and 127 included.
template <typename C>
std::basic_string<C> Ascii(std::mt19937& g, std::size_t n) {
  std::basic_string<C> r;
  for (std::size_t i = 0; i < n; ++i) r.push_back(static_cast<C>(g() % 0x80));
  return r;
}

// Every piece at every position of ASCII texts of 0..kMaximo units, whole and
// also cut back to the text's length so a piece can be left unfinished.
template <typename C>
std::vector<std::basic_string<C>> EmTodaPosicao(const std::vector<std::basic_string<C>>& pecas) {
  std::mt19937 g(kSemente);
  std::vector<std::basic_string<C>> r;
  for (std::size_t n = 0; n <= kMaximo; ++n) {
    // One base text serves every piece and position of this length, so these inputs differ only in
    // what was inserted and where.
    const auto base = Ascii<C>(g, n);
    for (const auto& peca : pecas) {
      for (std::size_t p = 0; p <= n; ++p) {
        auto t = base;
        t.insert(p, peca);
        r.push_back(t);
        // With n = 5, p = 4 and a three-unit piece, the cut leaves just the first unit of the
        // piece at the end. At p = n nothing of the piece would remain, so that case is left out.
        if (p < n && p + peca.size() > n) r.push_back(t.substr(0, n));
      }
    }
  }
  return r;
}

// Random mixes of ASCII runs and pieces, short ones around the block sizes and
// a few document-sized ones.
template <typename C>
std::vector<std::basic_string<C>> Misturas(const std::vector<std::basic_string<C>>& pecas) {
  std::mt19937 g(kSemente);
  std::vector<std::basic_string<C>> r;
  for (int caso = 0; caso < 600; ++caso) {
    // The first 580 cases aim at 0 to 64 units, the last 20 at 1000 to 5999. The loop below adds
    // whole runs and pieces, so a text may end somewhat longer than its target.
    const std::size_t alvo = caso < 580 ? g() % (kMaximo + 1) : 1000 + g() % 5000;
    // Runs from 1 to 8. At 8 the draw is always below it, so one text in eight is made of pieces
    // alone, with no ASCII run between them.
    const unsigned densidade = 1 + caso % 8;  // pieces per 8 steps
    std::basic_string<C> t;
    while (t.size() < alvo)
      t += g() % 8 < densidade ? pecas[g() % pecas.size()] : Ascii<C>(g, 1 + g() % 20);
    r.push_back(t);
  }
  return r;
}

// The C1 bytes go through the table; the ones above stand for themselves.
std::vector<std::string> PecasWindows1252() {
  std::vector<std::string> r;
  // Starts one byte before the table's range and ends one after it, so both edges of the range are
  // covered.
  for (int b = 0x7F; b <= 0xA0; ++b) r.emplace_back(1, static_cast<char>(b));
  r.push_back("\xC3");
  r.push_back("\xFF");
  r.push_back("\x81\x8D\x8F\x90\x9D");  // the unassigned bytes
  r.push_back("\xE7\xE3o");
  return r;
}

std::vector<Texto> PecasTexto() {
  std::vector<Texto> r;
  // Holds the codes on either side of each change of rule: UTF-8 lengths at 0x7F/0x80 and
  // 0x7FF/0x800, the end of the look-alike table at 0x17F/0x180, the surrogate range, and the sign
  // bit of a 16-bit comparison at 0x7FFF/0x8000. 0x0161 and 0x8061 share the low byte of 'a', so a
  // test of low bytes alone would take them for ASCII.
  for (char16_t c : {0x007F, 0x0080, 0x0081, 0x008D, 0x009F, 0x00A0, 0x00C7, 0x00FF, 0x0100, 0x0141,
                     0x0161, 0x017F, 0x0180, 0x0192, 0x02DC, 0x07FF, 0x0800, 0x2010, 0x2014, 0x201B,
                     0x201F, 0x20AC, 0x2122, 0x2212, 0x4E2D, 0x7FFF, 0x8000, 0x8061, 0xD800, 0xDBFF,
                     0xDC00, 0xDFFF, 0xE000, 0xFF21, 0xFF41, 0xFF80, 0xFFFD, 0xFFFF})
    r.emplace_back(1, c);
  r.push_back(u"\U0001F600");          // a surrogate pair
  r.push_back(u"\U0010FFFF");          // the last pair
  r.push_back(u"\xDC00\xD800");        // low before high: no pair
  r.push_back(u"\xD800\xD800\xDC00");  // a lone high, then a pair
  r.push_back(u"ação");
  return r;
}

std::vector<std::string> PecasUtf8() {
  // The valid sequences include the lowest and highest code of the two-byte and four-byte forms,
  // the ends of the three-byte form and its neighbours of the surrogate gap, U+D7FF and U+E000.
  return {"\xC3\xA7", "\xC2\x80", "\xDF\xBF", "\xE2\x82\xAC", "\xE0\xA0\x80", "\xED\x9F\xBF",
          "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x9F\x98\x80", "\xF0\x90\x80\x80",
          "\xF4\x8F\xBF\xBF",
          // Unfinished sequences.
          "\xC3", "\xE2", "\xE2\x82", "\xF0", "\xF0\x9F", "\xF0\x9F\x98",
          // Continuation bytes alone or one too many.
          "\x80", "\xBF", "\xC3\xA7\xA7",
          // Overlong forms, surrogates, beyond U+10FFFF, never-used bytes.
          "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80",
          "\xF0\x8F\xBF\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80",
          "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xFE", "\xFF",
          // Windows-1252 read as UTF-8.
          "\xE7\xE3o"};
}

template <typename C>
std::vector<std::basic_string<C>> QuaisquerUnidades() {
  std::mt19937 g(kSemente);
  std::vector<std::basic_string<C>> r;
  for (int caso = 0; caso < 300; ++caso) {
    std::basic_string<C> t;
    // The draw is cut down to the unit's width, so any value can appear. Half of the bytes are
    // ASCII on average, but only one in 512 of the 16-bit units.
    for (std::size_t i = 0, n = g() % (kMaximo + 1); i < n; ++i) t.push_back(static_cast<C>(g()));
    r.push_back(t);
  }
  return r;
}

template <typename C>
std::vector<std::basic_string<C>> Entradas(const std::vector<std::basic_string<C>>& pecas) {
  auto r = EmTodaPosicao(pecas);
  for (auto outras : {Misturas(pecas), QuaisquerUnidades<C>()})
    r.insert(r.end(), outras.begin(), outras.end());
  return r;
}

std::vector<std::string> EntradasWindows1252() {
  auto r = Entradas(PecasWindows1252());
  for (std::size_t n : {1, 100, 5000}) r.emplace_back(n, '\x80');  // none of it ASCII
  return r;
}

std::vector<Texto> EntradasTexto() {
  auto r = Entradas(PecasTexto());
  for (std::size_t n : {1, 17, 100, 5000}) {
    r.emplace_back(n, u'€');  // three UTF-8 bytes each
    // n pairs are 2n units; they narrow to n bytes and encode to 4n, so the output size differs
    // from the input size in both directions.
    Texto pares;
    for (std::size_t i = 0; i < n; ++i) pares += u"\U0001F600";
    r.push_back(pares);
  }
  return r;
}

// The 0x80 bytes are UTF-8 continuation bytes: a view ending in E2 82 would be completed by them
// if the decoder read past its end.
const std::vector<std::string> kContinuacoesBytes = {std::string(32, 'x'), std::string(32, '\x80')};
// A low surrogate after the view would pair with a high one ending it.
const std::vector<Texto> kContinuacoesTexto = {Texto(32, u'x'), Texto(32, u'\xDC00')};

// Unqualified Widen is the function under test; the per-byte rule of the same name is reached only
// through referencia. The other tests pair the names in the same way.
TEST(TextoConversoesRapidas, WidenAgreesWithThePerByteRule) {
  Comparar(EntradasWindows1252(), kContinuacoesBytes, Widen, referencia::Widen);
}

TEST(TextoConversoesRapidas, NarrowAgreesWithThePerCharacterRule) {
  Comparar(EntradasTexto(), kContinuacoesTexto, Narrow, referencia::Narrow);
}

TEST(TextoConversoesRapidas, Utf8ToTextoAgreesWithThePerByteDecoder) {
  Comparar(Entradas(PecasUtf8()), kContinuacoesBytes, Utf8ToTexto, referencia::Utf8ToTexto);
}

TEST(TextoConversoesRapidas, TextoToUtf8AgreesWithThePerCharacterEncoder) {
  Comparar(EntradasTexto(), kContinuacoesTexto, TextoToUtf8, referencia::TextoToUtf8);
}

TEST(TextoConversoesRapidas, CaseChangesAgreeWithThePerCharacterRule) {
  const auto entradas = EntradasTexto();
  // A failed ASSERT leaves only Comparar, so the lower-case comparison below still runs when this
  // one fails.
  Comparar(entradas, kContinuacoesTexto, UpperAscii, referencia::UpperAscii);
  Comparar(entradas, kContinuacoesTexto, LowerAscii, referencia::LowerAscii);
}

// Pos tests eight candidate starts at a time; it must find what a plain
// search finds, including matches that end at the last character and
// characters that differ from the needle only in their high byte.
// Eight characters a step against the plain loop: every length up to 40,
// one character at the edge of ASCII or past it at every place, or none.
TEST(TextoConversoesRapidas, SoAsciiAgreesWithThePlainLoop) {
  const char16_t fora[] = {u'\u0080', u'\u00FF', u'\u0100', u'\uFF7F', u'\uFFFF', u'\u8000'};
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::u16string limpo(n, u'\u007F');
    ASSERT_EQ(SoAscii(limpo), SoAsciiSimples(limpo)) << n;
    for (std::size_t p = 0; p < n; ++p) {
      for (char16_t c : fora) {
        std::u16string t = limpo;
        t[p] = c;
        ASSERT_EQ(SoAscii(t), SoAsciiSimples(t)) << n << " at " << p << " code " << int{c};
      }
    }
  }
}

// Pos tests eight candidate starts at a time; it must find what a plain
// search finds, including matches that end at the last character and
// characters that differ from the needle only in their high byte.
TEST(TextoConversoesRapidas, PosAgreesWithThePlainSearch) {
  std::mt19937 g(kSemente);
  // With only six letters, short needles occur often and near misses oftener, so both outcomes of
  // the search get exercised.
  const std::u16string alfabeto = u"<>/a\u0161\u013C";  // š and ļ share low bytes with a and <
  auto sorteado = [&](std::size_t n) {
    std::u16string t(n, u'a');
    for (auto& c : t)
      c = alfabeto[std::uniform_int_distribution<std::size_t>(0, alfabeto.size() - 1)(g)];
    return t;
  };
  for (int rodada = 0; rodada < 20000; ++rodada) {
    const std::u16string texto = sorteado(std::uniform_int_distribution<std::size_t>(0, 70)(g));
    const std::u16string agulha = sorteado(std::uniform_int_distribution<std::size_t>(1, 5)(g));
    // Reaches from 0 to two past the length, so starts before the first character and beyond the
    // last are drawn too.
    const std::size_t desde = std::uniform_int_distribution<std::size_t>(0, texto.size() + 2)(g);
    // Turns the one-based start of Pos into the zero-based one of find, with 0 treated like 1. For
    // desde = 3 the search begins at index 2, and a match at index 4 is expected as 5; no match is
    // 0.
    const std::size_t achado =
        desde > texto.size() ? TextoView::npos : texto.find(agulha, desde == 0 ? 0 : desde - 1);
    EXPECT_EQ(Pos(agulha, texto, desde), achado == TextoView::npos ? 0 : achado + 1)
        << TextoToUtf8(texto) << " / " << TextoToUtf8(agulha) << " from " << desde;
  }
}

TEST(TextoConversoesRapidas, BytePosAgreesWithThePlainSearch) {
  std::mt19937 g(kSemente);
  // 0xE1 and 0xBC are 'a' and '<' with the top bit set, so a comparison that dropped that bit
  // would report false matches.
  const std::string alfabeto = "<>/a\xE1\xBC";
  auto sorteado = [&](std::size_t n) {
    std::string t(n, 'a');
    for (auto& c : t)
      c = alfabeto[std::uniform_int_distribution<std::size_t>(0, alfabeto.size() - 1)(g)];
    return t;
  };
  for (int rodada = 0; rodada < 20000; ++rodada) {
    const std::string texto = sorteado(std::uniform_int_distribution<std::size_t>(0, 90)(g));
    const std::string agulha = sorteado(std::uniform_int_distribution<std::size_t>(1, 6)(g));
    const std::size_t desde = std::uniform_int_distribution<std::size_t>(0, texto.size() + 2)(g);
    const std::size_t achado =
        desde > texto.size() ? std::string::npos : texto.find(agulha, desde == 0 ? 0 : desde - 1);
    EXPECT_EQ(Pos(std::string_view(agulha), std::string_view(texto), desde),
              achado == std::string::npos ? 0 : achado + 1)
        << texto << " / " << agulha << " from " << desde;
    // Procurar counts from zero and reports a miss as npos, so its answer is compared with find
    // directly, without the shift that Pos needs.
    EXPECT_EQ(Procurar(texto, agulha, desde), texto.find(agulha, desde))
        << texto << " / " << agulha;
  }
}

}  // namespace
