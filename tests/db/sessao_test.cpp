// The session without a server: its settings and lookup, the passwords it
// wipes when it ends, and the one decision of what is the database's failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "comum/VariavelAmbiente.h"
#include "db/ConsultaEmLote.h"
#include "db/ConsultaPorArquivo.h"
#include "db/ErrosBanco.h"
#include "db/Sessao.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Short enough to live inside the string objects themselves, so that their
// bytes stay in the holder's storage after it ends.
const std::string kPrimaria = "pR1m@ria";
const std::string kAlternativa = "aLt3rn@";

class IniTemporario {
 public:
  // The process-wide counter keeps two files of one process apart. The unnamed stream closes at
  // the end of its statement, so the text is on disk before a session opens the path.
  explicit IniTemporario(const std::string& conteudo)
      : caminho_(fs::temp_directory_path() / ("tessarin_sessao_" + ambiente::NomeUnico() + "_" +
                                              std::to_string(n_++) + ".ini")) {
    std::ofstream(caminho_) << conteudo;
  }
  ~IniTemporario() { fs::remove(caminho_); }
  const fs::path& Caminho() const { return caminho_; }

 private:
  static inline int n_ = 0;
  fs::path caminho_;
};

// Searches by length rather than as a C string, because an object's bytes contain zeros that would
// end the search early.
bool Contem(const unsigned char* memoria, std::size_t tamanho, const std::string& texto) {
  std::string_view bytes(reinterpret_cast<const char*>(memoria), tamanho);
  return bytes.find(texto) != std::string_view::npos;
}

// Builds a T in storage the test owns, checks the passwords are there, ends
// it, and tells whether either password is still there.
template <typename T, typename... A>
bool SenhasFicamAposOFim(A&&... argumentos) {
  // The array outlives the object built in it, so its bytes can still be read after the
  // destructor; alignas makes it fit to hold a T.
  alignas(T) unsigned char memoria[sizeof(T)];
  T* objeto = new (memoria) T(std::forward<A>(argumentos)...);
  // Without these two checks a password kept elsewhere, such as on the heap, would make the final
  // search pass without proving anything.
  EXPECT_TRUE(Contem(memoria, sizeof memoria, kPrimaria)) << "the test would see nothing";
  EXPECT_TRUE(Contem(memoria, sizeof memoria, kAlternativa)) << "the test would see nothing";
  // Called by hand because placement new has no matching delete here; the array itself is released
  // when the function returns.
  objeto->~T();
  return Contem(memoria, sizeof memoria, kPrimaria) ||
         Contem(memoria, sizeof memoria, kAlternativa);
}

TEST(SenhasApagadas, TheSessionsDestructorWipesThePasswordsItRead) {
  // Both variables must be set before the session is built, since its constructor has to hold the
  // passwords already when the helper looks for them.
  ambiente::VariavelTemporaria primaria("QUORVEL_SENHA", kPrimaria);
  ambiente::VariavelTemporaria alternativa("QUORVEL_SENHA_ALTERNATIVA", kAlternativa);
  IniTemporario ini("[Quorvel]\nServidor=127.0.0.1/1\nCaminho=/nao/existe.fdb\n");
  EXPECT_FALSE(SenhasFicamAposOFim<db::Sessao>(db::OpcoesSessao{.Ini = ini.Caminho()}));
}

TEST(SenhasApagadas, EveryCopyIsWipedWhenItEnds) {
  db::Senhas original{kPrimaria, kAlternativa};
  // The helper copies original into its own array and searches that array alone; original keeps
  // its passwords until the test ends.
  EXPECT_FALSE(SenhasFicamAposOFim<db::Senhas>(original));
}

// ---- What the session reads.

struct CasoAjuste {
  const char* nome;
  std::string ini;
  db::OpcoesSessao opcoes;  // Ini set by the test
  seconds limite;
  bool emLote;
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of the raw
// bytes of the structure.
void PrintTo(const CasoAjuste& c, std::ostream* os) {
  *os << c.nome;
}

class AjustesDaSessao : public ::testing::TestWithParam<CasoAjuste> {};

TEST_P(AjustesDaSessao, LimitAndLookup) {
  // The case's lines are appended after the fixed ones, so they fall in the same [Quorvel]
  // section.
  IniTemporario ini("[Quorvel]\nServidor=127.0.0.1/1\nCaminho=/nao/existe.fdb\n" + GetParam().ini);
  // The parameter is const and shared, so the path of this test's file is set on a copy.
  db::OpcoesSessao opcoes = GetParam().opcoes;
  opcoes.Ini = ini.Caminho();
  db::Sessao sessao(opcoes);
  EXPECT_EQ(sessao.TempoLimite(), GetParam().limite);
  EXPECT_EQ(sessao.Ajustes().Servidor, u"127.0.0.1/1");
  // Both casts are checked, so a lookup of some third class would fail in either setting.
  EXPECT_EQ(dynamic_cast<db::ConsultaEmLote*>(&sessao.Consulta()) != nullptr, GetParam().emLote);
  EXPECT_EQ(dynamic_cast<db::ConsultaPorArquivo*>(&sessao.Consulta()) != nullptr,
            !GetParam().emLote);
  EXPECT_FALSE(sessao.Conexao().Conectada());  // nothing connects before Conectar
}

// The cases go from nothing set (60 s, per-file lookup), to the file's values, to options that win
// over the file: 3 s is used although the file says 7.
INSTANTIATE_TEST_SUITE_P(
    Sessao, AjustesDaSessao,
    ::testing::Values(CasoAjuste{"Padroes", "", {}, seconds(60), false},
                      CasoAjuste{
                          "DoArquivo", "TempoLimite=7\nConsultaEmLote=1\n", {}, seconds(7), true},
                      CasoAjuste{"OpcoesSobreOArquivo",
                                 "TempoLimite=7\n",
                                 {.TempoLimite = seconds(3), .Lote = true},
                                 seconds(3),
                                 true}),
    [](const ::testing::TestParamInfo<CasoAjuste>& info) { return std::string(info.param.nome); });

// ---- Whose failure it is.

struct CasoFalha {
  const char* nome;
  // Holds the exception without throwing it; a null pointer stands for no failure and must give
  // false.
  std::exception_ptr falha;
  bool doBanco;
};

void PrintTo(const CasoFalha& c, std::ostream* os) {
  *os << c.nome;
}

class FalhaDoBanco : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(FalhaDoBanco, IsDecidedOnce) {
  EXPECT_EQ(db::FalhaDoBanco(GetParam().falha), GetParam().doBanco);
}

// Failures to reach or keep the database, or to find its client, count as the database's. A column
// that cannot be read does not, although it too is reported by a db exception.
INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaDoBanco,
    ::testing::Values(
        CasoFalha{"Partida", std::make_exception_ptr(db::EFalhaConexao()), true},
        CasoFalha{"SemCliente",
                  std::make_exception_ptr(db::EClienteFirebirdAusente(std::string("sem fbclient"))),
                  true},
        CasoFalha{"Reconexao", std::make_exception_ptr(db::EFalhaReconexao("recusada")), true},
        CasoFalha{"Perdida", std::make_exception_ptr(db::EConexaoPerdida("rede")), true},
        CasoFalha{"SemResposta", std::make_exception_ptr(db::EBancoSemResposta(3)), true},
        CasoFalha{"ColunaIlegivel", std::make_exception_ptr(db::EBancoDados(std::string("coluna"))),
                  false},
        CasoFalha{"Arquivo", std::make_exception_ptr(EFOpenError(std::string("a.xml"))), false},
        CasoFalha{"Outra", std::make_exception_ptr(std::runtime_error("x")), false},
        CasoFalha{"Nenhuma", std::exception_ptr(), false}),
    [](const ::testing::TestParamInfo<CasoFalha>& info) { return std::string(info.param.nome); });

}  // namespace
