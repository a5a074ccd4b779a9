// TOpcionalRaro behaves as std::optional: absent by default and after
// nullopt or reset, copies its own value (a change to a copy leaves the
// original), gives the value or a default, and compares with a value, a
// std::optional (absent equals absent) and another of its kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "auditoria/ResultadoAuditoria.h"

namespace {

using auditoria::TOpcionalRaro;

TEST(OpcionalRaro, AusenteAteReceberUmValor) {
  TOpcionalRaro<std::string> o;
  EXPECT_FALSE(o);
  EXPECT_FALSE(o.has_value());
  EXPECT_TRUE(o == std::nullopt);
  EXPECT_TRUE(o == std::optional<std::string>());
  EXPECT_FALSE(o == std::optional<std::string>("erro"));
  EXPECT_TRUE(o == TOpcionalRaro<std::string>());
  EXPECT_EQ(o.value_or("nada"), "nada");
  o = "erro de leitura";
  ASSERT_TRUE(o);
  EXPECT_EQ(*o, "erro de leitura");
  EXPECT_EQ(o->size(), 15u);
  EXPECT_TRUE(o == std::string("erro de leitura"));
  EXPECT_FALSE(o == std::string("outro"));
  EXPECT_EQ(o.value_or("nada"), "erro de leitura");
  EXPECT_TRUE(o == std::optional<std::string>("erro de leitura"));
  EXPECT_FALSE(o == std::optional<std::string>());
  EXPECT_FALSE(o == std::optional<std::string>("outro"));
  o = std::nullopt;
  EXPECT_FALSE(o);
  o = std::string("de novo");
  o.reset();
  EXPECT_FALSE(o);
}

TEST(OpcionalRaro, CopiaGuardaOSeuProprioValor) {
  TOpcionalRaro<std::string> a = std::string("primeiro");
  TOpcionalRaro<std::string> b = a;
  *b = "mudado";
  EXPECT_EQ(*a, "primeiro");
  TOpcionalRaro<std::string> c;
  c = a;
  a = "outro";
  EXPECT_EQ(*c, "primeiro");
  c = c;  // onto itself
  EXPECT_EQ(*c, "primeiro");
  EXPECT_TRUE(c == TOpcionalRaro<std::string>("primeiro"));
  EXPECT_FALSE(c == TOpcionalRaro<std::string>());
  TOpcionalRaro<std::string> vazio, copiaDoVazio = vazio;
  EXPECT_FALSE(copiaDoVazio);
  c = vazio;
  EXPECT_FALSE(c);

  TOpcionalRaro<std::string> movido = std::move(a);
  EXPECT_EQ(*movido, "outro");
  TOpcionalRaro<auditoria::TInutilizacao> inutilizacao = auditoria::TInutilizacao{};
  inutilizacao->cStat = 102;
  EXPECT_TRUE(inutilizacao->Homologada());
}

}  // namespace
