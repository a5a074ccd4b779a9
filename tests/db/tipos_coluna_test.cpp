// The column types a management database may use for CHAVENFE (VARCHAR, CHAR,
// text BLOB) and TOTALGERALNOTA (any number, or a text holding one), read by
// both lookups on the test server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "db/ErrosBanco.h"

namespace {

// Stored with its NFe prefix while kTexto has the digits alone, so a lookup succeeds only by
// finding the text inside the key.
const std::string kChave = "NFe35240611222333000181650010000001011000001010";
const std::u16string kTexto = u"35240611222333000181650010000001011000001010";

// The table recreated in one scratch database, then looked up both ways.
class TiposColuna : public ::testing::Test {
 protected:
  // The total each lookup gives for kTexto with the columns of the given types.
  void Conferir(const std::string& tipoChave, const std::string& tipoTotal,
                const std::string& valor, const std::string& esperado) {
    // The prefix turns CREATE TABLE into Firebird's RECREATE TABLE, which replaces the table left
    // by the previous case and also works when there is none.
    std::string criar = "RE" + teste::CriarTabelaNotas(tipoTotal, tipoChave);
    std::string outra = "OUTRA-35240611222333000181650010000001021000001026";
    base_.Admin().Executar(criar);
    // The row with a null key stands before the wanted one, so each lookup has to pass over it;
    // the third row has a key but a null total.
    base_.Admin().Executar({teste::InserirNota(1, nullptr, "NULL"),
                            teste::InserirNota(2, &kChave, valor),
                            teste::InserirNota(3, &outra, "NULL")});
    for (bool emLote : {false, true}) {
      SCOPED_TRACE(tipoChave + " / " + tipoTotal + " = " + valor + (emLote ? " (lote)" : ""));
      // A new connection for each lookup, opened after the table was recreated, so neither works
      // with the previous case's column types.
      db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho()));
      conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
      auto consulta = db::CriarConsulta(conexao, emLote);
      // An exception becomes a failure under the trace of its column types, and the remaining
      // types are still tried.
      try {
        consulta->IniciarApuracao();
        EXPECT_EQ(consulta->TotalLancado(kTexto).ToString4(), esperado);
        // The key is stored as OUTRA and asked for as outra, so this row also depends on letter
        // case being ignored.
        EXPECT_EQ(consulta->TotalLancado(u"outra-35240611222333000181650010000001021000001026")
                      .ToString4(),
                  "0.0000");  // null total
        EXPECT_EQ(
            consulta->TotalLancado(u"35240611222333000181650010000009991000009990").ToString4(),
            "0.0000");  // no row
        // CONTAINING ignores letter case, in a BLOB too.
        EXPECT_EQ(consulta->TotalLancado(u"nfe" + kTexto).ToString4(), esperado);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }

  teste::BaseTemporaria base_;
};

TEST_F(TiposColuna, ChaveDeCadaTipoDeTexto) {
  // The key has 47 characters, so CHAR(60) returns it followed by 13 blanks that must not hide it.
  for (const char* tipo : {"VARCHAR(60)", "CHAR(60)", "BLOB SUB_TYPE TEXT",
                           "BLOB SUB_TYPE TEXT CHARACTER SET NONE", "BLOB SUB_TYPE 0"})
    Conferir(tipo, "NUMERIC(15,2)", "12.34", "12.3400");
}

TEST_F(TiposColuna, TotalDeCadaTipo) {
  // Totals come out with four decimals whatever the column holds: 0.123456789012345678 gives
  // 0.1235. The BIGINT case is the largest whole number that still fits in 64 bits once multiplied
  // by 10000.
  struct Caso {
    const char* tipo;
    const char* valor;
    const char* esperado;
  } casos[] = {
      {"SMALLINT", "-32768", "-32768.0000"},
      {"INTEGER", "2147483647", "2147483647.0000"},
      {"BIGINT", "922337203685477", "922337203685477.0000"},
      {"NUMERIC(4,1)", "-123.4", "-123.4000"},
      {"NUMERIC(9,3)", "123456.789", "123456.7890"},
      {"NUMERIC(18,0)", "123456789012345", "123456789012345.0000"},
      {"NUMERIC(18,6)", "1.234550", "1.2346"},  // half to even: ...55 -> ...6
      {"NUMERIC(18,6)", "1.234450", "1.2344"},
      {"DECIMAL(18,18)", "0.123456789012345678", "0.1235"},
      {"DECIMAL(9,2)", "-0.01", "-0.0100"},
      {"FLOAT", "0.5", "0.5000"},
      {"DOUBLE PRECISION", "-1234.5678", "-1234.5678"},
      {"VARCHAR(30)", "'  -1234.56785 '", "-1234.5678"},  // half to even
      {"VARCHAR(30)", "'1234,5'", "1234.5000"},
      {"VARCHAR(30)", "'+7'", "7.0000"},
      {"VARCHAR(30)", "''", "0.0000"},
      {"CHAR(20)", "'99.99'", "99.9900"},  // padded with blanks
      {"BLOB SUB_TYPE TEXT", "'15.90'", "15.9000"},
  };
  for (const auto& c : casos) Conferir("VARCHAR(60)", c.tipo, c.valor, c.esperado);
}

// Neither column can be read as a plain number or string here: the key comes from a BLOB and the
// total has to be parsed from text.
TEST_F(TiposColuna, ChaveEmBlobComTotalEmTexto) {
  Conferir("BLOB SUB_TYPE TEXT", "VARCHAR(20)", "'0.0001'", "0.0001");
}

TEST_F(TiposColuna, TextoQueNaoEhNumeroEhErroNomeado) {
  // Two decimal points, a sign alone and an exponent are all refused, while an empty text counts
  // as zero in the table of totals above.
  for (const char* valor : {"'abc'", "'1.2.3'", "'-'", "'1e5'"}) {
    std::string criar = "RE" + teste::CriarTabelaNotas("VARCHAR(20)");
    base_.Admin().Executar(criar);
    base_.Admin().Executar({teste::InserirNota(1, &kChave, valor)});
    for (bool emLote : {false, true}) {
      db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho()));
      conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
      auto consulta = db::CriarConsulta(conexao, emLote);
      // The try covers both calls, so the test does not depend on whether a lookup reports the bad
      // total at the start of the run or when the key is asked for.
      try {
        consulta->IniciarApuracao();
        consulta->TotalLancado(kTexto);
        ADD_FAILURE() << valor << ": no error";
      } catch (const db::EBancoDados& e) {
        EXPECT_TRUE(
            std::string(e.what()).starts_with("O valor da coluna TOTALGERALNOTA não é um número: "))
            << e.what();
      }
    }
  }
}

}  // namespace
