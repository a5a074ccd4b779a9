#include "cfe/DataHoraEmissao.h"

#include <gtest/gtest.h>

#include "cfe/CFeCancGrupos.h"
#include "cfe/CFeGrupos.h"

namespace {

struct Caso {
  const char* nome;
  TDateTime dia;
  TDateTime hora;
};

// 45000 is 15 March 2023; -36000 lies in 1801, before the day count starts.
const Caso kCasos[] = {
    {"data e hora", 45000, 0.75},
    {"meia-noite", 45000, 0},
    {"sem data", 0, 0.5},
    {"antes de 1899", -36000, 0.25},
};

// Both write orders read back as written, for the three classes holding the views.
template <typename Grupo>
void VerificarVistas(const Caso& c) {
  Grupo diaDepois;
  diaDepois.hEmi(c.hora);
  diaDepois.dEmi(c.dia);
  EXPECT_EQ(diaDepois.dEmi(), c.dia) << c.nome;
  EXPECT_EQ(diaDepois.hEmi(), c.hora) << c.nome;

  Grupo horaDepois;
  horaDepois.dEmi(c.dia);
  horaDepois.hEmi(c.hora);
  EXPECT_EQ(horaDepois.dEmi(), c.dia) << c.nome;
  EXPECT_EQ(horaDepois.hEmi(), c.hora) << c.nome;
}

TEST(DataHoraEmissao, EachViewKeepsTheOtherWhateverTheWriteOrder) {
  for (const Caso& c : kCasos) {
    VerificarVistas<cfe::Tide>(c);
    VerificarVistas<cfecanc::Tide>(c);
    VerificarVistas<cfecanc::TInfCFe>(c);
  }
}

TEST(DataHoraEmissao, WritingTakesOnlyTheMatchingPartOfTheValue) {
  cfe::Tide ide;
  ide.dEmi(45000.75);  // a date-time written as the day keeps only its day
  EXPECT_EQ(ide.dEmi(), 45000);
  EXPECT_EQ(ide.hEmi(), 0);
  ide.hEmi(44000.5);  // and one written as the time only its time of day
  EXPECT_EQ(ide.dEmi(), 45000);
  EXPECT_EQ(ide.hEmi(), 0.5);
}

}  // namespace
