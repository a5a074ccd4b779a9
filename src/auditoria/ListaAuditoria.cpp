/*
 * Walks the given folders and builds the ordered list of sources to read, opening each archive
 * only to list its members. A folder's names are all collected and sorted before they become
 * sources, its files ahead of its subfolders. A folder that cannot be read ends the whole listing
 * with an exception, while an archive that fails is recorded as unreadable and the walk goes on.
 */
#include "auditoria/ListaAuditoria.h"

#include <system_error>

#include "auditoria/ArquivoZip.h"
#include "run/ListaArquivos.h"
#include "xml/Erros.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace auditoria {

namespace {

bool Oculto(const fs::path& p) {
  return p.filename().native().starts_with('.');
}

[[noreturn]] void FalhaPasta(const fs::path& pasta, const std::error_code& ec) {
  throw EFOpenError("Não foi possível ler a pasta \"" + CaminhoGenericoUtf8(pasta) +
                    "\": " + ec.message());
}

struct Conteudo {
  std::vector<fs::path> arquivos, pastas;  // names only
};

Conteudo LerPasta(const fs::path& pasta) {
  Conteudo c;
  std::error_code ec;
  fs::directory_iterator it(pasta.empty() ? fs::path(".") : pasta, ec);
  if (ec) FalhaPasta(pasta, ec);
  for (const fs::directory_iterator fim; it != fim;) {
    const fs::directory_entry& e = *it;
    std::error_code ecTipo;
    fs::path nome = e.path().filename();
    if (!Oculto(nome)) {
      // The type test follows links, so a linked file is listed although a linked folder is not
      // entered.
      if (e.is_regular_file(ecTipo) && (run::CombinaMascaraXml(nome) || CombinaMascaraZip(nome)))
        c.arquivos.push_back(nome);
      else if (!e.is_symlink(ecTipo) && e.is_directory(ecTipo))  // no loops through links
        c.pastas.push_back(nome);
    }
    // A failed increment leaves the iterator at the end, so without the check right after it a
    // partly read folder would pass for a complete one.
    it.increment(ec);
    if (ec) FalhaPasta(pasta, ec);
  }
  return c;
}

class Listagem {
 public:
  Listagem(TListaAuditoria& lista, bool recursivo)
      : lista_(lista), recursivo_(recursivo), local_(run::LocalUsuario()) {}

  // `nome`: the shown name of the folder (the folder as given, then relative parts).
  void Pasta(const fs::path& pasta, const std::string& nome) {
    Conteudo c = LerPasta(pasta);
    run::OrdenarNomes(c.arquivos, local_);
    for (const fs::path& a : c.arquivos) {
      std::string mostrado = Juntar(nome, CaminhoGenericoUtf8(a));
      if (CombinaMascaraZip(a))
        Zip(pasta / a, mostrado);
      else
        lista_.Fontes.push_back({pasta / a, std::string(), mostrado});
    }
    if (!recursivo_) return;
    run::OrdenarNomes(c.pastas, local_);
    for (const fs::path& p : c.pastas) Pasta(pasta / p, Juntar(nome, CaminhoGenericoUtf8(p)));
  }

 private:
  static std::string Juntar(const std::string& a, const std::string& b) {
    // An empty folder name adds no slash, and an existing one is not doubled: "notas" and "notas/"
    // both give "notas/a.xml".
    if (a.empty()) return b;
    return a.back() == '/' ? a + b : a + "/" + b;
  }

  void Zip(const fs::path& caminho, const std::string& nome) {
    try {
      TArquivoZip zip(caminho);
      for (auto& m : zip.MembrosXml())
        lista_.Fontes.push_back({caminho, m.Nome, Juntar(nome, m.Nome), m.Indice});
      for (auto& m : zip.MembrosCompactados())
        lista_.ArquivosIlegiveis.push_back({TFonte{caminho, m.Nome, Juntar(nome, m.Nome), m.Indice},
                                            "arquivo compactado dentro de outro: não lido"});
    } catch (const std::exception& e) {
      // An empty member name makes the entry stand for the archive itself; sources added before
      // the exception stay in the list.
      lista_.ArquivosIlegiveis.push_back({TFonte{caminho, std::string(), nome}, e.what()});
    }
  }

  TListaAuditoria& lista_;
  bool recursivo_;
  std::locale local_;
};

}  // namespace

bool CombinaMascaraZip(const fs::path& nome) {
  const auto& n = nome.native();
  // Keeps the unsigned n.size() - 4 below from wrapping around on shorter names.
  if (n.size() < 4) return false;
  auto c = [&](std::size_t i) { return static_cast<char32_t>(n[n.size() - 4 + i]); };
  auto baixa = [](char32_t x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; };
  return c(0) == '.' && baixa(c(1)) == 'z' && baixa(c(2)) == 'i' && baixa(c(3)) == 'p';
}

TListaAuditoria ListarFontes(const std::vector<fs::path>& pastas, bool recursivo) {
  TListaAuditoria lista;
  lista.Pastas = pastas;
  Listagem l(lista, recursivo);
  for (const fs::path& p : pastas) l.Pasta(p, CaminhoGenericoUtf8(p));
  return lista;
}

}  // namespace auditoria
