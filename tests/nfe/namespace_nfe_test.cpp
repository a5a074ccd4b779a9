// The reader's text without the NF-e default namespace: the road that moves
// only what stands before a single declaration must give the Arquivo the
// plain removal gives, for every text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "comum/AmostrasCompartilhadas.h"
#include "nfe/NotaFiscal.h"
#include "xml/Leitor.h"

namespace {

const std::u16string kNs = u" xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

std::u16string SemNamespacePlano(std::u16string texto) {
  nfe::RemoverNamespaceNFe(texto);
  return texto;
}

std::u16string ArquivoDado(const std::u16string& texto) {
  TLeitor leitor;
  nfe::DarTextoSemNamespaceNFe(leitor, texto);
  return std::u16string(leitor.Arquivo());
}

struct Caso {
  const char* nome;
  std::u16string texto;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class NamespaceNFe : public ::testing::TestWithParam<Caso> {};

TEST_P(NamespaceNFe, ArquivoIgualAoDaRemocaoSimples) {
  const std::u16string& texto = GetParam().texto;
  EXPECT_TRUE(ArquivoDado(texto) == SemNamespacePlano(texto));
}

const std::u16string kInfNFe =
    u"<infNFe Id=\"NFe1\" versao=\"4.00\"><ide><nNF>7</nNF></ide></infNFe>";

INSTANTIATE_TEST_SUITE_P(
    Textos, NamespaceNFe,
    ::testing::Values(
        Caso{"Vazio", u""}, Caso{"SemDeclaracao", u"<NFe>" + kInfNFe + u"</NFe>"},
        Caso{"SoADeclaracao", kNs}, Caso{"DeclaracaoNoInicio", kNs + u"<NFe>" + kInfNFe},
        Caso{"UmaPertoDoInicio", u"<NFe" + kNs + u">" + kInfNFe + u"</NFe>"},
        Caso{"UmaNoFim", u"<NFe>" + kInfNFe + u"</NFe><x" + kNs + u"/>"},
        Caso{"UmaNoMeioDeTextoLongo",
             u"<nfeProc versao=\"4.00\"" + kNs + u"><NFe>" + kInfNFe + kInfNFe + u"</NFe>"},
        Caso{"Duas", u"<nfeProc" + kNs + u"><NFe" + kNs + u">" + kInfNFe + u"</NFe></nfeProc>"},
        Caso{"DuasJuntas", u"<NFe" + kNs + kNs + u">" + kInfNFe},
        Caso{"DeclaracaoIncompleta", u"<NFe" + kNs.substr(0, 30) + u">" + kInfNFe},
        Caso{"ParteQueFormaOutraAoSair",
             u"<NFe xmlns=\"http://www." + kNs + u"portalfiscal.inf.br/nfe\">" + kInfNFe}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// The reader searches the Arquivo only: what stands before it is never found.
TEST(NamespaceNFeLeitura, CampoLidoDoArquivoQueComecaDepoisDoInicio) {
  TLeitor leitor;
  nfe::DarTextoSemNamespaceNFe(leitor, u"<NFe" + kNs + u">" + kInfNFe + u"</NFe>");
  ASSERT_EQ(leitor.InicioDoArquivo(), kNs.size());
  ASSERT_FALSE(leitor.rExtrai(1, u"ide").empty());
  EXPECT_TRUE(leitor.rCampo(tcStr, u"nNF").AsTexto() == u"7");
  EXPECT_TRUE(leitor.rAtributo(u"Id=", u"infNFe").AsTexto().empty());
  leitor.SetGrupoArquivo();
  EXPECT_TRUE(leitor.rAtributo(u"Id=", u"infNFe").AsTexto() == u"NFe1");
}

TEST(NamespaceNFeAmostras, CadaAmostraDaOMesmoArquivo) {
  EXIGIR_AMOSTRAS();
  int lidas = 0;
  for (const auto& entrada :
       std::filesystem::directory_iterator(std::filesystem::path(TESSARIN_SAMPLES_DIR) / "nfe")) {
    if (entrada.path().extension() != ".xml") continue;
    SCOPED_TRACE(entrada.path().filename().string());
    std::ifstream arquivo(entrada.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(arquivo)),
                            std::istreambuf_iterator<char>());
    const std::u16string texto(bytes.begin(), bytes.end());
    EXPECT_TRUE(ArquivoDado(texto) == SemNamespacePlano(texto));
    ++lidas;
  }
  EXPECT_GT(lidas, 0);
}

}  // namespace
