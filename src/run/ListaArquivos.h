#pragma once
// The file list of a run: the "*.xml" files of one folder, by name, in the
// order the user's locale sorts names without regard to case.
#include <cstddef>
#include <filesystem>
#include <locale>
#include <vector>

namespace run {

struct TListaArquivos {
  std::filesystem::path Pasta;
  std::vector<std::filesystem::path> Nomes;  // names only, no folder

  // The folder, a separator unless it already ends with one, the name.
  std::filesystem::path CaminhoCompleto(std::size_t posicao) const;
};

// The regular files of `pasta` whose names match "*.xml" without regard to
// case; hidden (and, on Windows, system) files and folders are left out.
// Throws EFOpenError, naming the folder, when it cannot be read.
TListaArquivos ListarArquivosXml(const std::filesystem::path& pasta);
TListaArquivos ListarArquivosXml(const std::filesystem::path& pasta, const std::locale& local);

// True for "x.xml", "X.XML", ".xml"; false for "x.xml.bak", "xml".
bool CombinaMascaraXml(const std::filesystem::path& nome);

// Sorts names alphabetically ignoring case in the collation of `local`
// (the user's, on Windows), ties broken by the exact names.
void OrdenarNomes(std::vector<std::filesystem::path>& nomes, const std::locale& local);

// The user's locale (from the environment); the classic one when that is invalid.
std::locale LocalUsuario();

}  // namespace run
