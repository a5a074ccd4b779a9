/*
 * Checks that a CNPJ of fourteen digits or capital letters gets its punctuation, and that the
 * other texts tried come back unchanged.
 */
#include "xml/Cnpj.h"

#include <gtest/gtest.h>

namespace {

// Formatting twice is harmless: the formatted text comes back without extra punctuation.
TEST(CnpjFormatado, AsPeopleWriteIt) {
  struct {
    const char* nome;
    const char* cnpj;
    const char* esperado;
  } casos[] = {
      {"numérico", "11222333000181", "11.222.333/0001-81"},
      {"alfanumérico", "12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"curto: como veio", "1122233300018", "1122233300018"},
      {"longo: como veio", "112223330001810", "112223330001810"},
      {"minúsculas: como veio", "12abc34501de35", "12abc34501de35"},
      {"já formatado: como veio", "11.222.333/0001-81", "11.222.333/0001-81"},
      {"vazio", "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(CnpjFormatado(c.cnpj), c.esperado) << c.nome;
}

}  // namespace
