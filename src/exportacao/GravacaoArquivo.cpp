#include "exportacao/GravacaoArquivo.h"

#include <cerrno>
#include <random>
#include <system_error>

#include "exportacao/TabelaExportavel.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace exportacao {

namespace {

[[noreturn]] void Falhar(const fs::path& destino, const std::string& causa) {
  throw EExportacao("não foi possível gravar " + CaminhoUtf8(destino) + ": " + causa);
}

// A name in the same folder, so that the final move is a rename.
fs::path Temporario(const fs::path& destino) {
  std::random_device aleatorio;
  fs::path nome = destino.filename();
  nome += ".tmp-" + std::to_string(aleatorio() % 1000000u);
  return destino.parent_path() / nome;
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
      return "o disco está cheio";
    default:
      return std::generic_category().message(erro);
  }
}

std::string CaminhoUtf8(const fs::path& caminho) {
  return TextoToUtf8(CaminhoParaTexto(caminho));
}

void GravarSubstituindo(const fs::path& destino,
                        const std::function<void(const fs::path&)>& escrever) {
  std::error_code ec;
  if (fs::is_directory(destino, ec)) Falhar(destino, "é uma pasta");
  const fs::path pasta = destino.parent_path();
  if (!pasta.empty() && !fs::is_directory(pasta, ec))
    Falhar(destino, ec && ec != std::errc::no_such_file_or_directory ? CausaDoSistema(ec.value())
                                                                     : "a pasta não existe");
  const fs::path temporario = Temporario(destino);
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
