/*
 * Converts between calendar fields and TDateTime by counting days from 0001-01-01 and shifting
 * that count by the 1899-12-30 epoch. The Try functions hold the range checks and the arithmetic;
 * the Encode functions wrap them and turn a refusal into EConvertError. DecodeDateTime runs the
 * inverse, and both text formatters go through it, so they share its rounding to the millisecond.
 */
#include "xml/DataHora.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "xml/Erros.h"

namespace {
constexpr bool Bissexto(int a) {
  return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}
constexpr int DiasNoMes(int a, int m) {
  constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must already be within 1 to 12, as it indexes the table.
  return m == 2 && Bissexto(a) ? 29 : dias[m - 1];
}
// Days from 0001-01-01 to the given date.
constexpr long long DiasDesdeAnoUm(int a, int m, int d) {
  long long y = a - 1;
  // Leap days of the y complete years: for 1899, y = 1898 gives 474 - 18 + 4 = 460.
  long long n = y * 365 + y / 4 - y / 100 + y / 400;
  for (int k = 1; k < m; ++k) n += DiasNoMes(a, k);
  return n + d - 1;
}
// Constant-initialised, so dates encoded during static initialisation are right too.
constexpr long long kDeltaDelphi = DiasDesdeAnoUm(1899, 12, 30);
}  // namespace

bool TryEncodeDate(int a, int m, int d, TDateTime& r) {
  // The month is tested before DiasNoMes reads its table; on refusal r keeps its old value.
  if (a < 1 || a > 9999 || m < 1 || m > 12 || d < 1 || d > DiasNoMes(a, m)) return false;
  r = static_cast<double>(DiasDesdeAnoUm(a, m, d) - kDeltaDelphi);
  return true;
}

bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& r) {
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  // Fraction of a day: 18:00 is 64800000 / 86400000 = 0.75.
  r = (h * 3600000.0 + n * 60000.0 + s * 1000.0 + ms) / 86400000.0;
  return true;
}

TDateTime EncodeDate(int a, int m, int d) {
  TDateTime r;
  if (!TryEncodeDate(a, m, d, r))
    throw EConvertError(std::string("Data inválida: ") + std::to_string(a) + "-" +
                        std::to_string(m) + "-" + std::to_string(d));
  return r;
}

TDateTime EncodeTime(int h, int n, int s, int ms) {
  TDateTime r;
  if (!TryEncodeTime(h, n, s, ms, r))
    throw EConvertError(std::string("Hora inválida: ") + std::to_string(h) + ":" +
                        std::to_string(n) + ":" + std::to_string(s));
  return r;
}

DataDecodificada DecodeDateTime(TDateTime valor) {
  DataDecodificada r{};
  // Rounding down keeps the fraction non-negative before the epoch: -0.25 is day -1 at 18:00.
  double dias = std::floor(valor);
  long long msDia = std::llround((valor - dias) * 86400000.0);
  // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which becomes 00:00 of the next
  // day.
  if (msDia >= 86400000) {
    msDia -= 86400000;
    dias += 1;
  }
  long long n = static_cast<long long>(dias) + kDeltaDelphi;
  int a = 1;
  // 400-year cycles of 146097 days keep this fast for any year.
  a += static_cast<int>(n / 146097) * 400;
  // From here n is a zero-based day offset, hence the + 1 on the day below.
  n %= 146097;
  while (n >= (Bissexto(a) ? 366 : 365)) n -= Bissexto(a) ? 366 : 365, ++a;
  int m = 1;
  while (n >= DiasNoMes(a, m)) n -= DiasNoMes(a, m), ++m;
  r.ano = a, r.mes = m, r.dia = static_cast<int>(n) + 1;
  r.hora = static_cast<int>(msDia / 3600000);
  r.minuto = static_cast<int>(msDia / 60000 % 60);
  r.segundo = static_cast<int>(msDia / 1000 % 60);
  r.milissegundo = static_cast<int>(msDia % 1000);
  return r;
}

std::string DataIso(TDateTime dia) {
  const DataDecodificada d = DecodeDateTime(dia);
  char s[16];
  std::snprintf(s, sizeof s, "%04d-%02d-%02d", d.ano, d.mes, d.dia);
  return s;
}

std::string DataDiaMesAno(TDateTime dia) {
  const DataDecodificada d = DecodeDateTime(dia);
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%04d", d.dia, d.mes, d.ano);
  return s;
}
