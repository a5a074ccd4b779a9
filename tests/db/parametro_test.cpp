/*
 * Checks the two steps that prepare a query for the server: named parameters in the SQL become
 * question marks, and the parameter's text is converted to single-byte characters that fit the
 * declared length.
 */
#include "db/Parametro.h"

#include <gtest/gtest.h>

#include "db/ConsultaPorArquivo.h"

namespace {

// A colon inside single or double quotes is kept, and a doubled quote does not end the literal. A
// colon with no name after it stays as it is.
TEST(ParametroTest, ParametrosNomeadosViramPosicionais) {
  struct Caso {
    const char* sql;
    const char* esperado;
  } casos[] = {
      {"SELECT 1 FROM T WHERE C CONTAINING :CHAVENFE", "SELECT 1 FROM T WHERE C CONTAINING ?"},
      {"WHERE A = :A1 AND B = :b_2", "WHERE A = ? AND B = ?"},
      {"WHERE A = ':NAO' AND \"X:Y\" = :SIM", "WHERE A = ':NAO' AND \"X:Y\" = ?"},
      {"WHERE A = 'it''s :NAO' OR B = :SIM", "WHERE A = 'it''s :NAO' OR B = ?"},
      {"SELECT ':' || 'a:' FROM T", "SELECT ':' || 'a:' FROM T"},
      {"ATE O FIM :", "ATE O FIM :"},
  };
  for (const auto& caso : casos) EXPECT_EQ(db::SqlPosicional(caso.sql), caso.esperado) << caso.sql;
}

TEST(ParametroTest, ConsultaEnviadaAoServidor) {
  EXPECT_EQ(db::SqlPosicional(db::kSqlConsulta),
            "SELECT N.SEQUENCIAL, N.DATA, N.NUMERONOTAFISCAL, N.TOTALGERALNOTA FROM "
            "NOTASENTRADASESAIDAS N WHERE N.CHAVENFE CONTAINING ?");
}

// The length counts converted bytes: ação takes 4. The euro sign has no ISO-8859-1 code and
// becomes a question mark.
TEST(ParametroTest, TextoEmIso8859CortadoNoComprimento) {
  struct Caso {
    std::u16string texto;
    unsigned comprimento;
    std::string esperado;
  } casos[] = {
      {u"12345", 60, "12345"},     {u"12345", 3, "123"}, {u"", 60, ""},
      {u"ação", 10, "a\xe7\xe3o"}, {u"€1", 10, "?1"},    {u"123", 0, ""},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(db::TextoDoParametro(caso.texto, caso.comprimento), caso.esperado);
}

}  // namespace
