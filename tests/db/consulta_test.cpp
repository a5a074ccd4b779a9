// The per-file lookup against the fixture databases of the test server.
#include "db/ConsultaPorArquivo.h"

#include <gtest/gtest.h>

#include <string>

#include "apoio/BancoTeste.h"
#include "db/ErrosBanco.h"

namespace {

// Keys of the fixture rows (scripts/firebird-server.sh), as lookup texts.
const std::u16string kPrefixoNFe = u"35240112345678000190650010000000011000000019";  // row 1
const std::u16string kSemEnfeite = u"35240112345678000190650010000000021000000028";  // row 2
const std::u16string kEspacos = u"35240112345678000190650010000000031000000037";     // row 3
const std::u16string kSeparada = u"35240112345678000190650010000000041000000046";    // row 4
const std::u16string kTextoEmVolta = u"35240112345678000190650010000000051000000055";
// Two rows match this key; the tests expect the total of the first.
const std::u16string kDuasLinhas = u"35240112345678000190650010000000061000000064";  // rows 6, 7
const std::u16string kTotalNulo = u"35240112345678000190650010000000071000000073";   // row 8
const std::u16string kNegativa = u"35240112345678000190650010000000081000000082";    // row 10
const std::u16string kDoTipo = u"35240112345678000190650010000000091000000091";      // row 11
// Sixty digits; a test appends 999 to it to see the excess cut off.
const std::u16string k60Digitos =
    u"352401123456780001906500100000001010000001011234567890123456";  // row 12
// As long as a real key, so its zero comes from a search that finds nothing and not from the
// refusal of short texts.
const std::u16string kAusente = u"35240112345678000190650010000000999999999999";

// A connection to one fixture database with the per-file lookup on top of it, ready for use once
// constructed. Totals come back as text with four decimals, so the tests compare them exactly.
class Consulta {
 public:
  explicit Consulta(const std::string& fixture)
      : conexao_(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(teste::Fixture(fixture))),
        consulta_(conexao_) {
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), "outra"});
    consulta_.IniciarApuracao();
  }
  std::string Total(const std::u16string& texto) {
    return consulta_.TotalLancado(texto).ToString4();
  }
  // Lets a test reach the attachment and transaction that the lookup itself uses.
  db::Conexao& ConexaoUsada() { return conexao_; }

 private:
  // Declared before consulta_, which works on it: members are built in this order and destroyed in
  // the reverse one.
  db::Conexao conexao_;
  db::ConsultaPorArquivo consulta_;
};

// The lookup text must occur in the stored key without a break, and letter case does not count:
// "nfe" finds "NFe", but a key stored with separators between its digits is not found. Texts under
// 44 characters give 0.0000 even when they are a piece of a booked key, as the 43 characters left
// by substr(1) show.
TEST(ConsultaPorArquivoTest, CasosNomeados) {
  struct Caso {
    const char* nome;
    std::u16string texto;
    const char* total;
  } casos[] = {
      {"prefixo NFe", kPrefixoNFe, "10.5000"},
      {"sem enfeite", kSemEnfeite, "20.2500"},
      {"espaços em volta", kEspacos, "30.0000"},
      {"separadores entre os dígitos", kSeparada, "0.0000"},
      {"texto em volta", kTextoEmVolta, "50.0500"},
      {"duas linhas: a primeira", kDuasLinhas, "60.0000"},
      {"nenhuma linha", kAusente, "0.0000"},
      {"total nulo", kTotalNulo, "0.0000"},
      {"negativo", kNegativa, "-7.3500"},
      {"texto vazio não é consultado (CONTAINING acharia a primeira chave)", u"", "0.0000"},
      {"trecho curto não é consultado (acharia a chave de que é um pedaço)", u"0000000051",
       "0.0000"},
      {"43 caracteres não são consultados", kTextoEmVolta.substr(1), "0.0000"},
      {"texto com letras, outra caixa", u"nfe" + kPrefixoNFe, "10.5000"},
      {"texto longo demais é cortado", k60Digitos + u"999", "70.7000"},
      {"texto fora do ISO8859_1", u"€", "0.0000"},
  };
  // One connection serves the whole table, so each case also runs after the lookups of the ones
  // before it.
  Consulta c("numeric152");
  for (const auto& caso : casos) EXPECT_EQ(c.Total(caso.texto), caso.total) << caso.nome;
}

TEST(ConsultaPorArquivoTest, CadaTipoNumerico) {
  struct Caso {
    const char* fixture;
    const char* doTipo;    // row 11, a value that tests the type's reading
    const char* duas;      // rows 6 and 7
    const char* negativo;  // row 10
  } casos[] = {
      {"numeric152", "1234567890123.4500", "60.0000", "-7.3500"},
      {"numeric184", "12345678901234.5678", "60.0000", "-7.3500"},
      {"numeric186", "-1.2344", "60.0000", "-7.3500"},  // -1.234450: half to even
      {"decimal93", "123456.7890", "60.0000", "-7.3500"},
      {"double", "0.0312", "60.0000", "-7.3500"},  // 0.03125: half to even
      {"float", "0.0312", "60.0000", "-7.5000"},
      {"smallint", "32767.0000", "60.0000", "-7.0000"},
      {"integer", "2147483647.0000", "60.0000", "-7.0000"},
      {"bigint", "922337203685477.0000", "60.0000", "-7.0000"},
  };
  for (const auto& caso : casos) {
    Consulta c(caso.fixture);
    EXPECT_EQ(c.Total(kDoTipo), caso.doTipo) << caso.fixture;
    EXPECT_EQ(c.Total(kDuasLinhas), caso.duas) << caso.fixture;
    EXPECT_EQ(c.Total(kNegativa), caso.negativo) << caso.fixture;
    EXPECT_EQ(c.Total(kTotalNulo), "0.0000") << caso.fixture;
  }
}

TEST(ConsultaPorArquivoTest, MesmaChaveDuasVezesDaOMesmoTotal) {
  Consulta c("numeric184");
  EXPECT_EQ(c.Total(kEspacos), "30.0000");
  EXPECT_EQ(c.Total(kEspacos), "30.0000");
  // A miss between two hits: it must not return the total of the row found before, nor spoil the
  // next lookup.
  EXPECT_EQ(c.Total(kAusente), "0.0000");
  EXPECT_EQ(c.Total(kEspacos), "30.0000");
}

TEST(ConsultaPorArquivoTest, ConsultaVeOQueFoiGravadoDepoisDeAberta) {
  teste::BaseTemporaria base;
  base.Admin().Executar({teste::CriarTabelaNotas("NUMERIC(15,2)")});
  // Stored with the NFe prefix but looked up below by its 44 digits alone.
  std::string chave = "NFe11112222333344445555666677778888999900001111";
  base.Admin().Executar({teste::InserirNota(1, &chave, "1.00")});
  {
    db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho()));
    conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
    db::ConsultaPorArquivo consulta(conexao);
    consulta.IniciarApuracao();
    const std::u16string texto = u"11112222333344445555666677778888999900001111";
    EXPECT_EQ(consulta.TotalLancado(texto).ToString4(), "1.0000");
    // The change comes from another connection, while the lookup's own stays open and without a
    // new IniciarApuracao.
    base.Admin().Executar("UPDATE NOTASENTRADASESAIDAS SET TOTALGERALNOTA = 2.5");
    // Read committed: the next execution sees the new total.
    EXPECT_EQ(consulta.TotalLancado(texto).ToString4(), "2.5000");
  }
}

// TOTALGERALNOTA of a type that is not a number, and a value out of range.
TEST(ConsultaPorArquivoTest, ColunaQueNaoSeLeComoValor) {
  struct Caso {
    const char* tipo;
    const char* valor;
    const char* mensagem;
  } casos[] = {
      {"VARCHAR(20)", "'12,5x'", "O valor da coluna TOTALGERALNOTA não é um número: '12,5x'."},
      {"BOOLEAN", "TRUE",
       "A coluna TOTALGERALNOTA é do tipo BOOLEAN, que não pode ser lido como valor."},
      {"DATE", "'2024-01-01'",
       "A coluna TOTALGERALNOTA é do tipo DATE, que não pode ser lido como valor."},
      {"BIGINT", "9223372036854775807",
       "O valor da coluna TOTALGERALNOTA está fora do intervalo de Currency."},
      {"DOUBLE PRECISION", "1e300",
       "O valor da coluna TOTALGERALNOTA está fora do intervalo de Currency."},
  };
  for (const auto& caso : casos) {
    teste::BaseTemporaria base;
    std::string chave = "35240611222333000181650010000001011000001010";
    base.Admin().Executar({teste::CriarTabelaNotas(caso.tipo)});
    base.Admin().Executar({teste::InserirNota(1, &chave, caso.valor)});
    db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho()));
    conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
    db::ConsultaPorArquivo consulta(conexao);
    // With no matching row there is no value to read, so even an unsuitable column type gives zero
    // and no error. The error below therefore comes from the row's value being read.
    EXPECT_EQ(consulta.TotalLancado(u"35240611222333000181650010000009991000009990").ToString4(),
              "0.0000")
        << caso.tipo << ": no row";
    try {
      consulta.TotalLancado(Utf8ToTexto(chave));
      ADD_FAILURE() << caso.tipo << ": no error";
    } catch (const db::EBancoDados& e) {
      EXPECT_STREQ(e.what(), caso.mensagem);
    }
  }
}

// The new database has no tables. Connecting stays outside the try, so the error caught is the
// lookup's own.
TEST(ConsultaPorArquivoTest, TabelaAusenteEhErroDoBanco) {
  teste::BaseTemporaria base;
  db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho()));
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  db::ConsultaPorArquivo consulta(conexao);
  try {
    // A whole key is needed here: a shorter text would give zero without reaching the missing
    // table.
    consulta.TotalLancado(u"35240611222333000181650010000001011000001010");
    ADD_FAILURE() << "no error";
  } catch (const db::EBancoDados& e) {
    EXPECT_NE(std::string(e.what()).find("NOTASENTRADASESAIDAS"), std::string::npos) << e.what();
  }
}

// The lookup's transaction must refuse writes. The fixture database is shared with other tests, so
// an update that went through would change their totals too.
TEST(ConsultaPorArquivoTest, EscritaPelaTransacaoFalha) {
  Consulta c("numeric152");
  // Shows that the lookup works and fixes the total to compare after the refused write.
  ASSERT_EQ(c.Total(kSemEnfeite), "20.2500");
  db::Conexao& conexao = c.ConexaoUsada();
  try {
    // Turns a failure of the client library into the db::EBancoDados caught below.
    db::ChamarFirebird([&] {
      db::StatusFirebird st;
      // Length 0 means that the SQL text ends at its null character, and 3 is the SQL dialect. The
      // null pointers stand for no parameters and no result row.
      conexao.Anexo()->execute(st.w(), conexao.Transacao(), 0,
                               "UPDATE NOTASENTRADASESAIDAS SET TOTALGERALNOTA = 0", 3, nullptr,
                               nullptr, nullptr, nullptr);
    });
    ADD_FAILURE() << "the write went through";
  } catch (const db::EBancoDados& e) {
    // The reason is checked too, so that an update failing for some other cause does not pass as a
    // refusal.
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
  // The total is unchanged, and the connection still serves lookups after the failed statement.
  EXPECT_EQ(c.Total(kSemEnfeite), "20.2500");
}

}  // namespace
