// A plain file over the size cap is an "erro" file of the audit, as an
// archive's member over it is, and the rest of the folder is still read.
#include <gtest/gtest.h>

#include <string>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"
#include "xml/BytesArquivo.h"

namespace {

using namespace auditoria;
namespace fs = std::filesystem;

TEST(LimiteAuditoria, AFileOverTheCapIsAnErroNamingItsSize) {
  docs::Pasta p;
  const fs::path grande = p.Escrever("a_grande.xml", "<NFe>");
  fs::resize_file(grande, kMaiorArquivoLido + 10);  // sparse: costs no disk
  p.Escrever("b.xml", docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 101), 65, 1, 101, 100)));
  const TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_EQ(r.Arquivos.size(), 2u);
  EXPECT_EQ(r.Arquivos[0].Tipo, tqErro);
  ASSERT_TRUE(r.Arquivos[0].Erro.has_value());
  EXPECT_EQ(*r.Arquivos[0].Erro, "Não foi possível abrir o arquivo \"" + grande.string() +
                                     "\": o arquivo tem 268435466 bytes, mais que o limite de "
                                     "256 MiB");
  EXPECT_EQ(r.Arquivos[1].Tipo, tqNFCe);
}

}  // namespace
