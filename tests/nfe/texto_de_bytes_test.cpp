// The text the loader reads for bytes without a UTF-8 declaration comes back
// unchanged from the single-byte code page, whatever the bytes and entities:
// the reader skips that check for it.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "nfe/NotaFiscal.h"
#include "xml/Texto.h"

namespace {

// The reader's check: every character narrows and widens back to itself.
bool VoltaDoCodigoDeByte(const Texto& texto) {
  return WidenIgual(Narrow(texto), texto);
}

Texto ComoOCarregador(const std::string& bytes) {
  Texto texto = nfe::TextoDeBytes(bytes);
  nfe::RemoverNamespaceNFe(texto);
  return texto;
}

struct Caso {
  const char* nome;
  std::string bytes;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class TextoDeBytes : public ::testing::TestWithParam<Caso> {};

TEST_P(TextoDeBytes, ComesBackFromTheSingleByteCodePage) {
  EXPECT_TRUE(VoltaDoCodigoDeByte(ComoOCarregador(GetParam().bytes)));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TextoDeBytes,
    ::testing::Values(Caso{"Vazio", ""}, Caso{"Ascii", "<NFe><xNome>Loja</xNome></NFe>"},
                      Caso{"Latin1",
                           "<xNome>P\xE3o & A\xE7\xFA"
                           "car</xNome>"},
                      Caso{"BytesSemCaractere", "\x81\x8D\x8F\x90\x9D"},
                      Caso{"EuroETracos", "\x80\x96\x97\x85"},
                      Caso{"Entidades", "&amp;&lt;&gt;&quot;&#39;&apos;&ccedil;&Atilde;&uuml;"},
                      Caso{"EntidadeDesconhecida", "&nbsp;&#x4E2D;&#20013;&euro;"},
                      Caso{"EntidadeQueFormaOutra", "&amp;aacute;&amp;amp;"},
                      Caso{"ComNamespace",
                           "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\">\xC9</NFe></nfeProc>"}));

TEST(TextoDeBytesSorteado, ComesBackFromTheSingleByteCodePageForRandomBytes) {
  std::mt19937 gerador(20270102);
  const std::string pedacos[] = {"&amp;",
                                 "&ccedil;",
                                 "&Uuml;",
                                 "&#39;",
                                 "&",
                                 ";",
                                 " xmlns=\"http://www.portalfiscal.inf.br/nfe\""};
  for (int i = 0; i < 5000; ++i) {
    std::string bytes;
    const int partes = static_cast<int>(gerador() % 40);
    for (int p = 0; p < partes; ++p) {
      if (gerador() % 3 == 0)
        bytes += pedacos[gerador() % std::size(pedacos)];
      else
        bytes += static_cast<char>(gerador() % 256);
    }
    ASSERT_TRUE(VoltaDoCodigoDeByte(ComoOCarregador(bytes))) << "bytes: " << bytes;
  }
}

}  // namespace
