/*
 * Runs five small functions that turn keys, counts, amounts, locales and choices into texts,
 * characters or kinds, and compares each result with a literal. The cases share no state.
 */
#include "run/TextosApuracao.h"

#include <gtest/gtest.h>

#include "run/LeitorDocumento.h"

namespace {

TEST(TextosApuracao, ExtraiNumeroKeepsTheAsciiDigitsInOrder) {
  struct Caso {
    std::u16string texto, numero;
  } casos[] = {
      {u"NFe35240611222333000181650010000001011000001010",
       u"35240611222333000181650010000001011000001010"},
      {u"", u""},
      {u"abc", u""},
      {u" 1a-2.b/3 ", u"123"},
      {u"\uFF11\uFF12\u0663", u""},  // full-width and Arabic-Indic digits are not ASCII
      {u"CFe0099", u"0099"},
  };
  for (const auto& c : casos) EXPECT_EQ(run::ExtraiNumero(c.texto), c.numero);
}

TEST(TextosApuracao, TotalDeArquivosCountsInDecimal) {
  EXPECT_EQ(run::TextoTotalArquivos(0), u"Total de Arquivos: 0");
  EXPECT_EQ(run::TextoTotalArquivos(12345), u"Total de Arquivos: 12345");
}

// escalado counts ten-thousandths, so 12251 is 1.2251, above the half, and goes up to 1.23, while
// 12250 is exactly a half and stays at 1.22. The sign changes nothing: -12350 gives -1,24.
TEST(TextosApuracao, ValorTotalRoundsHalfToEvenWithoutThousandsSeparator) {
  struct Caso {
    std::int64_t escalado;
    char separador;
    std::u16string texto;
  } casos[] = {
      {0, ',', u"Valor Total: R$ 0,00"},
      {858601, ',', u"Valor Total: R$ 85,86"},
      {12350, ',', u"Valor Total: R$ 1,24"},  // 1.235: a half, to the even 1.24
      {12250, ',', u"Valor Total: R$ 1,22"},  // 1.225: a half, to the even 1.22
      {12251, ',', u"Valor Total: R$ 1,23"},
      {12345678900000, ',', u"Valor Total: R$ 1234567890,00"},
      {-12350, ',', u"Valor Total: R$ -1,24"},
      {105000, '.', u"Valor Total: R$ 10.50"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(run::TextoValorTotal(Currency::FromRaw(c.escalado), c.separador), c.texto)
        << c.escalado;
}

TEST(TextosApuracao, DecimalSeparatorComesFromTheLocale) {
  EXPECT_EQ(run::SeparadorDecimal(std::locale::classic()), '.');
  try {
    // std::locale throws runtime_error for a name the system lacks; the catch turns that into a
    // failure that tells how to install it.
    EXPECT_EQ(run::SeparadorDecimal(std::locale("pt_BR.UTF-8")), ',');
  } catch (const std::runtime_error&) {
    ADD_FAILURE() << "locale pt_BR.UTF-8 missing: run scripts/install-deps.sh";
  }
}

// With nfce true the item does not matter. Otherwise item 0 is the sale, and the other items
// tried, -1 included, give the cancellation.
TEST(TextosApuracao, KindFollowsTheRadioButtonsAndTheList) {
  struct Caso {
    bool nfce;
    int item;
    run::TTipoApuracao tipo;
  } casos[] = {{true, 0, run::taNFe},
               {true, 1, run::taNFe},
               {false, 0, run::taCFeVenda},
               {false, 1, run::taCFeCancelamento},
               {false, -1, run::taCFeCancelamento}};
  for (const auto& c : casos) EXPECT_EQ(run::EscolherTipo(c.nfce, c.item), c.tipo);
}

}  // namespace
