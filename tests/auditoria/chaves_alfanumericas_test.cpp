// Issuers with an alphanumeric CNPJ through the audit, without the books:
// keys and CNPJs keep their letters in documents, duplicates, conflicts,
// gaps and cancellations, and keys that cannot be keys are anomalies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"
#include "comum/AmostrasCompartilhadas.h"
#include "xml/ChaveAcesso.h"

namespace {

using namespace auditoria;

// Two issuers whose CNPJs differ only in their letters: the same digits,
// the same check digits, and keys of the same digits.
const std::string kCnpjA = "TS7ABC0X000140";
const std::string kCnpjGemeo = "IH7ABC0X000140";

const std::string A101 = docs::Chave(65, 1, 101, kCnpjA);
const std::string A102 = docs::Chave(65, 1, 102, kCnpjA);
const std::string A102b = docs::Chave(65, 1, 102, kCnpjA, "2407");  // same number, other key
const std::string A105 = docs::Chave(65, 1, 105, kCnpjA);
const std::string A106 = docs::Chave(65, 1, 106, kCnpjA);
const std::string G101 = docs::Chave(65, 1, 101, kCnpjGemeo);
const std::string ACFe = docs::Chave(59, 1, 7, kCnpjA);
const std::string ACanc = docs::Chave(59, 1, 8, kCnpjA);

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string NFe(const std::string& chave, const std::string& cnpj, long numero,
                const std::string& vNF = "10.00") {
  docs::NFe n = docs::Nota(chave, 65, 1, numero);
  n.cnpj = cnpj;
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// The last character changed: a key whose check digit is wrong.
std::string DigitoErrado(std::string chave) {
  chave.back() = chave.back() == '9' ? '0' : static_cast<char>(chave.back() + 1);
  return chave;
}

TEST(ChavesAlfanumericas, OsDoisEmitentesTemOsMesmosDigitos) {
  // What the folder below relies on: only the letters tell them apart.
  ASSERT_TRUE(CnpjValido(kCnpjA));
  ASSERT_TRUE(CnpjValido(kCnpjGemeo));
  ASSERT_TRUE(ChaveValida(A101));
  ASSERT_TRUE(ChaveValida(G101));
  ASSERT_NE(A101, G101);
  ASSERT_EQ(SoDigitos(A101), SoDigitos(G101));
}

class PastaAlfanumerica : public ::testing::Test {
 protected:
  void SetUp() override {
    p.Escrever("a101.xml", NFe(A101, kCnpjA, 101));
    p.Escrever("a101_copia.xml", NFe(A101, kCnpjA, 101));
    p.Escrever("a102.xml", NFe(A102, kCnpjA, 102));
    p.Escrever("a102b.xml", NFe(A102b, kCnpjA, 102));
    p.Escrever("a105.xml", NFe(A105, kCnpjA, 105));
    p.Escrever("a106_digito_errado.xml", NFe(DigitoErrado(A106), kCnpjA, 106));
    p.Escrever("a_inut_104.xml", docs::Inutilizacao(65, 1, 104, 104, 102, kCnpjA));
    p.Escrever("g101.xml", NFe(G101, kCnpjGemeo, 101));
    p.Escrever("g101_canc.xml", docs::ProcEvento(G101, "110111", 135));
    p.Escrever("g_inut_103.xml", docs::Inutilizacao(65, 1, 103, 104, 102, kCnpjGemeo));
    docs::CFe cfe{ACFe, 7, "15.90", 1};
    cfe.cnpj = kCnpjA;
    p.Escrever("s7.xml", docs::TextoCFe(cfe));
    p.Escrever("s7_canc.xml", docs::CFeCanc(ACanc, ACFe));
    r = Auditar(ListarFontes({p.Caminho()}, false));
  }

  const TDocumentoAuditado& Doc(const std::string& chave) const {
    auto it = std::find_if(r.Documentos.begin(), r.Documentos.end(),
                           [&](const auto& d) { return d.chave == chave; });
    if (it == r.Documentos.end()) throw std::runtime_error("sem documento " + chave);
    return *it;
  }
  std::string ArquivoDe(std::size_t i) const {
    return std::filesystem::path(r.Arquivos[i].Fonte.Nome).filename().string();
  }
  std::vector<TLacuna> LacunasDe(const std::string& cnpj) const {
    std::vector<TLacuna> v;
    for (const TLacuna& l : r.Lacunas)
      if (l.cnpj_emitente == cnpj) v.push_back(l);
    return v;
  }

  docs::Pasta p;
  TResultadoAuditoria r;
};

TEST_F(PastaAlfanumerica, ChavesECnpjGuardamAsLetras) {
  EXPECT_TRUE(r.Erros.empty());
  for (const std::string& chave : {A101, A102, A102b, A105, G101, ACFe}) {
    const TDocumentoAuditado& d = Doc(chave);
    EXPECT_EQ(d.chave.size(), 44u) << chave;
    EXPECT_EQ(d.cnpj_emitente, chave.substr(6, 14)) << chave;
  }
  // Each key once: the twin's key is its own document, not a copy.
  EXPECT_EQ(r.Documentos.size(), 7u);
}

TEST_F(PastaAlfanumerica, DuplicadaSoAMesmaChave) {
  ASSERT_EQ(r.Duplicadas.size(), 1u);
  EXPECT_EQ(r.Duplicadas[0].chave, A101);
  ASSERT_EQ(r.Duplicadas[0].Arquivos.size(), 2u);
  EXPECT_EQ(ArquivoDe(r.Duplicadas[0].Arquivos[0]), "a101.xml");
  EXPECT_EQ(ArquivoDe(r.Duplicadas[0].Arquivos[1]), "a101_copia.xml");
}

TEST_F(PastaAlfanumerica, ConflitoDeNumeracaoDoEmitenteAlfanumerico) {
  ASSERT_EQ(r.ConflitosNumeracao.size(), 1u);
  const TConflitoNumeracao& c = r.ConflitosNumeracao[0];
  EXPECT_EQ(c.cnpj_emitente, kCnpjA);
  EXPECT_EQ(c.numero, 102);
  EXPECT_EQ(c.Chaves, (std::vector<std::string>{A102, A102b}));
}

// A has 101, 102, 105, 106: 103 missing, 104 voided by A itself; the twin's
// voiding of 103-104 is another issuer's.
TEST_F(PastaAlfanumerica, LacunasCobertasSoPelaInutilizacaoDoProprioEmitente) {
  std::vector<TLacuna> a = LacunasDe(kCnpjA);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].inicio, 103);
  EXPECT_EQ(a[0].fim, 103);
  EXPECT_FALSE(a[0].Inutilizada);
  EXPECT_EQ(a[1].inicio, 104);
  EXPECT_EQ(a[1].fim, 104);
  EXPECT_TRUE(a[1].Inutilizada);
  ASSERT_TRUE(a[1].Arquivo);
  EXPECT_EQ(ArquivoDe(*a[1].Arquivo), "a_inut_104.xml");
  EXPECT_TRUE(LacunasDe(kCnpjGemeo).empty());  // one number only
}

TEST_F(PastaAlfanumerica, CancelamentoSoDaChaveQueNomeia) {
  EXPECT_EQ(Doc(G101).situacao, stCancelada);
  ASSERT_TRUE(Doc(G101).evidencia);
  EXPECT_EQ(ArquivoDe(Doc(G101).evidencia->Arquivo), "g101_canc.xml");
  EXPECT_EQ(Doc(A101).situacao, stAutorizada);  // same digits, other key
  EXPECT_EQ(Doc(ACFe).situacao, stCancelada);
  ASSERT_TRUE(Doc(ACFe).evidencia);
  EXPECT_EQ(Doc(ACFe).evidencia->Prova, pvCFeCanc);
  EXPECT_TRUE(r.EventosSemDocumento.empty());
}

TEST_F(PastaAlfanumerica, SoAChaveDeDigitoErradoEhAnomalia) {
  ASSERT_EQ(r.Anomalias.size(), 1u);
  const TAnomalia& a = r.Anomalias[0];
  EXPECT_EQ(a.tipo, anChaveInvalida);
  EXPECT_EQ(a.chave, DigitoErrado(A106));
  EXPECT_EQ(ArquivoDe(a.Arquivo), "a106_digito_errado.xml");
  EXPECT_EQ(a.mensagem, "Dígito verificador da chave de acesso errado: " +
                            std::string(1, DigitoErrado(A106).back()) + " em vez de " +
                            std::string(1, A106.back()) + ".");
  // Still audited.
  EXPECT_EQ(Doc(DigitoErrado(A106)).numero, 106);
}

// An issuer whose CNPJ holds the letters CFE: its CF-e keeps them, is a valid
// key, and its cancellation names it.
TEST(CnpjComCFE, VendaECancelamentoLigados) {
  const std::string cnpj = "1CFE2345000169";
  const std::string venda = docs::Chave(59, 1, 9, cnpj),
                    cancelamento = docs::Chave(59, 1, 10, cnpj);
  ASSERT_NE(venda.find("CFE"), std::string::npos);
  docs::Pasta p;
  docs::CFe c{venda, 9, "15.90", 1};
  c.cnpj = cnpj;
  p.Escrever("s.xml", docs::TextoCFe(c));
  p.Escrever("s_canc.xml", docs::CFeCanc(cancelamento, venda));
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_EQ(r.Documentos.size(), 1u);
  EXPECT_EQ(r.Documentos[0].chave, venda);
  EXPECT_EQ(r.Documentos[0].cnpj_emitente, cnpj);
  EXPECT_EQ(r.Documentos[0].situacao, stCancelada);
  EXPECT_TRUE(r.EventosSemDocumento.empty());
  EXPECT_TRUE(r.Anomalias.empty());
}

// Keys that cannot be keys, each in a file of its own; the document is
// still audited and counted.
struct CasoInvalida {
  const char* nome;
  std::string id;  // the Id attribute's text after "NFe"
  std::string modelo;
  std::string chave;
  std::string mensagem;
};

void PrintTo(const CasoInvalida& c, std::ostream* os) {
  *os << c.nome;
}

class ChaveInvalida : public ::testing::TestWithParam<CasoInvalida> {};

TEST_P(ChaveInvalida, EhAnomaliaEContinuaAuditada) {
  const CasoInvalida& c = GetParam();
  docs::Pasta p;
  std::string texto = NFe(A101, kCnpjA, 101, "12.00");
  auto trocar = [&](const std::string& de, const std::string& para) {
    for (std::size_t i = texto.find(de); i != std::string::npos;
         i = texto.find(de, i + para.size()))
      texto.replace(i, de.size(), para);
  };
  trocar(A101, c.id);
  trocar("<mod>65</mod>", "<mod>" + c.modelo + "</mod>");
  p.Escrever("a.xml", NFe(G101, kCnpjGemeo, 101));  // a valid key before it
  p.Escrever("b.xml", texto);
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_TRUE(r.Erros.empty()) << *r.Arquivos[r.Erros[0]].Erro;
  ASSERT_EQ(r.Documentos.size(), 2u);
  EXPECT_EQ(r.Documentos[1].chave, c.chave);
  EXPECT_EQ(r.Documentos[1].valor.ToString4(), "12.0000");
  EXPECT_EQ(r.Totais.Documentos, 2u);
  ASSERT_EQ(r.Anomalias.size(), 1u);
  EXPECT_EQ(r.Anomalias[0].Arquivo, 1u);
  EXPECT_EQ(r.Anomalias[0].chave, c.chave);
  EXPECT_EQ(r.Anomalias[0].tipo, anChaveInvalida);
  EXPECT_EQ(r.Anomalias[0].mensagem, c.mensagem);
}

TEST(ChaveEmMinusculas, LidaEmMaiusculasEValida) {
  docs::Pasta p;
  std::string minusculas = A101;
  std::transform(minusculas.begin(), minusculas.end(), minusculas.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  p.Escrever("a.xml", NFe(minusculas, kCnpjA, 101));
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_EQ(r.Documentos.size(), 1u);
  EXPECT_EQ(r.Documentos[0].chave, A101);
  EXPECT_TRUE(r.Anomalias.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveInvalida,
    ::testing::Values(CasoInvalida{"Com45Digitos", "352406112223330001816500100000010110000010100",
                                   "65", "352406112223330001816500100000010110000010100",
                                   "Chave de acesso com 45 caracteres em vez de 44."},
                      CasoInvalida{"DocumentoLixo", "1234", "AA", "1234",
                                   "Chave de acesso com 4 caracteres em vez de 44."},
                      CasoInvalida{"LetraNoDigitoVerificador", A101.substr(0, 43) + "X", "65",
                                   A101.substr(0, 43) + "X",
                                   "Dígito verificador da chave de acesso errado: X em vez de " +
                                       std::string(1, A101.back()) + "."}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

// The real documents of other projects: the keys whose check digit does not
// verify (as the samples' README says of two of them) and the CF-e input
// without an Id are the only invalid keys.
TEST(AmostrasReais, SoAsChavesQueNaoVerificamSaoAnomalias) {
  EXIGIR_AMOSTRAS();
  TResultadoAuditoria r = Auditar(ListarFontes({amostras::Pasta()}, true));
  std::vector<std::string> arquivos;
  for (const TAnomalia& a : r.Anomalias) {
    if (a.tipo != anChaveInvalida) continue;  // the reform's findings are another test's
    arquivos.push_back(std::filesystem::path(r.Arquivos[a.Arquivo].Fonte.Nome).filename().string() +
                       " " + a.mensagem);
  }
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(arquivos,
            (std::vector<std::string>{
                "base4sistemas_satcfe__cfe.xml Documento sem chave de acesso.",
                "nfephp-org_nfephp__exemploNFCe.xml Dígito verificador da chave de acesso errado: "
                "8 em vez de 0.",
                "nfephp-org_sped-nfe__nfce_sem_qrcode.xml Dígito verificador da chave de acesso "
                "errado: 9 em vez de 8."}));
}
