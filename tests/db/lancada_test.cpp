// Whether a booked row was found, besides its total: a key not booked and a
// key booked with a zero (or null) total both give 0, and only the row
// found tells them apart. Both lookups, against the test server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"
#include "db/Consultas.h"

namespace {

// The keys are built at start-up from this prefix in the order written, so it must stay above
// them, and they above kCasos. It has 33 digits and each suffix 11, which makes keys of 44 digits.
const std::string kPrefixo = "352406112223330001816500100000010";
const std::string kConfere = kPrefixo + "11000001010";
const std::string kDivergente = kPrefixo + "21000001026";
const std::string kTotalZero = kPrefixo + "31000001031";
const std::string kTotalNulo = kPrefixo + "41000001047";
const std::string kSemLancamento = kPrefixo + "51000001052";

// One lookup and its expected outcome: `lancada` is whether a row is found, `lancado` the total as
// text, `confere` whether that total equals `documento`. For example, 100000 units are 10.0000,
// which differs from a booked 19.0000.
struct CasoLancada {
  const char* nome;
  std::string texto;
  std::int64_t documento;  // the document's total, in units of 0.0001
  bool lancada;
  const char* lancado;
  bool confere;
};

// The short text is the first 20 digits of a booked key, so it would occur inside that row; it
// still has to come back as not found.
const CasoLancada kCasos[] = {
    {"booked_and_equal", kConfere, 100000, true, "10.0000", true},
    {"booked_divergent", kDivergente, 100000, true, "19.0000", false},
    {"booked_zero_total", kTotalZero, 0, true, "0.0000", true},
    {"booked_null_total", kTotalNulo, 0, true, "0.0000", true},
    {"not_booked", kSemLancamento, 75000, false, "0.0000", false},
    // 0 = 0 still gives "SIM", as the grid always showed; only the row found differs.
    {"not_booked_zero_total", kSemLancamento, 0, false, "0.0000", true},
    {"text_too_short_is_not_looked_up", kConfere.substr(0, 20), 100000, false, "0.0000", false},
};

class Lancada : public ::testing::TestWithParam<std::tuple<CasoLancada, bool>> {
 protected:
  // The database is made once and shared by every case, which works because the cases only read
  // it. kSemLancamento gets no row here, and the not_booked cases depend on that.
  static void SetUpTestSuite() {
    base_ = std::make_unique<teste::BaseTemporaria>();
    base_->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base_->Admin().Executar(
        {teste::InserirNota(1, &kConfere, "10.00"), teste::InserirNota(2, &kDivergente, "19.00"),
         teste::InserirNota(3, &kTotalZero, "0"), teste::InserirNota(4, &kTotalNulo, "NULL")});
  }
  static void TearDownTestSuite() { base_.reset(); }
  static inline std::unique_ptr<teste::BaseTemporaria> base_;
};

// The three lookups must agree on one text. When no row is found, TotalSeLancado is empty while
// TotalLancado gives 0.0000.
TEST_P(Lancada, TheRowFoundIsToldApartFromAZeroTotal) {
  const auto& [caso, emLote] = GetParam();
  db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_->Caminho()));
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  auto consulta = db::CriarConsulta(conexao, emLote);
  consulta->IniciarApuracao();
  const Texto texto = Utf8ToTexto(caso.texto);
  const db::Conferencia c = consulta->Conferir(texto, Currency::FromRaw(caso.documento));
  EXPECT_EQ(c.Lancada, caso.lancada);
  EXPECT_EQ(c.Lancado.ToString4(), caso.lancado);
  EXPECT_EQ(c.Confere, caso.confere);
  const std::optional<Currency> total = consulta->TotalSeLancado(texto);
  EXPECT_EQ(total.has_value(), caso.lancada);
  // The check above does not stop the test, so an empty result must be kept from being
  // dereferenced here.
  if (total) {
    EXPECT_EQ(total->ToString4(), caso.lancado);
  }
  EXPECT_EQ(consulta->TotalLancado(texto).ToString4(), caso.lancado);
}

// Seven cases, each run with emLote false and true, give 14 tests.
INSTANTIATE_TEST_SUITE_P(Consultas, Lancada,
                         ::testing::Combine(::testing::ValuesIn(kCasos), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) +
                                  (std::get<1>(info.param) ? "_em_lote" : "_por_arquivo");
                         });

}  // namespace
