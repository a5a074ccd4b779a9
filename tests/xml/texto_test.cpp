/*
 * Checks the text conversions and helpers against results written out by hand. Bytes are widened
 * and narrowed through the code page first, then UTF-8 is decoded and encoded, including input
 * that is not valid. Searching, copying, trimming, case changes and replacement follow, with their
 * limits for odd positions and empty arguments. The tests share no state and can run in any order.
 * The last one has no table: it draws long texts from its own small generator and takes the
 * standard string search as the measure.
 */
#include "xml/Texto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Texto, EveryByteRoundTripsThroughTheCodePage) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  Texto largo = Widen(todos);
  // Checked before the way back, because two errors in the lengths could cancel out in the round
  // trip.
  ASSERT_EQ(largo.size(), 256u);
  EXPECT_EQ(Narrow(largo), todos);
}

TEST(Texto, WidenGivesWindows1252Characters) {
  struct {
    unsigned char byte;
    char16_t caractere;
  } casos[] = {
      {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
      {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'},
      {0x96, u'\u2013'}, {0xA0, u'\u00A0'}, {0xE7, u'ç'},      {0xFF, u'ÿ'},
  };
  for (auto c : casos) {
    std::string b(1, static_cast<char>(c.byte));
    // The byte is cast to int for the message; an unsigned char would be printed as a character,
    // not as a number.
    EXPECT_EQ(Widen(b), Texto(1, c.caractere)) << std::hex << int(c.byte);
  }
}

TEST(Texto, WidenIgualComparesWithTheWidenedText) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos.push_back(static_cast<char>(b));
  const Texto largo = Widen(todos);
  EXPECT_TRUE(WidenIgual(todos, largo));
  EXPECT_TRUE(WidenIgual("", u""));
  // A text that is only a prefix of the other must not count as equal, whichever characters they
  // share.
  EXPECT_FALSE(WidenIgual("a", u""));
  EXPECT_FALSE(WidenIgual("ab", u"a"));
  for (std::size_t i = 0; i < largo.size(); ++i) {
    Texto outro = largo;
    // Alters one position at a time, so a comparison that passed over any single place, such as
    // the tail after a block, would be noticed.
    outro[i] = static_cast<char16_t>(outro[i] + 1);
    EXPECT_FALSE(WidenIgual(todos, outro)) << i;
  }
  // A character the page lacks narrows to a look-alike that widens to another one.
  const Texto comOutro = u"Ā x";
  // Narrowing gives "A x", which widens back to the same plain letters and not to Ā. This line
  // ties the result to the definition, the next one pins it to false.
  EXPECT_EQ(WidenIgual(Narrow(comOutro), comOutro), Widen(Narrow(comOutro)) == comOutro);
  EXPECT_FALSE(WidenIgual(Narrow(comOutro), comOutro));
}

TEST(Texto, NarrowSubstitutesCharactersThePageLacks) {
  struct {
    Texto texto;
    // The literal for Łódź is split after \xF3 because 'd' is a hex digit and would be read as
    // part of the escape.
    std::string bytes;
  } casos[] = {
      {u"ação", "a\xE7\xE3o"},
      {u"€", "\x80"},
      {u"Łódź",
       "L\xF3"
       "dz"},
      {u"Ő", "O"},
      {u"\u2212", "-"},
      {u"中", "?"},
      {u"a\U0001F600b", "a?b"},  // a surrogate pair is one substitute
  };
  for (const auto& c : casos) EXPECT_EQ(Narrow(c.texto), c.bytes) << TextoToUtf8(c.texto);
}

TEST(Texto, Utf8DecodingReplacesInvalidSequences) {
  struct {
    std::string utf8;
    // An unfinished sequence costs one U+FFFD however many of its bytes are present, and the byte
    // that broke it is kept. C0 80 costs two, since neither byte can start a character.
    Texto texto;
  } casos[] = {
      {"", u""},
      {"ASCII", u"ASCII"},
      {"\xC3\xA7", u"ç"},
      {"\xE2\x82\xAC", u"€"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\x80"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},
      {"\xC3"
       "A",
       u"\uFFFDA"},
      {"\xE2\x82"
       "A",
       u"\uFFFDA"},
      {"\xC0\x80", u"\uFFFD\uFFFD"},
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
      {"\xE7\xE3o", u"\uFFFD\uFFFDo"},  // Windows-1252 read as UTF-8
  };
  for (const auto& c : casos) EXPECT_EQ(Utf8ToTexto(c.utf8), c.texto) << c.utf8;
}

TEST(Texto, Utf8DecodingRejectsSurrogatesOverlongAndOutOfRange) {
  for (std::string ruim : {"\xED\xA0\x80", "\xE0\x80\x80", "\xF4\x90\x80\x80"}) {
    // The number of replacement marks is left open here. What counts is that the Z after the bad
    // sequence survives and that nothing but U+FFFD comes before it.
    Texto t = Utf8ToTexto(ruim + "Z");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), u'Z');
    for (std::size_t i = 0; i + 1 < t.size(); ++i) EXPECT_EQ(t[i], u'\uFFFD');
  }
}

TEST(Texto, Utf8Encoding) {
  EXPECT_EQ(TextoToUtf8(u"ç€"), "\xC3\xA7\xE2\x82\xAC");
  EXPECT_EQ(TextoToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(TextoToUtf8(Texto(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
  Texto todos;
  // Steps through the codes below the surrogates, so one-, two- and three-byte forms all make the
  // round trip. Zero is left out.
  for (char16_t c = 1; c < 0xD800; c += 7) todos.push_back(c);
  EXPECT_EQ(Utf8ToTexto(TextoToUtf8(todos)), todos);
}

TEST(Texto, PosCountsFromOne) {
  EXPECT_EQ(Pos(u"b", u"abcb"), 2u);
  EXPECT_EQ(Pos(u"b", u"abcb", 3), 4u);
  // A start of 0 acts like 1, and one past the end finds nothing. An empty needle also gives 0,
  // unlike the standard find, which would match it at once.
  EXPECT_EQ(Pos(u"b", u"abcb", 0), 2u);
  EXPECT_EQ(Pos(u"x", u"abcb"), 0u);
  EXPECT_EQ(Pos(u"", u"abc"), 0u);
  EXPECT_EQ(Pos(u"b", u"abcb", 5), 0u);
}

TEST(Texto, CopyClampsStartAndCount) {
  struct {
    long long inicio, n;
    TextoView esperado;
  } casos[] = {{1, 2, u"ab"},  {0, 2, u"ab"}, {-5, 3, u"abc"}, {2, -1, u""},
               {3, 99, u"cd"}, {5, 1, u""},   {4, 1, u"d"}};
  // A start below 1 becomes 1 without shortening the count: (-5, 3) still gives three characters.
  // A negative count or a start past the end gives empty text.
  for (auto c : casos)
    EXPECT_EQ(Copy(u"abcd", c.inicio, c.n), c.esperado) << c.inicio << "," << c.n;
  EXPECT_EQ(CopyFrom(u"abcd", 3), u"cd");
  EXPECT_EQ(CopyFrom(u"abcd", -1), u"abcd");
}

TEST(Texto, TrimRemovesCodesUpTo32) {
  EXPECT_EQ(Trim(u"\t\r\n a b\x01 "), u"a b");
  // Only the right end is cut, so the leading blank must still be there.
  EXPECT_EQ(TrimRight(u" a \x1F"), u" a");
  EXPECT_EQ(Trim(u"\u00A0a"), u"\u00A0a");  // no-break space is content
  EXPECT_EQ(Trim(std::string_view("\t a \n")), "a");
}

TEST(Texto, CaseChangesAsciiOnly) {
  EXPECT_EQ(UpperAscii(u"ação xYz"), u"AçãO XYZ");
  EXPECT_EQ(LowerAscii(u"AÇÃO XyZ"), u"aÇÃo xyz");
}

TEST(Texto, ReplaceAllDoesNotRescanInsertedText) {
  // The four letters make two matches and give "aa". Scanning the result again would shrink it to
  // a single "a".
  EXPECT_EQ(ReplaceAll(u"aaaa", u"aa", u"a"), u"aa");
  EXPECT_EQ(ReplaceAll(u"&amp;amp;", u"&amp;", u"&"), u"&amp;");
  EXPECT_EQ(ReplaceAll(u"abc", u"", u"x"), u"abc");
  // The replacement contains the searched text, so a search resumed inside it would never end.
  EXPECT_EQ(ReplaceAll(std::string_view("x-y-z"), "-", "--"), "x--y--z");
}

}  // namespace

// Long texts take the skipping search; characters that share a low byte
// (a = U+0061, š = U+0161) must not make it skip a match.
TEST(PosLongo, AgreesWithThePlainSearchOnRandomTexts) {
  const char16_t alfabeto[] = {u'a', u'\u0161', u'<', u'/', u'b'};
  std::uint32_t semente = 12345;
  // Takes the upper half of the state because the low bits of such a generator repeat after short
  // cycles. The unsigned 32-bit product wraps by definition, so the sequence is the same
  // everywhere.
  auto proximo = [&] {
    semente = semente * 1103515245u + 12345u;
    return (semente >> 16) % 5;
  };
  for (int caso = 0; caso < 300; ++caso) {
    Texto texto, agulha;
    for (int i = 0; i < 600; ++i) texto.push_back(alfabeto[proximo()]);
    // Needles have three to eight letters drawn from five: the short ones usually occur in 600
    // characters, the long ones seldom do.
    for (int i = 0; i < 3 + caso % 6; ++i) agulha.push_back(alfabeto[proximo()]);
    // Stays between 1 and 40, so desde - 1 below can't wrap around.
    const std::size_t desde = 1 + caso % 40;
    const auto esperado = TextoView(texto).find(agulha, desde - 1);
    EXPECT_EQ(Pos(agulha, texto, desde), esperado == TextoView::npos ? 0 : esperado + 1)
        << "caso " << caso;
  }
}
