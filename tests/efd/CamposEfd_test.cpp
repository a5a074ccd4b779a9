// The field formats of the EFD: dates ddmmaaaa, amounts with a decimal comma.
#include "auditoria/efd/CamposEfd.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using efd::ECampoEfd;

// Each row holds the expected date or nullopt, and nullopt means DataEfd has to throw. "20250101"
// has the right eight digits but still fails, because read as ddmmaaaa it is day 20 of month 25.
TEST(DataEfd, AceitaSoDatasQueExistem) {
  struct Caso {
    const char* campo;
    std::optional<TDateTime> esperado;
  } casos[] = {
      {"01012025", EncodeDate(2025, 1, 1)},
      {"31122024", EncodeDate(2024, 12, 31)},
      {"29022024", EncodeDate(2024, 2, 29)},
      {"29022025", std::nullopt},  // not a leap year
      {"31042025", std::nullopt},
      {"00012025", std::nullopt},
      {"01132025", std::nullopt},
      {"2025-01-01", std::nullopt},
      {"1012025", std::nullopt},  // seven digits
      {"010120255", std::nullopt},
      {"01 12025", std::nullopt},
      {"", std::nullopt},
      {"20250101", std::nullopt},  // year first
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    if (c.esperado)
      EXPECT_EQ(efd::DataEfd(c.campo, "DT_DOC"), *c.esperado);
    else
      EXPECT_THROW(efd::DataEfd(c.campo, "DT_DOC"), ECampoEfd);
  }
}

// Expected values are raw Currency units, 10000 to the whole unit, so "35,9" gives 359000 and
// "12,3456" uses all four decimals. Fourteen integer digits are accepted and fifteen are refused.
// At least one digit is required on each side of a comma.
TEST(ValorEfd, ConverteExatoComVirgulaDecimal) {
  struct Caso {
    const char* campo;
    std::optional<std::int64_t> escalado;
  } casos[] = {
      {"0", 0},
      {"0,00", 0},
      {"1500,00", 15000000},
      {"35,9", 359000},
      {"0,01", 100},
      {"12,3456", 123456},
      {"99999999999999,99", 999999999999999900},
      {"0,1", 1000},
      {"12,34567", std::nullopt},  // a fifth decimal cannot be kept exactly
      {"10.00", std::nullopt},
      {"1.500,00", std::nullopt},
      {"-1,00", std::nullopt},
      {",50", std::nullopt},
      {"1,", std::nullopt},
      {"1,2,3", std::nullopt},
      {"", std::nullopt},
      {" 1,00", std::nullopt},
      {"123456789012345", std::nullopt},  // fifteen integer digits
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    if (c.escalado)
      EXPECT_EQ(efd::ValorEfd(c.campo, "VL_DOC").Raw(), *c.escalado);
    else
      EXPECT_THROW(efd::ValorEfd(c.campo, "VL_DOC"), ECampoEfd);
  }
}

TEST(ValorEfd, MensagemNomeiaOCampoEOValor) {
  try {
    efd::ValorEfd("10.00", "VL_DOC");
    // Reached only when nothing is thrown; without it the test would pass if "10.00" were
    // accepted.
    FAIL();
  } catch (const ECampoEfd& e) {
    EXPECT_STREQ(e.what(), "valor inválido em VL_DOC: \"10.00\"");
  }
}

TEST(NumeroEfd, DigitosAteOMaximo) {
  EXPECT_EQ(efd::NumeroEfd("000000101", "NUM_DOC", 9), 101u);
  EXPECT_EQ(efd::NumeroEfd("999999999", "NUM_DOC", 9), 999999999u);
  // The limit counts digits, not magnitude: this number would fit in 32 bits but has ten digits.
  // Leading zeros are accepted within the nine.
  EXPECT_THROW(efd::NumeroEfd("1000000000", "NUM_DOC", 9), ECampoEfd);
  EXPECT_THROW(efd::NumeroEfd("", "NUM_DOC", 9), ECampoEfd);
  EXPECT_THROW(efd::NumeroEfd("12a", "NUM_DOC", 9), ECampoEfd);
}

TEST(Latin1ParaTexto, CadaByteESeuCaractere) {
  // 0x80..0x9F are C1 controls in ISO-8859-1, not the Windows-1252 signs.
  EXPECT_EQ(efd::Latin1ParaTexto("S\xC3O JO\xC3O \x80"), u"SÃO JOÃO \u0080");
  // The literal is split because \xFA followed by "ca" would be read as one longer hexadecimal
  // escape.
  EXPECT_EQ(TextoToUtf8(efd::Latin1ParaTexto("A\xE7\xFA"
                                             "car")),
            "Açúcar");
}

}  // namespace
