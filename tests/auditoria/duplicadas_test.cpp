// Many documents (the index of kept keys grows several times) with copies
// read after all of them: each key counted once, every copy's file listed,
// and a later copy with a protocol kept over a first one without.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"

namespace {

using namespace auditoria;
namespace fs = std::filesystem;

constexpr long kDocumentos = 1500;

TEST(DuplicadasEmMuitos, CadaChaveUmaVezComTodasAsCopias) {
  docs::Pasta p;
  // "A-": the documents, every 7th without a protocol; "B-": a copy with a
  // protocol of every 5th, after all the "A-" ones.
  for (long n = 1; n <= kDocumentos; ++n) {
    const std::string chave = docs::Chave(65, 1, n);
    p.Escrever("A-" + std::to_string(n) + ".xml",
               docs::TextoNFe(n % 7 == 0 ? docs::Nota(chave, 65, 1, n, std::nullopt)
                                         : docs::Nota(chave, 65, 1, n)));
    if (n % 5 == 0)
      p.Escrever("B-" + std::to_string(n) + ".xml", docs::TextoNFe(docs::Nota(chave, 65, 1, n)));
  }
  for (std::size_t threads : {1, 0}) {
    SCOPED_TRACE(threads);
    TOpcoesAuditoria opcoes;
    opcoes.Threads = threads;
    const TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false), opcoes);
    ASSERT_EQ(r.Documentos.size(), static_cast<std::size_t>(kDocumentos));
    auto nome = [&](std::size_t arquivo) { return r.Arquivos[arquivo].Fonte.Nome; };
    std::map<std::string, const TDocumentoAuditado*> porChave;
    for (const TDocumentoAuditado& d : r.Documentos) porChave[d.chave] = &d;
    ASSERT_EQ(porChave.size(), static_cast<std::size_t>(kDocumentos));
    std::map<std::string, std::vector<std::string>> copias;
    for (const TDuplicada& d : r.Duplicadas)
      for (std::size_t a : d.Arquivos)
        copias[d.chave].push_back(fs::path(nome(a)).filename().string());
    std::map<std::string, std::vector<std::string>> esperadas;
    for (long n = 5; n <= kDocumentos; n += 5)
      esperadas[docs::Chave(65, 1, n)] = {"A-" + std::to_string(n) + ".xml",
                                          "B-" + std::to_string(n) + ".xml"};
    EXPECT_EQ(copias, esperadas);
    for (long n = 1; n <= kDocumentos; ++n) {
      const TDocumentoAuditado& d = *porChave.at(docs::Chave(65, 1, n));
      const bool semProtocolo = n % 7 == 0 && n % 5 != 0;
      EXPECT_EQ(d.situacao == stSemProtocolo, semProtocolo) << n;
      const std::string kept = fs::path(nome(d.Arquivo)).filename().string();
      EXPECT_EQ(kept, (n % 35 == 0 ? "B-" : "A-") + std::to_string(n) + ".xml");
    }
  }
}

}  // namespace
