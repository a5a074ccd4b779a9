// A file larger than the cap is refused before its bytes take the memory,
// whichever road reads it, with its name and size in the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "xml/BytesArquivo.h"
#include "xml/Erros.h"

namespace {

namespace fs = std::filesystem;

// A sparse file: its size costs no disk. Its name is random: ctest runs
// each case in a process of its own, at the same time.
class ArquivoEsparso {
 public:
  explicit ArquivoEsparso(std::uint64_t tamanho)
      : caminho_(fs::temp_directory_path() /
                 ("tessarin_limite_" + std::to_string(std::random_device{}()) + "_" +
                  std::to_string(tamanho) + ".xml")) {
    std::ofstream(caminho_, std::ios::binary) << "<NFe>";
    fs::resize_file(caminho_, tamanho);
  }
  ~ArquivoEsparso() { fs::remove(caminho_); }
  const fs::path& Caminho() const { return caminho_; }

 private:
  fs::path caminho_;
};

struct Leitura {
  const char* nome;
  std::string (*ler)(const fs::path&);
};

class LimiteArquivo : public ::testing::TestWithParam<Leitura> {};

void PrintTo(const Leitura& l, std::ostream* os) {
  *os << l.nome;
}

TEST_P(LimiteArquivo, OneByteOverTheCapIsRefusedNamingTheFileAndItsSize) {
  const ArquivoEsparso arquivo(kMaiorArquivoLido + 1);
  try {
    GetParam().ler(arquivo.Caminho());
    FAIL() << "read";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), "Não foi possível abrir o arquivo \"" +
                                         arquivo.Caminho().string() +
                                         "\": o arquivo tem 268435457 bytes, mais que o limite "
                                         "de 256 MiB");
  }
}

TEST_P(LimiteArquivo, ASmallFileIsReadWhole) {
  const ArquivoEsparso arquivo(4096);
  const std::string bytes = GetParam().ler(arquivo.Caminho());
  ASSERT_EQ(bytes.size(), 4096u);
  EXPECT_EQ(bytes.substr(0, 5), "<NFe>");
}

INSTANTIATE_TEST_SUITE_P(Leituras, LimiteArquivo,
                         ::testing::Values(Leitura{"LerBytesDoArquivo", LerBytesDoArquivo},
                                           Leitura{"LerBytesDeArquivoRegular",
                                                   LerBytesDeArquivoRegular}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
