#pragma once
// The fixture documents of tests/run/fixtures, the booked invoices that go
// with them, and scratch folders assembled from them.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../db/apoio/BancoTeste.h"

namespace fixturas {

namespace fs = std::filesystem;

inline fs::path Pasta(const std::string& nome) {
  return fs::path(TESSARIN_FIXTURES_DIR) / nome;
}

// Access keys of the fixture documents (file: what it holds).
inline const std::string K101 = "35240611222333000181650010000001011000001010";  // nfce/101_confere
inline const std::string K101s2 =
    "35240611222333000181650020000001011000901018";  // nfce/099_mesmo_numero
inline const std::string K102 =
    "35240611222333000181650010000001021000001026";  // nfce/102_diferenca: 20.2501
inline const std::string K103 =
    "35240611222333000181650010000001031000001031";  // nfce/103_sem_lancamento
inline const std::string K104 =
    "35240611222333000181650010000001041000001047";  // nfce/104_total_zero
inline const std::string K105 =
    "35240611222333000181650010000001051000001052";  // nfce/105_duas_notas, 1st
inline const std::string K106 =
    "35240611222333000181650010000001061000001068";  // nfce/105_duas_notas, 2nd
inline const std::string K107 =
    "35240611222333000181650010000001071000001073";  // nfce/107_chave_longa + "12345678"
inline const std::string S1 = "35240611222333000181599000040190010010070079";  // sat/venda_1: 15.90
inline const std::string S2 = "35240611222333000181599000040190010020070144";  // sat/venda_2: 7.00
inline const std::string S3 =
    "35240611222333000181599000040190010090070631";  // cancelled by canc/canc_2, not booked
inline const std::string C1 =
    "35240611222333000181599000040190020010140074";  // canc/canc_1, cancels S1
inline const std::string C2 = "35240611222333000181599000040190020020140140";  // canc/canc_2

// The books: what the management system booked for the fixtures (the rows of
// a table made by teste::CriarTabelaNotas).
inline std::vector<std::string> Lancamentos() {
  const std::pair<std::string, std::string> notas[] = {
      {"NFe" + K101, "10.50"},
      {K102, "20.25"},
      {"NFe" + K101s2, "30.00"},
      {K105, "12.34"},
      {"NFe" + K107 + "123", "7.77"},  // the key as the table cuts it
      {S1, "15.90"},
      {S2, "7.10"},
      {K106, "99.00"},
  };
  std::vector<std::string> sql;
  int seq = 0;
  for (const auto& [chave, total] : notas) sql.push_back(teste::InserirNota(++seq, &chave, total));
  return sql;
}

// A folder of its own under the temporary folder, removed at the end.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    static int n = 0;
    caminho_ = fs::temp_directory_path() /
               ("tessarin_run_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(caminho_);
    fs::create_directories(caminho_);
  }
  ~PastaTemporaria() { fs::remove_all(caminho_); }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const fs::path& Caminho() const { return caminho_; }
  // Copies fixture `origem` ("nfce/101_confere.xml") under `nome`.
  void Copiar(const std::string& origem, const fs::path& nome) {
    fs::copy_file(Pasta(origem), caminho_ / nome, fs::copy_options::overwrite_existing);
  }
  void Escrever(const fs::path& nome, const std::string& conteudo) {
    std::ofstream(caminho_ / nome, std::ios::binary) << conteudo;
  }

 private:
  fs::path caminho_;
};

}  // namespace fixturas
