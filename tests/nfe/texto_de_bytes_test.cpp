// The text the loader reads for bytes without a UTF-8 declaration: the plain
// road's text (widened, entities replaced, namespace declarations removed),
// and one that comes back unchanged from the single-byte code page, whatever
// the bytes and entities: the reader skips that check for it.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "nfe/NotaFiscal.h"
#include "xml/PreparacaoXml.h"
#include "xml/Texto.h"

namespace {

// The reader's check: every character narrows and widens back to itself.
bool VoltaDoCodigoDeByte(const Texto& texto) {
  return WidenIgual(Narrow(texto), texto);
}

Texto PeloCaminhoSimples(const std::string& bytes) {
  Texto texto = SubstituirEntidades(Widen(bytes));
  nfe::RemoverNamespaceNFe(texto);
  return texto;
}

const std::string kNs = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

struct Caso {
  const char* nome;
  std::string bytes;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class TextoDeBytes : public ::testing::TestWithParam<Caso> {};

TEST_P(TextoDeBytes, EqualsThePlainRoadAndComesBackFromTheSingleByteCodePage) {
  const Texto texto = nfe::TextoDeBytes(GetParam().bytes);
  EXPECT_TRUE(texto == PeloCaminhoSimples(GetParam().bytes));
  EXPECT_TRUE(VoltaDoCodigoDeByte(texto));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TextoDeBytes,
    ::testing::Values(Caso{"Vazio", ""}, Caso{"Ascii", "<NFe><xNome>Loja</xNome></NFe>"},
                      Caso{"Latin1",
                           "<xNome>P\xE3o A\xE7\xFA"
                           "car</xNome>"},
                      Caso{"BytesSemCaractere", "\x81\x8D\x8F\x90\x9D"},
                      Caso{"EuroETracos", "\x80\x96\x97\x85"},
                      Caso{"Entidades", "&amp;&lt;&gt;&quot;&#39;&apos;&ccedil;&Atilde;&uuml;"},
                      Caso{"EntidadeDesconhecida", "&nbsp;&#x4E2D;&#20013;&euro;"},
                      Caso{"EntidadeQueFormaOutra", "&amp;aacute;&amp;amp;"},
                      Caso{"DocumentoProcessado", "<nfeProc" + kNs + " versao=\"4.00\"><NFe" + kNs +
                                                      ">\xC9</NFe></nfeProc>"},
                      Caso{"DeclaracoesJuntas", "<a" + kNs + kNs + ">"}, Caso{"SoADeclaracao", kNs},
                      Caso{"DeclaracaoNoFim", "<a>\x80" + kNs},
                      Caso{"DeclaracaoIncompleta", "<a" + kNs.substr(0, 42) + ">"},
                      // Removing one closes its neighbours up into another, which stays.
                      Caso{"JuntaOutra", kNs.substr(0, 20) + kNs + kNs.substr(20)},
                      Caso{"ComEntidade", "<a" + kNs + ">&amp;</a>"},
                      Caso{"EntidadeFormaDeclaracao",
                           "<a xmlns=&quot;http://www.portalfiscal.inf.br/nfe&quot;>"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TextoDeBytesSorteado, EqualsThePlainRoadForRandomBytes) {
  std::mt19937 gerador(20270102);
  const std::string pedacos[] = {
      "&amp;",           "&ccedil;", "&Uuml;",       "&#39;",           "&",      ";", kNs,
      kNs.substr(0, 20), "\"",       kNs.substr(20), kNs.substr(0, 42), " xmlns="};
  for (int i = 0; i < 10000; ++i) {
    // Every other string without "&": the road that removes from the bytes.
    const bool semEntidades = i % 2 == 0;
    std::string bytes;
    const int partes = static_cast<int>(gerador() % 40);
    for (int p = 0; p < partes; ++p) {
      const std::string pedaco = gerador() % 3 == 0 ? pedacos[gerador() % std::size(pedacos)]
                                                    : std::string(1, static_cast<char>(gerador()));
      if (!semEntidades || pedaco.find('&') == std::string::npos) bytes += pedaco;
    }
    const Texto texto = nfe::TextoDeBytes(bytes);
    ASSERT_TRUE(texto == PeloCaminhoSimples(bytes)) << "bytes: " << bytes;
    ASSERT_TRUE(VoltaDoCodigoDeByte(texto)) << "bytes: " << bytes;
  }
}

}  // namespace
