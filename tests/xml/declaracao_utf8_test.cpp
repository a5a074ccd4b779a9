// Whether a file's bytes declare UTF-8, read from the bytes themselves: it
// must agree with the case-blind search in their widened first 50 characters.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "xml/PreparacaoXml.h"
#include "xml/Texto.h"

namespace {

// The cut comes before the widening, so the limit counts bytes; a shorter text is taken whole.
bool PeloTextoLargo(const std::string& bytes) {
  return XmlEhUTF8(Widen(std::string_view(bytes).substr(0, 50)));
}

struct Caso {
  const char* nome;
  std::string bytes;
  bool utf8;
};

// GoogleTest finds this function by the argument's type and prints the case's name instead of a
// dump of the object's bytes.
void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class DeclaracaoUtf8 : public ::testing::TestWithParam<Caso> {};

// The first check pins the expected answer; the second alone would also pass if both searches were
// wrong in the same way.
TEST_P(DeclaracaoUtf8, AgreesWithTheSearchInTheWidenedText) {
  EXPECT_EQ(BytesDeclaramUtf8(GetParam().bytes), GetParam().utf8);
  EXPECT_EQ(BytesDeclaramUtf8(GetParam().bytes), PeloTextoLargo(GetParam().bytes));
}

const std::string kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The first "utf-8" decides: when it stands before "encoding", a later one does not help. At the
// limit, 35 blanks plus the 15 characters up to the "8" make exactly 50, and one more blank pushes
// the "8" out. The text with a null byte needs its length of 25 given, or it would end at the
// null.
INSTANTIATE_TEST_SUITE_P(
    Inicios, DeclaracaoUtf8,
    ::testing::Values(
        Caso{"Vazio", "", false}, Caso{"Declarado", kDeclaracao + "<NFe/>", true},
        Caso{"EmMinusculas", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", true},
        Caso{"EmMaiusculas", "<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>", true},
        Caso{"OutraCodificacao", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        Caso{"SemDeclaracao", "<nfeProc versao=\"4.00\"><NFe>", false},
        Caso{"Utf8AntesDeEncoding", "<?xml utf-8 encoding=\"latin1\"?>", false},
        Caso{"Utf8AntesEDepois", "<?xml utf-8 encoding=\"utf-8\"?>", false},
        Caso{"SemEncoding", "<?xml version=\"1.0\" charset=\"utf-8\"?>", false},
        // Only the first 50 bytes count.
        Caso{"Utf8AlemDos50",
             "<?xml version=\"1.0\"" + std::string(20, ' ') + "encoding=\"utf-8\"?>", false},
        Caso{"Utf8TerminaNo50", std::string(35, ' ') + "encoding=\"utf-8", true},
        Caso{"Utf8TerminaNo51", std::string(36, ' ') + "encoding=\"utf-8", false},
        // High bytes widen to characters that are no ASCII letters.
        Caso{"BytesAltosNoMeio", "<?xml encoding=\"utf\xAD-8\"?>", false},
        Caso{"BytesAltosAntes", "\xEF\xBB\xBF<?xml encoding=\"UTF-8\"?>", true},
        Caso{"LetraAcentuada", "<?xml \xC9NCODING=\"utf-8\"?>", false},
        Caso{"BytesNulos", std::string("<?xml encoding=\0\"utf-8\"?>", 25), true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(DeclaracaoUtf8Sorteada, AgreesWithTheSearchInTheWidenedTextOnRandomBytes) {
  // The C++ standard fixes this engine's sequence and only remainders are taken from it, so the
  // seed gives the same texts with every library.
  std::mt19937 gerador(20270102);
  // Pieces that make the search's answer vary, with any byte between them.
  const std::string pedacos[] = {"encoding", "ENCODING", "utf-8", "UTF-8", "Utf-8", "=\"", " "};
  for (int i = 0; i < 20000; ++i) {
    std::string bytes;
    // From 0 to 11 pieces of at most 8 bytes: some texts are empty and others run past the 50
    // bytes that count.
    const int partes = static_cast<int>(gerador() % 12);
    for (int p = 0; p < partes; ++p) {
      if (gerador() % 2)
        bytes += pedacos[gerador() % std::size(pedacos)];
      else
        bytes += static_cast<char>(gerador() % 256);
    }
    ASSERT_EQ(BytesDeclaramUtf8(bytes), PeloTextoLargo(bytes)) << "bytes: " << bytes;
  }
}

}  // namespace
