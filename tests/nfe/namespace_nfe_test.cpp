// The NF-e default namespace declaration leaves the text before reading:
// every occurrence found left to right, the text between them kept as is.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "nfe/NotaFiscal.h"

namespace {

const std::u16string kNs = u" xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

struct Caso {
  const char* nome;
  std::u16string texto;
  std::u16string esperado;
};

void PrintTo(const Caso& caso, std::ostream* os) {
  *os << caso.nome;
}

class RemoverNamespace : public ::testing::TestWithParam<Caso> {};

TEST_P(RemoverNamespace, DeixaOTextoSemAsDeclaracoes) {
  std::u16string texto = GetParam().texto;
  nfe::RemoverNamespaceNFe(texto);
  EXPECT_TRUE(texto == GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Textos, RemoverNamespace,
    ::testing::Values(
        Caso{"Vazio", u"", u""},
        Caso{"SemDeclaracao", u"<NFe><a>1</a></NFe>", u"<NFe><a>1</a></NFe>"},
        Caso{"SoADeclaracao", kNs, u""},
        Caso{"Uma", u"<NFe" + kNs + u"><a>1</a></NFe>", u"<NFe><a>1</a></NFe>"},
        Caso{"DocumentoProcessado", u"<nfeProc versao=\"4.00\"" + kNs + u"><NFe" + kNs + u"><a/>",
             u"<nfeProc versao=\"4.00\"><NFe><a/>"},
        Caso{"DuasJuntas", u"<NFe" + kNs + kNs + u">", u"<NFe>"},
        Caso{"NoFim", u"<a/>" + kNs, u"<a/>"},
        Caso{"Incompleta", u"<NFe" + kNs.substr(0, 30) + u">", u"<NFe" + kNs.substr(0, 30) + u">"},
        // The text closed up around a removed one is not searched again.
        Caso{"ParteQueFormaOutraAoSair",
             u"<NFe xmlns=\"http://www." + kNs + u"portalfiscal.inf.br/nfe\">",
             u"<NFe" + kNs + u">"},
        Caso{"OutroNamespace", u"<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\">",
             u"<CFe xmlns=\"http://www.fazenda.sp.gov.br/sat\">"}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace
