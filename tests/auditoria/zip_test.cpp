// Zip archives the audit cannot read, or reads only in part: every one is an
// "erro" file whose message is ours, in Portuguese, never libzip's English.
#include <gtest/gtest.h>

#ifdef TESSARIN_ZIP

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"
#include "comum/NomesDeCasos.h"

namespace {

using namespace auditoria;
namespace fs = std::filesystem;

// Each case builds a folder holding a.zip, lists and audits that folder, and looks up the one
// entry expected to fail. The case carries its own builder, so a single parameterised test serves
// a file that is no archive, a member with an altered byte and an archive nested in another. Entry
// names and messages are written relative to the folder, whose path is known only while the test
// runs, and are completed there.
const std::string kNota = docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 101), 65, 1, 101, 100));

// Binary mode keeps the archive's bytes unchanged on systems that translate line ends. A file that
// cannot be opened gives an empty string.
std::string Ler(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Members stored uncompressed, so that their bytes can be found and damaged.
void CriarZip(const fs::path& caminho,
              const std::vector<std::pair<std::string, std::string>>& membros) {
  int erro = 0;
  zip_t* z = zip_open(caminho.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, conteudo] : membros) {
    // The final 0 leaves the bytes owned by `membros`. libzip reads them only in zip_close, so
    // they must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
    const zip_int64_t i = zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(i, 0);
    ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

struct CasoZip {
  const char* nome;
  // Writes the archive "a.zip" (and what else it needs) into the folder.
  std::function<void(const docs::Pasta&)> preparar;
  std::string membro;    // the erro file's name under the folder
  std::string mensagem;  // with "@" for the folder
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CasoZip.
void PrintTo(const CasoZip& c, std::ostream* os) {
  casos::Imprimir(c.nome, os);
}

class ZipIlegivel : public ::testing::TestWithParam<CasoZip> {};

TEST_P(ZipIlegivel, IsAnErroFileWithOurMessage) {
  docs::Pasta p;
  GetParam().preparar(p);
  const TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  const std::string pasta = p.Caminho().generic_string();
  // Points into r.Arquivos, so it is valid only while r lives and its list is not changed.
  const TArquivoAuditado* erro = nullptr;
  for (const TArquivoAuditado& a : r.Arquivos)
    if (a.Fonte.Nome == pasta + "/" + GetParam().membro) erro = &a;
  ASSERT_NE(erro, nullptr) << GetParam().membro << " is not listed";
  EXPECT_EQ(erro->Tipo, tqErro);
  std::string esperada = GetParam().mensagem;
  // Only the first "@" is replaced. The nested archive's message has none and is compared as
  // written.
  if (const auto arroba = esperada.find('@'); arroba != std::string::npos)
    esperada.replace(arroba, 1, pasta);
  ASSERT_TRUE(erro->Erro.has_value());
  std::string mensagem = *erro->Erro;
#ifdef _WIN32
  // The message names the archive as the system spells it.
  std::replace(mensagem.begin(), mensagem.end(), '\\', '/');
#endif
  EXPECT_EQ(mensagem, esperada);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ZipIlegivel,
    ::testing::Values(
        CasoZip{"NotAnArchive",
                [](const docs::Pasta& p) { p.Escrever("a.zip", "PK isto não é um zip"); }, "a.zip",
                "Não foi possível abrir o arquivo zip \"@/a.zip\": não é um arquivo zip"},
        CasoZip{"DamagedMember",
                [](const docs::Pasta& p) {
                  CriarZip(p.Caminho() / "a.zip", {{"nota.xml", kNota}});
                  std::string bytes = Ler(p.Caminho() / "a.zip");
                  // The search works because CriarZip stores members uncompressed; in deflated
                  // data the tag would not appear as plain text.
                  const std::size_t onde = bytes.find("<infNFe");
                  ASSERT_NE(onde, std::string::npos);
                  // "<infNFe" becomes "<XnfNFe": the length is unchanged, so sizes and offsets in
                  // the archive still hold and only the checksum disagrees.
                  bytes[onde + 1] = 'X';
                  p.Escrever("a.zip", bytes);
                },
                "a.zip/nota.xml",
                "Não foi possível ler \"@/a.zip/nota.xml\": o conteúdo está corrompido (CRC "
                "não confere)"},
        CasoZip{"ArchiveInsideAnArchive",
                [](const docs::Pasta& p) {
                  // The inner archive is first written as a real file, because its bytes are
                  // needed as a member of the outer one.
                  CriarZip(p.Caminho() / "interno.zip", {{"nota.xml", kNota}});
                  CriarZip(p.Caminho() / "a.zip",
                           {{"notas/interno.ZIP", Ler(p.Caminho() / "interno.zip")},
                            {"nota.xml", kNota}});
                  // Leaves a.zip as the folder's only file, so the inner archive is met only as a
                  // member.
                  fs::remove(p.Caminho() / "interno.zip");
                },
                "a.zip/notas/interno.ZIP", "arquivo compactado dentro de outro: não lido"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

#endif
