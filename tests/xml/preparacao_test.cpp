/*
 * Checks the functions that ready XML for reading: finding and dropping its declaration,
 * converting between byte strings and Texto, replacing entities and spotting a signature. The
 * declaration steers the conversion, because a text is decoded as UTF-8 only when XmlEhUTF8
 * accepts it. Two functions that work on bytes directly, ConverteBytesXMLtoNativeString and
 * Utf8ParaBytesNoLugar, are compared with the longer road through wide text, which serves as their
 * reference. Many cases use text widened byte by byte, where one accented letter in UTF-8 fills
 * two characters.
 */
#include "xml/PreparacaoXml.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The encoding name takes characters 31 to 35 here, well within the 50 that XmlEhUTF8 looks at.
const Texto kDeclUtf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const Texto kDeclIso = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// Case and the kind of quote do not matter. With 20 blanks in front, the name moves from
// characters 31 to 35 to characters 51 to 55 and is no longer seen.
TEST(XmlEhUTF8, LooksForTheDeclarationInTheFirst50Characters) {
  struct {
    Texto xml;
    bool utf8;
  } casos[] = {
      {kDeclUtf8 + u"<a/>", true},
      {u"<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?><a/>", true},
      {u"<?xml version='1.0' encoding='utf-8'?>", true},
      {kDeclIso + u"<a/>", false},
      {Texto(20, u' ') + kDeclUtf8, false},  // "utf-8" ends past character 50
      {u"<a>ação</a>", false},
      {u"<!-- utf-8 --><?xml encoding=\"utf-8\"?>", false},  // the first utf-8 comes first
      {u"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(XmlEhUTF8(c.xml), c.utf8) << TextoToUtf8(c.xml);
}

TEST(ConverteXMLtoNativeString, DecodesAUtf8ByteTextAndDropsItsDeclaration) {
  // Widen makes two characters of the two UTF-8 bytes of the accented letter; decoding joins them
  // again.
  EXPECT_EQ(ConverteXMLtoNativeString(Widen(TextoToUtf8(kDeclUtf8 + u"<a>ç</a>"))), u"<a>ç</a>");
  // Single-byte accents in a file that declares UTF-8 cannot be decoded.
  EXPECT_EQ(ConverteXMLtoNativeString(kDeclUtf8 + Widen("<a>\xE9</a>")), u"<a>\uFFFD</a>");
}

// Without a UTF-8 declaration nothing is decoded, even if the characters would form valid UTF-8
// bytes, as in the second text.
TEST(ConverteXMLtoNativeString, LeavesOtherTextsAlone) {
  for (const Texto& xml : {kDeclIso + u"<a>é</a>", Widen("<a>\xC3\xA7</a>"), Texto()})
    EXPECT_EQ(ConverteXMLtoNativeString(xml), xml);
}

// A text that already declares UTF-8 comes back unchanged. Otherwise each UTF-8 byte becomes one
// character, so the accented letter turns into U+00C3 and U+00A9.
TEST(ConverteXMLtoUTF8, PutsTheUtf8BytesBehindANewDeclaration) {
  const Texto declarado = kDeclUtf8 + u"<a>é</a>";
  EXPECT_EQ(ConverteXMLtoUTF8(declarado), declarado);
  EXPECT_EQ(ConverteXMLtoUTF8(u"<a>é</a>"), kDeclUtf8 + u"<a>\u00C3\u00A9</a>");
  EXPECT_EQ(ConverteXMLtoUTF8(kDeclIso + u"<a/>"), kDeclUtf8 + kDeclIso + u"<a/>");
}

TEST(Conversoes, BetweenTextsAndByteStrings) {
  EXPECT_EQ(UTF8ToNativeString("\xC3\xA7\xE2\x82\xAC"), u"ç€");
  EXPECT_EQ(UTF8ToNativeString("a\xE9"), u"a\uFFFD");
  EXPECT_EQ(UTF8ToNativeString(""), u"");
  EXPECT_EQ(NativeStringToUTF8(u"ç€"), "\xC3\xA7\xE2\x82\xAC");
  // Byte 80 is the euro sign in Windows-1252 but a control character in Latin-1, so this case
  // tells the two apart.
  EXPECT_EQ(AnsiToNativeString("\xE7\x80"), u"ç€");
  EXPECT_EQ(DecodeToString("\xC3\xA7", true), u"ç");
  // With the flag off, each byte becomes its own character, even where the pair is valid UTF-8.
  EXPECT_EQ(DecodeToString("\xC3\xA7", false), u"\u00C3\u00A7");
}

// The instruction may stand anywhere, and its end is sought after its start, so an earlier closing
// mark is passed over. When none is complete, the first function gives an empty text and the
// second returns its input whole.
TEST(ObtemDeclaracaoXML, TakesTheFirstProcessingInstruction) {
  struct {
    // One literal below is split in two because its joined characters would contain a trigraph,
    // which older C++ standards replace.
    TextoView xml, declaracao, semDeclaracao;
  } casos[] = {
      {u"<?xml a?><x/>", u"<?xml a?>", u"<x/>"},
      {u"<?xml?><?estilo?><x/>", u"<?xml?>", u"<?estilo?><x/>"},
      {u"<x>?></x><?b?>", u"<?b?>", u"<x>?></x>"},
      {u"<?"
       u"?>x",
       u"<?"
       u"?>",
       u"x"},
      {u"<?>x", u"", u"<?>x"},  // "?>" must start after "<?"
      {u"<?xml a<x/>", u"", u"<?xml a<x/>"},
      {u"<x/>", u"", u"<x/>"},
  };
  for (auto c : casos) {
    EXPECT_EQ(ObtemDeclaracaoXML(c.xml), c.declaracao) << TextoToUtf8(c.xml);
    EXPECT_EQ(RemoverDeclaracaoXML(c.xml), c.semDeclaracao) << TextoToUtf8(c.xml);
    // An owned Texto must give the same result as a view of it.
    EXPECT_EQ(RemoverDeclaracaoXML(Texto(c.xml)), c.semDeclaracao) << "in place";
  }
}

// The bytes road skips widening a UTF-8 document before decoding it; it must
// give what widening and then converting gives.
TEST(ConverteBytesXMLtoNativeString, AgreesWithWideningFirst) {
  // Pushes the declaration past the first 50 characters, so both roads must leave the bytes
  // undecoded.
  const std::string longa(60, ' ');
  for (const std::string& bytes :
       {TextoToUtf8(kDeclUtf8 + u"<a>ç€</a>"),
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9</a>"),
        TextoToUtf8(kDeclIso) + "<a>\xE9</a>", std::string("<a>\xC3\xA7</a>"), std::string(),
        longa + "<?xml encoding=\"utf-8\"?><a>\xC3\xA7</a>",
        std::string("<?xml encoding=\"utf-8\"?>")})
    EXPECT_EQ(ConverteBytesXMLtoNativeString(bytes), ConverteXMLtoNativeString(Widen(bytes)))
        << bytes;
}

TEST(XmlEstaAssinado, NeedsTheStartOfASignatureElement) {
  // The start of the element is enough; no end tag is needed.
  EXPECT_TRUE(XmlEstaAssinado(u"<a><Signature xmlns=\"x\"></a>"));
  EXPECT_TRUE(XmlEstaAssinado(u"<SIGNATURE>"));
  EXPECT_FALSE(XmlEstaAssinado(u"<a>Signature</a>"));
  // The name must follow the opening bracket directly, so a prefixed element does not count.
  EXPECT_FALSE(XmlEstaAssinado(u"<ds:Signature>"));
}

// Each entity has its own step, and a later step sees what an earlier one produced:
// \"&amp;ccedil;\" becomes \"&ccedil;\" and then the letter. Entity names are matched with regard
// to case, which keeps the accented capitals apart from the small letters.
TEST(ParseText, ReplacesEntitiesInOrder) {
  struct {
    std::string bytes;
    Texto texto;
  } casos[] = {
      {"&amp;amp;", u"&amp;"},
      {"&lt;b&gt;", u"<b>"},
      {"&amp;lt;", u"<"},  // "&amp;" first, so an escaped entity is decoded twice
      {"&amp;ccedil;", u"ç"},
      {"&amp;apos;&amp;#39;", u"''"},
      {"&quot;&#39;&apos;", u"\"''"},
      {"&#231;&#xE7;&eacute", u"&#231;&#xE7;&eacute"},  // unknown or unterminated stay
      {"&AMP;&Amp;", u"&AMP;&Amp;"},
      {"&aacute;&Aacute;&acirc;&Acirc;&atilde;&Atilde;&agrave;&Agrave;", u"áÁâÂãÃàÀ"},
      {"&eacute;&Eacute;&ecirc;&Ecirc;&iacute;&Iacute;", u"éÉêÊíÍ"},
      {"&oacute;&Oacute;&otilde;&Otilde;&ocirc;&Ocirc;", u"óÓõÕôÔ"},
      {"&uacute;&Uacute;&uuml;&Uuml;&ccedil;&Ccedil;", u"úÚüÜçÇ"},
      {"\xC3\xA7&eacute;", u"çé"},
  };
  for (const auto& c : casos) EXPECT_EQ(ParseText(c.bytes, true, true), c.texto) << c.bytes;
}

// Narrowing puts a look-alike or a question mark in place of characters outside the code page. In
// the fifth case, replacing \"&lt;\" turns U+0105 into a plain a, which completes \"&atilde;\" in
// time for its later step. In the sixth the same change completes \"&amp;\", whose step is over,
// so it stays.
TEST(ParseText, AStepThatFindsItsEntityNarrowsTheText) {
  struct {
    std::string utf8;
    Texto texto;
  } casos[] = {
      {"\xE4\xB8\xAD", u"中"},          // nothing replaced: kept
      {"\xE4\xB8\xAD&amp;", u"?&"},     // replaced: substituted
      {"\xC5\x81&lt;", u"L<"},          // Ł has a look-alike
      {"\xE2\x82\xAC&lt;", u"€<"},      // € is in the code page
      {"&\xC4\x85tilde;&lt;", u"ã<"},   // the look-alike forms a later entity
      {"&\xC4\x85mp;&lt;", u"&amp;<"},  // ... but not one whose step has passed
      {"\xE9&amp;", u"?&"},             // invalid UTF-8 becomes U+FFFD, then "?"
      {"\xE9", u"\uFFFD"},
  };
  for (const auto& c : casos) EXPECT_EQ(ParseText(c.utf8, true, true), c.texto) << c.utf8;
}

TEST(ParseText, DecodesByTheFlags) {
  EXPECT_EQ(ParseText("\xE7&amp;", true, false), u"ç&");
  EXPECT_EQ(ParseText("\xC3\xA7&amp;", true, true), u"ç&");
  // With the first flag off the bytes are not decoded, whatever the second says, but entities are
  // still replaced.
  EXPECT_EQ(ParseText("\xC3\xA7&amp;", false, true), u"\u00C3\u00A7&");
}

}  // namespace

namespace {

// The plain road the in-place conversion must equal.
std::string PelaTextoLarga(const std::string& bytes) {
  // Decoding must come first, since the declaration is cut from wide text, and narrowing last, so
  // that the result is a byte string again.
  return Narrow(RemoverDeclaracaoXML(UTF8ToNativeString(bytes)));
}

TEST(Utf8ParaBytesNoLugar, EqualsDecodingDroppingTheDeclarationAndNarrowing) {
  // The last case strings together sequences that UTF-8 forbids: lone continuation bytes, an
  // overlong form, a surrogate and a value above U+10FFFF.
  const std::string casos[] = {
      "",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA7\xC3\xA3o</a>",
      "<a>\xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80</a>",  // euro, a CJK letter, an emoji
      "<a>\xC3</a><?pi x?>",                                // a cut sequence, a later instruction
      "<?x \xE4\xB8\xAD?>resto",                            // the declaration holds a character
      "<?>nada?>",                                          // "<?>" does not close itself
      "<?sem fim",
      "\x80\x80\x80\x80\x80\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
  };
  for (const std::string& c : casos)
    for (std::size_t bloco : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{65536}}) {
      // The conversion overwrites its argument, so it works on a copy and the reference still gets
      // the original bytes.
      std::string bytes = c;
      Utf8ParaBytesNoLugar(bytes, bloco);
      EXPECT_EQ(bytes, PelaTextoLarga(c)) << c << " bloco " << bloco;
    }
}

// Random texts of the pieces where decoding and cutting can go wrong, cut in
// blocks of every small size.
TEST(Utf8ParaBytesNoLugar, RandomTextsInSmallBlocksEqualThePlainRoad) {
  // Whole characters, cut or invalid sequences and declaration marks; joined at random, a cut
  // piece may be completed or broken by the next one.
  const std::string pecas[] = {"<?",
                               "?>",
                               "<",
                               ">",
                               "a",
                               "\xC3\xA7",
                               "\xE2\x82\xAC",
                               "\xE4\xB8\xAD",
                               "\xF0\x9F\x98\x80",
                               "\x80",
                               "\xBF",
                               "\xC3",
                               "\xE2\x82",
                               "\xF0\x9F",
                               "\xC0",
                               "\xFF",
                               "\xED\xA0\x80"};
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 gerador(20261215);
  // Both bounds are inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> peca(0, std::size(pecas) - 1);
  std::uniform_int_distribution<int> tamanho(0, 30);
  // Up to 9 bytes, so a block may be shorter or longer than the longest character, which has 4.
  std::uniform_int_distribution<std::size_t> bloco(1, 9);
  for (int n = 0; n < 20000; ++n) {
    std::string original;
    // The number of pieces is drawn once, when the loop starts; 0 gives an empty text.
    for (int i = tamanho(gerador); i > 0; --i) original += pecas[peca(gerador)];
    std::string bytes = original;
    const std::size_t b = bloco(gerador);
    Utf8ParaBytesNoLugar(bytes, b);
    // Stops at the first mismatch and prints the text and block size needed to repeat it.
    ASSERT_EQ(bytes, PelaTextoLarga(original)) << original << " bloco " << b;
  }
}

}  // namespace
