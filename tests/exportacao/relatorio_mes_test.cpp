// The month-closing report's content: the header, one summary per store and
// only the exceptions, each in its store's section (or among those of no
// store), with the rows the audit of AuditoriaDoMes.h gives.
#include <gtest/gtest.h>

#include "apoio/AuditoriaDoMes.h"
#include "exportacao/FormatoValor.h"
#include "exportacao/RelatorioMes.h"

namespace {

using namespace exportacao;
using namespace relatorio_teste;

// Builds the month-closing report from a hand-made audit and compares its content as text, without
// producing any PDF or XLSX. MontarRelatorioMes gives a header, one block per store with its
// summary and exception sections, and the general sections for findings of no store. Tests that
// need the plain audit share one report through Relatorio(); those that need another situation
// alter a fresh AuditoriaDoMes() and build their own. Linhas and Secao turn sections into short
// strings, so an expected row reads like a printed one.
const TDataHora kQuando{2024, 7, 2, 9, 30, 0};

// An absent cell becomes "-" while an empty text stays empty, so expected rows can tell the two
// apart.
std::string Texto(const TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return *s;
  if (const auto* n = std::get_if<std::int64_t>(&c)) return std::to_string(*n);
  if (const auto* v = std::get_if<Currency>(&c)) return TextoDecimal(*v, ',');
  return "-";
}

// "a|b|c" per row.
std::vector<std::string> Linhas(const TSecaoRelatorio& s) {
  std::vector<std::string> r;
  for (const TLinha& l : s.Linhas) {
    std::string t;
    // The bar depends on the text gathered so far, so a row must start with a non-empty cell for
    // its bars to match its columns.
    for (const TCelula& c : l) t += (t.empty() ? "" : "|") + Texto(c);
    r.push_back(t);
  }
  return r;
}

// Returns a pointer into the given vector, or null when no section has that title. The report must
// outlive the pointer, so callers keep it in a local variable or use the shared one.
const TSecaoRelatorio* Secao(const std::vector<TSecaoRelatorio>& secoes, const std::string& t) {
  for (const TSecaoRelatorio& s : secoes)
    if (s.Titulo == t) return &s;
  return nullptr;
}

std::vector<std::string> Titulos(const std::vector<TSecaoRelatorio>& secoes) {
  std::vector<std::string> r;
  for (const TSecaoRelatorio& s : secoes) r.push_back(s.Titulo);
  return r;
}

// Built on first use and then shared as const, so no test can change what another one sees.
const TRelatorioMes& Relatorio() {
  static const TRelatorioMes m = MontarRelatorioMes(AuditoriaDoMes(), kQuando);
  return m;
}

// kB8 and kB8Outra have the same store, series and number and differ only in the 35th character,
// the variant. That makes them two keys competing for one number.
const std::string kA1 = Chave(kCnpjA, 1, 1), kA2 = Chave(kCnpjA, 1, 2), kA3 = Chave(kCnpjA, 1, 3),
                  kA4 = Chave(kCnpjA, 1, 4), kB7 = Chave(kCnpjB, 2, 7), kB8 = Chave(kCnpjB, 2, 8),
                  kB8Outra = Chave(kCnpjB, 2, 8, '2');

TEST(RelatorioMes, HeaderNamesStoresPeriodAndWhatWasLeftOut) {
  const TRelatorioMes& m = Relatorio();
  EXPECT_EQ(m.Pastas, (std::vector<std::string>{"/fiscal/loja-a", "/fiscal/loja-b"}));
  EXPECT_EQ(m.DataHora, kQuando);
  EXPECT_EQ(m.Filtro, "nenhum: todos os documentos da auditoria");
  EXPECT_TRUE(m.ComBanco);
  ASSERT_TRUE(m.Periodo);
  // Doc dates each document by its number, number 1 on June 1st and number 8 on the 8th, so the
  // periods follow from the lowest and highest numbers.
  EXPECT_EQ(TextoPeriodo(*m.Periodo), "01/06/2024 a 08/06/2024");
  EXPECT_EQ(m.Homologacao, 1u);
  ASSERT_EQ(m.Lojas.size(), 2u);
  EXPECT_EQ(m.Lojas[0].Cnpj, kCnpjA);
  EXPECT_EQ(m.Lojas[0].Nome, "Mercadinho São Jorge Ltda");
  EXPECT_EQ(m.Lojas[0].Documentos, 5u);  // the test-environment one is not counted
  EXPECT_EQ(TextoPeriodo(*m.Lojas[0].Periodo), "01/06/2024 a 05/06/2024");
  EXPECT_EQ(m.Lojas[1].Cnpj, kCnpjB);
  EXPECT_EQ(m.Lojas[1].Nome, "Padaria Boa Vista ME");
  EXPECT_EQ(m.Lojas[1].Documentos, 3u);
  EXPECT_EQ(TextoPeriodo(*m.Lojas[1].Periodo), "07/06/2024 a 08/06/2024");
}

TEST(RelatorioMes, AStoppedAuditIsSaidToBeIncomplete) {
  EXPECT_FALSE(Relatorio().Interrompida);
  TResultadoAuditoria r = AuditoriaDoMes();
  // The findings stay as they are; the flag alone must mark the report as incomplete.
  r.Cancelada = true;
  EXPECT_TRUE(MontarRelatorioMes(r, kQuando).Interrompida);
}

TEST(RelatorioMes, SummaryPerResultAndSituationWithBookedValueAndDifference) {
  // Columns after the label are count, value, booked value and difference. The authorised row sums
  // 10,00 + 20,00 + 30,00 = 60,00, but the books hold 10,00 + 21,00 = 31,00. Its difference is
  // -1,00 and not 29,00, because a document that is not booked has no difference to add.
  // Situations without documents still get a row, with a zero value and no booked amount. The
  // 99,00 test-environment document enters none of these sums.
  EXPECT_EQ(Linhas(Relatorio().Lojas[0].Resumo),
            (std::vector<std::string>{
                "Resultado|conferida|1|10,00|10,00|0,00",
                "Resultado|divergente|1|20,00|21,00|-1,00",
                "Resultado|não lançada|1|30,00|-|-",
                "Resultado|cancelada mas lançada|1|40,00|40,00|0,00",
                "Resultado|cancelada|1|50,00|-|-",
                "Situação|autorizada|3|60,00|31,00|-1,00",
                "Situação|cancelada|2|90,00|40,00|0,00",
                "Situação|denegada|0|0,00|-|-",
                "Situação|sem protocolo|0|0,00|-|-",
                "Situação|outra|0|0,00|-|-",
            }));
  EXPECT_EQ(Linhas(Relatorio().Lojas[1].Resumo)[1], "Resultado|divergente|1|80,00|79,50|0,50");
}

TEST(RelatorioMes, WithoutTheBooksTheSummaryHasOnlySituations) {
  TResultadoAuditoria r = AuditoriaDoMes();
  r.ComBanco = false;
  // Clearing ComBanco is not enough to imitate an audit without books: Doc has already filled
  // these three fields, and the two lists below also come from the books.
  for (TDocumentoAuditado& d : r.Documentos) {
    d.conciliacao.reset();
    d.valor_banco.reset();
    d.diferenca.reset();
  }
  r.LancadasSemXml.clear();
  r.LancadasPeloVnf.clear();
  const TRelatorioMes m = MontarRelatorioMes(r, kQuando);
  EXPECT_FALSE(m.ComBanco);
  // The first row is already a situation, so the result rows are gone, and the booked columns are
  // absent rather than zero.
  EXPECT_EQ(Linhas(m.Lojas[0].Resumo)[0], "Situação|autorizada|3|60,00|-|-");
  EXPECT_EQ(Secao(m.Lojas[0].Excecoes, "Divergentes"), nullptr);
  EXPECT_EQ(Secao(m.Lojas[0].Excecoes, "Não lançadas"), nullptr);
}

TEST(RelatorioMes, OnlySectionsWithRowsInThePrintedOrder) {
  const TRelatorioMes& m = Relatorio();
  // Each list keeps the same relative order as m.Secoes below; titles without rows are skipped.
  EXPECT_EQ(Titulos(m.Lojas[0].Excecoes),
            (std::vector<std::string>{"Divergentes", "Não lançadas", "Lançadas sem XML",
                                      "Canceladas mas lançadas", "Lacunas e inutilizações",
                                      "Duplicadas", "Achados da EFD", "Lançadas pelo vNF"}));
  EXPECT_EQ(Titulos(m.Lojas[1].Excecoes),
            (std::vector<std::string>{"Divergentes", "Lacunas e inutilizações",
                                      "Cancelamentos sem documento", "Conflitos de numeração",
                                      "Achados da EFD", "Anomalias"}));
  EXPECT_EQ(Titulos(m.Gerais),
            (std::vector<std::string>{"Arquivos ilegíveis", "Achados da EFD", "Anomalias"}));
  // This is the union over both stores and the general part, each title once, even for "Achados da
  // EFD", which appears in all three.
  EXPECT_EQ(m.Secoes,
            (std::vector<std::string>{"Divergentes", "Não lançadas", "Lançadas sem XML",
                                      "Canceladas mas lançadas", "Lacunas e inutilizações",
                                      "Cancelamentos sem documento", "Duplicadas",
                                      "Conflitos de numeração", "Arquivos ilegíveis",
                                      "Achados da EFD", "Lançadas pelo vNF", "Anomalias"}));
}

// One section of one store (or of none: loja -1) and the rows it must hold.
struct TCasoSecao {
  const char* Nome;
  int Loja;
  std::string Titulo;
  std::vector<std::string> Linhas;
};

// Rows follow the column order of their section. Document rows start with number and series, while
// gaps start with model and series, followed by first number, last number and count: 10 to 12
// gives 3. A missing number has no file, hence the trailing bar. The cancellation file is stored
// as "/fiscal/loja-b/canc.xml" but appears as "canc.xml". In the EFD rows "-" marks an absent line
// or value, whereas an unknown key is an empty text.
std::vector<TCasoSecao> Casos() {
  return {
      {"DivergentesA", 0, "Divergentes", {"2|1|02/06/2024|" + kA2 + "|20,00|21,00|-1,00|a/2.xml"}},
      {"DivergentesB", 1, "Divergentes", {"8|2|08/06/2024|" + kB8 + "|80,00|79,50|0,50|b/8.xml"}},
      {"NaoLancadasSemOsDeHomologacao",
       0,
       "Não lançadas",
       {"3|1|03/06/2024|" + kA3 + "|30,00|a/3.xml"}},
      {"LancadasSemXml", 0, "Lançadas sem XML", {Chave(kCnpjA, 1, 20) + "|12,34"}},
      {"CanceladasLancadas",
       0,
       "Canceladas mas lançadas",
       {"4|1|04/06/2024|" + kA4 + "|40,00|40,00|0,00|a/4.xml"}},
      {"LacunaFaltando", 0, "Lacunas e inutilizações", {"65|1|6|6|1|faltando|"}},
      {"LacunaInutilizada", 1, "Lacunas e inutilizações", {"65|2|10|12|3|inutilizada|b/inut.xml"}},
      {"CancelamentoSemDocumento",
       1,
       "Cancelamentos sem documento",
       {Chave(kCnpjB, 2, 30) + "|110111|canc.xml"}},
      {"DuplicadaEmCadaArquivo", 0, "Duplicadas", {kA1 + "|a/1.xml", kA1 + "|a/1-copia.xml"}},
      {"ConflitoUmaLinhaPorChave",
       1,
       "Conflitos de numeração",
       {"65|2|8|" + kB8 + "|b/8.xml", "65|2|8|" + kB8Outra + "|b/8-outra.xml"}},
      {"ArquivoIlegivelSemLoja", -1, "Arquivos ilegíveis", {"ruim.xml|O conteúdo não é XML"}},
      {"EfdXmlSemEscrituracao",
       0,
       "Achados da EFD",
       {"XML sem escrituração|a/1.xml|-|" + kA1 + "|número 1, ausente em /fiscal/sped.txt|10,00"}},
      {"EfdValorDivergente",
       1,
       "Achados da EFD",
       {"Valor divergente|/fiscal/sped.txt|12|" + kB7 + "|valor do XML 70,00, na EFD 69,00|69,00"}},
      {"EfdLinhaIlegivelSemLoja",
       -1,
       "Achados da EFD",
       {"Erros EFD|/fiscal/sped.txt|3||campo DT_DOC inválido|-"}},
      {"LancadaPeloVnf", 0, "Lançadas pelo vNF", {"2|1|" + kA2 + "|21,00|20,00|21,00"}},
      {"AnomaliaComChave",
       1,
       "Anomalias",
       {"chave-invalida|" + kB8Outra + "|dígito verificador errado|b/8-outra.xml"}},
      {"AnomaliaSemChaveSemLoja",
       -1,
       "Anomalias",
       {"chave-invalida||sem chave de acesso|ruim.xml"}},
  };
}

class SecaoDoRelatorio : public ::testing::TestWithParam<TCasoSecao> {};

TEST_P(SecaoDoRelatorio, HoldsItsRows) {
  const TCasoSecao& c = GetParam();
  const TRelatorioMes& m = Relatorio();
  const TSecaoRelatorio* s =
      Secao(c.Loja < 0 ? m.Gerais : m.Lojas[static_cast<std::size_t>(c.Loja)].Excecoes, c.Titulo);
  // Stops here when the section is missing, because the next line dereferences the pointer.
  ASSERT_NE(s, nullptr) << c.Titulo;
  EXPECT_EQ(Linhas(*s), c.Linhas);
  // Widths are compared apart from the text, since a missing or extra cell would put values under
  // the wrong heading.
  for (const TLinha& l : s->Linhas) ASSERT_EQ(l.size(), s->Colunas.size());
}

INSTANTIATE_TEST_SUITE_P(Secoes, SecaoDoRelatorio, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.Nome); });

TEST(RelatorioMes, OneStoreOwnsEveryFindingWithItsKey) {
  TResultadoAuditoria r = AuditoriaDoMes();
  // Six entries keep the test-environment document of store A too. Findings that point at
  // documents by index must go with them: the numbering conflict names 7 and 8, and the EFD
  // difference names 6, all past the new end.
  r.Documentos.resize(6);  // store A alone
  r.ConflitosNumeracao.clear();
  r.Efd->Resultado.valorDivergente.clear();
  r.Anomalias.pop_back();
  // Number 40 belongs to no document and the anomaly's file is one of store B, so only the issuer
  // inside the key can lead to store A.
  r.Anomalias[0].chave = Chave(kCnpjA, 1, 40);
  const TRelatorioMes m = MontarRelatorioMes(r, kQuando, "conciliação: divergente");
  ASSERT_EQ(m.Lojas.size(), 1u);
  EXPECT_EQ(m.Filtro, "conciliação: divergente");
  ASSERT_NE(Secao(m.Lojas[0].Excecoes, "Anomalias"), nullptr);
  // Keys of store B no longer name a store: their rows are of no store.
  EXPECT_EQ(Linhas(*Secao(m.Gerais, "Cancelamentos sem documento")),
            (std::vector<std::string>{Chave(kCnpjB, 2, 30) + "|110111|canc.xml"}));
  EXPECT_EQ(Linhas(*Secao(m.Gerais, "Lacunas e inutilizações")),
            (std::vector<std::string>{"65|2|10|12|3|inutilizada|b/inut.xml"}));
}

TEST(RelatorioMes, DocumentsListedByNumberNotByReadingOrder) {
  TResultadoAuditoria r = AuditoriaDoMes();
  const std::string a = "Mercadinho São Jorge Ltda";
  // "12.xml" is read before "7.xml"; series 0 comes before series 1.
  r.Documentos.push_back(Doc(1, kCnpjA, a, 1, 12, 1200, stAutorizada, ccNaoLancada, std::nullopt));
  // The added documents share one file index, so the file name cannot produce the expected order.
  // Series comes first and then the number, compared as a number: as text, 12 would precede 3.
  r.Documentos.push_back(Doc(1, kCnpjA, a, 1, 7, 700, stAutorizada, ccNaoLancada, std::nullopt));
  r.Documentos.push_back(Doc(1, kCnpjA, a, 0, 90, 900, stAutorizada, ccNaoLancada, std::nullopt));
  const TRelatorioMes m = MontarRelatorioMes(r, kQuando);
  std::vector<std::string> numeros;
  for (const TLinha& l : Secao(m.Lojas[0].Excecoes, "Não lançadas")->Linhas)
    numeros.push_back(Texto(l[1]) + "/" + Texto(l[0]));
  EXPECT_EQ(numeros, (std::vector<std::string>{"0/90", "1/3", "1/7", "1/12"}));
}

// An alphanumeric CNPJ as written (lower case) and inside a key (upper case): one store.
TEST(RelatorioMes, AlphanumericCnpjMatchedWithItsLetters) {
  TResultadoAuditoria r = AuditoriaDoMes();
  // One document remains, and the lists cleared below would otherwise name other documents or
  // other stores.
  r.Documentos.resize(1);
  // Only the document has the lower-case form; its key, the booked key and the gap use capitals. A
  // comparison that minds case would send the last two to the general part.
  r.Documentos[0].cnpj_emitente = "12abc34501de35";
  r.Documentos[0].chave = Chave("12ABC34501DE35", 1, 1);
  r.ConflitosNumeracao.clear();
  r.EventosSemDocumento.clear();
  r.Duplicadas.clear();
  r.Anomalias.clear();
  r.Efd.reset();
  r.LancadasPeloVnf.clear();
  r.LancadasSemXml = {{Chave("12ABC34501DE35", 1, 20), Reais(500)}};
  r.Lacunas = {{"12ABC34501DE35", 65, 1, 1, 2, 3, false, std::nullopt}};
  const TRelatorioMes m = MontarRelatorioMes(r, kQuando);
  ASSERT_EQ(m.Lojas.size(), 1u);
  EXPECT_EQ(Titulos(m.Lojas[0].Excecoes),
            (std::vector<std::string>{"Lançadas sem XML", "Lacunas e inutilizações"}));
}

TEST(RelatorioMes, KeysNeverShortenedOnPaperFreeTextMayBe) {
  for (const TLojaRelatorio& l : Relatorio().Lojas)
    for (const TSecaoRelatorio& s : l.Excecoes)
      for (const TColunaRelatorio& c : s.Colunas) {
        // A cut key no longer identifies its document, and a cut number or amount would read as
        // another value. Text columns other than "Chave" and "Arquivo" are left free by this test.
        if (c.Titulo == "Chave" || c.Tipo != TTipoColuna::Texto) {
          EXPECT_FALSE(c.Encurtavel) << s.Titulo << ": " << c.Titulo;
        } else if (c.Titulo == "Arquivo") {
          EXPECT_TRUE(c.Encurtavel) << s.Titulo;
        }
      }
}

// The function pointer lets one test body serve both formatters, as each takes and returns a
// string.
struct TCasoTexto {
  const char* Nome;
  std::string Entrada, Esperado;
  std::string (*Funcao)(const std::string&);
};

class TextoDoRelatorio : public ::testing::TestWithParam<TCasoTexto> {};

TEST_P(TextoDoRelatorio, Formatted) {
  EXPECT_EQ(GetParam().Funcao(GetParam().Entrada), GetParam().Esperado);
}

// Length chooses the mask: 14 characters, letters allowed, are cut 2.3.3/4-2, and 11 digits
// 3.3.3-2. Input that fits no pattern comes back unchanged, such as "123" or a month written with
// one digit.
INSTANTIATE_TEST_SUITE_P(
    Textos, TextoDoRelatorio,
    ::testing::Values(
        TCasoTexto{"Cnpj", "11222333000181", "11.222.333/0001-81", TextoCnpjFormatado},
        TCasoTexto{"CnpjAlfanumerico", "12ABC34501DE35", "12.ABC.345/01DE-35", TextoCnpjFormatado},
        TCasoTexto{"Cpf", "12345678901", "123.456.789-01", TextoCnpjFormatado},
        TCasoTexto{"OutroComoVeio", "123", "123", TextoCnpjFormatado},
        TCasoTexto{"Dia", "2024-06-30", "30/06/2024", TextoDia},
        TCasoTexto{"DiaMalFormadoComoVeio", "2024-6-30", "2024-6-30", TextoDia}),
    [](const auto& info) { return std::string(info.param.Nome); });

// Case does not matter in the extension. CSV has a writer elsewhere but is no report format, so it
// gives no value, just like a name without an extension.
TEST(RelatorioMes, FormatFromTheExtension) {
  EXPECT_EQ(FormatoRelatorio("r.PDF"), TFormatoRelatorio::Pdf);
  EXPECT_EQ(FormatoRelatorio("r.xlsx"), TFormatoRelatorio::Xlsx);
  EXPECT_EQ(FormatoRelatorio("r.csv"), std::nullopt);
  EXPECT_EQ(FormatoRelatorio("r"), std::nullopt);
}

}  // namespace
