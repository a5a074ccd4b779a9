// The three-way comparison on small EFD files written in the test and
// documents described by hand.
#include "auditoria/efd/ComparacaoEfd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "auditoria/efd/LeitorEfd.h"

namespace {

using namespace efd;

constexpr const char* kCnpj = "40718223000103";
constexpr const char* kOutroCnpj = "58203917000173";

// The key of an NF-e of kCnpj in January 2025 (check digit not needed here).
std::string Chave(std::uint32_t numero, const char* modelo = "55", const char* cnpj = kCnpj) {
  // Six digits of state and month, 14 of CNPJ, 2 of model, 3 of series, 9 of number and 10 fixed
  // ones make 44. Number 101 is written 000000101; a number of more than nine digits has no room.
  std::string n = std::to_string(numero);
  return std::string("352501") + cnpj + modelo + "001" + std::string(9 - n.size(), '0') + n +
         "1123456780";
}

// A C100 of kCnpj's series 1; the key is built from the number unless given.
std::string C100(std::uint32_t numero, std::string codSit, const char* valor = "10,00",
                 char indEmit = '0', std::optional<std::string> chave = std::nullopt) {
  // Records with these codes leave date and value blank, as nothing took effect. C100(101, "00")
  // gives |C100|1|0||55|00|1|101|, the key, then |10012025||10,00|.
  bool semEfeito = codSit == "02" || codSit == "03" || codSit == "04" || codSit == "05";
  // The optional key tells "not given", which builds one from the number, from an empty text,
  // which writes a record without a key.
  return std::string("|C100|1|") + indEmit + "||55|" + codSit + "|1|" + std::to_string(numero) +
         "|" + chave.value_or(Chave(numero)) + "|" + (semEfeito ? "" : "10012025") + "||" +
         (semEfeito ? "" : valor) + "|";
}

// A file of `cnpj` for January 2025 (or the period given) holding `linhas`.
TArquivoEfd Efd(std::vector<std::string> linhas, const char* cnpj = kCnpj,
                const char* ini = "01012025", const char* fim = "31012025",
                const char* nome = "jan.txt") {
  std::string bytes = std::string("|0000|018|0|") + ini + "|" + fim + "|LOJA|" + cnpj + "|\r\n";
  for (const auto& l : linhas) bytes += l + "\r\n";
  // The closing record counts itself and the opening one, hence the 2 added to the number of
  // lines.
  bytes += "|9999|" + std::to_string(linhas.size() + 2) + "|\r\n";
  TArquivoEfd a = LerEfdDeBytes(bytes, nome);
  // The message is built only when the check fails, so at(0) is not reached while the list of
  // errors is empty.
  EXPECT_TRUE(a.erros.empty()) << TextoToUtf8(a.erros.at(0).Mensagem());
  return a;
}

// The defaults match those of C100: same key, 10 January 2025 and a value of 10. Doc(n) against
// C100(n, "00") therefore shows no difference until a test changes something.
TDocumentoComparado Doc(std::uint32_t numero, TSituacaoXml situacao = TSituacaoXml::Autorizada,
                        Currency valor = Currency::FromInt(10)) {
  TDocumentoComparado d;
  d.chave = Chave(numero);
  d.cnpjEmitente = kCnpj;
  d.modelo = "55";
  d.serie = 1;
  d.numero = numero;
  // Dates are whole days with the time as a fraction, so this is noon.
  d.emissao = EncodeDate(2025, 1, 10) + 0.5;
  d.valor = valor;
  d.situacao = situacao;
  d.noBanco = true;
  d.arquivo = std::to_string(numero) + "-nfe.xml";
  return d;
}

// Without any EFD file a document is neither booked nor missing: the findings stay empty and the
// table separates documents by XML and database alone.
TEST(ComparacaoEfd, SemEfdNadaEApontado) {
  std::vector<TDocumentoComparado> docs = {Doc(1), Doc(2)};
  docs[1].noBanco = false;
  auto r = CompararComEfd(docs, {}, {});
  ASSERT_EQ(r.documentos.size(), 2u);
  for (const auto& d : r.documentos) EXPECT_EQ(d.presenca, TPresencaEfd::SemEfd);
  EXPECT_TRUE(r.escrituradasSemXml.empty());
  EXPECT_TRUE(r.xmlSemEscrituracao.empty());
  EXPECT_TRUE(r.situacaoDivergente.empty());
  EXPECT_TRUE(r.valorDivergente.empty());
  EXPECT_TRUE(r.totaisPorSituacao.empty());
  EXPECT_EQ(r.tabela.xmlBanco, 1u);
  EXPECT_EQ(r.tabela.soXml, 1u);
}

TEST(ComparacaoEfd, PresencaDeCadaDocumento) {
  struct Caso {
    const char* nome;
    TDocumentoComparado doc;
    TPresencaEfd presenca;
    bool xmlSemEscrituracao;
  };
  // Starts from number 999, which the file does not book, and applies one change, so the result of
  // a case can be put down to that change.
  auto com = [](auto mudar) {
    TDocumentoComparado d = Doc(999);
    mudar(d);
    return d;
  };
  // The period is compared by whole days: 31 January at 0.999 is still covered by a file ending
  // 31012025, while 1 February at midnight is not. A missing document without XML is marked absent
  // but is not listed among the XML without booking.
  std::vector<Caso> casos = {
      {"escriturado", Doc(101), TPresencaEfd::Escriturado, false},
      {"ausente no período", Doc(999), TPresencaEfd::Ausente, true},
      {"outro emitente", com([](auto& d) { d.cnpjEmitente = kOutroCnpj; }), TPresencaEfd::SemEfd,
       false},
      {"antes do período", com([](auto& d) { d.emissao = EncodeDate(2024, 12, 31) + 0.99; }),
       TPresencaEfd::SemEfd, false},
      {"depois do período", com([](auto& d) { d.emissao = EncodeDate(2025, 2, 1); }),
       TPresencaEfd::SemEfd, false},
      {"último dia, fim do dia", com([](auto& d) { d.emissao = EncodeDate(2025, 1, 31) + 0.999; }),
       TPresencaEfd::Ausente, true},
      {"primeiro dia", com([](auto& d) { d.emissao = EncodeDate(2025, 1, 1); }),
       TPresencaEfd::Ausente, true},
      {"sem XML, só no banco", com([](auto& d) { d.temXml = false; }), TPresencaEfd::Ausente,
       false},
      {"sem chave", com([](auto& d) { d.chave.clear(); }), TPresencaEfd::Ausente, true},
      {"de terceiro escriturado como entrada", com([](auto& d) {
         // The key changes together with the issuer because the key contains the CNPJ; it must
         // equal the one given to the third-party C100 below.
         d.chave = Chave(7, "55", kOutroCnpj);
         d.cnpjEmitente = kOutroCnpj;
       }),
       TPresencaEfd::Escriturado, false},
  };
  TArquivoEfd efd = Efd({C100(101, "00"), C100(7, "00", "5,00", '1', Chave(7, "55", kOutroCnpj))});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto r = CompararComEfd(std::span(&c.doc, 1), {}, std::span(&efd, 1));
    EXPECT_EQ(r.documentos[0].presenca, c.presenca);
    EXPECT_EQ(r.xmlSemEscrituracao.size(), c.xmlSemEscrituracao ? 1u : 0u);
  }
}

TEST(ComparacaoEfd, ArquivoDeContribuinteSemCnpjNaoCobreNada) {
  auto efd = Efd({C100(101, "00")}, "");  // a taxpayer identified by CPF
  TDocumentoComparado doc = Doc(999);
  // Both the file and the document now have an empty CNPJ. Two empty values are equal as text but
  // must not be taken for the same issuer, or 999 would be reported as absent.
  doc.cnpjEmitente.clear();
  TInutilizacaoXml faixa{"", "55", 1, 7, 9, 25, EncodeDate(2025, 1, 5), "inut.xml"};
  auto r = CompararComEfd(std::span(&doc, 1), std::span(&faixa, 1), std::span(&efd, 1));
  EXPECT_EQ(r.documentos[0].presenca, TPresencaEfd::SemEfd);
  EXPECT_TRUE(r.situacaoDivergente.empty());
}

TEST(ComparacaoEfd, EscrituradoTrazSituacaoValorArquivoELinha) {
  std::vector<TArquivoEfd> efds = {
      Efd({C100(101, "00", "10,00")}),
      Efd({"|C001|0|", C100(102, "02")}, kCnpj, "01022025", "28022025", "fev.txt")};
  std::vector<TDocumentoComparado> docs = {Doc(101), Doc(102, TSituacaoXml::Cancelada)};
  auto r = CompararComEfd(docs, {}, efds);
  const TEfdDoDocumento& a = r.documentos[0];
  EXPECT_EQ(a.presenca, TPresencaEfd::Escriturado);
  EXPECT_EQ(a.situacao, kSitRegular);
  EXPECT_EQ(a.valor, Currency::FromInt(10));
  EXPECT_EQ(efds[a.referencia.arquivo].arquivo, "jan.txt");
  EXPECT_EQ(a.linha, 2u);
  EXPECT_EQ(a.referencia.arquivo, 0u);
  EXPECT_EQ(a.referencia.registro, 0u);
  const TEfdDoDocumento& b = r.documentos[1];
  EXPECT_EQ(b.situacao, kSitCancelado);
  // The blank value of a cancelled record is read as no value, not as zero, so there is nothing to
  // compare with the XML.
  EXPECT_FALSE(b.valor);
  EXPECT_EQ(efds[b.referencia.arquivo].arquivo, "fev.txt");
  EXPECT_EQ(b.linha, 3u);
  EXPECT_EQ(b.referencia.arquivo, 1u);
  EXPECT_TRUE(r.situacaoDivergente.empty());
  EXPECT_TRUE(r.valorDivergente.empty());
}

// A CF-e of kCnpj from SAT 900001234, number `numero`, of 2025-01-10.
TDocumentoComparado CFe(std::uint32_t numero) {
  TDocumentoComparado d = Doc(numero);
  d.modelo = "59";
  std::string n = std::to_string(numero);
  // A CF-e key has the SAT's nine-digit serial after the model and a six-digit number, here 5 as
  // 000005; with seven closing digits it also comes to 44.
  d.chave = std::string("352501") + kCnpj + "59" + "900001234" + std::string(6 - n.size(), '0') +
            n + "1234561";
  return d;
}

// A C860 books a range of numbers of one SAT on one day, both ends included. Number 5 is covered
// by 5 to 10 but not by 1 to 4, and the same range under another serial or day does not cover it.
TEST(ComparacaoEfd, C860CobreSoAsSuasFaixas) {
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    std::uint32_t numero;
    TPresencaEfd presenca;
    // Zero means that no line is expected, and the check below is then skipped.
    std::size_t linha;  // of the record or the C860 found
  } casos[] = {
      {"número na faixa", {"|C860|59|900001234|10012025|1|10|"}, 5, TPresencaEfd::Resumo, 2},
      {"primeiro da faixa", {"|C860|59|900001234|10012025|5|10|"}, 5, TPresencaEfd::Resumo, 2},
      {"número fora da faixa", {"|C860|59|900001234|10012025|1|4|"}, 5, TPresencaEfd::Ausente, 0},
      {"outro SAT", {"|C860|59|900001235|10012025|1|10|"}, 5, TPresencaEfd::Ausente, 0},
      {"outro dia", {"|C860|59|900001234|11012025|1|10|"}, 5, TPresencaEfd::Ausente, 0},
      {"segunda faixa do dia",
       {"|C860|59|900001234|10012025|1|3|", "|C860|59|900001234|10012025|4|9|"},
       5,
       TPresencaEfd::Resumo,
       3},
      {"C800 da chave num arquivo com C860",
       {"|C860|59|900001234|10012025|1|3|",
        "|C800|59|00|000005|10012025|10,00|0,00|0,00||900001234|" + CFe(5).chave + "|"},
       5,
       TPresencaEfd::Escriturado,
       3},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TDocumentoComparado sat = CFe(c.numero);
    auto efd = Efd(c.linhas);
    auto r = CompararComEfd(std::span(&sat, 1), {}, std::span(&efd, 1));
    EXPECT_EQ(r.documentos[0].presenca, c.presenca);
    if (c.linha) {
      EXPECT_EQ(r.documentos[0].linha, c.linha);
    }
    EXPECT_EQ(r.xmlSemEscrituracao.size(), c.presenca == TPresencaEfd::Ausente ? 1u : 0u);
    EXPECT_TRUE(r.valorDivergente.empty());
    // Booked in summary, the key counts as in the EFD.
    EXPECT_EQ(r.tabela.xmlBancoEfd, c.presenca == TPresencaEfd::Ausente ? 0u : 1u);
  }
}

TEST(ComparacaoEfd, SituacaoDoXmlContraCodSit) {
  using S = TSituacaoXml;
  // An authorised XML agrees with 00, 01, 06, 07 and 08, a cancelled one with 02 and 03, a denied
  // one with 04. An XML without a protocol or in another state says too little to contradict the
  // code it is paired with here.
  struct Caso {
    S xml;
    const char* codSit;
    bool diverge;
  } casos[] = {
      {S::Autorizada, "00", false}, {S::Autorizada, "01", false},   {S::Autorizada, "06", false},
      {S::Autorizada, "07", false}, {S::Autorizada, "08", false},   {S::Autorizada, "02", true},
      {S::Autorizada, "03", true},  {S::Autorizada, "04", true},    {S::Cancelada, "00", true},
      {S::Cancelada, "01", true},   {S::Cancelada, "02", false},    {S::Cancelada, "03", false},
      {S::Cancelada, "04", true},   {S::Denegada, "04", false},     {S::Denegada, "00", true},
      {S::Denegada, "02", true},    {S::SemProtocolo, "00", false}, {S::SemProtocolo, "02", false},
      {S::Outra, "04", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(CodigoSituacaoXml(c.xml)) + " x " + c.codSit);
    auto efd = Efd({C100(101, c.codSit)});
    TDocumentoComparado doc = Doc(101, c.xml);
    auto r = CompararComEfd(std::span(&doc, 1), {}, std::span(&efd, 1));
    ASSERT_EQ(r.situacaoDivergente.size(), c.diverge ? 1u : 0u);
    // The fields below exist only in a finding, so an agreeing pair ends here.
    if (!c.diverge) continue;
    const TSituacaoDivergente& s = r.situacaoDivergente[0];
    EXPECT_EQ(s.tipo, TTipoDivergenciaSituacao::Documento);
    EXPECT_EQ(s.documento, 0u);
    EXPECT_EQ(s.situacaoXml, c.xml);
    EXPECT_EQ(s.situacaoEfd, efd.documentos[0].codSit);
    ASSERT_TRUE(s.efd);
    EXPECT_EQ(s.efd->registro, 0u);
    // A finding about one document uses the same first and last fields as a voided range, with
    // both set to its number.
    EXPECT_EQ(s.numeroInicial, 101u);
    EXPECT_EQ(s.numeroFinal, 101u);
    EXPECT_EQ(s.cnpj, kCnpj);
  }
}

TEST(ComparacaoEfd, ValorAoCentavo) {
  struct Caso {
    // Both sides are rounded to cents before they are compared. 99999 is 9.9999 and becomes 10.00,
    // which agrees; 100051 is 10.0051 and becomes 10.01, which does not. The EFD's 10,0001 is
    // rounded as well.
    std::int64_t xml;  // Currency raw (x 10 000)
    const char* efd;
    bool diverge;
  } casos[] = {
      {100000, "10,00", false}, {100049, "10,00", false},  // 10.0049 rounds to 10.00
      {100050, "10,00", false},                            // half to even: 10.00
      {100150, "10,02", false},                            // half to even: 10.02
      {100051, "10,00", true},  {100100, "10,00", true},  {99999, "10,00", false},
      {99900, "10,00", true},   {0, "0", false},          {100000, "10,0001", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.xml) + " x " + c.efd);
    auto efd = Efd({C100(101, "00", c.efd)});
    TDocumentoComparado doc = Doc(101, TSituacaoXml::Autorizada, Currency::FromRaw(c.xml));
    auto r = CompararComEfd(std::span(&doc, 1), {}, std::span(&efd, 1));
    ASSERT_EQ(r.valorDivergente.size(), c.diverge ? 1u : 0u);
    if (!c.diverge) continue;
    EXPECT_EQ(r.valorDivergente[0].documento, 0u);
    // The finding carries the XML's value as it was given, 10.0051 and not the rounded 10.01.
    EXPECT_EQ(r.valorDivergente[0].valorXml, Currency::FromRaw(c.xml));
    EXPECT_EQ(r.valorDivergente[0].valorEfd, *efd.documentos[0].valor);
  }
}

TEST(ComparacaoEfd, CanceladoSemValorNaEfdNaoComparaValor) {
  auto efd = Efd({C100(102, "02")});
  // The 99 would differ from any value read as zero, so an empty list shows that the blank value
  // was left out of the comparison.
  TDocumentoComparado doc = Doc(102, TSituacaoXml::Cancelada, Currency::FromInt(99));
  auto r = CompararComEfd(std::span(&doc, 1), {}, std::span(&efd, 1));
  EXPECT_TRUE(r.valorDivergente.empty());
  EXPECT_TRUE(r.situacaoDivergente.empty());
}

TEST(ComparacaoEfd, EscrituradasSemXml) {
  auto efd = Efd({C100(101, "00"),                                         // has its XML
                  C100(102, "00"),                                         // no document
                  C100(103, "02"),                                         // cancelled, no XML
                  C100(104, "05", "", '0', ""),                            // voided: no key
                  C100(7, "00", "5,00", '1', Chave(7, "55", kOutroCnpj)),  // third party
                  C100(105, "00"),                                         // database only
                  "|C800|59|00|1|10012025|1,00|0,00|0,00||900001234|" + Chave(1, "59") + "|"});
  std::vector<TDocumentoComparado> docs = {Doc(101), Doc(105)};
  // Known from the database but without a file, so its booked record still counts as lacking an
  // XML.
  docs[1].temXml = false;
  auto r = CompararComEfd(docs, {}, std::span(&efd, 1));
  std::vector<std::uint32_t> numeros;
  for (const auto& ref : r.escrituradasSemXml) {
    EXPECT_EQ(ref.arquivo, 0u);
    numeros.push_back(efd.documentos[ref.registro].numero);
  }
  // In file order: the three C100 without an XML, cancelled 103 included, then CF-e 1. The voided
  // 104 has no key to look for, and the third-party 7 is not the taxpayer's own issue.
  EXPECT_EQ(numeros, (std::vector<std::uint32_t>{102, 103, 105, 1}));
}

// Flattens the findings of one kind into pairs of first and last number, so 110, 111, 114, 115
// means the two gaps 110-111 and 114-115.
std::vector<std::uint32_t> Faixas(const TResultadoEfd& r, TTipoDivergenciaSituacao tipo) {
  std::vector<std::uint32_t> v;
  for (const auto& s : r.situacaoDivergente)
    if (s.tipo == tipo) {
      v.push_back(s.numeroInicial);
      v.push_back(s.numeroFinal);
    }
  return v;
}

TEST(ComparacaoEfd, InutilizacoesContraCodSit05) {
  auto inut = [](std::uint32_t de, std::uint32_t ate, std::optional<TDateTime> data,
                 const char* modelo = "55", int serie = 1, const char* cnpj = kCnpj) {
    return TInutilizacaoXml{cnpj, modelo, serie, de, ate, 25, data, "inut.xml"};
  };
  // A voided number is booked with model, series and number only; key, dates and value stay blank,
  // so it can be matched to a range by those three fields but not by key.
  auto c05 = [](std::uint32_t n, const char* ser = "1") {
    return std::string("|C100|1|0||55|05|") + ser + "|" + std::to_string(n) + "||||||";
  };
  // November 2021: the last month whose files book voided numbers.
  const TDateTime jan = EncodeDate(2021, 11, 20) + 0.3, fev = EncodeDate(2021, 12, 3);
  using T = TTipoDivergenciaSituacao;
  // The check runs both ways: a booked 05 must lie in some range of the same model and series, and
  // each number of a range must be booked. Range 110 to 116 with 112, 113 and 116 booked leaves
  // 110-111 and 114-115.
  struct Caso {
    const char* nome;
    std::vector<std::string> linhas;
    std::vector<TInutilizacaoXml> faixas;
    std::vector<std::uint32_t> semXml, naoEscrituradas;  // pairs first, last
  } casos[] = {
      {"faixa toda escriturada", {c05(104), c05(105)}, {inut(104, 105, jan)}, {}, {}},
      {"série escrita com zeros", {c05(104, "001")}, {inut(104, 104, jan)}, {}, {}},
      {"05 sem inutilização", {c05(104), c05(106)}, {inut(104, 105, std::nullopt)}, {106, 106}, {}},
      {"05 de outra série", {c05(104, "2")}, {inut(104, 104, std::nullopt)}, {104, 104}, {}},
      {"05 de outro modelo", {c05(104)}, {inut(104, 104, std::nullopt, "65")}, {104, 104}, {}},
      {"faixas que se sobrepõem",
       {c05(5), c05(12)},
       {inut(1, 10, std::nullopt), inut(3, 4, std::nullopt), inut(11, 12, std::nullopt)},
       {},
       {}},
      {"lacunas da faixa",
       {c05(112), c05(113), c05(116)},
       {inut(110, 116, jan)},
       {},
       {110, 111, 114, 115}},
      {"lacuna de um número", {c05(7), c05(9)}, {inut(7, 9, jan)}, {}, {8, 8}},
      {"só o último falta", {c05(7), c05(8)}, {inut(7, 9, jan)}, {}, {9, 9}},
      {"nenhum número escriturado", {}, {inut(7, 9, jan)}, {}, {7, 9}},
      {"faixa de outro mês", {}, {inut(7, 9, fev)}, {}, {}},
      {"faixa de outro CNPJ", {}, {inut(7, 9, jan, "55", 1, kOutroCnpj)}, {}, {}},
      {"faixa sem data", {}, {inut(7, 9, std::nullopt)}, {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The file covers November 2021, so the range dated 3 December asks nothing of it. A range
    // without a date can still explain a booked 05, but its unbooked numbers are not reported.
    auto efd = Efd(c.linhas, kCnpj, "01112021", "30112021");
    auto r = CompararComEfd({}, c.faixas, std::span(&efd, 1));
    EXPECT_EQ(Faixas(r, T::InutilizacaoSemXml), c.semXml);
    EXPECT_EQ(Faixas(r, T::InutilizacaoNaoEscriturada), c.naoEscrituradas);
    for (const auto& s : r.situacaoDivergente) {
      EXPECT_EQ(s.cnpj, kCnpj);
      if (s.tipo == T::InutilizacaoSemXml) {
        EXPECT_EQ(s.situacaoEfd, kSitInutilizado);
      } else {
        // The finding points back into the ranges given, and each case that reaches this branch
        // has a single range.
        EXPECT_EQ(s.inutilizacao, 0u);
      }
    }
  }
}

TEST(ComparacaoEfd, TotaisPorSituacao) {
  // Own records come first and third-party ones after, each group by situation code. Situation 00
  // adds 10.50 and 0.25 to 10.75, raw 107500; the blank values of 02 and 04 are counted as records
  // but add nothing.
  auto efd = Efd({C100(1, "00", "10,50"), C100(2, "00", "0,25"), C100(3, "02"), C100(4, "02"),
                  C100(5, "04"), C100(6, "06", "1,00"),
                  C100(7, "00", "100,00", '1', Chave(7, "55", kOutroCnpj))});
  auto r = CompararComEfd({}, {}, std::span(&efd, 1));
  struct Esperado {
    bool propria;
    std::uint8_t sit;
    std::size_t quantidade;
    std::int64_t valor;
  } esperados[] = {{true, 0, 2, 107500},
                   {true, 2, 2, 0},
                   {true, 4, 1, 0},
                   {true, 6, 1, 10000},
                   {false, 0, 1, 1000000}};
  ASSERT_EQ(r.totaisPorSituacao.size(), std::size(esperados));
  for (std::size_t i = 0; i < std::size(esperados); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.totaisPorSituacao[i].emissaoPropria, esperados[i].propria);
    EXPECT_EQ(r.totaisPorSituacao[i].situacao, esperados[i].sit);
    EXPECT_EQ(r.totaisPorSituacao[i].quantidade, esperados[i].quantidade);
    EXPECT_EQ(r.totaisPorSituacao[i].valor.Raw(), esperados[i].valor);
  }
}

TEST(ComparacaoEfd, TabelaDasSeteCombinacoes) {
  // Xml and banco tell where this row was seen. Rows with the same key are joined before counting,
  // so the two rows of key 4, one from each side, make one document seen in both.
  auto doc = [](std::uint32_t n, bool xml, bool banco) {
    TDocumentoComparado d = Doc(n);
    d.temXml = xml;
    d.noBanco = banco;
    return d;
  };
  std::vector<TDocumentoComparado> docs = {
      doc(1, true, true),  doc(2, true, true),   // XML, database, EFD (x2)
      doc(3, true, true),                        // XML and database
      doc(4, true, false), doc(4, false, true),  // one key in two rows: XML, database, EFD
      doc(5, true, false),                       // XML and EFD
      doc(6, true, false), doc(7, true, false),  // XML only (x2)
      doc(8, false, true),                       // database and EFD
      doc(9, false, true),                       // database only
  };
  docs.push_back(doc(10, true, false));
  // An empty key cannot be joined with anything, neither another row nor an EFD record.
  docs.back().chave.clear();  // no key: XML only, counted by itself
  auto efd = Efd({C100(1, "00"), C100(2, "00"), C100(4, "00"), C100(5, "00"), C100(8, "00"),
                  C100(11, "00"), C100(11, "00"),                            // EFD only, one key
                  C100(12, "02"),                                            // EFD only
                  C100(7, "00", "5,00", '1', Chave(7, "55", kOutroCnpj))});  // third party: none
  // Keys 1, 2 and 4 are in all three places; 6, 7 and the document without a key are in XML only.
  // Key 11, booked twice, counts once, so with 12 there are two in the EFD only. The third-party 7
  // has another issuer's key and does not meet document 7.
  auto r = CompararComEfd(docs, {}, std::span(&efd, 1));
  const TTabelaTresVias& t = r.tabela;
  EXPECT_EQ(t.xmlBancoEfd, 3u);
  EXPECT_EQ(t.xmlBanco, 1u);
  EXPECT_EQ(t.xmlEfd, 1u);
  EXPECT_EQ(t.soXml, 3u);
  EXPECT_EQ(t.bancoEfd, 1u);
  EXPECT_EQ(t.soBanco, 1u);
  EXPECT_EQ(t.soEfd, 2u);
}

TEST(ComparacaoEfd, DoisMesesDosArquivosDeTeste) {
  const std::filesystem::path pasta = TESSARIN_FIXTURES_DIR;
  std::vector<TArquivoEfd> efds = {LerEfd(pasta / "efd_janeiro.txt"),
                                   LerEfd(pasta / "efd_fevereiro_assinado.txt")};
  auto doc = [](const char* chave, std::uint32_t numero, TDateTime dia, std::int64_t raw,
                TSituacaoXml s = TSituacaoXml::Autorizada) {
    // Doc supplies the fields that do not matter here; its generated key is then replaced by the
    // one written in the fixture files.
    TDocumentoComparado d = Doc(numero, s, Currency::FromRaw(raw));
    d.chave = chave;
    d.emissao = dia + 0.4;
    return d;
  };
  const TDateTime jan = EncodeDate(2025, 1, 10), fev = EncodeDate(2025, 2, 3);
  // The checks below refer to these documents by position: 2 is number 103, 3 is 106, 5 is 202 and
  // 6 is 203. Number 299 is dated 1 March, after both files, so neither has to book it.
  std::vector<TDocumentoComparado> docs = {
      doc("35250140718223000103550010000001011123456780", 101, jan, 15000000),
      doc("35250140718223000103550010000001021123456788", 102, jan, 0, TSituacaoXml::Cancelada),
      doc("35250140718223000103550010000001031123456785", 103, jan, 100000),  // denied in EFD
      doc("35250140718223000103550010000001061123456781", 106, jan, 100000),  // not booked
      doc("35250240718223000103550010000002011123456780", 201, fev, 999000),
      doc("35250240718223000103550010000002021123456787", 202, fev, 100100),  // 10,01 vs 10,00
      doc("35250240718223000103550010000002031123456784", 203, fev, 100000),  // not booked
      doc("35250240718223000103550010000002991123456785", 299, EncodeDate(2025, 3, 1), 1),
  };
  // Explains the voided 104, which leaves 105 as the one voided number without an XML.
  std::vector<TInutilizacaoXml> inut = {
      {kCnpj, "55", 1, 104, 104, 25, EncodeDate(2025, 1, 22), "inut-104.xml"}};
  auto r = CompararComEfd(docs, inut, efds);
  std::vector<TPresencaEfd> presencas;
  for (const auto& d : r.documentos) presencas.push_back(d.presenca);
  using P = TPresencaEfd;
  EXPECT_EQ(presencas, (std::vector<P>{P::Escriturado, P::Escriturado, P::Escriturado, P::Ausente,
                                       P::Escriturado, P::Escriturado, P::Ausente, P::SemEfd}));
  ASSERT_EQ(r.xmlSemEscrituracao.size(), 2u);
  EXPECT_EQ(r.xmlSemEscrituracao[0].documento, 3u);
  // A missing document is charged to the file that covers its date: the January one for 106 and
  // the February one for 203.
  EXPECT_EQ(r.xmlSemEscrituracao[0].arquivoEfd, 0u);
  EXPECT_EQ(r.xmlSemEscrituracao[1].documento, 6u);
  EXPECT_EQ(r.xmlSemEscrituracao[1].arquivoEfd, 1u);
  // 103: authorized XML, denied in the EFD; 105: booked as voided, no voiding XML.
  ASSERT_EQ(r.situacaoDivergente.size(), 2u);
  EXPECT_EQ(r.situacaoDivergente[0].documento, 2u);
  EXPECT_EQ(r.situacaoDivergente[1].tipo, TTipoDivergenciaSituacao::InutilizacaoSemXml);
  EXPECT_EQ(r.situacaoDivergente[1].numeroInicial, 105u);
  ASSERT_EQ(r.valorDivergente.size(), 1u);
  EXPECT_EQ(r.valorDivergente[0].documento, 5u);
  // The file keeps the path it was read from, and referencia.arquivo indexes the list passed in,
  // which is how a finding leads back to a file and line.
  EXPECT_EQ(efds[r.documentos[5].referencia.arquivo].arquivo, pasta / "efd_fevereiro_assinado.txt");
  EXPECT_EQ(r.documentos[5].linha, 4u);
  // Own records with a key and no document: 65 501 and the two CF-e.
  std::vector<std::uint32_t> semXml;
  for (const auto& ref : r.escrituradasSemXml)
    semXml.push_back(efds[ref.arquivo].documentos[ref.registro].numero);
  // The numbers follow the order of the files and of the records in them, not the order of the
  // models or numbers.
  EXPECT_EQ(semXml, (std::vector<std::uint32_t>{501, 123456, 123457}));
}

// An NF-e of `cnpj` issued on `dia`, with its key for that month.
TDocumentoComparado DocDe(TDateTime dia, std::uint32_t numero, const char* cnpj = kCnpj,
                          Currency valor = Currency::FromInt(10)) {
  DataDecodificada d = DecodeDateTime(dia);
  char aamm[8];
  // The key carries the two-digit year and the month of issue, 2608 for August 2026, so key and
  // date agree in whichever month a test chooses.
  std::snprintf(aamm, sizeof aamm, "%02d%02d", d.ano % 100, d.mes);
  TDocumentoComparado doc = Doc(numero, TSituacaoXml::Autorizada, valor);
  doc.cnpjEmitente = cnpj;
  std::string n = std::to_string(numero);
  doc.chave =
      std::string("35") + aamm + cnpj + "55001" + std::string(9 - n.size(), '0') + n + "1123456780";
  // The time is added to a whole day; 0.6 stays within that day, so the last day of a month does
  // not slip into the next.
  doc.emissao = dia + 0.6;
  return doc;
}

// "ddmmaaaa".
std::string Data(TDateTime dia) {
  DataDecodificada d = DecodeDateTime(dia);
  char s[16];
  std::snprintf(s, sizeof s, "%02d%02d%04d", d.dia, d.mes, d.ano);
  return s;
}

// A regular C100 of the document with the value written as in the EFD.
std::string C100De(const TDocumentoComparado& d, const char* valor, char indEmit = '0') {
  // The operation follows the issuer: an own document is written as outgoing (1), a third party's
  // as incoming (0). The key is taken from the document, so both kinds of record can book the same
  // one.
  return std::string("|C100|") + (indEmit == '0' ? '1' : '0') + "|" + indEmit + "||55|00|1|" +
         std::to_string(d.numero) + "|" + d.chave + "|" + Data(std::floor(d.emissao)) + "||" +
         valor + "|";
}

// A file of one month with COD_VER and COD_FIN as given ("020|1").
TArquivoEfd EfdDoMes(const char* versaoEFinalidade, TDateTime inicio,
                     std::vector<std::string> linhas, const char* cnpj = kCnpj,
                     const char* nome = "efd.txt") {
  DataDecodificada d = DecodeDateTime(inicio);
  // The last day is the day before the first of the next month, which gives the right length for
  // each month: for February 2026, 1 March minus one is the 28th. December has to move to January
  // of the next year.
  TDateTime fim = (d.mes == 12 ? EncodeDate(d.ano + 1, 1, 1) : EncodeDate(d.ano, d.mes + 1, 1)) - 1;
  // The argument already contains the bar between version and purpose, so it fills two fields of
  // the record.
  std::string bytes = std::string("|0000|") + versaoEFinalidade + "|" + Data(inicio) + "|" +
                      Data(fim) + "|LOJA|" + cnpj + "|\r\n";
  for (const auto& l : linhas) bytes += l + "\r\n";
  bytes += "|9999|" + std::to_string(linhas.size() + 2) + "|\r\n";
  TArquivoEfd a = LerEfdDeBytes(bytes, nome);
  EXPECT_TRUE(a.erros.empty()) << TextoToUtf8(a.erros.at(0).Mensagem());
  return a;
}

struct CasoAno {
  int ano;
  const char* versao;  // COD_VER of that year's files
};

void PrintTo(const CasoAno& c, std::ostream* os) {
  *os << c.ano;
}

class SubstitutoDoAno : public ::testing::TestWithParam<CasoAno> {};

// The substitute (COD_FIN 1) replaces the original of its CNPJ and period
// whichever is given first; the original's records take no part at all.
TEST_P(SubstitutoDoAno, ValeEmQualquerOrdem) {
  const TDateTime inicio = EncodeDate(GetParam().ano, 3, 1);
  const std::string original = std::string(GetParam().versao) + "|0";
  const std::string substituto = std::string(GetParam().versao) + "|1";
  // The first document is worth 12, as only the substitute says. The second is booked by the
  // original alone, so it shows whether the original's records are really left out.
  std::vector<TDocumentoComparado> docs = {DocDe(inicio + 4, 101, kCnpj, Currency::FromInt(12)),
                                           DocDe(inicio + 5, 102)};
  for (bool substitutoPrimeiro : {false, true}) {
    SCOPED_TRACE(substitutoPrimeiro ? "substituto primeiro" : "original primeiro");
    std::vector<TArquivoEfd> efds = {
        EfdDoMes(original.c_str(), inicio, {C100De(docs[0], "10,00"), C100De(docs[1], "10,00")},
                 kCnpj, "original.txt"),
        EfdDoMes(substituto.c_str(), inicio, {C100De(docs[0], "12,00")}, kCnpj, "substituto.txt")};
    // Swapping the files leaves their contents alone; orig and subst below follow them to their
    // new positions, so the same checks serve both orders.
    if (substitutoPrimeiro) std::swap(efds[0], efds[1]);
    const std::size_t orig = substitutoPrimeiro ? 1 : 0, subst = 1 - orig;
    auto r = CompararComEfd(docs, {}, efds);
    ASSERT_EQ(r.vigencia.size(), 2u);
    EXPECT_EQ(r.vigencia[orig].estado, TEstadoArquivo::Substituido);
    EXPECT_EQ(r.vigencia[orig].por, subst);
    EXPECT_EQ(r.vigencia[subst].estado, TEstadoArquivo::EmVigor);
    EXPECT_EQ(r.documentos[0].presenca, TPresencaEfd::Escriturado);
    EXPECT_EQ(r.documentos[0].referencia.arquivo, subst);
    EXPECT_TRUE(r.valorDivergente.empty());
    // The original does book number 102, but it was replaced, so the document is missing, and the
    // file named is the substitute now in force.
    EXPECT_EQ(r.documentos[1].presenca, TPresencaEfd::Ausente);
    EXPECT_EQ(r.documentos[1].referencia.arquivo, subst);
    ASSERT_EQ(r.totaisPorSituacao.size(), 1u);
    EXPECT_EQ(r.totaisPorSituacao[0].quantidade, 1u);
    // The sum is 12 from one record. Counting the original as well would give three records and
    // 32.
    EXPECT_EQ(r.totaisPorSituacao[0].valor, Currency::FromInt(12));
    EXPECT_EQ(r.tabela.xmlBancoEfd, 1u);
    EXPECT_EQ(r.tabela.xmlBanco, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(ComparacaoEfd, SubstitutoDoAno,
                         ::testing::Values(CasoAno{2022, "016"}, CasoAno{2024, "018"},
                                           CasoAno{2026, "020"}, CasoAno{2027, "020"}),
                         [](const auto& info) { return std::to_string(info.param.ano); });

TEST(ComparacaoEfd, VigenciaDosArquivos) {
  const TDateTime mar = EncodeDate(2024, 3, 1), abr = EncodeDate(2024, 4, 1);
  using E = TEstadoArquivo;
  // The field finalidade holds the version and the purpose together, as EfdDoMes expects; the last
  // digit, 1, marks a substitute.
  struct Arquivo {
    const char* finalidade;
    TDateTime inicio;
    const char* cnpj;
  };
  struct Caso {
    const char* nome;
    std::vector<Arquivo> arquivos;
    std::vector<TVigenciaArquivo> vigencia;
  } casos[] = {
      {"dois originais: vale o último",
       {{"018|0", mar, kCnpj}, {"018|0", mar, kCnpj}},
       {{E::Repetido, 1}, {E::EmVigor, 0}}},
      {"substituto antes do original",
       {{"018|1", mar, kCnpj}, {"018|0", mar, kCnpj}},
       {{E::EmVigor, 0}, {E::Substituido, 0}}},
      {"dois substitutos e o original",
       {{"018|1", mar, kCnpj}, {"018|0", mar, kCnpj}, {"018|1", mar, kCnpj}},
       {{E::Repetido, 2}, {E::Substituido, 2}, {E::EmVigor, 0}}},
      {"meses diferentes", {{"018|0", mar, kCnpj}, {"018|0", abr, kCnpj}}, {{}, {}}},
      {"CNPJ diferentes", {{"018|0", mar, kCnpj}, {"018|1", mar, kOutroCnpj}}, {{}, {}}},
      {"substituto de outro mês", {{"018|0", mar, kCnpj}, {"018|1", abr, kCnpj}}, {{}, {}}},
  };
  // Files compete only when CNPJ and period are equal. A substitute beats an original wherever it
  // stands, and between two of the same purpose the later one wins; the loser is Repetido in that
  // case and Substituido when a substitute beat an original.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<TArquivoEfd> efds;
    for (const auto& a : c.arquivos) efds.push_back(EfdDoMes(a.finalidade, a.inicio, {}, a.cnpj));
    auto v = VigenciaDosArquivos(efds);
    ASSERT_EQ(v.size(), c.vigencia.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].estado, c.vigencia[i].estado) << i;
      // The index por has a meaning only for a file that is not in force, so it is not checked for
      // the others.
      if (v[i].estado != E::EmVigor) {
        EXPECT_EQ(v[i].por, c.vigencia[i].por) << i;
      }
    }
  }
  // A file without 0000 stands alone.
  std::vector<TArquivoEfd> semAbertura(2);
  for (const auto& v : VigenciaDosArquivos(semAbertura)) EXPECT_EQ(v.estado, E::EmVigor);
}

// The same key booked by its issuer (IND_EMIT 0) and by whoever received it
// (IND_EMIT 1, in a file of another CNPJ).
TEST(ComparacaoEfd, RegistroProprioAntesDoDeTerceiros) {
  const TDateTime dia = EncodeDate(2024, 5, 10);
  const TDocumentoComparado doc = DocDe(dia, 7);
  const TDocumentoComparado outro = DocDe(dia, 8);
  const std::string proprio = C100De(doc, "10,00");
  // The third party writes 99,00 where the document and the issuer's record say 10,00, so a value
  // difference reveals which record was used.
  const std::string terceiro = C100De(doc, "99,00", '1');
  struct Caso {
    const char* nome;
    // The issuer's own file decides when there is one: if it covers the date and lacks the key,
    // the document is absent there, even though the recipient booked it. The recipient's record is
    // used when no file of the issuer is given.
    std::vector<TArquivoEfd> efds;
    TPresencaEfd presenca;
    std::size_t arquivo;
    bool valorDivergente;
  } casos[] = {
      {"terceiro antes do próprio",
       {EfdDoMes("018|0", dia - 9, {terceiro}, kOutroCnpj),
        EfdDoMes("018|0", dia - 9, {proprio}, kCnpj)},
       TPresencaEfd::Escriturado,
       1,
       false},
      {"o emitente não escriturou",
       {EfdDoMes("018|0", dia - 9, {terceiro}, kOutroCnpj),
        EfdDoMes("018|0", dia - 9, {C100De(outro, "10,00")}, kCnpj)},
       TPresencaEfd::Ausente,
       1,
       false},
      {"só o destinatário",
       {EfdDoMes("018|0", dia - 9, {terceiro}, kOutroCnpj)},
       TPresencaEfd::Escriturado,
       0,
       true},
      {"IND_EMIT 0 num arquivo de outro CNPJ não é o próprio",
       {EfdDoMes("018|0", dia - 9, {C100De(doc, "99,00")}, kOutroCnpj),
        EfdDoMes("018|0", dia - 9, {}, kCnpj)},
       TPresencaEfd::Ausente,
       1,
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto r = CompararComEfd(std::span(&doc, 1), {}, c.efds);
    EXPECT_EQ(r.documentos[0].presenca, c.presenca);
    // For an absent document this is the file that should have booked it, so index 1 names the
    // issuer's file even where file 0 holds the key.
    EXPECT_EQ(r.documentos[0].referencia.arquivo, c.arquivo);
    EXPECT_EQ(r.xmlSemEscrituracao.size(), c.presenca == TPresencaEfd::Ausente ? 1u : 0u);
    EXPECT_EQ(r.valorDivergente.size(), c.valorDivergente ? 1u : 0u);
  }
}

// Which documents a file covering them must book: denied ones only before
// 2021-12, never one without an authorisation nor a credit or debit note.
TEST(ComparacaoEfd, DocumentosQueAEfdNaoPrecisaTer) {
  using S = TSituacaoXml;
  struct Caso {
    const char* nome;
    S situacao;
    std::optional<int> finalidade;
    TDateTime inicio;  // of the month's file
    bool ausente;
  } casos[] = {
      {"autorizada", S::Autorizada, 1, EncodeDate(2024, 6, 1), true},
      {"cancelada", S::Cancelada, 1, EncodeDate(2024, 6, 1), true},
      {"denegada em 2021-11", S::Denegada, 1, EncodeDate(2021, 11, 1), true},
      {"denegada em 2021-12", S::Denegada, 1, EncodeDate(2021, 12, 1), false},
      {"denegada em 2026", S::Denegada, 1, EncodeDate(2026, 6, 1), false},
      {"sem protocolo", S::SemProtocolo, 1, EncodeDate(2021, 11, 1), false},
      {"outra", S::Outra, 1, EncodeDate(2024, 6, 1), false},
      {"nota de crédito", S::Autorizada, 5, EncodeDate(2026, 6, 1), false},
      {"nota de débito", S::Autorizada, 6, EncodeDate(2026, 6, 1), false},
      {"devolução", S::Autorizada, 4, EncodeDate(2026, 6, 1), true},
      {"CF-e sem finalidade", S::Autorizada, std::nullopt, EncodeDate(2024, 6, 1), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The tenth of the month, well inside the period, so the date itself never excuses the
    // document.
    TDocumentoComparado doc = DocDe(c.inicio + 9, 7);
    doc.situacao = c.situacao;
    doc.finalidade = c.finalidade;
    // The file has no documents, so whatever it is required to book comes out as absent.
    auto efd = EfdDoMes("018|0", c.inicio, {});
    auto r = CompararComEfd(std::span(&doc, 1), {}, std::span(&efd, 1));
    // A document the file need not book gets SemEfd, the same result as one that no file covers,
    // and so does not appear as a finding.
    EXPECT_EQ(r.documentos[0].presenca, c.ausente ? TPresencaEfd::Ausente : TPresencaEfd::SemEfd);
    EXPECT_EQ(r.xmlSemEscrituracao.size(), c.ausente ? 1u : 0u);
  }
  // A credit note its issuer booked anyway is shown where it is.
  TDocumentoComparado credito = DocDe(EncodeDate(2026, 6, 10), 7);
  // The exemption applies to a missing note only. The key is looked up first, so a booked one is
  // still reported with its record.
  credito.finalidade = 5;
  auto efd = EfdDoMes("020|0", EncodeDate(2026, 6, 1), {C100De(credito, "10,00")});
  EXPECT_EQ(CompararComEfd(std::span(&credito, 1), {}, std::span(&efd, 1)).documentos[0].presenca,
            TPresencaEfd::Escriturado);
}

TEST(ComparacaoEfd, InutilizacoesEscrituradasSoAte2021) {
  struct Caso {
    const char* nome;
    TDateTime inicio;
    bool exigida;
  } casos[] = {
      {"novembro de 2021", EncodeDate(2021, 11, 1), true},
      {"dezembro de 2021", EncodeDate(2021, 12, 1), false},
      {"2022", EncodeDate(2022, 3, 1), false},
      {"2026", EncodeDate(2026, 3, 1), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TInutilizacaoXml inut{kCnpj, "55", 1, 7, 9, 21, c.inicio + 3, "inut.xml"};
    // The file books nothing, so the whole range 7 to 9 is unbooked and gives one finding where
    // booking is required, not one per number.
    auto efd = EfdDoMes("015|0", c.inicio, {});
    auto r = CompararComEfd({}, std::span(&inut, 1), std::span(&efd, 1));
    EXPECT_EQ(r.situacaoDivergente.size(), c.exigida ? 1u : 0u);
  }
}

// A document of the month's last day booked by its date of exit in the next
// month's file is found there; the file of its day does not call it absent.
TEST(ComparacaoEfd, UltimoDiaDoMesEscrituradoNoMesSeguinte) {
  const TDocumentoComparado doc = DocDe(EncodeDate(2026, 1, 31), 310);
  // Same day as the other document but booked nowhere, so looking into the next month's file does
  // not excuse a document that is really missing.
  TDocumentoComparado semRegistro = DocDe(EncodeDate(2026, 1, 31), 311);
  std::vector<TArquivoEfd> efds = {
      EfdDoMes("020|0", EncodeDate(2026, 1, 1), {}, kCnpj, "jan.txt"),
      EfdDoMes("020|0", EncodeDate(2026, 2, 1), {C100De(doc, "10,00")}, kCnpj, "fev.txt")};
  std::vector<TDocumentoComparado> docs = {doc, semRegistro};
  auto r = CompararComEfd(docs, {}, efds);
  EXPECT_EQ(r.documentos[0].presenca, TPresencaEfd::Escriturado);
  EXPECT_EQ(efds[r.documentos[0].referencia.arquivo].arquivo, "fev.txt");
  EXPECT_EQ(r.documentos[1].presenca, TPresencaEfd::Ausente);
  ASSERT_EQ(r.xmlSemEscrituracao.size(), 1u);
  EXPECT_EQ(r.xmlSemEscrituracao[0].documento, 1u);
  // The missing document is charged to January, whose period holds its date, and not to February,
  // where it might have been booked.
  EXPECT_EQ(r.xmlSemEscrituracao[0].arquivoEfd, 0u);
}

TEST(ComparacaoEfd, EmitenteComCnpjAlfanumerico) {
  // 12ABC34501DE35 with its check digits by the values ASCII - 48.
  const char* cnpj = "12ABC34501DE35";
  const TDateTime dia = EncodeDate(2026, 8, 10);
  TDocumentoComparado doc = DocDe(dia, 123, cnpj);
  TDocumentoComparado ausente = DocDe(dia, 124, cnpj);
  auto efd = EfdDoMes("020|0", EncodeDate(2026, 8, 1), {C100De(doc, "10,00")}, cnpj);
  std::vector<TDocumentoComparado> docs = {doc, ausente};
  auto r = CompararComEfd(docs, {}, std::span(&efd, 1));
  EXPECT_EQ(r.documentos[0].presenca, TPresencaEfd::Escriturado);
  EXPECT_EQ(r.documentos[1].presenca, TPresencaEfd::Ausente);
  EXPECT_TRUE(r.escrituradasSemXml.empty());
}

// A complementary (06, 07) or special-regime (08) record without VL_DOC
// (06 and 07 also without IND_OPER) books the key; there is no value to compare.
TEST(ComparacaoEfd, ComplementarSemValorEscrituraAChave) {
  for (const char* situacao : {"06", "07", "08"}) {
    SCOPED_TRACE(situacao);
    const TDocumentoComparado doc = DocDe(EncodeDate(2024, 5, 10), 7);
    // IND_OPER is written for 08 and left blank for 06 and 07. After the key, date and value are
    // blank, and reading such a record must not add an error.
    auto efd = EfdDoMes("018|0", EncodeDate(2024, 5, 1),
                        {std::string("|C100|") + (situacao[1] == '8' ? "1" : "") + "|0||55|" +
                         situacao + "|1|7|" + doc.chave + "||||"});
    auto r = CompararComEfd(std::span(&doc, 1), {}, std::span(&efd, 1));
    EXPECT_EQ(r.documentos[0].presenca, TPresencaEfd::Escriturado);
    // The missing value stays empty instead of becoming zero, which would differ from the
    // document's 10 and be reported.
    EXPECT_FALSE(r.documentos[0].valor);
    EXPECT_TRUE(r.valorDivergente.empty());
    EXPECT_TRUE(r.situacaoDivergente.empty());
  }
}

}  // namespace
