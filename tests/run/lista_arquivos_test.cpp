/*
 * Checks how a folder becomes the ordered list of XML files that a run reads: which entries are
 * taken, how their names sort and how a name is joined to its folder. Tests of the listing itself
 * work on a real temporary folder, because links, subfolders and hidden files matter there. The
 * mask, the sorting and the path joining are pure functions of their input and go through tables
 * of cases instead. Locales are passed explicitly where order is checked, so the expected order
 * does not hang on the machine's settings.
 */
#include "run/ListaArquivos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "xml/Erros.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own under the temporary folder, removed at the end.
class PastaTemporaria {
 public:
  // The process id separates test programs running together, the counter separates folders within
  // one. Clearing first removes what an earlier process with the same id may have left.
  PastaTemporaria() {
    static int n = 0;
    caminho_ = fs::temp_directory_path() /
               ("tessarin_lista_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(caminho_);
    fs::create_directories(caminho_);
  }
  ~PastaTemporaria() { fs::remove_all(caminho_); }
  const fs::path& Caminho() const { return caminho_; }
  // The stream is a temporary, so the file is closed and on disk when this returns.
  void Arquivo(const std::string& nome) { std::ofstream(caminho_ / fs::u8path(nome)) << "<x/>"; }

 private:
  fs::path caminho_;
};

std::vector<std::string> Nomes(const run::TListaArquivos& lista) {
  std::vector<std::string> r;
  for (const auto& n : lista.Nomes) r.push_back(n.string());
  return r;
}

// std::locale throws for a name that is not installed. The classic locale returned then is the
// caller's sign that it is missing.
std::locale Local(const char* nome) {
  try {
    return std::locale(nome);
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

TEST(ListaArquivos, ListsRegularXmlFilesOnlyWithoutRegardToCase) {
  PastaTemporaria p;
  for (const char* n :
       {"b.xml", "A.XML", "c.Xml", "notas.txt", "x.xml.bak", "xml", "semponto_xml", ".oculto.xml"})
    p.Arquivo(n);
  // The name fits the mask, so only the check of the entry's type can keep this folder out.
  fs::create_directory(p.Caminho() / "pasta.xml");
  fs::create_directory(p.Caminho() / ".oculta");
  // A link counts as what it points to: this one leads to a regular file and is listed, the next
  // leads nowhere and is not.
  fs::create_symlink(p.Caminho() / "b.xml", p.Caminho() / "ligacao.xml");
  fs::create_symlink(p.Caminho() / "nada.xml", p.Caminho() / "quebrada.xml");
  auto lista = run::ListarArquivosXml(p.Caminho(), std::locale::classic());
  EXPECT_EQ(lista.Pasta, p.Caminho());
  EXPECT_EQ(Nomes(lista), (std::vector<std::string>{"A.XML", "b.xml", "c.Xml", "ligacao.xml"}));
}

// The mask accepts ".xml" despite its leading dot, so leaving hidden files out is the listing's
// work, not the mask's.
TEST(ListaArquivos, MaskMatchesTheXmlExtensionInAnyCase) {
  struct Caso {
    const char* nome;
    bool combina;
  } casos[] = {{"a.xml", true}, {"A.XML", true},      {"a.xMl", true},
               {".xml", true},  {"a.xml.bak", false}, {"a.xmlx", false},
               {"xml", false},  {"a_xml", false},     {"", false}};
  for (const auto& c : casos) EXPECT_EQ(run::CombinaMascaraXml(c.nome), c.combina) << c.nome;
}

// In the Portuguese case accents weigh less than letters: "ação" precedes "avenida" because c
// comes before v, and "Ávila" follows it because e comes before i. By code point both accented
// letters would sort after z.
TEST(ListaArquivos, SortsIgnoringCaseInTheLocaleCollation) {
  struct Caso {
    const char* local;
    std::vector<std::string> nomes, ordem;
  } casos[] = {
      // The classic collation compares code points: only the case folding puts "a" before "B".
      {"C", {"c.xml", "B.xml", "a.xml"}, {"a.xml", "B.xml", "c.xml"}},
      // Names equal but for case: a fixed tie-break, the exact names.
      {"C", {"a.xml", "A.xml"}, {"A.xml", "a.xml"}},
      {"pt_BR.UTF-8",
       {"Zé.xml", "b.xml", "Ávila.xml", "avenida.xml", "ação.xml", "Abacate.xml", "Bz.xml"},
       {"Abacate.xml", "ação.xml", "avenida.xml", "Ávila.xml", "b.xml", "Bz.xml", "Zé.xml"}},
  };
  for (const auto& c : casos) {
    std::locale local = Local(c.local);
    // Without this the case would be sorted by the classic collation and fail with a misleading
    // order. The remaining cases still run.
    if (local == std::locale::classic() && std::string(c.local) != "C") {
      ADD_FAILURE() << "locale " << c.local << " missing: run scripts/install-deps.sh";
      continue;
    }
    std::vector<fs::path> nomes;
    for (const auto& n : c.nomes) nomes.push_back(fs::u8path(n));
    run::OrdenarNomes(nomes, local);
    std::vector<std::string> r;
    for (const auto& n : nomes) r.push_back(n.string());
    EXPECT_EQ(r, c.ordem) << c.local;
  }
}

TEST(ListaArquivos, FullPathAddsASeparatorOnlyWhenMissing) {
  struct Caso {
    const char *pasta, *nome, *caminho;
  } casos[] = {
      {"/dados/notas", "a.xml", "/dados/notas/a.xml"},
      {"/dados/notas/", "a.xml", "/dados/notas/a.xml"},
      {"/", "a.xml", "/a.xml"},
      {"relativa", "b.XML", "relativa/b.XML"},
  };
  for (const auto& c : casos) {
    // Built by hand, since joining needs no file on disk.
    run::TListaArquivos lista{c.pasta, {c.nome}};
    EXPECT_EQ(lista.CaminhoCompleto(0), fs::path(c.caminho));
  }
}

// A folder without XML files is a valid, empty result; only a folder that cannot be opened is an
// error.
TEST(ListaArquivos, EmptyFolderGivesAnEmptyListAndAMissingOneAnError) {
  PastaTemporaria p;
  p.Arquivo("leia-me.txt");
  EXPECT_TRUE(run::ListarArquivosXml(p.Caminho()).Nomes.empty());
  EXPECT_THROW(run::ListarArquivosXml(p.Caminho() / "nao-existe"), EFOpenError);
}

}  // namespace
