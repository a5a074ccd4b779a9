// The reader's shorter conversions must give what the plain ones give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

#include "nfe/AtalhosConversao.h"
#include "xml/Utilidades.h"

namespace {

// Compares two shortcuts with the general functions they stand in for: TextoDoCodigo with
// Variant::AsTexto, and TemAlgarismo with whether OnlyNumber leaves anything. The expected side is
// computed by the general function, so the tests demand agreement and not a particular text. Named
// cases cover the edges, and a random run adds 20000 numbers around the digits.
struct Valor {
  const char* nome;
  Variant valor;
};

void PrintTo(const Valor& caso, std::ostream* os) {
  *os << caso.nome;
}

class TextoDoCodigo : public ::testing::TestWithParam<Valor> {};

TEST_P(TextoDoCodigo, PrintsAsAsTextoDoes) {
  // TextoDoCodigo is handed a value it may consume, so it gets a copy and the parameter stays
  // whole for the comparison.
  Variant copia = GetParam().valor;
  EXPECT_TRUE(nfe::TextoDoCodigo(std::move(copia)) == GetParam().valor.AsTexto());
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The nextafter values lie one representable step from 1 or 9, so a shortcut that truncated or
// rounded would take them for the digit.
INSTANTIATE_TEST_SUITE_P(
    Valores, TextoDoCodigo,
    ::testing::Values(
        Valor{"Zero", Variant::DeDouble(0)}, Valor{"ZeroNegativo", Variant::DeDouble(-0.0)},
        Valor{"Um", Variant::DeDouble(1)}, Valor{"Cinco", Variant::DeDouble(5)},
        Valor{"Nove", Variant::DeDouble(9)}, Valor{"Dez", Variant::DeDouble(10)},
        Valor{"MenosUm", Variant::DeDouble(-1)}, Valor{"UmEMeio", Variant::DeDouble(1.5)},
        Valor{"QuaseUm", Variant::DeDouble(std::nextafter(1.0, 0.0))},
        Valor{"LogoAposNove", Variant::DeDouble(std::nextafter(9.0, 10.0))},
        Valor{"LogoAntesDeNove", Variant::DeDouble(std::nextafter(9.0, 0.0))},
        Valor{"Minusculo", Variant::DeDouble(1e-300)}, Valor{"Enorme", Variant::DeDouble(1e300)},
        Valor{"Infinito", Variant::DeDouble(kInf)},
        Valor{"NaoNumero", Variant::DeDouble(std::nan(""))},
        Valor{"Inteiro", Variant::DeInteiro(3)}, Valor{"Texto", Variant::DeTexto(u" 01 ")},
        Valor{"Vazio", Variant()}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(TextoDoCodigoSorteado, PrintsAsAsTextoDoesNearTheDigits) {
  std::mt19937_64 gerador(20270102);
  // The range reaches past both ends of 0 to 9, so negative and two-digit numbers occur too.
  std::uniform_real_distribution<double> perto(-2.0, 12.0);
  for (int i = 0; i < 20000; ++i) {
    // Whole numbers half of the time, so that the digits are met often.
    const double d = i % 2 ? perto(gerador) : std::round(perto(gerador));
    ASSERT_TRUE(nfe::TextoDoCodigo(Variant::DeDouble(d)) == Variant::DeDouble(d).AsTexto())
        << "valor: " << d;
  }
}

struct Texto_ {
  const char* nome;
  Texto texto;
};

void PrintTo(const Texto_& caso, std::ostream* os) {
  *os << caso.nome;
}

class TemAlgarismo : public ::testing::TestWithParam<Texto_> {};

TEST_P(TemAlgarismo, AgreesWithTheDigitsOfOnlyNumber) {
  EXPECT_EQ(nfe::TemAlgarismo(GetParam().texto), !OnlyNumber(GetParam().texto).empty());
}

// The slash and the colon are the characters just before 0 and just after 9, which exposes a range
// check off by one.
INSTANTIATE_TEST_SUITE_P(
    Textos, TemAlgarismo,
    ::testing::Values(Texto_{"Vazio", u""}, Texto_{"SoLetras", u"NFe"},
                      Texto_{"Chave", u"NFe35200114200166000187650010000000011000000019"},
                      Texto_{"UmNoFim", u"NFe9"}, Texto_{"ZeroNoInicio", u"0NFe"},
                      Texto_{"VizinhosDosAlgarismos", u"/:"},
                      Texto_{"AlgarismosLargos", u"\uFF11\u0661"}, Texto_{"Brancos", u"  \t"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
