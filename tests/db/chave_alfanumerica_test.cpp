// Keys of an issuer with an alphanumeric CNPJ, looked up by their text
// (digits and letters) on the test server, per file and in batch alike; a
// booking that holds only such a key's digits, or a piece of another key,
// is not its booking.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"
#include "db/Consultas.h"
#include "xml/ChaveAcesso.h"

namespace {

// NFC-e of the issuer TS7ABC0X000140 (check digits of CNPJ and keys valid).
const std::string kAlfa123 = "352607TS7ABC0X000140650010000001231123458010";
const std::string kAlfa124 = "352607TS7ABC0X000140650010000001241123458026";
const std::string kAlfa126 = "352607TS7ABC0X000140650010000001261123458047";
const std::string kNumerica = "35240611222333000181650010000001011000001010";

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

struct Caso {
  const char* nome;
  std::u16string id;  // the document's Id as written
  const char* valorDocumento;
  const char* lancado;
  bool confere;
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

// The books: the first issuer's NFC-e booked in lower case, another booked
// only by its digits, and a numeric key.
class ChaveAlfanumerica : public ::testing::TestWithParam<std::tuple<bool, Caso>> {
 protected:
  static void SetUpTestSuite() {
    base_ = new teste::BaseTemporaria;
    base_->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    std::string minusculas = "nfe" + kAlfa123;
    for (char& c : minusculas)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    const std::string digitos124 = SoDigitos(kAlfa124), numerica = "NFe" + kNumerica,
                      alfa126 = kAlfa126;
    base_->Admin().Executar(
        {teste::InserirNota(1, &digitos124, "7.00"), teste::InserirNota(2, &minusculas, "10.00"),
         teste::InserirNota(3, &numerica, "5.00"), teste::InserirNota(4, &alfa126, "8.00")});
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }
  static inline teste::BaseTemporaria* base_ = nullptr;
};

TEST_P(ChaveAlfanumerica, PeloTextoDaChave) {
  const auto& [emLote, caso] = GetParam();
  db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_->Caminho()));
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  std::unique_ptr<db::ConsultaTotal> consulta = db::CriarConsulta(conexao, emLote);
  consulta->IniciarApuracao();
  const Currency valor = Currency::FromRaw(std::stoll(caso.valorDocumento) * 10000);
  db::Conferencia c = consulta->Conferir(TextoDaChave(caso.id), valor);
  EXPECT_EQ(c.Lancado.ToString4(), caso.lancado);
  EXPECT_EQ(c.Confere, caso.confere);
}

const Caso kCasos[] = {
    {"AlfanumericaLancadaEhSim", u"NFe" + Utf8ToTexto(kAlfa123), "10", "10.0000", true},
    {"AlfanumericaSemPrefixo", Utf8ToTexto(kAlfa126), "8", "8.0000", true},
    // Booked only by its digits: that row is not its booking.
    {"SoOsDigitosLancadosEhNao", u"NFe" + Utf8ToTexto(kAlfa124), "7", "0.0000", false},
    {"NumericaComoAntes", u"NFe" + Utf8ToTexto(kNumerica), "5", "5.0000", true},
    // A malformed Id whose digits are the start of the numeric booked key.
    {"IdCurtoPrefixoDeOutraEhNao", u"NFe" + Utf8ToTexto(kNumerica.substr(0, 25)), "5", "0.0000",
     false},
    {"Id43EhNao", u"NFe" + Utf8ToTexto(kNumerica.substr(1)), "5", "0.0000", false},
    {"Id45NaoEstaContido", u"NFe" + Utf8ToTexto(kNumerica + "0"), "5", "0.0000", false},
};

INSTANTIATE_TEST_SUITE_P(Casos, ChaveAlfanumerica,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kCasos)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "EmLote_" : "PorArquivo_") +
                                  std::get<1>(info.param).nome;
                         });

}  // namespace
