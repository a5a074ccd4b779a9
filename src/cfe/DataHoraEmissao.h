#pragma once
// One stored emission date-time read and written through two views: the day
// (dEmi) and the time of day (hEmi). The day is the floor of the value, so a
// date before 30 December 1899 keeps its time of day too.
#include <cmath>

#include "xml/DataHora.h"

class TDataHoraEmissao {
 public:
  TDateTime Dia() const { return std::floor(valor_); }
  TDateTime Hora() const { return valor_ - std::floor(valor_); }
  // Replaces the day by the day of `dia`; the time of day stays.
  void SetDia(TDateTime dia) { valor_ = std::floor(dia) + Hora(); }
  // Replaces the time of day by the fraction of `hora`; the day stays.
  void SetHora(TDateTime hora) { valor_ = Dia() + (hora - std::floor(hora)); }

 private:
  TDateTime valor_ = 0;
};
