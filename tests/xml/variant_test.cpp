/*
 * Checks a value that holds text, an integer, a double or a date-time and converts itself on
 * request. Which conversions work depends on the kind held: an integer converts to everything
 * tried here, while other kinds raise EConvertError for some targets. Rounding into text and into
 * Currency is pinned down with values close to a half. The last test checks the digits behind the
 * text form against snprintf.
 */
#include "xml/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "xml/Erros.h"

namespace {

TEST(Variant, DefaultHoldsTheEmptyText) {
  Variant v;
  EXPECT_EQ(v.TipoValor(), Variant::Tipo::vtTexto);
  EXPECT_EQ(v.AsTexto(), u"");
  EXPECT_EQ(v, Variant::DeTexto(u""));
  // An empty text and the integer zero are different values; equality does not convert one into
  // the other.
  EXPECT_NE(v, Variant::DeInteiro(0));
}

TEST(Variant, TextIntoIntegerIsStrict) {
  struct {
    TextoView texto;
    // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int. The texts one step beyond either limit are among those that must raise.
    std::int32_t valor;
  } validos[] = {{u"12", 12},
                 {u"  -7", -7},
                 {u"+5", 5},
                 {u"007", 7},
                 {u"2147483647", 2147483647},
                 {u"-2147483648", -2147483647 - 1}};
  // Blanks are accepted before the number but not after it: "  -7" converts and "12 " raises.
  for (auto c : validos) EXPECT_EQ(Variant::DeTexto(Texto(c.texto)).AsInteger(), c.valor);
  for (TextoView t : {u"", u" ", u"12 ", u"1.5", u"abc", u"-", u"2147483648", u"-2147483649",
                      u"99999999999999999999", u"0x10", u"1e3"})
    EXPECT_THROW(Variant::DeTexto(Texto(t)).AsInteger(), EConvertError) << TextoToUtf8(t);
}

TEST(Variant, IntegerConvertsToEveryKind) {
  Variant v = Variant::DeInteiro(-5);
  EXPECT_EQ(v.AsTexto(), u"-5");
  EXPECT_EQ(v.AsInteger(), -5);
  EXPECT_EQ(v.AsCurrency(), Currency::FromInt(-5));
  EXPECT_EQ(v.AsDouble(), -5.0);
  EXPECT_EQ(v.AsDateTime(), -5.0);
}

// Fifteen digits are kept and trailing zeros dropped, so 0.1 + 0.2 shows as 0,3. The exponent form
// begins where the whole part would need 16 digits, at 1E15, and below 0,0001. The comma is the
// default mark.
TEST(Variant, DoubleIntoTextUsesGeneralFormWith15Digits) {
  struct {
    double valor;
    TextoView texto;
  } casos[] = {
      {0, u"0"},
      {10.5, u"10,5"},
      {-2.5, u"-2,5"},
      {100, u"100"},
      {1.0 / 3, u"0,333333333333333"},
      {2.0 / 3, u"0,666666666666667"},
      {0.0001, u"0,0001"},
      {0.00001, u"1E-5"},
      {0.000015, u"1,5E-5"},
      {1e14, u"100000000000000"},
      {1e15, u"1E15"},
      {123456789012345678.0, u"1,23456789012346E17"},
      {0.1 + 0.2, u"0,3"},
  };
  for (auto c : casos) EXPECT_EQ(Variant::DeDouble(c.valor).AsTexto(), c.texto) << c.valor;
  EXPECT_EQ(Variant::DeDouble(10.5).AsTexto(u'.'), u"10.5");
}

// The doubles nearest 0.00025 and 0.00035 lie just above and below them.
TEST(Variant, DoubleIntoCurrencyRoundsItsExactValueHalvesToEven) {
  // Raw counts ten-thousandths. 0.00025 lies just above 2.5 of them and 0.00035 just below 3.5, so
  // both give 3 and neither is a tie. 0.03125 is exact in binary, a true tie at 312.5, and goes to
  // the even 312.
  EXPECT_EQ(Variant::DeDouble(0.00025).AsCurrency().Raw(), 3);
  EXPECT_EQ(Variant::DeDouble(0.00035).AsCurrency().Raw(), 3);
  EXPECT_EQ(Variant::DeDouble(0.03125).AsCurrency().Raw(), 312);
  EXPECT_EQ(Variant::DeDouble(10.5).AsCurrency(), Currency::FromRaw(105000));
  EXPECT_EQ(Variant::DeDouble(10.5).AsDouble(), 10.5);
}

TEST(Variant, AFieldBeyondCurrencysRangeReadsAsZero) {
  EXPECT_THROW(Variant::DeDouble(1e300).AsCurrency(), EConvertError);
  // AsCurrencyDeCampo turns a double out of range into zero where AsCurrency raises. A text still
  // raises in both, since there the kind is wrong and not the size.
  EXPECT_EQ(Variant::DeDouble(1e300).AsCurrencyDeCampo(), Currency());
  EXPECT_EQ(Variant::DeDouble(-1e15).AsCurrencyDeCampo(), Currency());
  // Close below the upper limit: the raw value 9219999999999997500 still fits in 64 signed bits,
  // whose largest value is 9223372036854775807.
  EXPECT_EQ(Variant::DeDouble(921999999999999.75).AsCurrencyDeCampo().Raw(), 9219999999999997500);
  EXPECT_EQ(Variant::DeDouble(0.12345).AsCurrencyDeCampo().Raw(), 1235);
  EXPECT_EQ(Variant::DeInteiro(-7).AsCurrencyDeCampo(), Currency::FromInt(-7));
  EXPECT_THROW(Variant::DeTexto(u"1").AsCurrencyDeCampo(), EConvertError);
}

TEST(Variant, DateTimeIsANumber) {
  Variant v = Variant::DeDataHora(45366.5);
  EXPECT_EQ(v.AsDateTime(), 45366.5);
  EXPECT_EQ(v.AsDouble(), 45366.5);
}

TEST(Variant, ConversionsTheReadersNeverMakeRaise) {
  // Every value is 1, which would fit any of the targets, so it is the kind alone that makes the
  // conversions raise.
  Variant texto = Variant::DeTexto(u"1"), data = Variant::DeDataHora(1),
          numero = Variant::DeDouble(1);
  EXPECT_THROW(texto.AsCurrency(), EConvertError);
  EXPECT_THROW(texto.AsDouble(), EConvertError);
  EXPECT_THROW(texto.AsDateTime(), EConvertError);
  EXPECT_THROW(data.AsTexto(), EConvertError);
  EXPECT_THROW(data.AsInteger(), EConvertError);
  EXPECT_THROW(data.AsCurrency(), EConvertError);
  EXPECT_THROW(numero.AsInteger(), EConvertError);
}

}  // namespace

// The digits behind the general form, without the C library's printf, must
// be printf's own: doubles of every magnitude, halfway cases and neighbours
// of round numbers.
TEST(Variant, ScientificDigitsAreThoseOfPrintf) {
  std::mt19937_64 gerador(20261215);
  // Includes the smallest and largest positive doubles. 999999999999999.9 rounds up through all
  // its digits to 1.00000000000000e+15, so the carry has to raise the exponent.
  std::vector<double> valores = {1.0,   0.1,     0.5,  1e-300, 5e-324,  1.7976931348623157e308,
                                 123.5, 0.00005, 1e15, 1e-5,   2.5e-15, 999999999999999.9};
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = gerador();
    double v = 0;
    // Random bits read as a double spread the values over the whole range of exponents, which
    // drawing from an interval would not do. Infinities and NaN come up as well and are left out
    // below.
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) valores.push_back(v);
    // Amounts with few decimals, as documents hold them.
    valores.push_back(static_cast<double>(gerador() % 100000000) / 10000.0);
    // The neighbour nearer zero of a multiple of 1/8 has a long run of nines or a tail just under
    // a half, where rounding from too few digits goes wrong.
    valores.push_back(std::nextafter(static_cast<double>(gerador() % 1000) / 8.0, 0.0));
  }
  for (double valor : valores) {
    // Zero is tried with both signs, and printf writes the minus of -0.0.
    for (double v : {valor, -valor}) {
      char esperado[40];
      // One digit before the point and 14 after it are the 15 digits of the general form. The
      // longest result takes 22 characters and fits the buffer.
      std::snprintf(esperado, sizeof esperado, "%.14e", v);
      ASSERT_EQ(Cientifico14(v), esperado) << v;
    }
  }
}
