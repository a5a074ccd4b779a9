// Documents of the tax reform's years in the audit: the totals each document
// carries, the one it is compared by, credit and debit notes, and the
// anomalies of those years.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"

namespace {

using namespace auditoria;

// Audits a folder of nine authorized documents dated before, during and after 2026, and checks
// their values, the sum of them and the anomalies they raise. The helpers build keys and notes,
// SetUp writes the files and runs the audit once for each test, and the tests only read the result
// in r. Model, series and number appear both in a key and in the note built for it, so the two
// must be changed together. A changed amount also moves the expected sum, and a new file moves the
// count.
std::string ChaveNFCe(long numero, const std::string& aamm) {
  char s[48];
  std::snprintf(s, sizeof s, "35%s%s65001%09ld1%08ld", aamm.c_str(), docs::kCnpj.c_str(), numero,
                numero);
  return docs::ComDigito(s);
}

// UF, year and month, CNPJ, model 59, a nine-digit equipment number and two six-digit fields make
// 43 digits, to which ComDigito adds the check digit. A numero above 999999 would widen the key.
std::string ChaveCFe(int uf, long numero, const std::string& aamm) {
  char s[48];
  std::snprintf(s, sizeof s, "%02d%s%s59900004019%06ld%06ld", uf, aamm.c_str(), docs::kCnpj.c_str(),
                numero, numero);
  return docs::ComDigito(s);
}

// The reform's totals after ICMSTot: IS, IBS, CBS and vNFTot.
std::string TotaisDaReforma(const std::string& vIS, const std::string& vIBS,
                            const std::string& vCBS, const std::string& vNFTot) {
  // vIBS is written twice, as the state's part and as the whole, which agree because the municipal
  // part is fixed at zero. Nothing checks vNFTot against the other amounts, so a caller can make
  // it differ on purpose.
  return "<ISTot><vIS>" + vIS + "</vIS></ISTot><IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gIBS>" +
         "<gIBSUF><vDif>0</vDif><vDevTrib>0</vDevTrib><vIBSUF>" + vIBS +
         "</vIBSUF></gIBSUF><gIBSMun><vDif>0</vDif><vDevTrib>0</vDevTrib><vIBSMun>0.00</vIBSMun>"
         "</gIBSMun><vIBS>" +
         vIBS + "</vIBS></gIBS><gCBS><vDif>0</vDif><vDevTrib>0</vDevTrib><vCBS>" + vCBS +
         "</vCBS></gCBS></IBSCBSTot><vNFTot>" + vNFTot + "</vNFTot>";
}

docs::NFe Reforma(const std::string& chave, long numero, const std::string& dhEmi,
                  const std::string& totais, const std::string& finNFe = "1") {
  // Model 65 and series 1 repeat what ChaveNFCe puts in the key.
  docs::NFe n = docs::Nota(chave, 65, 1, numero);
  n.vNF = "100.00";
  n.dhEmi = dhEmi;
  n.finNFe = finNFe;
  n.depoisDoICMSTot = totais;
  return n;
}

const std::string K2026 = ChaveNFCe(201, "2606");       // vNFTot = vNF
const std::string K2027 = ChaveNFCe(202, "2701");       // vNFTot = vNF + IBS + CBS + IS
const std::string K2026Dif = ChaveNFCe(203, "2606");    // vNFTot differs in 2026
const std::string KCredito = ChaveNFCe(204, "2701");    // finNFe 5
const std::string KDebito = ChaveNFCe(205, "2701");     // finNFe 6
const std::string KAntiga = ChaveNFCe(206, "2406");     // no reform groups
const std::string KSP2026 = ChaveCFe(35, 301, "2601");  // SAT after its end in SP
const std::string KSP2025 = ChaveCFe(35, 302, "2512");  // last SAT month in SP
const std::string KCE2026 = ChaveCFe(23, 303, "2601");  // Ceará's MF-e goes on

// GoogleTest builds a new fixture for each test, so the folder is written and audited again each
// time and no test sees what another did.
class PastaDaReforma : public ::testing::Test {
 protected:
  void SetUp() override {
    // IBS and CBS are stated here but not added: vNFTot stays at 100.00, equal to vNF, which is
    // right for 2026.
    p.Escrever("a_2026.xml",
               docs::TextoNFe(Reforma(K2026, 201, "2026-06-10T10:00:00-03:00",
                                      TotaisDaReforma("0.00", "0.10", "0.90", "100.00"))));
    // Five minutes into 2027 the taxes count: 100.00 + 1.50 + 0.10 + 0.90 = 102.50.
    p.Escrever("b_2027.xml",
               docs::TextoNFe(Reforma(K2027, 202, "2027-01-01T00:05:00-03:00",
                                      TotaisDaReforma("1.50", "0.10", "0.90", "102.50"))));
    // The last minute of 2026 at -03:00 is already 02:59 of 2027-01-01 in UTC, so the year has to
    // come from the local date as written. Only then is the 101.00 an anomaly.
    p.Escrever("c_2026_dif.xml",
               docs::TextoNFe(Reforma(K2026Dif, 203, "2026-12-31T23:59:00-03:00",
                                      TotaisDaReforma("0.00", "0.10", "0.90", "101.00"))));
    p.Escrever("d_credito.xml",
               docs::TextoNFe(Reforma(KCredito, 204, "2027-02-01T10:00:00-03:00",
                                      TotaisDaReforma("0.00", "0.10", "0.90", "101.00"), "5")));
    // Only vNFTot, without the tax groups, so IBS, CBS and IS must come out absent and not as
    // zero.
    p.Escrever("e_debito.xml", docs::TextoNFe(Reforma(KDebito, 205, "2027-02-01T10:00:00-03:00",
                                                      "<vNFTot>100.00</vNFTot>", "6")));
    docs::NFe antiga = docs::Nota(KAntiga, 65, 1, 206);
    p.Escrever("f_antiga.xml", docs::TextoNFe(antiga));
    p.Escrever("g_sp_2026.xml", docs::TextoCFe({KSP2026, 301, "15.90", 1, 35, "20260102"}));
    p.Escrever("h_sp_2025.xml", docs::TextoCFe({KSP2025, 302, "15.90", 1, 35, "20251231"}));
    // Same date as the São Paulo file g and another state, so it must raise no anomaly.
    p.Escrever("i_ce_2026.xml", docs::TextoCFe({KCE2026, 303, "15.90", 1, 23, "20260102"}));
    r = Auditar(ListarFontes({p.Caminho()}, false));
  }

  // Throws when the key is missing, because it returns a reference and the ASSERT macros work only
  // in functions returning void. The exception fails the test and names the key.
  const TDocumentoAuditado& Doc(const std::string& chave) const {
    auto it = std::find_if(r.Documentos.begin(), r.Documentos.end(),
                           [&](const auto& d) { return d.chave == chave; });
    if (it == r.Documentos.end()) throw std::runtime_error("sem documento " + chave);
    return *it;
  }
  std::string ArquivoDe(std::size_t i) const {
    return std::filesystem::path(r.Arquivos[i].Fonte.Nome).filename().string();
  }

  docs::Pasta p;
  TResultadoAuditoria r;
};

// Keeps absent apart from zero: a group that is missing gives nullopt, one that states 0.00 gives
// "0.0000".
std::optional<std::string> Texto(const std::optional<Currency>& v) {
  if (!v) return std::nullopt;
  return v->ToString4();
}

TEST_F(PastaDaReforma, EachDocumentCarriesItsTotalsAndIsComparedByTheRightOne) {
  struct Esperado {
    const char* nome;
    std::string chave;
    // valor is the total the document is compared by, valor_nf its vNF. They part from 2027 on,
    // when valor follows vNFTot: 102.50 against 100.00 for K2027. In 2026 valor stays at vNF even
    // where vNFTot says 101.00.
    std::string valor, valor_nf;
    std::optional<std::string> valor_total, ibs, cbs, is;
    std::optional<int> finalidade;
  };
  const Esperado casos[] = {
      {"2026", K2026, "100.0000", "100.0000", "100.0000", "0.1000", "0.9000", "0.0000", 1},
      {"2027", K2027, "102.5000", "100.0000", "102.5000", "0.1000", "0.9000", "1.5000", 1},
      {"2026 diferente", K2026Dif, "100.0000", "100.0000", "101.0000", "0.1000", "0.9000", "0.0000",
       1},
      {"nota de crédito", KCredito, "101.0000", "100.0000", "101.0000", "0.1000", "0.9000",
       "0.0000", 5},
      {"nota de débito", KDebito, "100.0000", "100.0000", "100.0000", std::nullopt, std::nullopt,
       std::nullopt, 6},
      {"sem reforma", KAntiga, "10.0000", "10.0000", std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, 1},
      {"CF-e", KSP2026, "15.9000", "15.9000", std::nullopt, std::nullopt, std::nullopt,
       std::nullopt, std::nullopt},
  };
  for (const Esperado& e : casos) {
    // All the cases share one test, so this is what tells which document a failure belongs to.
    SCOPED_TRACE(e.nome);
    const TDocumentoAuditado& d = Doc(e.chave);
    EXPECT_EQ(d.valor.ToString4(), e.valor);
    EXPECT_EQ(d.valor_nf.ToString4(), e.valor_nf);
    EXPECT_EQ(Texto(d.valor_total), e.valor_total);
    EXPECT_EQ(Texto(d.ibs), e.ibs);
    EXPECT_EQ(Texto(d.cbs), e.cbs);
    EXPECT_EQ(Texto(d.is), e.is);
    EXPECT_EQ(d.finalidade, e.finalidade);
  }
}

// The compared total is what the totals add up.
TEST_F(PastaDaReforma, TotalsAddTheComparedTotal) {
  // Adding vNF instead would give 557.70. The 3.50 between the two is the 2.50 of K2027 and the
  // 1.00 of KCredito, so the sum shows which total was used.
  EXPECT_EQ(r.Totais.PorSituacao[stAutorizada].quantidade, 9u);
  EXPECT_EQ(r.Totais.PorSituacao[stAutorizada].valor.ToString4(),
            "561.2000");  // 100 + 102.50 + 100 + 101 + 100 + 10 + 3 x 15.90
}

TEST_F(PastaDaReforma, AnomaliesOfTheReformsYearsInTheOrderOfTheirFiles) {
  // File, kind and key go into one text, so a single comparison covers content and order and shows
  // that the other seven files raise nothing.
  std::vector<std::string> vistas;
  for (const TAnomalia& a : r.Anomalias)
    vistas.push_back(ArquivoDe(a.Arquivo) + " " + Nome(a.tipo) + " " + a.chave);
  EXPECT_EQ(vistas, (std::vector<std::string>{"c_2026_dif.xml vnftot-diferente-em-2026 " + K2026Dif,
                                              "g_sp_2026.xml cfe-sp-apos-2025 " + KSP2026}));
  // The comparison above does not stop the test, so the size is asserted before indexing.
  ASSERT_EQ(r.Anomalias.size(), 2u);
  EXPECT_EQ(r.Anomalias[0].mensagem,
            "vNFTot (101,00) difere de vNF (100,00) num documento emitido antes de 2027, quando o "
            "IBS, a CBS e o IS ainda não são cobrados");
  EXPECT_EQ(r.Anomalias[1].mensagem,
            "CF-e-SAT de São Paulo emitido em 2026-01-02: o SAT de São Paulo terminou em "
            "2025-12-31");
}

// K2027 and KCredito have a compared total different from their vNF, yet with no books in the
// folder neither may be listed.
TEST_F(PastaDaReforma, WithoutTheBooksNothingIsListedAsBookedByVnf) {
  EXPECT_TRUE(r.LancadasPeloVnf.empty());
}

}  // namespace
