#pragma once
// Scratch folders, files read back whole, and the XLSX reader (openpyxl).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace exportacao_teste {

namespace fs = std::filesystem;

// Paths from UTF-8 and back, the same on every system.
inline fs::path Caminho(std::string_view utf8) {
  // A char8_t string is taken as UTF-8; plain char would be read in the native encoding, which on
  // Windows may differ.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device aleatorio;
    for (int tentativa = 0; tentativa < 100 && caminho_.empty(); ++tentativa) {
      fs::path p = fs::temp_directory_path() /
                   ("tessarin-exportacao-" + std::to_string(aleatorio() % 100000000u));
      // create_directory returns false for a folder that already exists, so only a newly made one
      // is adopted and later deleted.
      if (fs::create_directory(p)) caminho_ = p;
    }
    if (caminho_.empty()) throw std::runtime_error("no scratch folder");
  }
  ~PastaTemporaria() {
    std::error_code ec;
    // A test may have removed write permission, which would stop the deletion. Errors go to ec so
    // the destructor does not throw.
    fs::permissions(caminho_, fs::perms::owner_all, ec);
    fs::remove_all(caminho_, ec);
  }
  const fs::path& Caminho() const { return caminho_; }
  std::vector<std::string> Nomes() const {
    std::vector<std::string> r;
    // Iteration order is unspecified; compare whole lists only when one entry is expected.
    for (const auto& e : fs::directory_iterator(caminho_)) r.push_back(Utf8(e.path().filename()));
    return r;
  }

 private:
  fs::path caminho_;
};

inline std::string Ler(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void Escrever(const fs::path& p, const std::string& conteudo) {
  std::ofstream(p, std::ios::binary) << conteudo;
}

#ifndef _WIN32
// The lines a shell command prints (empty when it fails).
inline std::vector<std::string> LinhasDoComando(const std::string& comando) {
  std::vector<std::string> linhas;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return linhas;
  std::string atual;
  for (int c; (c = std::fgetc(p)) != EOF;) {
    if (c == '\n') {
      linhas.push_back(atual);
      atual.clear();
    } else {
      atual += static_cast<char>(c);
    }
  }
  if (pclose(p) != 0) linhas.clear();
  return linhas;
}

// The lines printed by apoio/ler_xlsx.py for `arquivo` (empty when it fails).
inline std::vector<std::string> LerXlsx(const fs::path& arquivo) {
  return LinhasDoComando("/usr/bin/python3 '" TESSARIN_LER_XLSX "' '" + arquivo.string() + "'");
}

#ifdef TESSARIN_LER_CSV
// The lines printed by apoio/ler_csv.py for `arquivo` (empty when it fails).
inline std::vector<std::string> LerCsvPython(const fs::path& arquivo) {
  return LinhasDoComando("/usr/bin/python3 '" TESSARIN_LER_CSV "' '" + arquivo.string() + "'");
}
#endif
#endif

}  // namespace exportacao_teste
