/*
 * Checks a fixed-point amount, held as a 64-bit count of ten-thousandths, at its edges: conversion
 * from double, text with two or four decimals, and arithmetic. The conversion is held to three
 * yardsticks: tables of known results, exact decimal arithmetic done digit by digit, and a second,
 * simpler conversion. The random inputs come from fixed seeds, and the failing value is printed
 * with 17 digits, enough to identify the double. Amounts outside the 64-bit range, infinities and
 * NaN must be refused.
 */
#include "xml/Currency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "xml/Erros.h"

namespace {

// The expected values come from the exact binary value of each double: the
// double nearest 0.12345 lies a little above it, that of 0.12355 below.
TEST(Currency, FromDoubleRoundsTheExactValueOfTheDoubleOnce) {
  // escalado is the amount times 10 000. 0.03125 is exactly 312.5 ten-thousandths and goes to the
  // even 312, while 0.09375 is 937.5 and goes to 938. Multiplying in floating point first could
  // turn a near half into an exact one and change the result.
  struct {
    double valor;
    std::int64_t escalado;
  } casos[] = {
      {0.12345, 1235},
      {0.12355, 1235},
      {123.45675, 1234567},
      {0.00005, 1},
      {0.00025, 3},
      {0.00035, 3},
      {-0.00035, -3},
      {2.50005, 25000},
      {1.00005, 10001},
      {10.5, 105000},
      {-1234.5678, -12345678},
      {0, 0},
      {-0.0, 0},
      {0.1, 1000},
      {1e-300, 0},
      {-1e-300, 0},
      {5e-324, 0},
      // halves the double holds exactly go to the even neighbour
      {0.03125, 312},
      {0.09375, 938},
      {-0.03125, -312},
      {-0.09375, -938},
      {0.15625, 1562},
  };
  for (auto c : casos) EXPECT_EQ(Currency::FromDouble(c.valor).Raw(), c.escalado) << c.valor;
}

// The exact decimal value of a double, x 10 000, rounded half to even by
// decimal digits: the double is m x 2^e, and m x 10 000 x 5^-e has -e
// decimals when e < 0.
std::string Referencia(double valor) {
  // For 0.03125 the digits end up as 312 followed by a fraction of exactly one half; 312 is even,
  // so the answer is "312".
  int expoente = 0;
  const double fracao = std::frexp(std::fabs(valor), &expoente);
  // frexp leaves a fraction in [0.5, 1), or 0 for zero; a double has at most 53 significant bits,
  // so scaling by 2^53 gives a whole number with nothing lost.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fracao, 53));
  expoente -= 53;
  // Decimal digits, least significant first.
  std::vector<int> digitos;
  // The empty() test makes zero produce one digit, which the later steps rely on.
  for (std::uint64_t m = mantissa; m != 0 || digitos.empty(); m /= 10)
    digitos.push_back(static_cast<int>(m % 10));
  digitos.insert(digitos.begin(), 4, 0);  // x 10 000
  // Multiplies in place as on paper. With factors up to 5 the carry stays at 4 or less, since 9 x
  // 5 + 4 = 49.
  auto multiplicar = [&](int fator) {
    int vaiUm = 0;
    for (int& d : digitos) {
      const int v = d * fator + vaiUm;
      d = v % 10;
      vaiUm = v / 10;
    }
    for (; vaiUm != 0; vaiUm /= 10) digitos.push_back(vaiUm % 10);
  };
  int decimais = 0;
  for (; expoente > 0; --expoente) multiplicar(2);
  // Halving equals multiplying by 5 and moving the decimal point one place, so no digit is ever
  // dropped.
  for (; expoente < 0; ++expoente, ++decimais) multiplicar(5);
  while (static_cast<int>(digitos.size()) <= decimais) digitos.push_back(0);
  // Integer part, and the fraction compared with one half.
  std::string inteiro;
  // Copies the digits above the decimal point, most significant first. Testing before the
  // decrement ends the loop without wrapping the unsigned index, even when there are no decimals.
  for (auto i = digitos.size(); i-- > static_cast<std::size_t>(decimais);)
    inteiro.push_back(static_cast<char>('0' + digitos[i]));
  int meio = 0;  // -1 below a half, 0 a half, 1 above
  if (decimais > 0) {
    // The first decimal alone settles the comparison unless it is 5; then a nonzero digit after it
    // means above a half, and only zeros mean exactly a half.
    const int primeiro = digitos[static_cast<std::size_t>(decimais - 1)];
    bool resto = false;
    for (int i = 0; i < decimais - 1; ++i) resto = resto || digitos[static_cast<std::size_t>(i)];
    meio = primeiro > 5 || (primeiro == 5 && resto) ? 1 : primeiro < 5 ? -1 : 0;
  } else {
    meio = -1;
  }
  const bool impar = (inteiro.back() - '0') % 2 == 1;
  if (meio > 0 || (meio == 0 && impar)) {
    // Adds one to the text: trailing nines become zeros and the carry moves left, so "1299"
    // becomes "1300" and "999" gains a digit to become "1000".
    int i = static_cast<int>(inteiro.size()) - 1;
    for (; i >= 0 && inteiro[static_cast<std::size_t>(i)] == '9'; --i)
      inteiro[static_cast<std::size_t>(i)] = '0';
    if (i < 0)
      inteiro.insert(inteiro.begin(), '1');
    else
      ++inteiro[static_cast<std::size_t>(i)];
  }
  // For a text of zeros alone the search gives npos, and the cap at size - 1 keeps the last "0".
  inteiro.erase(0, std::min(inteiro.find_first_not_of('0'), inteiro.size() - 1));
  // An integer has no negative zero, so -0.0 and tiny negative values must give "0" to match the
  // text of Raw().
  return (std::signbit(valor) && inteiro != "0" ? "-" : "") + inteiro;
}

TEST(Currency, FromDoubleAgreesWithExactDecimalArithmetic) {
  std::mt19937_64 sorteio(20261215);
  std::vector<double> valores;
  // Decimal texts with a fifth decimal place, near the halves, at every size.
  for (int i = 0; i < 20000; ++i) {
    const int digitos = std::uniform_int_distribution<int>(1, 15)(sorteio);
    std::string texto = std::to_string(sorteio() % 10000000000000000ull).substr(0, digitos);
    // The point goes before the last five characters: "1234567" becomes "12.34567". Shorter texts
    // get it in front, and a zero is then added before it.
    texto.insert(texto.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(texto.size(), 5)),
                 '.');
    if (texto.front() == '.') texto.insert(texto.begin(), '0');
    valores.push_back((i % 2 ? -1 : 1) * std::strtod(texto.c_str(), nullptr));
  }
  // Dyadic fractions n / 2^k: some are exact halves of a ten-thousandth (1/32).
  for (int k = 1; k <= 40; ++k)
    for (int n = 1; n < 200; n += 2) valores.push_back(std::ldexp(n, -k));
  // Any 53-bit mantissa from about 1e-9 up to the range's end, and its neighbours.
  std::uniform_int_distribution<int> expoentes(-82, -3);
  while (valores.size() < 60000) {
    // The shift leaves 53 random bits and the OR sets the top one, so the integer lies in [2^52,
    // 2^53) and converts to double exactly.
    const auto mantissa = static_cast<double>(sorteio() >> 11 | 1ull << 52);
    const double v = std::ldexp(mantissa, expoentes(sorteio)) * (sorteio() % 2 ? -1 : 1);
    // The limit is about 9.2234e14; stopping at 9.2e14 keeps each value and its neighbours where
    // FromDouble does not throw.
    if (std::fabs(v) >= 9.2e14) continue;
    valores.push_back(v);
    valores.push_back(std::nextafter(v, 0.0));
    valores.push_back(std::nextafter(v, 1e300));
  }
  for (double v : valores)
    ASSERT_EQ(std::to_string(Currency::FromDouble(v).Raw()), Referencia(v))
        << std::setprecision(17) << v;
}

// The conversion reads the double's bits; the plain one goes through frexp.
TEST(Currency, FromDoubleAgreesWithThePlainConversionOnEveryKindOfDouble) {
  std::vector<double> valores = {0.0,
                                 -0.0,
                                 std::numeric_limits<double>::denorm_min(),
                                 -std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 0x1p50,
                                 std::nextafter(0x1p50, 0.0),
                                 -0x1p50,
                                 0x1p-15,
                                 0x1p-16,
                                 std::nextafter(0x1p-15, 1.0),
                                 0.00005,
                                 -0.00005,
                                 922337203685477.5,
                                 -922337203685477.5};
  std::mt19937_64 sorteio(20270102);
  // Any bit pattern: every exponent, subnormals and NaNs included.
  for (int i = 0; i < 20000; ++i) valores.push_back(std::bit_cast<double>(sorteio()));
  // Exponents where the rounding and the range are decided.
  std::uniform_int_distribution<std::uint64_t> campos(1022 - 20, 1022 + 52);
  for (int i = 0; i < 40000; ++i) {
    // Keeps a random sign and mantissa and puts the drawn number in the exponent field. Fields
    // 1002 to 1074 give magnitudes from 2^-21 to just under 2^52, which span the rounding of small
    // amounts and the limit near 2^49.7.
    const std::uint64_t bits = (sorteio() & (1ull << 63 | ((1ull << 52) - 1))) | campos(sorteio)
                                                                                     << 52;
    valores.push_back(std::bit_cast<double>(bits));
  }
  for (double v : valores) {
    const std::optional<Currency> rapida = Currency::DeDouble(v),
                                  simples = Currency::DeDoubleSimples(v);
    // Presence must be compared first: once it matches, a value in rapida means simples has one
    // too, and both can be dereferenced.
    ASSERT_EQ(rapida.has_value(), simples.has_value()) << std::setprecision(17) << v;
    if (rapida) {
      ASSERT_EQ(rapida->Raw(), simples->Raw()) << std::setprecision(17) << v;
    }
  }
}

TEST(Currency, FromDoubleTakesEveryAmountCurrencyHolds) {
  // Doubles of this size are 0.125 apart. The largest one accepted, 922337203685477.5, scales to
  // 9223372036854775000, only 807 below the largest 64-bit integer.
  struct {
    double valor;
    std::int64_t escalado;
  } casos[] = {
      {921999999999999.75, 9219999999999997500},
      // the double nearest 921999999999999.99
      {921999999999999.99, 9220000000000000000},
      {922337203685477.5, 9223372036854775000},
      {-922337203685477.5, -9223372036854775000},
  };
  for (auto c : casos)
    EXPECT_EQ(Currency::FromDouble(c.valor).Raw(), c.escalado) << std::setprecision(17) << c.valor;
}

TEST(Currency, FromDoubleRejectsWhatDoesNotFit) {
  for (double v :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        // no doubles: their nearest ones, +-922337203685477.625, lie outside
        922337203685477.5807, -922337203685477.5808, 1e15, -1e15, 1e300})
    EXPECT_THROW(Currency::FromDouble(v), EConvertError) << v;
}

TEST(Currency, ToString4) {
  // The sign must survive a zero integer part, as in -1. The minimum has no positive counterpart
  // in 64 bits, so negating it before formatting would overflow.
  struct {
    std::int64_t escalado;
    const char* texto;
  } casos[] = {{0, "0.0000"},
               {123400, "12.3400"},
               {-123400, "-12.3400"},
               {-1, "-0.0001"},
               {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"}};
  for (auto c : casos) EXPECT_EQ(Currency::FromRaw(c.escalado).ToString4(), c.texto);
}

TEST(Currency, ToString2RoundsHalvesToEven) {
  // The last two of the four decimals are rounded away. 12345650 is a tie that stays at the even
  // 56, and 12345651 is just past it and goes to 57. -50 rounds to zero and loses its sign; 999950
  // carries into the integer part.
  struct {
    std::int64_t escalado;
    const char* texto;
  } casos[] = {
      {12345650, "1234,56"}, {12345750, "1234,58"}, {12345651, "1234,57"}, {-12345750, "-1234,58"},
      {-50, "0,00"},         {-51, "-0,01"},        {0, "0,00"},           {995000, "99,50"},
      {999950, "100,00"},
  };
  for (auto c : casos)
    EXPECT_EQ(Currency::FromRaw(c.escalado).ToString2(','), c.texto) << c.escalado;
  EXPECT_EQ(Currency::FromRaw(15000).ToString2('.'), "1.50");
}

TEST(Currency, ArithmeticIsExactOnTheScaledInteger) {
  Currency soma;
  // Each 0.1 becomes exactly 1000 units, so ten of them make 10000, which is one. The same sum in
  // doubles falls just short of 1.
  for (int i = 0; i < 10; ++i) soma += Currency::FromDouble(0.1);
  EXPECT_EQ(soma, Currency::FromInt(1));
  EXPECT_EQ(Currency::FromInt(3) - Currency::FromRaw(1), Currency::FromRaw(29999));
  EXPECT_LT(Currency::FromRaw(-1), Currency());
  EXPECT_DOUBLE_EQ(Currency::FromRaw(-25).ToDouble(), -0.0025);
}

}  // namespace
