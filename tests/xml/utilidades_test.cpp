/*
 * Checks the number readers and small text helpers, mostly with tables of inputs and expected
 * results that each test walks in a loop. One reader raises EConvertError on text it can't
 * convert, the other hands back a default for the same kind of text, and both accept a comma or a
 * point as decimal mark. The final test compares the raising reader bit for bit with
 * std::from_chars on random decimals.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "xml/Erros.h"
#include "xml/Utilidades.h"

namespace {

struct CasoNumero {
  Texto texto;
  double esperado;
};

// Both marks are read as the decimal mark, whatever the machine's locale.
const CasoNumero kNumeros[] = {
    {u"12,5", 12.5},   {u" 12.5 ", 12.5},        {u"\t7,25\r\n", 7.25}, {u"0", 0},
    {u"-3,75", -3.75}, {u"+2.5", 2.5},           {u"1.000", 1.0},       {u"0,1", 0.1},
    {u"42", 42},       {u"1234.5678", 1234.5678}};

// A single mark is always the decimal one, so "1.000" is one and not a thousand. Blanks, tabs and
// line ends around the number are ignored.
TEST(StringToFloat, AceitaPontoOuVirgulaComoMarcaDecimal) {
  for (const CasoNumero& c : kNumeros) {
    SCOPED_TRACE(TextoToUtf8(c.texto));
    // Allows a few units in the last place; exact equality is demanded by the test on random
    // decimals further down.
    EXPECT_DOUBLE_EQ(StringToFloat(c.texto), c.esperado);
  }
}

// Thousands separators, empty text, blanks only, letters and lone signs fail.
const Texto kInvalidos[] = {u"1.234,56", u"1,2,3", u"",  u"   ", u"abc", u"12a",
                            u"1 2",      u"-",     u"+", u"+-5", u".",   u"R$ 5"};

// Two marks are an error even when they differ, and a blank inside the number fails although
// blanks around it are accepted.
TEST(StringToFloat, TextoQueNaoConverteLevantaEConvertError) {
  for (const Texto& t : kInvalidos) {
    SCOPED_TRACE(TextoToUtf8(t));
    EXPECT_THROW(StringToFloat(t), EConvertError);
  }
}

struct CasoDef {
  Texto texto;
  double padrao;
  double esperado;
};

// The pair "0" with default -1 tells a zero that was read from a default that was handed back.
const CasoDef kComPadrao[] = {{u"", 7, 7},       {u"abc", 0, 0},   {u"  ", -1, -1},
                              {u"0", -1, 0},     {u"2,5", 0, 2.5}, {u"1.234,56", 9, 9},
                              {u" 3.5 ", 0, 3.5}};

TEST(StringToFloatDef, PadraoQuandoNaoConverteSemLevantar) {
  for (const CasoDef& c : kComPadrao) {
    SCOPED_TRACE(TextoToUtf8(c.texto));
    EXPECT_DOUBLE_EQ(StringToFloatDef(c.texto, c.padrao), c.esperado);
  }
}

struct CasoTexto {
  Texto texto;
  Texto esperado;
};

// U+0663 and U+FF11 are digits of other scripts and are dropped.
const CasoTexto kSoNumeros[] = {{u"12.345.678/0001-95", u"12345678000195"},
                                {u"", u""},
                                {u"-1,5 a\u0663\uFF11b9", u"159"},
                                {u"abc", u""}};

// Signs and marks are dropped like letters, so "-1,5" contributes 15. Leading zeros stay, because
// the result is a text of digits and not a value.
TEST(OnlyNumber, SoOsDigitosAsciiNaOrdem) {
  for (const CasoTexto& c : kSoNumeros) EXPECT_EQ(OnlyNumber(c.texto), c.esperado);
}

struct CasoVazio {
  Texto texto;
  bool doTrim;
  Texto esperado;
};

// doTrim decides only whether blanks count as empty: " a " comes back with its blanks even when it
// is true.
const CasoVazio kSeVazio[] = {{u" a ", true, u" a "},     {u"   ", true, u"padrão"},
                              {u"   ", false, u"   "},    {u"", false, u"padrão"},
                              {u"\t\n", true, u"padrão"}, {u"x", false, u"x"}};

TEST(IfEmptyThen, PadraoSoParaTextoVazioETextoDevolvidoSemAparar) {
  for (const CasoVazio& c : kSeVazio) {
    SCOPED_TRACE(TextoToUtf8(c.texto));
    EXPECT_EQ(IfEmptyThen(c.texto, u"padrão", c.doTrim), c.esperado);
  }
  EXPECT_EQ(IfEmptyThen(u"  ", u"padrão"), u"padrão");  // trims unless told otherwise
}

TEST(EstaVazio, SoComprimentoZeroEVazio) {
  EXPECT_TRUE(EstaVazio(u""));
  EXPECT_FALSE(EstaVazio(u" "));
  EXPECT_FALSE(EstaVazio(u"a"));
}

// Plain decimals take a shorter road than the general parser; both must give
// the very same double, sign of zero included, for every length of digits.
TEST(StringToFloat, PlainDecimalsGiveTheCorrectlyRoundedValue) {
  std::mt19937_64 gerador(20261215);
  for (int i = 0; i < 20000; ++i) {
    // Up to 12 digits before the mark and 9 after it make 21, more than a double can hold exactly,
    // so rounding is tested too.
    const int inteiros = 1 + static_cast<int>(gerador() % 12),
              decimais = static_cast<int>(gerador() % 10);
    std::string texto = gerador() % 4 == 0 ? "-" : "";
    for (int d = 0; d < inteiros; ++d) texto += static_cast<char>('0' + gerador() % 10);
    if (decimais > 0) texto += '.';
    for (int d = 0; d < decimais; ++d) texto += static_cast<char>('0' + gerador() % 10);
    double esperado = 0;
    // from_chars ignores the locale and expects a point, which is why the text is built with one.
    // It also takes a leading minus, the only sign generated here.
    std::from_chars(texto.data(), texto.data() + texto.size(), esperado);
    const double lido = StringToFloat(Widen(texto));
    EXPECT_EQ(lido, esperado) << texto;
    // -0.0 and 0.0 compare equal, so a text such as "-0.00" needs its sign checked separately.
    EXPECT_EQ(std::signbit(lido), std::signbit(esperado)) << texto;
  }
}

}  // namespace
