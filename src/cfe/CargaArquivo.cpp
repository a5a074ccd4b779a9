#include "cfe/CargaArquivo.h"

#include "xml/Leitor.h"

ByteString CarregarTextoAnsi(const std::filesystem::path& arquivo) {
  // The tag reader's file loading is the platform's text-line loading.
  TLeitor leitor;
  leitor.CarregarArquivo(arquivo);
  return Narrow(leitor.Arquivo());
}
