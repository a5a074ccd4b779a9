// Cutting a text into documents: the fast cut must give the simple cut's
// documents for any text, wrappers or not.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "nfe/CorteDocumentos.h"

namespace {

using nfe::TCorte;

// Holds the fast cut to the simple one. The named cases fix the cuts both must give, so the simple
// cut is itself checked before it serves as the reference for 20000 random texts. A cut is a start
// and a length in bytes.
struct Caso {
  const char* nome;
  std::string texto;
  std::vector<TCorte> cortes;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class CorteDocumentos : public ::testing::TestWithParam<Caso> {};

TEST_P(CorteDocumentos, CutsAsTheSimpleCut) {
  EXPECT_EQ(nfe::CortarDocumentosSimples(GetParam().texto), GetParam().cortes);
  EXPECT_EQ(nfe::CortarDocumentos(GetParam().texto), GetParam().cortes);
}

const std::string kProc = "<nfeProc><NFe>a</NFe><protNFe/></nfeProc>";  // 41 bytes

// Blanks between documents belong to no cut: in DuasProcessadas the second starts at 41 + 2 = 43.
// Blanks before a closing envelope tag stay inside, 12 + 1 + 10 = 23. A loose NFe followed by an
// envelope makes one cut, 12 + 41 = 53.
INSTANTIATE_TEST_SUITE_P(
    Textos, CorteDocumentos,
    ::testing::Values(
        Caso{"Vazio", "", {}}, Caso{"SemDocumento", "<a/>", {}},
        Caso{"UmaNFe", "<NFe>a</NFe>", {{0, 12}}},
        Caso{"NFeComSobra", "<NFe>a</NFe> resto", {{0, 12}}}, Caso{"Processada", kProc, {{0, 41}}},
        Caso{"DuasProcessadas", kProc + "\n " + kProc, {{0, 41}, {43, 41}}},
        Caso{"ProcNFe", "<procNFe><NFe>a</NFe></procNFe>", {{0, 31}}},
        Caso{"EnvelopeSemNFe", "<nfeProc>x</nfeProc><NFe>a</NFe>", {{0, 20}, {20, 12}}},
        Caso{"NFeDepoisDoEnvelope", "<nfeProc></nfeProc>  <NFe>a</NFe>", {{0, 19}, {21, 12}}},
        Caso{"EnvelopeAntesDaNFe", "</nfeProc><NFe>a</NFe>", {{0, 10}, {10, 12}}},
        Caso{"NFeSoltaEProcessada", "<NFe>a</NFe>" + kProc, {{0, 53}}},
        Caso{"BrancosNoFim", kProc + " \r\n\t", {{0, 41}}},
        Caso{"EnvelopeNoFimAposBrancos", "<NFe>a</NFe> </nfeProc>", {{0, 23}}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(CorteDocumentosSorteado, CutsAsTheSimpleCutForRandomTexts) {
  std::mt19937 gerador(20270102);
  // Besides whole tags there are halves that form one only when drawn in sequence, such as "</NF"
  // and "e>", so near misses occur as well.
  const std::string pedacos[] = {"</NFe>", "</nfeProc>", "</procNFe>", "<NFe>", "x",
                                 " ",      "\n",         "</NF",       "e>",    "</nfe",
                                 "Proc>",  "\t",         "</pro",      "cNFe>"};
  for (int i = 0; i < 20000; ++i) {
    std::string texto;
    // Gives 0 to 23 pieces, so the empty text is also drawn.
    const int partes = static_cast<int>(gerador() % 24);
    for (int p = 0; p < partes; ++p) texto += pedacos[gerador() % std::size(pedacos)];
    ASSERT_EQ(nfe::CortarDocumentos(texto), nfe::CortarDocumentosSimples(texto))
        << "texto: " << texto;
  }
}

}  // namespace
