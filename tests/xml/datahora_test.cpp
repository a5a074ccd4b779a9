/*
 * Checks dates held as a number of days, whose whole part counts from 30 December 1899 and whose
 * fraction is the time of day. Encoding, decoding and the two text forms are tested on known
 * values, on the first and last years accepted, and on input that must be refused.
 */
#include "xml/DataHora.h"

#include <gtest/gtest.h>

#include "xml/Erros.h"

namespace {

// Encoded while globals of other files may not be initialised yet.
const TDateTime kDataEstatica = EncodeDate(1900, 1, 1);

TEST(DataHora, EncodeDateWorksDuringStaticInitialisation) {
  EXPECT_EQ(kDataEstatica, 2.0);
}

TEST(DataHora, EncodeDateCountsDaysFrom18991230) {
  // Whole day counts are exact in a double, so plain equality is right here.
  struct {
    int ano, mes, dia;
    double dias;
  } casos[] = {
      {1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},         {2024, 3, 15, 45366},
      {2000, 2, 29, 36585}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (auto c : casos)
    EXPECT_EQ(EncodeDate(c.ano, c.mes, c.dia), c.dias) << c.ano << "-" << c.mes << "-" << c.dia;
}

TEST(DataHora, EncodeDateRejectsDatesThatDoNotExist) {
  // 1900 is divisible by 4 but not a leap year, as a century must divide by 400. Years run from 1
  // to 9999.
  struct {
    int ano, mes, dia;
  } casos[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},
               {2024, 1, 0},  {2024, 1, 32}, {0, 1, 1},     {10000, 1, 1}, {-1, 1, 1}};
  for (auto c : casos) {
    EXPECT_THROW(EncodeDate(c.ano, c.mes, c.dia), EConvertError)
        << c.ano << "-" << c.mes << "-" << c.dia;
    // The starting value shows that a failed attempt leaves the output argument untouched.
    TDateTime r = 123;
    EXPECT_FALSE(TryEncodeDate(c.ano, c.mes, c.dia, r));
    EXPECT_EQ(r, 123);
  }
}

TEST(DataHora, EncodeTimeIsTheFractionOfADay) {
  EXPECT_EQ(EncodeTime(0, 0, 0), 0.0);
  EXPECT_EQ(EncodeTime(12, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 30, 0), 0.2708333333333333);
  EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
}

TEST(DataHora, EncodeTimeRejectsImpossibleTimes) {
  struct {
    int h, m, s, ms;
  } casos[] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
               {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, -1, 0, 0}};
  for (auto c : casos)
    EXPECT_THROW(EncodeTime(c.h, c.m, c.s, c.ms), EConvertError) << c.h << ":" << c.m << ":" << c.s;
}

TEST(DataHora, DecodeReversesEncode) {
  struct {
    int ano, mes, dia, h, m, s;
  } casos[] = {{2024, 2, 29, 13, 45, 7},
               {1899, 12, 30, 0, 0, 0},
               {1, 1, 1, 23, 59, 59},
               {9999, 12, 31, 0, 0, 1}};
  for (auto c : casos) {
    // Time is added forward from the day even before day zero: 0001-01-01 23:59:59 is about
    // -693592.00001, which truncation would place on the following day. In year 9999 doubles are
    // some 40 microseconds apart, so a second is not held exactly and cutting off the remainder
    // could lose it.
    DataDecodificada d =
        DecodeDateTime(EncodeDate(c.ano, c.mes, c.dia) + EncodeTime(c.h, c.m, c.s));
    EXPECT_EQ(d.ano, c.ano);
    EXPECT_EQ(d.mes, c.mes);
    EXPECT_EQ(d.dia, c.dia);
    EXPECT_EQ(d.hora, c.h);
    EXPECT_EQ(d.minuto, c.m);
    EXPECT_EQ(d.segundo, c.s);
  }
}

TEST(DataHora, DayAsIsoAndAsBrazilianText) {
  // One second before midnight must not round up to the next day, and the year is padded to four
  // digits.
  struct {
    const char* nome;
    TDateTime valor;
    const char* iso;
    const char* brasileira;
  } casos[] = {
      {"dia e mês de um dígito", EncodeDate(2024, 6, 5), "2024-06-05", "05/06/2024"},
      {"a hora não conta", EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 59), "2026-12-31",
       "31/12/2026"},
      {"ano de um dígito", EncodeDate(7, 1, 2), "0007-01-02", "02/01/0007"},
      {"29 de fevereiro", EncodeDate(2028, 2, 29), "2028-02-29", "29/02/2028"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DataIso(c.valor), c.iso) << c.nome;
    EXPECT_EQ(DataDiaMesAno(c.valor), c.brasileira) << c.nome;
  }
}

}  // namespace
