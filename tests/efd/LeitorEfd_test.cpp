// The EFD reader on files built in the test: records kept, records skipped,
// lines that do not parse, the end at 9999, and blocks cut anywhere.
#include "auditoria/efd/LeitorEfd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "xml/Erros.h"

namespace {

using namespace efd;

// The opening record that most tests share. It covers 01/01/2025 to 31/01/2025, and its CNPJ,
// 40718223000103, is also the one inside kChave.
constexpr const char* kAbertura =
    "|0000|018|0|01012025|31012025|LOJA TESTE|40718223000103||SP|123456789110|3550308|||A|1|";
// A 44-character NF-e key. After the state and year-month 352501 come the CNPJ 40718223000103,
// model 55, series 001 and number 000000101, which is why most records here book number 101.
constexpr const char* kChave = "35250140718223000103550010000001011123456780";

// The lines joined with CR LF and closed by a 9999 counting them.
std::string Arquivo(std::vector<std::string> linhas, const char* fim = "\r\n") {
  // Each element must be one line with no break inside, because the 9999 total is taken from the
  // size of the vector.
  std::string r;
  for (const auto& l : linhas) r += l + fim;
  // The 9999 line counts itself: one line gives |9999|2|. A wrong total is an error of its own, so
  // the tests that expect no errors, or exactly one, depend on this sum.
  return r + "|9999|" + std::to_string(linhas.size() + 1) + "|" + fim;
}

// A block of 0 hands the bytes over whole, and the tests on cuts use that reading as their
// reference. Any other value is the size of the pieces the reader gets.
TArquivoEfd Ler(const std::string& bytes, std::size_t bloco = 0) {
  return LerEfdDeBytes(bytes, "efd.txt", bloco);
}

// One "line: cause" per error. It explains failed assertions, and some tests also search it for
// text such as "3: registro C860", so the format is part of what they check.
std::string Causas(const TArquivoEfd& a) {
  std::string r;
  for (const auto& e : a.erros) r += std::to_string(e.linha) + ": " + TextoToUtf8(e.causa) + "\n";
  return r;
}

TEST(LeitorEfd, AberturaComPeriodoCnpjENome) {
  auto a = Ler(Arquivo({kAbertura}));
  ASSERT_TRUE(a.abertura) << Causas(a);
  EXPECT_EQ(a.abertura->dtIni, EncodeDate(2025, 1, 1));
  EXPECT_EQ(a.abertura->dtFin, EncodeDate(2025, 1, 31));
  EXPECT_EQ(a.abertura->cnpj, "40718223000103");
  EXPECT_EQ(a.abertura->nome, u"LOJA TESTE");
  EXPECT_EQ(a.abertura->linha, 1u);
  EXPECT_TRUE(a.encerrado);
  // The 0000 and the 9999 both count as lines.
  EXPECT_EQ(a.linhas, 2u);
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
}

TEST(LeitorEfd, C100RegularGuardaOsCamposDeIdentificacaoDataEValor) {
  // DT_DOC (10012025) and DT_E_S (11012025) differ on purpose here, as do IND_OPER 1 and IND_EMIT
  // 0, so a reader that took the neighbouring field would fail.
  auto a = Ler(Arquivo({kAbertura, std::string("|C100|1|0|CLI1|55|00|001|101|") + kChave +
                                       "|10012025|11012025|1500,37|0|0,00|0,00|1500,37|9|"}));
  ASSERT_EQ(a.documentos.size(), 1u) << Causas(a);
  const TDocumentoEfd& d = a.documentos[0];
  EXPECT_EQ(d.registro, TRegistroEfd::C100);
  EXPECT_EQ(d.indOper, '1');
  EXPECT_EQ(d.indEmit, '0');
  EXPECT_EQ(d.codMod.View(), "55");
  EXPECT_EQ(d.codSit, kSitRegular);
  // The series stays as text with its leading zeros, while NUM_DOC becomes an integer.
  EXPECT_EQ(d.serie.View(), "001");
  EXPECT_EQ(d.numero, 101u);
  EXPECT_EQ(d.chave.View(), kChave);
  EXPECT_EQ(d.data, EncodeDate(2025, 1, 10));  // DT_DOC, not DT_E_S
  // The raw value of Currency has four decimals: 1500,37 is 15003700.
  EXPECT_EQ(d.valor, Currency::FromRaw(15003700));
  EXPECT_EQ(d.linha, 2u);
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
}

// For situations 02 to 05 the record is kept with its number, and the empty date and total become
// empty optionals rather than errors or zeros.
TEST(LeitorEfd, DocumentoSemEfeitoNaoTemDataNemValor) {
  struct Caso {
    const char* codSit;
    std::uint8_t esperado;
  } casos[] = {{"02", kSitCancelado},
               {"03", kSitCanceladoExtemporaneo},
               {"04", kSitDenegado},
               {"05", kSitInutilizado}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codSit);
    // A 05 record carries no key, so the expected key is empty for that row alone.
    std::string chave = c.esperado == kSitInutilizado ? "" : kChave;
    auto a = Ler(Arquivo({kAbertura, std::string("|C100|1|0||55|") + c.codSit + "|1|102|" + chave +
                                         "||||||||||||||||||||"}));
    ASSERT_EQ(a.documentos.size(), 1u) << Causas(a);
    EXPECT_EQ(a.documentos[0].codSit, c.esperado);
    EXPECT_EQ(a.documentos[0].chave.View(), chave);
    // The key still says 101 while NUM_DOC says 102: the number comes from its own field, and the
    // mismatch does not drop the record.
    EXPECT_EQ(a.documentos[0].numero, 102u);
    EXPECT_FALSE(a.documentos[0].data);
    EXPECT_FALSE(a.documentos[0].valor);
  }
}

TEST(LeitorEfd, C800DoSat) {
  // The second C800 is cancelled, with date and values empty. It must still give a document, with
  // its number and without a total.
  auto a = Ler(Arquivo({kAbertura,
                        "|C800|59|00|123456|20012025|12,50|0,21|0,95||900001234|"
                        "35250140718223000103599000012341234566543213|0,00|12,50|0,00|2,25|||",
                        "|C800|59|02|123457||||||900001234|"
                        "35250140718223000103599000012341234576543224|||||||"}));
  ASSERT_EQ(a.documentos.size(), 2u) << Causas(a);
  const TDocumentoEfd& v = a.documentos[0];
  EXPECT_EQ(v.registro, TRegistroEfd::C800);
  // A C800 line has no IND_EMIT field, yet the document must count as the company's own issue.
  EXPECT_TRUE(v.EmissaoPropria());
  EXPECT_EQ(v.codMod.View(), "59");
  EXPECT_EQ(v.numero, 123456u);
  EXPECT_EQ(v.nrSat.View(), "900001234");
  EXPECT_EQ(v.chave.View(), "35250140718223000103599000012341234566543213");
  EXPECT_EQ(v.data, EncodeDate(2025, 1, 20));
  // 12,50 with four decimals is 125000.
  EXPECT_EQ(v.valor, Currency::FromRaw(125000));
  const TDocumentoEfd& c = a.documentos[1];
  EXPECT_EQ(c.codSit, kSitCancelado);
  EXPECT_EQ(c.numero, 123457u);
  EXPECT_FALSE(c.valor);
  EXPECT_EQ(c.linha, 3u);
}

TEST(LeitorEfd, OutrosRegistrosNaoSaoLidos) {
  // Fields no kept record would accept: skipped lines are never split.
  auto a = Ler(Arquivo({kAbertura, "|C170|x|y|z,9,9|99999999|", "|C1000|1|", "|E110|",
                        "|C190|sem barra final", "|9900|C100|1|"}));
  // The lines hold traps for loose matching: C1000 begins like C100, and the 9900 line names C100
  // in its second field. Neither may be taken for a C100, and the C190 without a closing bar is no
  // error either.
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
  EXPECT_TRUE(a.documentos.empty());
  EXPECT_FALSE(a.resumoCFe);
  // Skipped lines still count: the 0000, five others and the 9999 make 7. Otherwise the total in
  // the 9999 would not match.
  EXPECT_EQ(a.linhas, 7u);
}

TEST(LeitorEfd, C860MarcaOResumoDoSat) {
  // A C860 sums up a range of coupons, so it raises the flag without adding to the documents.
  auto a = Ler(Arquivo({kAbertura, "|C860|59|900001234|20012025|1|10|"}));
  EXPECT_TRUE(a.resumoCFe);
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
}

TEST(LeitorEfd, LinhaInvalidaEErroComNumeroEALeituraContinua) {
  // The valid record placed after each faulty line, to show that reading goes on.
  const std::string c100 = std::string("|C100|1|0||55|00|1|101|") + kChave + "|10012025||10,00|";
  // Each row has a single fault, so the cause must match to the letter. The date and value rows
  // leave CHV_NFE empty and still fail only on their own field, so an empty key is accepted in a
  // regular C100. A decimal point instead of a comma, a 43-digit key and a ten-digit NR_SAT are
  // all refused.
  struct Caso {
    std::string linha;
    const char* causa;
  } casos[] = {
      {"|C100|1|2||55|00|1|101||10012025||10,00|",
       "registro C100: indicador inválido em IND_EMIT: \"2\""},
      {"|C100|3|0||55|00|1|101||10012025||10,00|",
       "registro C100: indicador inválido em IND_OPER: \"3\""},
      {"|C100|1|0||55|09|1|101||10012025||10,00|",
       "registro C100: situação inválida em COD_SIT: \"09\""},
      {"|C100|1|0||55|0|1|101||10012025||10,00|",
       "registro C100: situação inválida em COD_SIT: \"0\""},
      {"|C100|1|0||550|00|1|101||10012025||10,00|",
       "registro C100: tamanho inválido em COD_MOD: \"550\""},
      {"|C100|1|0||55|00|0001|101||10012025||10,00|",
       "registro C100: tamanho inválido em SER: \"0001\""},
      {"|C100|1|0||55|00|1|||10012025||10,00|", "registro C100: número inválido em NUM_DOC: \"\""},
      {"|C100|1|0||55|00|1|101|3525014071822300010355001000000101112345678|10012025||10,00|",
       "registro C100: chave inválida em CHV_NFE: \"3525014071822300010355001000000101112345678\""},
      {"|C100|1|0||55|00|1|101||32012025||10,00|",
       "registro C100: data inválida em DT_DOC: \"32012025\""},
      {"|C100|1|0||55|00|1|101||10012025||10.00|",
       "registro C100: valor inválido em VL_DOC: \"10.00\""},
      {"|C100|1|0||55|00|1|101||10012025||",
       "registro C100: o registro C100 termina antes de VL_DOC (campo 12)"},
      {"|C100|1|0||55|00|1|101||10012025||10,00", "registro C100: o registro não está entre '|'"},
      {"|C800|59|00|123456|20012025|",
       "registro C800: o registro C800 termina antes de VL_CFE (campo 6)"},
      {"|C800|59|00|123456|20012025|1,00||||9000012345|",
       "registro C800: número inválido em NR_SAT: \"9000012345\""},
      {"|0000|018|0|01012025|31012025|X|1||", "registro 0000 fora da primeira linha"},
      {"C100|1|0||55|00|1|101||10012025||10,00|", "linha fora do formato \"|REG|...|\""},
      {"", "linha fora do formato \"|REG|...|\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha);
    auto a = Ler(Arquivo({kAbertura, c.linha, c100}));
    // Exactly one error also means that the faulty line was counted: the file has 4 lines, the
    // 9999 says 4, and no mismatch is added.
    ASSERT_EQ(a.erros.size(), 1u) << Causas(a);
    EXPECT_EQ(a.erros[0].linha, 2u);
    EXPECT_EQ(TextoToUtf8(a.erros[0].causa), c.causa);
    ASSERT_EQ(a.documentos.size(), 1u);  // the line after it is read
    EXPECT_EQ(a.documentos[0].linha, 3u);
    EXPECT_TRUE(a.encerrado);
  }
}

TEST(LeitorEfd, MensagemDoErroNomeiaArquivoELinha) {
  // The path is a u8 literal, so the "ç" does not depend on the narrow encoding of the platform.
  // The message must give it back in UTF-8.
  auto a = LerEfdDeBytes(Arquivo({kAbertura, "|C100|1|0||55|00|1|101||32012025||10,00|"}),
                         std::filesystem::path(u8"/dados/efd março.txt"));
  ASSERT_EQ(a.erros.size(), 1u);
  EXPECT_EQ(TextoToUtf8(a.erros[0].Mensagem()),
            "Arquivo EFD \"/dados/efd março.txt\", linha 2: registro C100: data inválida em "
            "DT_DOC: \"32012025\"");
}

TEST(LeitorEfd, ErrosDoArquivoComoUmTodo) {
  struct Caso {
    std::string bytes;
    std::size_t linha;
    const char* causa;
  } casos[] = {
      {"", 0, "o arquivo está vazio"},
      {std::string(kAbertura) + "\r\n|C001|0|\r\n", 2, "o arquivo termina sem o registro 9999"},
      {std::string(kAbertura) + "\r\n|9999|5|\r\n", 2,
       "o registro 9999 informa 5 linhas e o arquivo tem 2"},
      {std::string(kAbertura) + "\r\n|9999|x|\r\n", 2,
       "registro 9999: número inválido em QTD_LIN: \"x\""},
      {"|0001|0|\r\n|9999|2|\r\n", 1, "o arquivo não começa pelo registro 0000"},
      {"|0000|018|0|31012025|01012025|X|40718223000103|\r\n|9999|2|\r\n", 1,
       "registro 0000: DT_FIN anterior a DT_INI em DT_FIN: \"01012025\""},
      {"|0000|018|0|01012025|31012025|X|4071822300010|\r\n|9999|2|\r\n", 1,
       "registro 0000: CNPJ inválido em CNPJ: \"4071822300010\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.causa);
    auto a = Ler(c.bytes);
    // One fault gives one error: an opening that is refused must not bring further errors about
    // the lines after it.
    ASSERT_EQ(a.erros.size(), 1u) << Causas(a);
    EXPECT_EQ(a.erros[0].linha, c.linha);
    EXPECT_EQ(TextoToUtf8(a.erros[0].causa), c.causa);
  }
}

TEST(LeitorEfd, ParaNoRegistro9999) {
  std::string depois =
      std::string("|C100|1|0||55|00|1|999|") + kChave + "|10012025||1,00|\r\n\x00\xff\x30\x82|\n";
  // With an empty ending the text that follows sits on the same line as the 9999, so the record
  // must be complete at the bar that closes QTD_LIN, not at a line end.
  for (const std::string& fim : {std::string("\r\n"), std::string("\n"), std::string("")}) {
    std::string bytes =
        std::string(kAbertura) + "\r\n|9999|2|" + fim + std::string(depois.data(), depois.size());
    SCOPED_TRACE(fim.size());
    auto a = Ler(bytes);
    EXPECT_TRUE(a.encerrado);
    // What follows the 9999 is not counted, so the total of 2 still holds.
    EXPECT_EQ(a.linhas, 2u);
    // The C100 numbered 999 after the end is well formed; a reader that went on would show it
    // here.
    EXPECT_TRUE(a.documentos.empty());
    EXPECT_TRUE(a.erros.empty()) << Causas(a);
  }
}

TEST(LeitorEfd, AssinaturaLongaSemQuebraDeLinhaDepoisDo9999) {
  std::string bytes =
      std::string(kAbertura) + "\r\n|9999|2|\r\n" + std::string(3 * kLinhaMaxima, '\xA5');
  // The tail is three times the longest line allowed and has no line end. The limit must not apply
  // after the 9999, nor may the small blocks bring it back into play.
  for (std::size_t bloco : {std::size_t{0}, std::size_t{7}, std::size_t{4096}}) {
    auto a = Ler(bytes, bloco);
    EXPECT_TRUE(a.encerrado);
    EXPECT_TRUE(a.erros.empty()) << Causas(a);
  }
}

TEST(LeitorEfd, Registro9999LongoDemais) {
  // The closing bar of QTD_LIN decides. With "2|" the record ends there and the x's after it are
  // ignored; with only sevens up to the limit no count can be read, and the file stays open.
  struct Caso {
    const char* nome;
    std::string depois;  // what follows "|9999|" on its line
    bool encerrado;
  } casos[] = {
      {"QTD_LIN fechado e assinatura na mesma linha", "2|" + std::string(2 * kLinhaMaxima, 'x'),
       true},
      {"QTD_LIN sem '|' dentro do limite", std::string(2 * kLinhaMaxima, '7') + "|", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string bytes = std::string(kAbertura) + "\r\n|9999|" + c.depois + "\r\n";
    const TArquivoEfd inteiro = Ler(bytes);
    EXPECT_EQ(inteiro.encerrado, c.encerrado);
    // The line is longer than the limit, so these sizes make it arrive in many pieces or few.
    // Where the limit is noticed must not change the errors.
    for (std::size_t bloco : {std::size_t{7}, std::size_t{1000}, std::size_t{65536}}) {
      const TArquivoEfd partes = Ler(bytes, bloco);
      EXPECT_EQ(partes.encerrado, c.encerrado);
      EXPECT_EQ(partes.erros, inteiro.erros) << bloco;
    }
  }
}

TEST(LeitorEfd, FimDeLinhaSoLF) {
  auto a = Ler(Arquivo(
      {kAbertura, std::string("|C100|1|0||55|00|1|101|") + kChave + "|10012025||10,00|"}, "\n"));
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
  ASSERT_EQ(a.documentos.size(), 1u);
  EXPECT_EQ(a.documentos[0].valor, Currency::FromInt(10));
}

TEST(LeitorEfd, LinhaLongaDemaisEErroEAProximaELida) {
  // Six characters before the x's and one after make the line kLinhaMaxima + 7 long. C170 is a
  // record the reader skips, so the error can only come from the length.
  std::string longa = "|C170|" + std::string(kLinhaMaxima, 'x') + "|";
  std::string bytes = Arquivo(
      {kAbertura, longa, std::string("|C100|1|0||55|00|1|101|") + kChave + "|10012025||10,00|"});
  for (std::size_t bloco : {std::size_t{0}, std::size_t{1000}, std::size_t{65536}}) {
    SCOPED_TRACE(bloco);
    auto a = Ler(bytes, bloco);
    ASSERT_EQ(a.erros.size(), 1u) << Causas(a);
    EXPECT_EQ(a.erros[0].linha, 2u);
    EXPECT_EQ(a.documentos.size(), 1u);
    // The long line counts once, however many blocks it spans: 0000, C170, C100 and 9999 make 4.
    EXPECT_EQ(a.linhas, 4u);
  }
}

// Blocks cut anywhere give what one block gives.
TEST(LeitorEfd, ResultadoNaoDependeDoCorteDosBlocos) {
  // A mix of kept, skipped and faulty lines, with a C100 after the 9999 that must stay unread. The
  // documents are 101, 102 and the C800; the errors are the loose line and the date 99999999.
  std::string bytes =
      Arquivo({kAbertura, std::string("|C100|1|0||55|00|1|101|") + kChave + "|10012025||10,00|",
               "|C170|1|P|PRODUTO|1|UN|10,00|", "|C100|1|0||55|02|1|102|||", "linha solta",
               "|C800|59|00|123456|20012025|12,50|0,21|0,95||900001234||",
               "|C100|1|0||55|00|1|103||99999999||1,00|", "|C860|59|900001234|20012025|1|10|"}) +
      "assinatura\n|C100|1|0||55|00|1|104||10012025||1,00|\n";
  const TArquivoEfd inteiro = Ler(bytes);
  // Fixed counts for the reference, so that the loop cannot pass by comparing two empty results.
  ASSERT_EQ(inteiro.documentos.size(), 3u) << Causas(inteiro);
  ASSERT_EQ(inteiro.erros.size(), 2u) << Causas(inteiro);
  // Every size from one byte to the whole file, so that each line end, field and record name is
  // split at some point.
  for (std::size_t bloco = 1; bloco <= bytes.size(); ++bloco) {
    SCOPED_TRACE(bloco);
    const TArquivoEfd partes = Ler(bytes, bloco);
    EXPECT_EQ(partes.abertura, inteiro.abertura);
    EXPECT_EQ(partes.documentos, inteiro.documentos);
    EXPECT_EQ(partes.erros, inteiro.erros);
    EXPECT_EQ(partes.linhas, inteiro.linhas);
    EXPECT_EQ(partes.resumoCFe, inteiro.resumoCFe);
    EXPECT_TRUE(partes.encerrado);
  }
}

TEST(LerEfd, ArquivoQueNaoAbreEErroComOCaminho) {
  auto pasta = std::filesystem::temp_directory_path();
  auto inexistente = pasta / "tessarin-efd-inexistente.txt";
  // A missing file and a directory must both throw. An unreadable path is an exception, unlike
  // faults in the content, which go to erros.
  for (const auto& caminho : {inexistente, pasta}) {
    try {
      LerEfd(caminho);
      FAIL() << caminho;
    } catch (const EFOpenError& e) {
      // The message must name the path; any other exception type leaves the loop and fails the
      // test.
      EXPECT_NE(std::string(e.what()).find(caminho.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace

namespace {

// The key is kChave written out, since adjacent literals join and a pointer does not.
constexpr const char* kC100 =
    "|C100|1|0||55|00|1|101|35250140718223000103550010000001011123456780|"
    "10012025||10,00|";

// The bytes with every line end in `fim`.
std::string ComFimDeLinha(std::string bytes, const std::string& fim) {
  // CR is dropped and LF replaced, so LF and CR LF input give the same result: "a\r\nb" with CR
  // becomes "a\rb". Input ending its lines in CR alone would lose them.
  std::string r;
  for (char c : bytes) {
    if (c == '\n')
      r += fim;
    else if (c != '\r')
      r += c;
  }
  return r;
}

struct CasoFimDeLinha {
  // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* nome;
  const char* fim;
};

// GoogleTest finds this by the type's namespace, so it must stay beside the struct. Without it, a
// failure would print the raw bytes of the two pointers.
void PrintTo(const CasoFimDeLinha& c, std::ostream* os) {
  *os << c.nome;
}

class FimDeLinha : public ::testing::TestWithParam<CasoFimDeLinha> {};

// CR alone (old Mac editors and some exports), LF and CR LF read the same
// records, whatever the blocks.
TEST_P(FimDeLinha, LeOsMesmosRegistros) {
  const std::string lf = Arquivo(
      {kAbertura, kC100, "|C170|1|P|PRODUTO|1|UN|10,00|", "|C860|59|900001234|20012025|1|10|"},
      "\n");
  const TArquivoEfd esperado = Ler(lf);
  ASSERT_TRUE(esperado.erros.empty()) << Causas(esperado);
  const std::string bytes = ComFimDeLinha(lf, GetParam().fim);
  // Size 1 puts CR and LF in different blocks. If that pair were taken as two line ends, an empty
  // line would appear, as an error and in the count of 5.
  for (std::size_t bloco = 0; bloco <= bytes.size(); ++bloco) {
    SCOPED_TRACE(bloco);
    const TArquivoEfd a = Ler(bytes, bloco);
    EXPECT_TRUE(a.erros.empty()) << Causas(a);
    EXPECT_EQ(a.abertura, esperado.abertura);
    EXPECT_EQ(a.documentos, esperado.documentos);
    EXPECT_EQ(a.resumos, esperado.resumos);
    EXPECT_EQ(a.linhas, 5u);
    EXPECT_TRUE(a.encerrado);
  }
}

INSTANTIATE_TEST_SUITE_P(LeitorEfd, FimDeLinha,
                         ::testing::Values(CasoFimDeLinha{"LF", "\n"},
                                           CasoFimDeLinha{"CRLF", "\r\n"},
                                           CasoFimDeLinha{"CR", "\r"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(LeitorEfd, MarcaDeOrdemUtf8AntesDo0000) {
  const std::string bytes = "\xEF\xBB\xBF" + Arquivo({kAbertura, kC100});
  // Sizes 1 and 2 cut the three-byte mark itself, so it must be recognised across blocks.
  for (std::size_t bloco : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
    SCOPED_TRACE(bloco);
    auto a = Ler(bytes, bloco);
    EXPECT_TRUE(a.erros.empty()) << Causas(a);
    ASSERT_TRUE(a.abertura);
    EXPECT_EQ(a.abertura->cnpj, "40718223000103");
    EXPECT_EQ(a.documentos.size(), 1u);
  }
  // Only before the first record.
  auto meio = Ler(Arquivo({kAbertura, std::string("\xEF\xBB\xBF") + kC100}));
  // Inside the file the mark is plain content: the line no longer starts with a bar and is
  // refused.
  EXPECT_EQ(meio.erros.size(), 1u) << Causas(meio);
}

// UTF-16 as two bytes per character.
std::string Utf16(const std::string& ascii, bool bigEndian, bool marca) {
  // Works for ASCII only, where the second byte is zero: "A" becomes 00 41 in big endian and 41 00
  // in little endian.
  std::string r = marca ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : ascii) {
    if (bigEndian) r += '\0';
    r += c;
    if (!bigEndian) r += '\0';
  }
  return r;
}

TEST(LeitorEfd, ArquivoUtf16EUmErroQueNomeiaACodificacao) {
  // Several records, so that an error for each line would show up as more than one.
  const std::string texto = Arquivo({kAbertura, kC100, kC100, kC100});
  struct Caso {
    const char* nome;
    bool bigEndian, marca;
    const char* forma;
  } casos[] = {{"LE com marca", false, true, "UTF-16 LE"},
               {"LE sem marca", false, false, "UTF-16 LE"},
               {"BE com marca", true, true, "UTF-16 BE"},
               {"BE sem marca", true, false, "UTF-16 BE"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Odd sizes split the two-byte characters, and size 1 splits the mark too. Without a mark,
    // only the position of the zero bytes tells LE from BE.
    for (std::size_t bloco : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
      auto a = Ler(Utf16(texto, c.bigEndian, c.marca), bloco);
      ASSERT_EQ(a.erros.size(), 1u) << Causas(a);
      EXPECT_NE(TextoToUtf8(a.erros[0].causa).find(c.forma), std::string::npos) << Causas(a);
      EXPECT_EQ(a.erros[0].linha, 1u);
      EXPECT_FALSE(a.abertura);
      EXPECT_TRUE(a.documentos.empty());
    }
  }
}

TEST(LeitorEfd, VersaoEFinalidadeDoLeiaute) {
  struct Caso {
    const char* nome;
    const char* inicio;  // |0000|COD_VER|COD_FIN|
    const char* versao;
    std::uint8_t finalidade;
    const char* erro;  // a part of the cause; empty when read
  } casos[] = {
      {"017 original", "|0000|017|0|", "017", kFinOriginal, ""},
      {"019 substituto", "|0000|019|1|", "019", kFinSubstituto, ""},
      {"020 de 2026", "|0000|020|0|", "020", kFinOriginal, ""},
      {"finalidade 2", "|0000|018|2|", "", 0, "finalidade inválida em COD_FIN: \"2\""},
      {"finalidade vazia", "|0000|018||", "", 0, "COD_FIN"},
      {"versão de dois dígitos", "|0000|18|0|", "", 0, "versão inválida em COD_VER: \"18\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto a = Ler(Arquivo({std::string(c.inicio) +
                          "01012025|31012025|LOJA TESTE|40718223000103||SP|1|3550308|||A|1|"}));
    // An empty text marks a row that must be read; its first character is then the terminating
    // zero.
    if (*c.erro) {
      ASSERT_EQ(a.erros.size(), 1u) << Causas(a);
      EXPECT_NE(Causas(a).find(c.erro), std::string::npos) << Causas(a);
      EXPECT_FALSE(a.abertura);
      // A refused opening leaves no abertura, so the checks below must not reach it.
      continue;
    }
    ASSERT_TRUE(a.abertura) << Causas(a);
    EXPECT_EQ(a.abertura->versao, c.versao);
    EXPECT_EQ(a.abertura->finalidade, c.finalidade);
  }
}

TEST(LeitorEfd, CnpjEChavesAlfanumericos) {
  // 12ABC34501DE35: check digits 3 and 5 by the values ASCII - 48.
  const std::string chave = "35260112ABC34501DE35550010000001231123456785";
  // The digits of 12ABC34501DE35 work out as follows: A is 17, B 18, C 19, D 20 and E 21. The
  // first weighted sum is 459, remainder 8 by 11, digit 3; the second is 424, remainder 6, digit
  // 5. Letters are accepted in the body but not in the check digits, and lower case is refused.
  struct Caso {
    const char* nome;
    std::string cnpj, chave;
    bool lido;
  } casos[] = {
      {"CNPJ e chave com letras", "12ABC34501DE35", chave, true},
      {"CNPJ numérico", "40718223000103", kChave, true},
      {"letras minúsculas no CNPJ", "12abc34501de35", chave, false},
      {"letra num dígito verificador", "12ABC34501DE3A", chave, false},
      {"CNPJ de 13", "12ABC34501DE3", chave, false},
      {"chave com minúscula", "12ABC34501DE35", "35260112abc34501DE35550010000001231123456785",
       false},
      {"chave com símbolo", "12ABC34501DE35", "35260112ABC34501DE3555001000000123112345678-",
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The same key goes into a C100 and a C800, so both records must follow the same rule for its
    // characters. Its model and number are not matched against the record: kChave, of model 55 and
    // number 101, is accepted in both.
    auto a = Ler(Arquivo({"|0000|020|0|01012026|31012026|LOJA|" + c.cnpj + "||SP|1|3550308|||A|1|",
                          "|C100|1|0||55|00|1|123|" + c.chave + "|10012026||10,00|",
                          "|C800|59|00|1|10012026|1,00|0|0||900001234|" + c.chave + "|"}));
    if (c.lido) {
      EXPECT_TRUE(a.erros.empty()) << Causas(a);
      ASSERT_TRUE(a.abertura);
      EXPECT_EQ(a.abertura->cnpj, c.cnpj);
      ASSERT_EQ(a.documentos.size(), 2u);
      EXPECT_EQ(a.documentos[0].chave.View(), c.chave);
      EXPECT_EQ(a.documentos[1].chave.View(), c.chave);
    } else {
      // No exact count here: a bad key stands in two records, a bad CNPJ only in the opening.
      EXPECT_FALSE(a.erros.empty());
    }
  }
}

// 06, 07 and 08 need only their identifying fields.
TEST(LeitorEfd, ComplementarERegimeEspecialSemValor) {
  // Optional means that the field may be empty, not that it goes unchecked: a 06 with VL_DOC "x"
  // is refused. An empty IND_OPER passes for 06 and 07 but not for 08, and a regular 00 still
  // needs its total.
  struct Caso {
    const char* nome;
    std::string linha;
    bool lido;
    char indOper;
    bool comData, comValor;
  } casos[] = {
      {"06 sem VL_DOC", std::string("|C100|1|0||55|06|1|101|") + kChave + "|10012025|||", true, '1',
       true, false},
      {"06 sem IND_OPER, data e valor", std::string("|C100||0||55|06|1|101|") + kChave + "||||",
       true, '\0', false, false},
      {"07 sem IND_OPER", std::string("|C100||0||55|07|1|101|") + kChave + "|10012025||5,00|", true,
       '\0', true, true},
      {"08 sem VL_DOC", std::string("|C100|0|1||55|08|1|101|") + kChave + "|10012025|||", true, '0',
       true, false},
      {"08 termina em NUM_DOC", "|C100|1|0||55|08|1|101|", true, '1', false, false},
      {"08 sem IND_OPER", std::string("|C100||0||55|08|1|101|") + kChave + "|10012025|||", false, 0,
       false, false},
      {"00 sem VL_DOC", std::string("|C100|1|0||55|00|1|101|") + kChave + "|10012025|||", false, 0,
       false, false},
      {"06 com VL_DOC inválido", std::string("|C100|1|0||55|06|1|101|") + kChave + "|10012025||x|",
       false, 0, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto a = Ler(Arquivo({kAbertura, c.linha}));
    if (!c.lido) {
      EXPECT_EQ(a.erros.size(), 1u) << Causas(a);
      EXPECT_TRUE(a.documentos.empty());
      continue;
    }
    EXPECT_TRUE(a.erros.empty()) << Causas(a);
    ASSERT_EQ(a.documentos.size(), 1u);
    // An IND_OPER left empty is kept as the zero character.
    EXPECT_EQ(a.documentos[0].indOper, c.indOper);
    EXPECT_EQ(a.documentos[0].data.has_value(), c.comData);
    EXPECT_EQ(a.documentos[0].valor.has_value(), c.comValor);
  }
}

TEST(LeitorEfd, FaixasDoC860) {
  auto a = Ler(Arquivo({kAbertura, "|C860|59|900001234|20012025|15|42|",
                        "|C860|59|900001234|20012025|42|15|", "|C860|65|900001234|20012025|1|2|",
                        "|C860|59|900001235|21012025|7|7|"}));
  EXPECT_TRUE(a.resumoCFe);
  ASSERT_EQ(a.erros.size(), 2u) << Causas(a);
  EXPECT_NE(Causas(a).find("3: registro C860: DOC_FIM anterior a DOC_INI"), std::string::npos)
      << Causas(a);
  EXPECT_NE(Causas(a).find("4: registro C860: modelo inválido em COD_MOD"), std::string::npos)
      << Causas(a);
  // The refused lines leave no summary, and the good one after them is still read.
  ASSERT_EQ(a.resumos.size(), 2u);
  // The last member is the line in the file. The outer parentheses keep the macro from splitting
  // its arguments at the commas inside the braces.
  EXPECT_EQ(a.resumos[0], (TResumoCFe{900001234, EncodeDate(2025, 1, 20), 15, 42, 2}));
  EXPECT_EQ(a.resumos[1], (TResumoCFe{900001235, EncodeDate(2025, 1, 21), 7, 7, 5}));
}

}  // namespace
