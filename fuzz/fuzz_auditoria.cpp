// Arbitrary bytes read as one file of a folder audit. Bytes below 16 of a
// second copy stand for the tags that decide a file's kind. Nothing may
// escape: every file is classified, an error carries its message and a
// document file gives its documents.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ComPecas.h"
#include "auditoria/LeituraArquivo.h"

namespace {

constexpr std::array<std::string_view, 16> kPecas = {
    "<NFe><infNFe Id=\"NFe3524061122233300018165001000000101100000101",
    "\" versao=\"4.00\"><ide><mod>65</mod><nNF>",
    "</infNFe></NFe>",
    "<protNFe><infProt><cStat>",
    "<infEvento><chNFe>",
    "</chNFe><tpEvento>110111</tpEvento><cStat>",
    "</infEvento>",
    "<infInut><CNPJ>11222333000181</CNPJ><nNFIni>",
    "</infInut>",
    "<CFe><infCFe Id=\"CFe35240611222333000181599000040190010010070079\"><ide><nCFe>",
    "</infCFe></CFe>",
    "<CFeCanc><infCFe chCanc=\"CFe",
    "</CFeCanc>",
    "<resNFe><chNFe>",
    "<total><ICMSTot><vNF>",
    "</cStat>"};

void Ler(auditoria::TLeitorArquivos& leitor, std::string_view bytes) {
  using namespace auditoria;
  TLeituraArquivo r;
  try {
    r = leitor.Ler(TFonte{"f.xml", "", "f.xml"}, bytes);
  } catch (...) {
    std::abort();  // the audit never stops at a file
  }
  if ((r.Arquivo.Tipo == tqErro) != r.Arquivo.Erro.has_value()) std::abort();
  if (r.Arquivo.Documentos != r.Documentos.size()) std::abort();
  bool documento = r.Arquivo.Tipo == tqNFe || r.Arquivo.Tipo == tqNFCe || r.Arquivo.Tipo == tqCFe;
  if (documento && r.Documentos.empty()) std::abort();
  if (!documento && r.Arquivo.Tipo != tqErro && !r.Documentos.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static auditoria::TLeitorArquivos leitor;  // kept between files, as an audit keeps it
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  Ler(leitor, bytes);
  Ler(leitor, ComPecas(bytes, kPecas));
  return 0;
}
