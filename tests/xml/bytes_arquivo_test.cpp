#include "xml/BytesArquivo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "xml/Erros.h"

namespace {

namespace fs = std::filesystem;

class BytesArquivo : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ =
        fs::temp_directory_path() /
        ("tessarin_bytes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }
  fs::path Escrever(const std::string& nome, const std::string& bytes) {
    const fs::path caminho = pasta_ / nome;
    std::ofstream(caminho, std::ios::binary) << bytes;
    return caminho;
  }
  fs::path pasta_;
};

// Every byte value, and sizes around the read block of the stream road,
// around the buffer a small file is read into, and around 256 KiB.
TEST_F(BytesArquivo, ReadsEveryByteOfFilesOfAnySize) {
  std::string todos;
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  for (std::size_t tamanho :
       {std::size_t{0}, std::size_t{1}, std::size_t{256}, std::size_t{16383}, std::size_t{16384},
        std::size_t{16385}, std::size_t{65536}, std::size_t{65537}, std::size_t{262143},
        std::size_t{262144}, std::size_t{262145}, std::size_t{300001}}) {
    std::string bytes;
    while (bytes.size() < tamanho) bytes += todos;
    bytes.resize(tamanho);
    const fs::path caminho = Escrever(std::to_string(tamanho).append(".xml"), bytes);
    EXPECT_EQ(LerBytesDoArquivo(caminho), bytes) << tamanho;
    EXPECT_EQ(LerBytesDeArquivoRegular(caminho), bytes) << tamanho;
    std::ifstream fluxo(caminho, std::ios::binary);
    EXPECT_EQ(LerBytesDoFluxo(fluxo), bytes) << tamanho;
  }
}

#ifndef _WIN32
// Writes "<a>" (or `inicio`) to the pipe, then "</a>" 50 ms later, and closes it.
std::thread EscritorEmDuasPartes(const fs::path& caminho, std::string inicio = "<a>") {
  return std::thread([caminho, inicio] {
    std::ofstream saida(caminho, std::ios::binary);
    saida << inicio << std::flush;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    saida << "</a>" << std::flush;
  });
}

// A regular file ends at its first short read; a pipe, which gives what was
// written so far, is read until the writer closes it.
TEST_F(BytesArquivo, APipeIsReadToItsEndThroughShortReads) {
  const fs::path caminho = pasta_ / "pipe.xml";
  ASSERT_EQ(::mkfifo(caminho.c_str(), 0600), 0);
  std::thread escritor = EscritorEmDuasPartes(caminho);
  EXPECT_EQ(LerBytesDoArquivo(caminho), "<a></a>");
  escritor.join();
}

// A first part that fills the small-file buffer and more: the rest is read
// after it, the pipe still to its end.
TEST_F(BytesArquivo, APipeLongerThanASmallFileIsReadWhole) {
  const fs::path caminho = pasta_ / "pipe.xml";
  ASSERT_EQ(::mkfifo(caminho.c_str(), 0600), 0);
  const std::string inicio = "<a>" + std::string(40000, 'p');
  std::thread escritor = EscritorEmDuasPartes(caminho, inicio);
  EXPECT_EQ(LerBytesDoArquivo(caminho), inicio + "</a>");
  escritor.join();
}
#endif

std::string ErroDaLeitura(std::string (*ler)(const fs::path&), const fs::path& caminho) {
  try {
    ler(caminho);
  } catch (const EFOpenError& e) {
    return e.what();
  }
  return "no error";
}

// Both roads give the same message, with the path and the cause.
TEST_F(BytesArquivo, AMissingFileOrAFolderNamesThePath) {
  for (const fs::path& caminho : {pasta_ / "nao-existe.xml", pasta_}) {
    const std::string erro = ErroDaLeitura(LerBytesDoArquivo, caminho);
    EXPECT_NE(erro.find(caminho.filename().string()), std::string::npos) << erro;
    EXPECT_EQ(ErroDaLeitura(LerBytesDeArquivoRegular, caminho), erro);
  }
}

#ifndef _WIN32
// A thread that reads after another reading thread has ended, with nothing
// between them that orders the two: each reads on its own (the thread
// checker's build runs this test).
TEST_F(BytesArquivo, ThreadsReadOneAfterAnother) {
  const std::string bytes = "<a>" + std::string(3000, 'y') + "</a>";
  const fs::path caminho = Escrever("f.xml", bytes);
  std::atomic<bool> leu{false};
  std::string primeiro;
  std::thread anterior([&] {
    primeiro = LerBytesDeArquivoRegular(caminho);
    leu.store(true, std::memory_order_relaxed);
  });
  while (!leu.load(std::memory_order_relaxed)) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread has ended
  std::string segundo;
  std::thread seguinte([&] { segundo = LerBytesDeArquivoRegular(caminho); });
  seguinte.join();
  anterior.join();
  EXPECT_EQ(primeiro, bytes);
  EXPECT_EQ(segundo, bytes);
}

// A forked child and its parent read the same file, each whole.
TEST_F(BytesArquivo, AForkedChildAndItsParentBothReadRight) {
  const std::string bytes = "<a>" + std::string(5000, 'x') + "</a>";
  const fs::path caminho = Escrever("f.xml", bytes);
  ASSERT_EQ(LerBytesDeArquivoRegular(caminho), bytes);
  const pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    bool certo = true;
    for (int i = 0; i < 50; ++i) certo = certo && LerBytesDeArquivoRegular(caminho) == bytes;
    ::_exit(certo ? 0 : 1);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
  for (int i = 0; i < 50; ++i) ASSERT_EQ(LerBytesDeArquivoRegular(caminho), bytes) << i;
}

// A pipe put where a listed file was is read whole, to its writer's end,
// never in part.
TEST_F(BytesArquivo, APipeInPlaceOfAListedFileIsReadWhole) {
  const fs::path caminho = pasta_ / "pipe.xml";
  ASSERT_EQ(::mkfifo(caminho.c_str(), 0600), 0);
  std::thread escritor = EscritorEmDuasPartes(caminho);
  EXPECT_EQ(LerBytesDeArquivoRegular(caminho), "<a></a>");
  escritor.join();
}
#endif

// A stream is read from its start, wherever it stands.
TEST(BytesFluxo, ReadsAStreamFromItsStart) {
  std::istringstream fluxo(std::string(70000, 'x') + "fim");
  fluxo.seekg(100);
  EXPECT_EQ(LerBytesDoFluxo(fluxo), std::string(70000, 'x') + "fim");
}

// A stream that cannot seek nor tell its size is read from where it stands, whole.
TEST(BytesFluxo, ReadsAStreamThatCannotSeek) {
  class SemBusca : public std::streambuf {
   public:
    explicit SemBusca(std::string texto) : texto_(std::move(texto)) {
      setg(texto_.data(), texto_.data(), texto_.data() + texto_.size());
    }

   private:
    std::string texto_;
  };
  const std::string texto = std::string(100000, 'y') + "fim";
  SemBusca buffer(texto);
  std::istream fluxo(&buffer);
  EXPECT_EQ(LerBytesDoFluxo(fluxo), texto);
}

}  // namespace
