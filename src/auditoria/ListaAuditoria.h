#pragma once
// The files an audit reads: the "*.xml" files of the folders (and, when
// recursive, of their subfolders) and the ".xml" members of every ".zip"
// archive among them. Names match without regard to case; hidden files and
// folders are left out, as in the reconciliation's list.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

struct TListaAuditoria {
  std::vector<std::filesystem::path> Pastas;  // as given
  // Every file and member, folder by folder: the files of a folder in the
  // user's collation (ignoring case), each archive's members in archive
  // order after the archive's place, then its subfolders.
  std::vector<TFonte> Fontes;
  // Archives that could not be opened, and archives inside archives (not
  // read): they become "erro" files.
  std::vector<std::pair<TFonte, std::string>> ArquivosIlegiveis;

  // No "*.xml" file or member and no archive at all.
  bool Vazia() const { return Fontes.empty() && ArquivosIlegiveis.empty(); }
};

// Throws EFOpenError naming the folder when one cannot be read.
TListaAuditoria ListarFontes(const std::vector<std::filesystem::path>& pastas, bool recursivo);

// True for "x.zip", "X.ZIP".
bool CombinaMascaraZip(const std::filesystem::path& nome);

}  // namespace auditoria
