// The batch lookup gives the per-file lookup's answers, on the fixtures and
// on generated tables, against the test server.
#include "db/ConsultaEmLote.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "apoio/BancoTeste.h"
#include "db/ConsultaPorArquivo.h"
#include "db/ErrosBanco.h"

namespace {

// Lookups of both kinds on one connection; each answer, or the error text.
class Comparacao {
 public:
  // Connects once and starts a run on both lookups, so the table must already hold its rows when a
  // Comparacao is built: the batch lookup answers from what it read at that start.
  Comparacao(const std::string& caminho)
      : conexao_(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(caminho)),
        porArquivo_(conexao_),
        emLote_(conexao_) {
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    porArquivo_.IniciarApuracao();
    emLote_.IniciarApuracao();
  }
  // Both answers are reduced to text before they are compared, so a total, a missing row and an
  // error message each have to agree between the two lookups.
  void Comparar(const std::u16string& texto, const std::string& contexto) {
    EXPECT_EQ(Resposta(emLote_, texto), Resposta(porArquivo_, texto))
        << contexto << " texto [" << TextoToUtf8(texto) << "]";
  }
  db::ConsultaEmLote& EmLote() { return emLote_; }

 private:
  // The total, and whether a row was found at all.
  static std::string Resposta(db::ConsultaTotal& c, const std::u16string& texto) {
    try {
      // TotalSeLancado keeps a missing row apart from a null total, which TotalLancado would both
      // give as 0.0000; the separate text for nullopt preserves that difference.
      const std::optional<Currency> total = c.TotalSeLancado(texto);
      return total ? total->ToString4() : std::string("não lançada");
    } catch (const db::EBancoDados& e) {
      // An EBancoDados counts as an answer, message included. Another exception type is not caught
      // here and fails the test.
      return e.what();
    }
  }
  // Declared before the lookups because members are built in this order and both lookups take the
  // connection in their constructors.
  db::Conexao conexao_;
  db::ConsultaPorArquivo porArquivo_;
  db::ConsultaEmLote emLote_;
};

TEST(ConsultaEmLoteTest, CasosNomeadosEmCadaTipo) {
  // These 33 digits plus an ending of 11 make a key of 44.
  const std::u16string base = u"352401123456780001906500100000000";
  const std::u16string textos[] = {
      base + u"11000000019",  // prefix NFe
      base + u"21000000028",  // bare
      base + u"31000000037",  // spaces around
      base + u"41000000046",  // separators between the digits
      base + u"51000000055",  // text around
      base + u"61000000064",  // two rows
      base + u"71000000073",  // null total
      base + u"81000000082",  // negative
      base + u"91000000091",  // type-specific value
      u"352401123456780001906500100000001010000001011234567890123456999",  // too long
      base + u"99999999999",                                               // no row
      u"",
      u"3",
      u"0000000051",
      u"3524-0112",
      u"nfe3524",
      u"chave: ",
  };
  for (const char* tipo : {"numeric152", "numeric184", "numeric186", "decimal93", "double", "float",
                           "smallint", "integer", "bigint"}) {
    Comparacao c(teste::Fixture(tipo));
    for (const auto& texto : textos) c.Comparar(texto, tipo);
  }
}

// Comparing the lookups with each other would miss a mistake they share, so these totals are
// written out by hand.
TEST(ConsultaEmLoteTest, ResultadosDosCasosNomeados) {
  Comparacao c(teste::Fixture("numeric152"));
  struct Caso {
    std::u16string texto;
    const char* total;
  } casos[] = {
      {u"35240112345678000190650010000000061000000064", "60.0000"},
      {u"35240112345678000190650010000000071000000073", "0.0000"},
      {u"35240112345678000190650010000000999999999999", "0.0000"},
      {u"", "0.0000"},  // not looked up: every key contains it
      {u"352401123456780001906500100000001010000001011234567890123456999", "70.7000"},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(c.EmLote().TotalLancado(caso.texto).ToString4(), caso.total)
        << TextoToUtf8(caso.texto);
}

// The books as they were when the run started: a later change shows in the next run.
TEST(ConsultaEmLoteTest, LeOsLancamentosNoInicioDeCadaApuracao) {
  teste::BaseTemporaria base;
  std::string chave = "NFe35240611222333000181650010000001011000001010";
  const std::u16string texto = u"35240611222333000181650010000001011000001010";
  base.Admin().Executar({
      teste::CriarTabelaNotas("NUMERIC(15,2)"),
  });
  base.Admin().Executar({teste::InserirNota(1, &chave, "1.00")});
  // The constructor starts the run here, while the total is 1.00. The update to 2 therefore stays
  // unseen until IniciarApuracao is called again below.
  Comparacao c(base.Caminho());
  EXPECT_EQ(c.EmLote().TotalLancado(texto).ToString4(), "1.0000");
  base.Admin().Executar("UPDATE NOTASENTRADASESAIDAS SET TOTALGERALNOTA = 2");
  EXPECT_EQ(c.EmLote().TotalLancado(texto).ToString4(), "1.0000");
  c.EmLote().IniciarApuracao();
  EXPECT_EQ(c.EmLote().TotalLancado(texto).ToString4(), "2.0000");
}

// Currency counts ten-thousandths in 64 bits, so the largest BIGINT does not fit. That row may
// fail only a text that finds it: looking up b must still give 5.0000.
TEST(ConsultaEmLoteTest, TotalForaDoIntervaloSoFalhaQuandoEncontrado) {
  teste::BaseTemporaria base;
  std::string a = "35240611222333000181650010000001011000001010",
              b = "35240611222333000181650010000001021000001026";
  base.Admin().Executar({teste::CriarTabelaNotas("BIGINT")});
  base.Admin().Executar(
      {teste::InserirNota(1, &a, "9223372036854775807"), teste::InserirNota(2, &b, "5")});
  Comparacao c(base.Caminho());
  for (const std::string& texto : {a, b, a.substr(0, 43), std::string()})
    c.Comparar(Utf8ToTexto(texto), "bigint");
  EXPECT_EQ(c.EmLote().TotalLancado(Utf8ToTexto(b)).ToString4(), "5.0000");
}

// A generated booked table: keys with decorations, duplicates, nulls, keys
// shorter and longer than 44 digits, totals of one numeric type.
struct Gerador {
  // Every draw comes from this one generator, so adding, removing or moving a draw changes all the
  // tables and texts that follow it.
  std::mt19937 g;

  // Both ends are included and a must not exceed b; callers that index a list with size - 1 need
  // it to be non-empty.
  int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); }

  std::string Digitos(int n) {
    std::string s;
    // One digit in four is reduced to 0 or 1, which makes repeated stretches more frequent: a 7
    // stays 7 under % 10 but becomes 1 under % 2.
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Entre(0, 9) % (Entre(0, 3) ? 10 : 2));
    return s;
  }

  // An alphanumeric CNPJ's letters among the digits, in either case.
  std::string ComLetras(std::string s) {
    const char letras[] = "ABZabz";
    for (int i = 0, n = Entre(1, 6); i < n && !s.empty(); ++i)
      s[Entre(0, s.size() - 1)] = letras[Entre(0, 5)];
    return s;
  }

  std::string Chave(const std::vector<std::string>& anteriores, std::size_t limite) {
    // About one key in six repeats an earlier one exactly, giving several rows for the same text.
    if (!anteriores.empty() && Entre(0, 5) == 0) return anteriores[Entre(0, anteriores.size() - 1)];
    const char* enfeites[] = {"", "", "", "NFe", "CFe", " ", "  ", "chave: ", "-", "."};
    std::string digitos = Digitos(Entre(0, 3) ? 44 : Entre(1, 60));
    if (Entre(0, 3) == 0) digitos = ComLetras(digitos);
    // Indexes 3 to 9 skip the three empty decorations, so something is really inserted among the
    // digits.
    if (Entre(0, 6) == 0) digitos.insert(Entre(0, digitos.size()), enfeites[Entre(3, 9)]);
    std::string chave = enfeites[Entre(0, 9)] + digitos + enfeites[Entre(0, 9)];
    // Decorations can push 60 digits past the column, as in 7 + 60 + 7 = 74 characters, so the key
    // is cut to the length the column accepts.
    return chave.substr(0, limite);
  }

  std::string Total(const std::string& tipo) {
    if (Entre(0, 9) == 0) return "NULL";
    long long inteiro = Entre(-500, 100000);
    // The remainder keeps the value within SMALLINT: 100000 becomes 10000, and -500 stays as it
    // is.
    if (tipo == "SMALLINT") return std::to_string(inteiro % 30000);
    if (tipo == "INTEGER" || tipo == "BIGINT") return std::to_string(inteiro);
    // The fraction is not padded: a draw of 5 writes .5, not .000005.
    return std::to_string(inteiro) + "." + std::to_string(Entre(0, 999999));
  }

  std::u16string Texto(const std::vector<std::string>& chaves) {
    switch (Entre(0, 6)) {
      case 0:
        return u"";
      case 1:
        return Utf8ToTexto(Digitos(Entre(1, 70)));
      case 2:
        return Utf8ToTexto(Digitos(Entre(1, 6)));
      case 3: {  // a whole booked key: texts under 44 characters are not looked up
        const std::string& c = chaves[Entre(0, chaves.size() - 1)];
        return Utf8ToTexto(Entre(0, 2) ? c : ComLetras(c));
      }
      default: {  // a piece of a booked key, often its 44 digits
        const std::string& c = chaves[Entre(0, chaves.size() - 1)];
        // The start may equal the length, which substr accepts and answers with an empty piece; n
        // is drawn from what is left after the start.
        std::size_t inicio = Entre(0, c.size()), n = Entre(0, c.size() - inicio);
        std::string texto = c.substr(inicio, n) + (Entre(0, 4) ? "" : Digitos(Entre(1, 3)));
        return Utf8ToTexto(Entre(0, 5) ? texto : ComLetras(texto));
      }
    }
  }
};

TEST(ConsultaEmLoteTest, IgualAConsultaPorArquivoEmTabelasGeradas) {
  const unsigned semente = 20240601;
  Gerador gerador{std::mt19937(semente)};
  const char* tipos[] = {"NUMERIC(15,2)", "NUMERIC(18,4)",    "NUMERIC(18,6)",
                         "DECIMAL(9,3)",  "DOUBLE PRECISION", "FLOAT",
                         "SMALLINT",      "INTEGER",          "BIGINT"};
  teste::BaseTemporaria base;
  int rodada = 0;
  for (const char* tipo : tipos) {
    // Rounds 2, 5 and 8 (NUMERIC(18,6), FLOAT and BIGINT) use CHAR(50), whose keys come back
    // padded with blanks.
    bool fixa = rodada % 3 == 2;
    std::size_t limite = fixa ? 50 : 60;
    std::vector<std::string> comandos = {"DROP TABLE NOTASENTRADASESAIDAS"};
    // The first round has no table to drop yet.
    if (rodada == 0) comandos.clear();
    base.Admin().Executar(comandos);
    base.Admin().Executar(teste::CriarTabelaNotas(tipo, fixa ? "CHAR(50)" : "VARCHAR(60)"));
    std::vector<std::string> chaves, insercoes;
    int linhas = gerador.Entre(1, 400);
    for (int i = 0; i < linhas; ++i) {
      std::string chave = gerador.Chave(chaves, limite);
      bool nula = gerador.Entre(0, 12) == 0;
      if (!nula) chaves.push_back(chave);
      insercoes.push_back(teste::InserirNota(i + 1, nula ? nullptr : &chave, gerador.Total(tipo)));
    }
    // With few rows every key may be null, and Texto picks from this list; the stand-by text "1"
    // keeps its index valid and is not inserted.
    if (chaves.empty()) chaves.push_back("1");
    base.Admin().Executar(insercoes);
    {
      // The inner block closes this connection before the next round drops the table, which an
      // open connection could keep in use.
      Comparacao c(base.Caminho());
      std::string contexto =
          "semente " + std::to_string(semente) + " rodada " + std::to_string(rodada) + " " + tipo;
      for (int i = 0; i < 150; ++i) c.Comparar(gerador.Texto(chaves), contexto);
    }
    ++rodada;
  }
}

}  // namespace
