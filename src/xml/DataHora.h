#pragma once
// TDateTime: days since 30 December 1899, the time of day as the fraction.
#include <cstdint>
#include <string>

using TDateTime = double;

// Throws EConvertError for a date that does not exist (years 1 to 9999).
TDateTime EncodeDate(int ano, int mes, int dia);
// Throws EConvertError for hour > 23, minute or second > 59, ms > 999.
TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo = 0);
bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado);
bool TryEncodeTime(int hora, int minuto, int segundo, int milissegundo, TDateTime& resultado);

struct DataDecodificada {
  int ano, mes, dia, hora, minuto, segundo, milissegundo;
};
DataDecodificada DecodeDateTime(TDateTime valor);

// "YYYY-MM-DD" of the day (the time of day is ignored).
std::string DataIso(TDateTime dia);
// "dd/mm/aaaa" of the day, as a person in Brazil reads it.
std::string DataDiaMesAno(TDateTime dia);
