// Arbitrary bytes read as an EFD ICMS/IPI file, whole and in blocks whose size
// the first byte chooses: both readings must agree, and the comparison must
// take whatever the reader kept. Nothing may escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "auditoria/efd/ComparacaoEfd.h"
#include "auditoria/efd/LeitorEfd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) return 0;
  std::size_t bloco = 1 + dados[0] % 97;
  std::string_view bytes(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  efd::TArquivoEfd inteiro = efd::LerEfdDeBytes(bytes, "fuzz.txt");
  efd::TArquivoEfd partes = efd::LerEfdDeBytes(bytes, "fuzz.txt", bloco);
  if (!(inteiro.documentos == partes.documentos && inteiro.erros == partes.erros &&
        inteiro.abertura == partes.abertura && inteiro.linhas == partes.linhas &&
        inteiro.resumos == partes.resumos))
    std::abort();
  efd::TDocumentoComparado documento;
  if (!inteiro.documentos.empty()) documento.chave = inteiro.documentos[0].chave.View();
  if (inteiro.abertura) documento.cnpjEmitente = inteiro.abertura->cnpj;
  efd::TInutilizacaoXml faixa{documento.cnpjEmitente, "55", 1, 1, 100000, 25, 45000.0, "f.xml"};
  efd::CompararComEfd(std::span(&documento, 1), std::span(&faixa, 1), std::span(&inteiro, 1));
  return 0;
}
