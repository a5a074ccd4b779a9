// Arbitrary bytes loaded as a CF-e-SAT cancellation, as a text and through
// the file road. Bytes below 16 of a second copy stand for the tags the
// reader looks for. Only the system's errors may escape, and a load that
// completes keeps its text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ComPecas.h"
#include "Limites.h"
#include "Usar.h"
#include "cfe/CFeCanc.h"
#include "cfe/CargaArquivo.h"
#include "xml/Erros.h"

namespace {

constexpr std::array<std::string_view, 16> kPecas = {"<infCFe chCanc=\"",
                                                     "\" versao='",
                                                     "' Id=\"CFe",
                                                     "\">",
                                                     "<ide>",
                                                     "</ide>",
                                                     "<nCFe>",
                                                     "<dEmi>",
                                                     "<hEmi>",
                                                     "<emit><CNPJ>",
                                                     "<total><vCFe>",
                                                     "<infAdic>",
                                                     "<obsFisco xCampo=\"",
                                                     "</obsFisco>",
                                                     "&#x",
                                                     "<Reference URI="};

void Carregar(std::string_view texto) {
  cfecanc::TCFeCanc canc;
  try {
    canc.SetXMLString(texto);
    if (canc.XMLOriginal() != texto) std::abort();
  } catch (const Exception&) {
    if (!canc.XMLOriginal().empty()) std::abort();
  }
  Usar(canc.ide.nCFe, canc.ide.nserieSAT, canc.infCFe.ID.size(), canc.infCFe.chCanc.size(),
       canc.Total.vCFe.Raw() & 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho > kMaiorEntrada) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  Carregar(bytes);
  Carregar(TextoAnsiDeBytes(bytes).texto);
  Carregar(ComPecas(bytes, kPecas));
  return 0;
}
