// Numbers under several keys, found by hash, against grouping every
// document in an ordered map and listing its groups of two or more.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "auditoria/Achados.h"

namespace {

using auditoria::TDocumentoAuditado;
using auditoria::TResultadoAuditoria;

// The simple form: one std::map of every number.
std::vector<auditoria::TConflitoNumeracao> PeloMapa(const TResultadoAuditoria& r) {
  // The tuple's order of emitter, model, series and number is also the order in which the
  // conflicts must come out, because the test compares the two lists position by position.
  std::map<std::tuple<std::string, int, int, std::int64_t>, std::vector<std::size_t>> porNumero;
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    // Documents without a key or with a number of zero or less take part in no conflict.
    if (d.chave.empty() || d.numero <= 0) continue;
    // Positions go in as the documents are walked, so each group lists them in ascending order.
    porNumero[{d.cnpj_emitente, d.modelo, d.serie, d.numero}].push_back(i);
  }
  std::vector<auditoria::TConflitoNumeracao> v;
  for (const auto& [n, docs] : porNumero) {
    if (docs.size() < 2) continue;
    auditoria::TConflitoNumeracao c{
        std::get<0>(n), std::get<1>(n), std::get<2>(n), std::get<3>(n), {}, docs};
    // Keeps Chaves parallel to Documentos: the key at a position belongs to the document at the
    // same position.
    for (std::size_t i : docs) c.Chaves.push_back(r.Documentos[i].chave);
    v.push_back(c);
  }
  return v;
}

// numeros is a modulus and must not be zero when there are documents. Few numbers give large
// groups, many leave most documents alone.
struct CasoConflitos {
  const char* nome;
  std::size_t documentos;
  long numeros;  // distinct numbers the documents fall on
};

class ConflitosNumeracao : public ::testing::TestWithParam<CasoConflitos> {};

// Emitters differing in one character and by length, models, series, numbers
// up to the largest, keyless and unnumbered documents among them.
TEST_P(ConflitosNumeracao, ComoUmMapaOrdenado) {
  // The second differs from the first in one digit, the third is the first without its last
  // character, and the fourth differs only in its first character.
  const char* cnpjs[] = {"40718223000103", "40718223000113", "4071822300010", "A0718223000103"};
  TResultadoAuditoria r;
  for (std::size_t i = 0; i < GetParam().documentos; ++i) {
    TDocumentoAuditado d;
    // Scatters the fields without randomness, so failures repeat. For i = 0, k is 13: second
    // emitter, model 55, series 3 and, with 4 numbers, number 13 % 4 + 1 = 2.
    const std::size_t k = i * 7919 + 13;
    d.chave = i % 17 == 5 ? "" : "chave-" + std::to_string(i);
    d.cnpj_emitente = cnpjs[k % 4];
    d.modelo = k % 3 == 0 ? 65 : 55;
    d.serie = static_cast<int>(k % 5);
    d.numero = k % 23 == 0 ? 0 : static_cast<std::int64_t>(k % GetParam().numeros) + 1;
    if (k % 31 == 0) d.numero = 999999999;
    // Comes last so that it overrides the two lines above. It gives 0, -1 or -2, all of which must
    // be ignored.
    if (k % 37 == 0) d.numero = -static_cast<std::int64_t>(k % 3);
    r.Documentos.push_back(d);
  }
  // Taken before the call below, which writes its findings into r.
  const std::vector<auditoria::TConflitoNumeracao> esperados = PeloMapa(r);
  auditoria::AcharConflitosNumeracao(r);
  ASSERT_EQ(r.ConflitosNumeracao.size(), esperados.size());
  for (std::size_t i = 0; i < esperados.size(); ++i) {
    SCOPED_TRACE(i);
    const auditoria::TConflitoNumeracao& c = r.ConflitosNumeracao[i];
    EXPECT_EQ(c.cnpj_emitente, esperados[i].cnpj_emitente);
    EXPECT_EQ(c.modelo, esperados[i].modelo);
    EXPECT_EQ(c.serie, esperados[i].serie);
    EXPECT_EQ(c.numero, esperados[i].numero);
    EXPECT_EQ(c.Documentos, esperados[i].Documentos);
    EXPECT_EQ(c.Chaves, esperados[i].Chaves);
  }
  // Keeps the comparison from passing on two empty lists. Even with 40000 numbers, some 90 of the
  // 3000 documents get 999999999 and share at most 4 * 2 * 5 = 40 combinations of emitter, model
  // and series, so some must collide.
  if (GetParam().documentos > 0) {
    EXPECT_FALSE(esperados.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ConflitosNumeracao,
                         ::testing::Values(CasoConflitos{"Nenhum", 0, 1},
                                           CasoConflitos{"PoucosNumeros", 200, 4},
                                           CasoConflitos{"MuitosNumeros", 5000, 900},
                                           CasoConflitos{"QuaseTodosSozinhos", 3000, 40000}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
