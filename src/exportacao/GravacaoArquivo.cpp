#include "exportacao/GravacaoArquivo.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#include "exportacao/TabelaExportavel.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace exportacao {

namespace {

[[noreturn]] void Falhar(const fs::path& destino, const std::string& causa) {
  throw EExportacao("não foi possível gravar " + CaminhoUtf8(destino) + ": " + causa);
}

// A name in the same folder, so that the final move is a rename, and one no
// one can guess: 128 random bits.
fs::path NomeTemporario(const fs::path& destino) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device aleatorio;
  std::string sufixo = ".tmp-";
  for (int i = 0; i < 4; ++i)
    for (unsigned bits = aleatorio(), d = 0; d < 8; ++d, bits >>= 4) sufixo += kHex[bits & 0xF];
  fs::path nome = destino.filename();
  nome += sufixo;
  return destino.parent_path() / nome;
}

// Creates the temporary file itself, exclusively: never a file that is
// already there and never through a link someone placed under its name.
fs::path CriarTemporario(const fs::path& destino) {
  for (int tentativa = 0; tentativa < 8; ++tentativa) {
    const fs::path nome = NomeTemporario(destino);
#ifdef _WIN32
    const int descritor =
        _wopen(nome.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int descritor =
        open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
    if (descritor >= 0) {
#ifdef _WIN32
      _close(descritor);
#else
      close(descritor);
#endif
      return nome;
    }
    if (errno == EEXIST) continue;
    const int erro = errno;
    // A folder that is there but takes no new file (as /proc) is not a missing one.
    std::error_code ec;
    const fs::path pasta = destino.parent_path();
    if (erro == ENOENT && fs::is_directory(pasta.empty() ? "." : pasta, ec))
      Falhar(destino, "a pasta não aceita arquivos novos");
    Falhar(destino, CausaDoSistema(erro));
  }
  Falhar(destino, "não foi possível criar um arquivo temporário ao lado");
}

}  // namespace

std::string CausaDoSistema(int erro) {
  switch (erro) {
    case ENOENT:
      return "a pasta não existe";
    case EACCES:
    case EPERM:
    case EROFS:
      return "sem permissão para gravar ali";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "o disco está cheio";
    case EFBIG:
      return "o arquivo passou do tamanho permitido";
    default:
      return std::generic_category().message(erro);
  }
}

void GravarSubstituindo(const fs::path& destino,
                        const std::function<void(const fs::path&)>& escrever) {
  std::error_code ec;
  if (fs::is_directory(destino, ec)) Falhar(destino, "é uma pasta");
  const fs::path pasta = destino.parent_path();
  if (!pasta.empty() && !fs::is_directory(pasta, ec))
    Falhar(destino, ec && ec != std::errc::no_such_file_or_directory ? CausaDoSistema(ec.value())
                                                                     : "a pasta não existe");
  const fs::path temporario = CriarTemporario(destino);
  try {
    escrever(temporario);
  } catch (const EExportacao& e) {
    fs::remove(temporario, ec);
    // A folder that is there but takes no new file (as /proc) is not a missing one.
    if (e.what() == CausaDoSistema(ENOENT) && fs::is_directory(pasta.empty() ? "." : pasta, ec))
      Falhar(destino, "a pasta não aceita arquivos novos");
    Falhar(destino, e.what());
  } catch (const std::exception& e) {
    fs::remove(temporario, ec);
    Falhar(destino, e.what());
  }
  fs::rename(temporario, destino, ec);
  if (ec) {
    fs::remove(temporario, ec);
    Falhar(destino, ec.message());
  }
}

}  // namespace exportacao
