// A path becomes text one way for every output: its valid UTF-8 as UTF-8,
// each other byte as Latin-1, so a name is never lost nor written invalid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "comum/NomesDeCasos.h"
#include "xml/Texto.h"

namespace {

// bytes is what the file system would give, and texto the one UTF-16 reading expected of it; nome
// only labels the case.
struct CasoNome {
  const char* nome;
  std::string bytes;
  std::u16string texto;
};

void PrintTo(const CasoNome& c, std::ostream* os) {
  casos::Imprimir(c.bytes, os);
}

class CaminhoTexto : public ::testing::TestWithParam<CasoNome> {};

TEST_P(CaminhoTexto, ValidUtf8StaysAndOtherBytesAreLatin1) {
  EXPECT_EQ(Utf8OuLatin1ParaTexto(GetParam().bytes), GetParam().texto);
#ifndef _WIN32  // a path of bytes; Windows names are UTF-16
  const std::filesystem::path caminho(GetParam().bytes);
  EXPECT_EQ(CaminhoParaTexto(caminho), GetParam().texto);
  EXPECT_EQ(CaminhoUtf8(caminho), TextoToUtf8(GetParam().texto));
  // Outside Windows the native separator is already the slash, so the generic form has nothing to
  // change.
  EXPECT_EQ(CaminhoGenericoUtf8(caminho), CaminhoUtf8(caminho));
#endif
}

#ifdef _WIN32
// Here the name is UTF-16 from the start, so no byte has to be guessed; only the generic form
// turns backslashes into slashes.
TEST(CaminhoTextoWindows, TheUtf16NameWithSlashesWhenGeneric) {
  const std::filesystem::path caminho(L"C:\\dados\\Mar\u00E7o.xml");
  EXPECT_EQ(CaminhoUtf8(caminho), "C:\\dados\\Mar\xC3\xA7o.xml");
  EXPECT_EQ(CaminhoGenericoUtf8(caminho), "C:/dados/Mar\xC3\xA7o.xml");
}
#endif

// In Latin1ThenUtf8, E7 would open a three-byte sequence, but C3 cannot continue it, so E7 alone
// becomes ç and C3 A7 is then read as a valid ç. The overlong slash and the encoded surrogate are
// invalid UTF-8, so they fall back byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Nomes, CaminhoTexto,
    ::testing::Values(CasoNome{"Ascii", "/dados/nota 1.xml", u"/dados/nota 1.xml"},
                      CasoNome{"Utf8", "Mar\xC3\xA7o.xml", u"Março.xml"},
                      CasoNome{"Latin1", "Mar\xE7o.xml", u"Março.xml"},
                      CasoNome{"Latin1ThenUtf8", "\xE7\xC3\xA7", u"çç"},
                      CasoNome{"CutSequenceAtTheEnd", "a\xC3", u"a\u00C3"},
                      CasoNome{"OverlongSlash", "\xC0\xAF", u"\u00C0\u00AF"},
                      CasoNome{"Surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
                      CasoNome{"FourBytes", "\xF0\x9F\x93\x84.xml", u"\U0001F4C4.xml"},
                      CasoNome{"ControlBytes", "\x1B[1m\x9B", u"\u001B[1m\u009B"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
