#include "xml/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "xml/Erros.h"

namespace {

TEST(Currency, FromDoubleRoundsHalvesToEven) {
  struct {
    double valor;
    std::int64_t escalado;
  } casos[] = {
      {0.00005, 0},    {0.00025, 2},     {0.00035, 4},     {-0.00035, -4}, {0.12345, 1234},
      {0.12355, 1236}, {2.50005, 25000}, {1.00005, 10001}, {10.5, 105000}, {-1234.5678, -12345678},
      {0, 0},
  };
  for (auto c : casos) EXPECT_EQ(Currency::FromDouble(c.valor).Raw(), c.escalado) << c.valor;
}

TEST(Currency, FromDoubleRejectsWhatDoesNotFit) {
  for (double v : {std::numeric_limits<double>::quiet_NaN(),
                   std::numeric_limits<double>::infinity(), 1e15, -1e15})
    EXPECT_THROW(Currency::FromDouble(v), EConvertError) << v;
}

TEST(Currency, ToString4) {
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
  for (int i = 0; i < 10; ++i) soma += Currency::FromDouble(0.1);
  EXPECT_EQ(soma, Currency::FromInt(1));
  EXPECT_EQ(Currency::FromInt(3) - Currency::FromRaw(1), Currency::FromRaw(29999));
  EXPECT_LT(Currency::FromRaw(-1), Currency());
  EXPECT_DOUBLE_EQ(Currency::FromRaw(-25).ToDouble(), -0.0025);
}

}  // namespace
