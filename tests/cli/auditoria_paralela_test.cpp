// The audit read on several threads writes, byte for byte, the JSON of the
// audit read on one: a folder with a failing file in the middle, a zip
// archive (with a failing member), cancellation events, a duplicate and a
// voiding, without the books and against books on the Firebird test server.
#include <gtest/gtest.h>

#ifdef TESSARIN_ZIP
#include <zip.h>
#endif

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "../db/apoio/BancoTeste.h"
#include "auditoria/Auditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "cli/Auditoria.h"
#include "db/Conexao.h"

namespace {

namespace fs = std::filesystem;

#ifdef TESSARIN_ZIP
void CriarZip(const fs::path& caminho,
              const std::vector<std::pair<std::string, std::string>>& membros) {
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, conteudo] : membros) {
    zip_source_t* s = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}
#endif

std::string Nfce(long numero, const std::string& vNF) {
  docs::NFe n = docs::Nota(docs::Chave(65, 1, numero), 65, 1, numero);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// NFC-e 1..80 of series 1 with 30 and 31 voided and 40-42 missing; every
// 9th cancelled by an event file; number 5 copied again without protocol;
// a cut file in the middle; numbers 90-99 and an event inside an archive,
// with a cut member among them.
class PastaMista {
 public:
  PastaMista() {
    for (long n = 1; n <= 80; ++n) {
      if (n == 30 || n == 31 || (n >= 40 && n <= 42)) continue;
      const std::string vNF = std::to_string(n) + "." + std::to_string(n % 10) + "0";
      pasta_.Escrever("NFCe-" + std::to_string(1000 + n) + ".xml", Nfce(n, vNF));
      if (n % 9 == 0)
        pasta_.Escrever("Canc-" + std::to_string(1000 + n) + ".xml",
                        docs::ProcEvento(docs::Chave(65, 1, n), "110111", 135));
    }
    docs::NFe copia = docs::Nota(docs::Chave(65, 1, 5), 65, 1, 5, std::nullopt);
    pasta_.Escrever("Copia-5.xml", docs::TextoNFe(copia));
    pasta_.Escrever("Inut-30.xml", docs::Inutilizacao(65, 1, 30, 31));
    pasta_.Escrever("NFCe-1040.xml", Nfce(40, "1.00").substr(0, 200));  // cut short
#ifdef TESSARIN_ZIP
    std::vector<std::pair<std::string, std::string>> membros;
    for (long n = 90; n <= 99; ++n)
      membros.emplace_back("lote/NFCe-" + std::to_string(n) + ".xml", Nfce(n, "9.99"));
    membros.emplace_back("lote/Canc-93.xml",
                         docs::ProcEvento(docs::Chave(65, 1, 93), "110111", 135));
    membros.emplace_back("lote/NFCe-cortada.xml", Nfce(100, "1.00").substr(0, 150));
    CriarZip(pasta_.Caminho() / "Lote.zip", membros);
#endif
  }
  const fs::path& Caminho() const {
    return pasta_.Caminho();
  }

 private:
  docs::Pasta pasta_;
};

struct CasoParalelo {
  const char* nome;
  bool comLivros;
  std::size_t cancelarApos = 0;  // files done when the progress sets the cancel flag; 0: never
};

class AuditoriaParalelaTest : public ::testing::TestWithParam<CasoParalelo> {};

TEST_P(AuditoriaParalelaTest, MesmoJsonComQualquerNumeroDeThreads) {
  PastaMista pasta;
  const auditoria::TListaAuditoria lista = auditoria::ListarFontes({pasta.Caminho()}, false);
  std::unique_ptr<db::Conexao> conexao;
  std::unique_ptr<auditoria::TLivrosEmLote> livros;
  if (GetParam().comLivros) {
    conexao = std::make_unique<db::Conexao>(Utf8ToTexto(teste::ServidorComPorta()),
                                            Utf8ToTexto(teste::Fixture("numeric152")));
    conexao->ConectarNaPartida({teste::SenhaSysdba(), ""});
    livros = std::make_unique<auditoria::TLivrosEmLote>(*conexao);
  }
  const std::size_t cancelarApos = GetParam().cancelarApos;
  auto json = [&](std::size_t threads, std::vector<std::size_t>* progresso) {
    std::atomic<bool> cancelar{false};
    auditoria::TOpcoesAuditoria opcoes;
    opcoes.Livros = livros.get();
    opcoes.Threads = threads;
    opcoes.Cancelar = &cancelar;
    opcoes.Progresso = [&, progresso](std::size_t feitos, std::size_t) {
      progresso->push_back(feitos);
      if (feitos == cancelarApos) cancelar = true;
    };
    const auditoria::TResultadoAuditoria r = auditoria::Auditar(lista, opcoes);
    EXPECT_EQ(r.Cancelada, cancelarApos != 0);
    std::ostringstream s;
    cli::EscreverAuditoriaJson(s, r);
    return s.str();
  };
  std::vector<std::size_t> progressoUm;
  const std::string um = json(1, &progressoUm);
  if (cancelarApos) {
    EXPECT_EQ(progressoUm.size(), cancelarApos);  // stopped where it was told
  } else {
    // The folder holds what it is meant to hold.
    EXPECT_NE(um.find("NFCe-1040.xml"), std::string::npos);
    EXPECT_NE(um.find("\"cancelada\""), std::string::npos);
    EXPECT_NE(um.find("inutilizada"), std::string::npos);
#ifdef TESSARIN_ZIP
    EXPECT_NE(um.find("Lote.zip/lote/NFCe-cortada.xml"), std::string::npos) << um.substr(0, 2000);
#endif
  }
  for (std::size_t threads : {2, 8, 0}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::vector<std::size_t> progresso;
    EXPECT_EQ(json(threads, &progresso), um);
    EXPECT_EQ(progresso, progressoUm);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, AuditoriaParalelaTest,
                         ::testing::Values(CasoParalelo{"SemLivros", false},
                                           CasoParalelo{"ComLivros", true},
                                           CasoParalelo{"CanceladaNoMeio", false, 40}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
