// The EFD fixture files read from disk: two months of one taxpayer (the second
// signed, with binary bytes after 9999) and a file with lines that do not parse.
#include <gtest/gtest.h>

#include <string>

#include "auditoria/efd/LeitorEfd.h"

namespace {

using namespace efd;

// The folder comes from a macro that the build has to define, so the tests find their files from
// whichever directory they are run.
const std::filesystem::path kFixtures = TESSARIN_FIXTURES_DIR;

// Joins the full error messages into the text shown on failure, so that an unexpected error names
// its file and line instead of giving just a count.
std::string Causas(const TArquivoEfd& a) {
  std::string r;
  for (const auto& e : a.erros) r += TextoToUtf8(e.Mensagem()) + "\n";
  return r;
}

TEST(FixturesEfd, JaneiroComTodasAsSituacoes) {
  TArquivoEfd a = LerEfd(kFixtures / "efd_janeiro.txt");
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
  ASSERT_TRUE(a.abertura);
  EXPECT_EQ(TextoToUtf8(a.abertura->nome), "COMÉRCIO DE ALIMENTOS SÃO JOÃO LTDA");
  EXPECT_EQ(a.abertura->cnpj, "40718223000103");
  EXPECT_EQ(a.abertura->dtIni, EncodeDate(2025, 1, 1));
  EXPECT_EQ(a.abertura->dtFin, EncodeDate(2025, 1, 31));
  EXPECT_EQ(a.linhas, 20u);
  EXPECT_TRUE(a.encerrado);
  // One row per record that the reader keeps, in file order. `valor` is in raw units (359000 is
  // 35.90) and is nullopt for cancelled, denied and voided documents. `linha` is the physical
  // line: it jumps from 5 to 8 because the lines between hold records that are not kept.
  struct Esperado {
    TRegistroEfd registro;
    char indEmit;
    const char* codMod;
    std::uint8_t codSit;
    std::uint32_t numero;
    std::optional<std::int64_t> valor;
    std::size_t linha;
  } esperados[] = {
      {TRegistroEfd::C100, '0', "55", kSitRegular, 101, 15000000, 5},
      {TRegistroEfd::C100, '0', "55", kSitCancelado, 102, std::nullopt, 8},
      {TRegistroEfd::C100, '0', "55", kSitDenegado, 103, std::nullopt, 9},
      {TRegistroEfd::C100, '0', "55", kSitInutilizado, 104, std::nullopt, 10},
      {TRegistroEfd::C100, '0', "55", kSitInutilizado, 105, std::nullopt, 11},
      {TRegistroEfd::C100, '1', "55", kSitRegular, 9001, 8000000, 12},
      {TRegistroEfd::C100, '0', "65", kSitRegular, 501, 359000, 13},
      {TRegistroEfd::C800, '0', "59", kSitRegular, 123456, 125000, 14},
      {TRegistroEfd::C800, '0', "59", kSitCancelado, 123457, std::nullopt, 15},
  };
  ASSERT_EQ(a.documentos.size(), std::size(esperados));
  for (std::size_t i = 0; i < a.documentos.size(); ++i) {
    SCOPED_TRACE(i);
    const TDocumentoEfd& d = a.documentos[i];
    const Esperado& e = esperados[i];
    EXPECT_EQ(d.registro, e.registro);
    EXPECT_EQ(d.indEmit, e.indEmit);
    EXPECT_EQ(d.codMod.View(), e.codMod);
    EXPECT_EQ(d.codSit, e.codSit);
    EXPECT_EQ(d.numero, e.numero);
    // Compared before the values themselves, so an amount present on only one side fails here
    // instead of being skipped by the condition below.
    EXPECT_EQ(d.valor.has_value(), e.valor.has_value());
    if (d.valor && e.valor) {
      EXPECT_EQ(d.valor->Raw(), *e.valor);
    }
    EXPECT_EQ(d.linha, e.linha);
    // Only a voided number has no key; cancelled and denied documents were issued under one and
    // keep it.
    EXPECT_EQ(d.chave.Vazio(), e.codSit == kSitInutilizado);
  }
}

TEST(FixturesEfd, FevereiroAssinadoParaNo9999) {
  TArquivoEfd a = LerEfd(kFixtures / "efd_fevereiro_assinado.txt");
  EXPECT_TRUE(a.erros.empty()) << Causas(a);
  EXPECT_TRUE(a.encerrado);
  // Counting ends with the 9999, so the bytes of the signature add no lines.
  EXPECT_EQ(a.linhas, 6u);
  ASSERT_EQ(a.documentos.size(), 2u);  // the C100 inside the signature is not read
  EXPECT_EQ(a.documentos[0].numero, 201u);
  EXPECT_EQ(a.documentos[1].numero, 202u);
  EXPECT_EQ(a.abertura->dtIni, EncodeDate(2025, 2, 1));
}

TEST(FixturesEfd, LinhasInvalidasViramErrosENaoParamALeitura) {
  TArquivoEfd a = LerEfd(kFixtures / "efd_linhas_invalidas.txt");
  struct {
    std::size_t linha;
    const char* causa;
  } esperados[] = {
      {2, "registro C100: data inválida em DT_DOC: \"31022025\""},
      {3, "linha fora do formato \"|REG|...|\""},
      {4, "registro C100: valor inválido em VL_DOC: \"10.00\""},
      {6, "registro C100: chave inválida em CHV_NFE: \"123\""},
      {7, "registro C800: o registro C800 termina antes de VL_CFE (campo 6)"},
  };
  ASSERT_EQ(a.erros.size(), std::size(esperados)) << Causas(a);
  for (std::size_t i = 0; i < a.erros.size(); ++i) {
    EXPECT_EQ(a.erros[i].linha, esperados[i].linha);
    // `causa` is the reason alone; Mensagem() puts the path and the line number in front of it,
    // and these are checked separately here.
    EXPECT_EQ(TextoToUtf8(a.erros[i].causa), esperados[i].causa);
    EXPECT_EQ(a.erros[i].arquivo, kFixtures / "efd_linhas_invalidas.txt");
  }
  EXPECT_EQ(TextoToUtf8(a.abertura->nome), "LOJA ÚNICA");
  ASSERT_EQ(a.documentos.size(), 1u);
  EXPECT_EQ(a.documentos[0].numero, 303u);
  // An invalid line does not keep the reader from reaching the 9999 and accepting its count.
  EXPECT_TRUE(a.encerrado);
}

}  // namespace
