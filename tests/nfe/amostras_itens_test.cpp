// Real documents of other projects (read where they lie, never copied): the
// items and closing groups come out with the values the files carry.
#include <gtest/gtest.h>

#include <filesystem>

#include "apoio_itens_fechamento.h"
#include "comum/AmostrasCompartilhadas.h"

namespace {

using apoio::U8;
using apoio::V;

// Loads real NF-e and NFC-e files from the samples folder and compares the parsed model with
// values written down here. One test walks a table of files, checking the item count, the note
// total, the first and last product codes and the number of payments. The other takes the largest
// of them and looks into its protocol, signature, billing and item sum. Amounts are compared as
// text with four decimals, the form V returns.
struct Amostra {
  const char* arquivo;
  std::size_t itens;
  const char* vNF;
  const char* primeiroCProd;
  const char* ultimoCProd;
  std::size_t pagamentos;
};

// Product codes are text, so leading zeros and inner spaces count, as in "00003" and "MAO 0002".
// In a one-item file the first and last codes are the same. A 0 in the last column means that the
// document yields no payment entries.
const Amostra kAmostras[] = {
    {"akretion_nfelib__26180875335849000115550010000016871192213331-nfe.xml", 3, "5780.0000",
     "880945", "880200", 1},
    {"akretion_nfelib__35180834128745000152550010000476861118934859-nfe.xml", 41, "3251.9200",
     "2094", "1146", 1},
    {"akretion_nfelib__NFe35200159594315000157550010000000012062777161.xml", 1, "14.0000",
     "E-COM11", "E-COM11", 1},
    {"nfephp-org_nfephp__11101284613439000180550010000004881093997017-nfe.xml", 2, "540.0000",
     "7897393543541", "MAO 0002", 0},
    {"nfephp-org_nfephp__exemploNFCe.xml", 2, "282.8000", "84776", "14508", 2},
    {"nfephp-org_sped-da__NFCeProd1.xml", 3, "9.9000", "00003", "00003", 1},
    {"nfephp-org_sped-da__cancelada_55_new.xml", 2, "581.5500", "2420BCB93", "2644BCB90", 1},
    {"nfephp-org_sped-nfe__2017protocoled.xml", 1, "19466.3000", "2517BCB01", "2517BCB01", 0},
    {"nfephp-org_sped-nfe__nfce.xml", 4, "30.0000", "3", "8", 1},
    {"nfephp-org_sped-nfe__nfce_sem_qrcode.xml", 2, "150.0000", "10015300336", "10029200332", 1},
    {"nfephp-org_sped-nfe__req_envialote.xml", 5, "689.9100", "B17025056", "B18525056", 0},
};

TEST(AmostrasItens, CadaAmostraComSeusItensETotal) {
  EXIGIR_AMOSTRAS();
  const std::filesystem::path pasta = std::filesystem::path(TESSARIN_SAMPLES_DIR) / "nfe";
  for (const Amostra& a : kAmostras) {
    SCOPED_TRACE(a.arquivo);
    // A new component for each sample, so index 0 is always the document just loaded.
    nfe::TComponenteNFe componente;
    ASSERT_TRUE(componente.NotasFiscais.LoadFromFile(pasta / a.arquivo));
    const nfe::TNFe& nfe = componente.NotasFiscais[0].NFe();
    // Must hold before the last item is indexed: with a count of 0, itens - 1 would wrap around.
    ASSERT_EQ(nfe.Det.Count(), a.itens);
    EXPECT_EQ(V(nfe.Total.ICMSTot.vNF), a.vNF);
    EXPECT_EQ(U8(nfe.Det[0].Prod.cProd), a.primeiroCProd);
    EXPECT_EQ(U8(nfe.Det[a.itens - 1].Prod.cProd), a.ultimoCProd);
    // nItem counts from 1 and Det from 0: of 41 items, the last is Det[40] with nItem 41.
    EXPECT_EQ(nfe.Det[a.itens - 1].Prod.nItem, static_cast<int>(a.itens));
    EXPECT_EQ(nfe.pag.Count(), a.pagamentos);
  }
}

// The 41-item production document: its billing, protocol and one item's taxes.
TEST(AmostrasItens, DocumentoDeProducaoCom41Itens) {
  EXIGIR_AMOSTRAS();
  const std::filesystem::path arquivo =
      std::filesystem::path(TESSARIN_SAMPLES_DIR) /
      "nfe/akretion_nfelib__35180834128745000152550010000476861118934859-nfe.xml";
  nfe::TComponenteNFe componente;
  ASSERT_TRUE(componente.NotasFiscais.LoadFromFile(arquivo));
  const nfe::TNFe& nfe = componente.NotasFiscais[0].NFe();
  EXPECT_EQ(nfe.procNFe.cStat, 100);
  // The key inside the protocol is the same 44 digits that the file name carries.
  EXPECT_EQ(U8(nfe.procNFe.chNFe), "35180834128745000152550010000476861118934859");
  EXPECT_FALSE(nfe.signature.DigestValue.empty());
  EXPECT_EQ(nfe.Cobr.Dup.Count(), 1u);
  EXPECT_FALSE(nfe.Transp.Vol.Count() == 0);
  Currency soma;
  for (const auto& det : nfe.Det) soma += det.Prod.vProd;
  // Compared without tolerance: in this document the item amounts add up to exactly the declared
  // product total.
  EXPECT_EQ(soma, nfe.Total.ICMSTot.vProd);
}

}  // namespace
