// The audit of an issuer with an alphanumeric CNPJ against books on the
// Firebird test server, read by the batch lookup: keys booked with their
// letters are found, a row holding only a key's digits is nobody's booking,
// and booked keys without their XML keep their letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auditoria/Auditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/apoio/Documentos.h"
#include "db/apoio/BancoTeste.h"

namespace {

using namespace auditoria;

// Two issuers whose CNPJs differ only in their letters (same digits).
const std::string kCnpjA = "TS7ABC0X000140";
const std::string kCnpjGemeo = "IH7ABC0X000140";

const std::string A101 = docs::Chave(65, 1, 101, kCnpjA);
const std::string A102 = docs::Chave(65, 1, 102, kCnpjA);
const std::string A103 = docs::Chave(65, 1, 103, kCnpjA);
const std::string A104 = docs::Chave(65, 1, 104, kCnpjA);
const std::string A105 = docs::Chave(65, 1, 105, kCnpjA);
const std::string A120 = docs::Chave(65, 1, 120, kCnpjA);
const std::string A121 = docs::Chave(65, 1, 121, kCnpjA);
const std::string G101 = docs::Chave(65, 1, 101, kCnpjGemeo);
const std::string G120 = docs::Chave(65, 1, 120, kCnpjGemeo);
const std::string KOutro = docs::Chave(65, 1, 120);  // an issuer not audited

std::string SoDigitos(const std::string& s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string NFe(const std::string& chave, const std::string& cnpj, long numero,
                const std::string& vNF) {
  docs::NFe n = docs::Nota(chave, 65, 1, numero);
  n.cnpj = cnpj;
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

class LivrosAlfanumericos : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    const std::pair<std::string, std::string> notas[] = {
        {"nfe" + A101, "10.00"},     // its booking, in lower case
        {SoDigitos(A102), "10.00"},  // only A102's digits: nobody's booking
        {A120, "12.34"},             // booked, no XML
        {G120, "1.00"},              // the twin's, same digits: its own
        {A104, "4.00"},              // voided by A: not listed
        {A103, "3.00"},              // voided only by the twin: listed
        {SoDigitos(A121), "5.00"},   // not a key
        {KOutro, "6.00"},            // an issuer the folder does not hold
        {"NFe" + G120, "99.00"},     // booked twice: listed once
    };
    std::vector<std::string> sql;
    int seq = 0;
    for (const auto& [chave, total] : notas)
      sql.push_back(teste::InserirNota(++seq, &chave, total));
    base_.Admin().Executar(sql);

    p_.Escrever("a101.xml", NFe(A101, kCnpjA, 101, "10.00"));
    p_.Escrever("a102.xml", NFe(A102, kCnpjA, 102, "10.00"));
    p_.Escrever("a105.xml", NFe(A105, kCnpjA, 105, "5.00"));
    p_.Escrever("a_inut_104.xml", docs::Inutilizacao(65, 1, 104, 104, 102, kCnpjA));
    p_.Escrever("g101.xml", NFe(G101, kCnpjGemeo, 101, "1.00"));
    p_.Escrever("g_inut_103.xml", docs::Inutilizacao(65, 1, 103, 104, 102, kCnpjGemeo));
    // A malformed Id: the first 30 characters of A101's key.
    std::string curto = NFe(A101, kCnpjA, 101, "10.00");
    for (std::size_t i = curto.find(A101); i != std::string::npos; i = curto.find(A101, i))
      curto.replace(i, A101.size(), A101.substr(0, 30));
    p_.Escrever("curto.xml", curto);

    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    TLivrosEmLote livros(conexao_);
    r_ = Auditar(ListarFontes({p_.Caminho()}, false), {&livros, nullptr, nullptr});
  }
  const TDocumentoAuditado& Doc(const std::string& chave) const {
    auto it = std::find_if(r_.Documentos.begin(), r_.Documentos.end(),
                           [&](const auto& d) { return d.chave == chave; });
    if (it == r_.Documentos.end()) throw std::runtime_error("sem documento " + chave);
    return *it;
  }

  teste::BaseTemporaria base_;
  db::Conexao conexao_{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho())};
  docs::Pasta p_;
  TResultadoAuditoria r_;
};

TEST_F(LivrosAlfanumericos, ConciliacaoPeloTextoDaChave) {
  ASSERT_TRUE(r_.Erros.empty());
  struct Caso {
    std::string chave;
    TConciliacao conciliacao;
    std::optional<Currency> banco;
  } casos[] = {
      {A101, ccConferida, Currency::FromInt(10)},
      {A102, ccNaoLancada, std::nullopt},  // its digits alone are booked
      {A105, ccNaoLancada, std::nullopt},
      {G101, ccNaoLancada, std::nullopt},
      {A101.substr(0, 30), ccNaoLancada, std::nullopt},  // a prefix of A101's booking
  };
  for (const Caso& c : casos) {
    const TDocumentoAuditado& d = Doc(c.chave);
    ASSERT_TRUE(d.conciliacao) << c.chave;
    EXPECT_EQ(Nome(*d.conciliacao), std::string(Nome(c.conciliacao))) << c.chave;
    EXPECT_EQ(d.valor_banco, c.banco) << c.chave;
  }
}

TEST_F(LivrosAlfanumericos, LancadasSemXmlComAsLetras) {
  std::vector<std::pair<std::string, std::optional<Currency>>> lancadas;
  for (const TLancadaSemXml& l : r_.LancadasSemXml) lancadas.emplace_back(l.chave, l.valor_banco);
  const std::vector<std::pair<std::string, std::optional<Currency>>> esperadas = {
      {A120, Currency::FromRaw(123400)},
      {G120, Currency::FromInt(1)},
      {A103, Currency::FromInt(3)},
  };
  EXPECT_EQ(lancadas, esperadas);
}

TEST_F(LivrosAlfanumericos, IdCurtoEhChaveInvalida) {
  ASSERT_EQ(r_.Anomalias.size(), 1u);
  EXPECT_EQ(r_.Anomalias[0].chave, A101.substr(0, 30));
  EXPECT_EQ(r_.Anomalias[0].tipo, anChaveInvalida);
  EXPECT_EQ(r_.Anomalias[0].mensagem, "Chave de acesso com 30 caracteres em vez de 44.");
}

}  // namespace

// Booked texts that hold a numeric key with letters after it (a note, a
// state) list the key among the booked without XML, as they always did.
class LivrosNumericosComTexto : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    const std::pair<std::string, std::string> notas[] = {
        {K130 + " ok", "1.30"},
        {"chave " + K131 + "-SP", "1.31"},
        {K132, "1.32"},
        {K140 + " cancelada", "1.40"},  // its XML is in the folder
    };
    std::vector<std::string> sql;
    int seq = 0;
    for (const auto& [chave, total] : notas)
      sql.push_back(teste::InserirNota(++seq, &chave, total));
    base_.Admin().Executar(sql);
    p_.Escrever("n140.xml", NFe(K140, docs::kCnpj, 140, "1.40"));
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    TLivrosEmLote livros(conexao_);
    r_ = Auditar(ListarFontes({p_.Caminho()}, false), {&livros, nullptr, nullptr});
  }
  const std::string K130 = docs::Chave(65, 1, 130);
  const std::string K131 = docs::Chave(65, 1, 131);
  const std::string K132 = docs::Chave(65, 1, 132);
  const std::string K140 = docs::Chave(65, 1, 140);
  teste::BaseTemporaria base_;
  db::Conexao conexao_{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho())};
  docs::Pasta p_;
  TResultadoAuditoria r_;
};

TEST_F(LivrosNumericosComTexto, LancadasSemXmlPelosDigitos) {
  ASSERT_TRUE(r_.Erros.empty());
  std::vector<std::pair<std::string, std::optional<Currency>>> lancadas;
  for (const TLancadaSemXml& l : r_.LancadasSemXml) lancadas.emplace_back(l.chave, l.valor_banco);
  const std::vector<std::pair<std::string, std::optional<Currency>>> esperadas = {
      {K130, Currency::FromRaw(13000)},
      {K131, Currency::FromRaw(13100)},
      {K132, Currency::FromRaw(13200)},
  };
  EXPECT_EQ(lancadas, esperadas);
  ASSERT_EQ(r_.Documentos.size(), 1u);
  EXPECT_EQ(r_.Documentos[0].valor_banco, Currency::FromRaw(14000));
}
