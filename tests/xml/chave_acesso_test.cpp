/*
 * Checks how access keys and CNPJs are brought to plain text and how their check digits are
 * verified. The text functions drop separators and raise letters to capitals, while the validity
 * functions take the text as it stands and refuse lower case or a wrong length. Both validity
 * checks are tried with numeric and alphanumeric samples, and the modulo 11 digit is also tested
 * alone on inputs small enough to work out by hand.
 */
#include "xml/ChaveAcesso.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// An issuer of our own with an alphanumeric CNPJ: its check digits 4 and 0
// worked by hand from the rule (T = 36, S = 35, A = 17, B = 18, C = 19, X = 40).
const std::string kCnpjAlfanumerico = "TS7ABC0X000140";
// The CNPJ above stands at characters 7 to 20. With weights 2 to 9 from the right, the first 43
// characters add up to 1342, which is 122 * 11; the remainder 0 gives the final digit 0.
const std::string kChaveAlfanumerica = "352607TS7ABC0X000140650010000001231123458010";

struct CasoTexto {
  const char* nome;
  std::u16string chave;
  std::u16string texto;
};

void PrintTo(const CasoTexto& c, std::ostream* os) {
  *os << c.nome;
}

class TextoDaChaveCaso : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoDaChaveCaso, DigitosELetrasDesdeOPrimeiroDigito) {
  EXPECT_EQ(TextoDaChave(GetParam().chave), GetParam().texto);
  // The byte road gives the same text.
  EXPECT_EQ(TextoDaChave(TextoToUtf8(GetParam().chave)), TextoToUtf8(GetParam().texto));
}

// Letters count only after the first digit: NFe and ID fall away, while the a behind 35 stays and
// becomes A. The last case mixes in Ç and a full-width A and 1, which are outside ASCII and are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDaChaveCaso,
    ::testing::Values(
        CasoTexto{"NFeNumerica", u"NFe35180834128745000152550010000476861118934859",
                  u"35180834128745000152550010000476861118934859"},
        CasoTexto{"CFeNumerica", u"CFe35241260892858000130590014453640107087870316",
                  u"35241260892858000130590014453640107087870316"},
        CasoTexto{"NumericaComSeparadores", u" 3518-0834.1287/4500 ", u"3518083412874500"},
        CasoTexto{"Alfanumerica", u"NFe352607TS7ABC0X000140650010000001231123458010",
                  u"352607TS7ABC0X000140650010000001231123458010"},
        CasoTexto{"MinusculasViramMaiusculas", u"nfe352607ts7abc0x0001", u"352607TS7ABC0X0001"},
        CasoTexto{"PrefixoComDigitosDepoisNao", u"ID 35a", u"35A"},
        CasoTexto{"SemDigito", u"NFe", u""}, CasoTexto{"Vazia", u"", u""},
        CasoTexto{"LetrasNaoAsciiFicamDeFora", u"35\u00C7\uFF21A\uFF11", u"35A"}),
    [](const auto& info) { return std::string(info.param.nome); });

// With no letter after the first digit, the result must equal a plain filter of the digits,
// leading zeros included, as in 0099.
TEST(TextoDaChave, NumericaDaOsSeusDigitos) {
  for (const char16_t* chave :
       {u"NFe35180834128745000152550010000476861118934859", u"chave: 3518 0834 1287", u"CFe0099"}) {
    Texto digitos;
    for (char16_t c : Texto(chave))
      if (c >= u'0' && c <= u'9') digitos += c;
    EXPECT_EQ(TextoDaChave(chave), digitos) << TextoToUtf8(chave);
  }
}

TEST(TextoDaChave, AcrescentarParaNoLimite) {
  std::string saida = "x";
  // The limit is the length of the whole output, not of the part added: x is already there, so
  // only three digits fit into 4.
  AcrescentarTextoDaChave("NFe1234567", saida, 4);
  EXPECT_EQ(saida, "x123");
  saida.clear();
  AcrescentarTextoDaChave("NFe12", saida);
  EXPECT_EQ(saida, "12");
}

TEST(TextoDoCnpj, GuardaAsLetrasDesdeOInicio) {
  EXPECT_EQ(TextoDoCnpj("11.222.333/0001-81"), "11222333000181");
  // Unlike in a key, the letters before the first digit belong to the text, so T and S are kept.
  EXPECT_EQ(TextoDoCnpj("ts.7ab.c0x/0001-40"), kCnpjAlfanumerico);
  EXPECT_EQ(TextoDoCnpj(""), "");
}

struct CasoValidade {
  const char* nome;
  std::string texto;
  bool valido;
};

void PrintTo(const CasoValidade& c, std::ostream* os) {
  *os << c.nome;
}

// Its own fixture class, as is CnpjValidoCaso, so that each suite runs only its own list although
// both share CasoValidade.
class ChaveValidaCaso : public ::testing::TestWithParam<CasoValidade> {};

TEST_P(ChaveValidaCaso, ComprimentoCaracteresEDigito) {
  EXPECT_EQ(ChaveValida(GetParam().texto), GetParam().valido);
}

// In AlfanumericaLetraTrocada, C (19) becomes D (20) at weight 9, so the sum goes from 1342 to
// 1351. The remainder is 9 and the digit would have to be 2, not 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChaveValidaCaso,
    ::testing::Values(
        // Published production keys (real NF-e of SP 2018 and CF-e of SP 2024).
        CasoValidade{"NFePublicada", "35180834128745000152550010000476861118934859", true},
        CasoValidade{"CFePublicada", "35241260892858000130590014453640107087870316", true},
        CasoValidade{"NFePublicadaDigitoErrado", "35180834128745000152550010000476861118934858",
                     false},
        CasoValidade{"Alfanumerica", kChaveAlfanumerica, true},
        CasoValidade{"AlfanumericaDigitoErrado", "352607TS7ABC0X000140650010000001231123458011",
                     false},
        // One letter changed for another: the weights tell them apart.
        CasoValidade{"AlfanumericaLetraTrocada", "352607TS7ABD0X000140650010000001231123458010",
                     false},
        CasoValidade{"Minusculas", "352607ts7abc0x000140650010000001231123458010", false},
        CasoValidade{"Com45", "351808341287450001525500100004768611189348590", false},
        CasoValidade{"Com43", "3518083412874500015255001000047686111893485", false},
        CasoValidade{"QuatroDigitos", "1234", false}, CasoValidade{"Vazia", "", false},
        CasoValidade{"DigitoVerificadorLetra", "352607TS7ABC0X00014065001000000123112345801A",
                     false},
        CasoValidade{"Simbolo", "3518083412874500015255001000047686111893485-", false}),
    [](const auto& info) { return std::string(info.param.nome); });

class CnpjValidoCaso : public ::testing::TestWithParam<CasoValidade> {};

// For 11222333000181 the first twelve characters add up to 102, remainder 3, digit 8. With that 8
// included the sum is 120, remainder 10, digit 1. The second digit depends on the first, so the
// order is fixed.
TEST_P(CnpjValidoCaso, DozeCaracteresEDoisDigitos) {
  EXPECT_EQ(CnpjValido(GetParam().texto), GetParam().valido);
}

INSTANTIATE_TEST_SUITE_P(Casos, CnpjValidoCaso,
                         ::testing::Values(
                             // The Receita Federal's examples, numeric and alphanumeric.
                             CasoValidade{"NumericoPublicado", "11222333000181", true},
                             CasoValidade{"AlfanumericoPublicado", "12ABC34501DE35", true},
                             CasoValidade{"Alfanumerico", kCnpjAlfanumerico, true},
                             CasoValidade{"PrimeiroDigitoErrado", "11222333000191", false},
                             CasoValidade{"SegundoDigitoErrado", "12ABC34501DE36", false},
                             CasoValidade{"LetraTrocada", "12ABD34501DE35", false},
                             CasoValidade{"DigitosVerificadoresLetras", "12ABC34501DEAB", false},
                             CasoValidade{"Curto", "1122233300018", false},
                             CasoValidade{"Vazio", "", false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A character weighs its ASCII code less 48, which makes B 18. Remainders 0 and 1 would give 11
// and 10, which do not fit in one digit, so both give 0. Lower case and symbols give no digit.
TEST(DigitoModulo11, PesosDaDireitaERestoZeroOuUm) {
  struct Caso {
    const char* texto;
    std::optional<char> digito;
  } casos[] = {
      {"5", '1'},          // 5 * 2 = 10: 11 - 10
      {"6", '0'},          // 12 % 11 = 1
      {"0", '0'},          // remainder 0
      {"B", '8'},          // B = 18: 36 % 11 = 3
      {"10000000", '2'},   // the eighth from the right weighs 9
      {"100000000", '9'},  // the ninth weighs 2 again
      {"a", std::nullopt}, {"1-", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(DigitoModulo11(c.texto), c.digito) << c.texto;
}

}  // namespace
