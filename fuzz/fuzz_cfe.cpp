// Arbitrary bytes loaded as a CF-e-SAT sale, as a text or through the file
// road (byte-order mark, lines). Bytes below 16 of a second copy stand for
// the tags that steer the reader, so the items, payments and observations are
// reached without a corpus; for half the inputs that text is loaded twice,
// the second time over the first load. Only the system's errors may escape.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ComPecas.h"
#include "Limites.h"
#include "Usar.h"
#include "cfe/CFe.h"
#include "xml/Erros.h"

namespace {

constexpr std::array<std::string_view, 16> kPecas = {"<det nItem=\"",
                                                     "\">",
                                                     "</det>",
                                                     "<prod>",
                                                     "</prod>",
                                                     "<imposto><ICMS><CSOSN>",
                                                     "<total>",
                                                     "<infCFe versao='0.08' Id='CFe1'>",
                                                     "<obsFisco xCampo=\"",
                                                     "</obsFisco>",
                                                     "<ide><nserieSAT>",
                                                     "<pgto><MP><vMP>",
                                                     "</MP>",
                                                     "<infAdic>",
                                                     "&#x",
                                                     "<obsFiscoDet xCampoDet='"};

template <class Carga>
void Carregar(cfe::TCFe& cfe, Carga carga) {
  try {
    carga();
  } catch (const Exception&) {
    // A conversion error of the reader: the document keeps what was filled.
  }
  // What the run reads.
  Usar(cfe.ide.nCFe, cfe.ide.nserieSAT, cfe.infCFe.ID.size(), cfe.Total.vCFe.Raw() & 1,
       cfe.Det.Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho > kMaiorEntrada) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  // One road for the raw bytes, chosen by the input, keeps each run short.
  cfe::TCFe bruto;
  if (tamanho > 0 && (dados[0] & 1) != 0)
    Carregar(bruto, [&] { bruto.CarregarTextoArquivo(TextoAnsiDeBytes(bytes)); });
  else
    Carregar(bruto, [&] { bruto.SetXMLString(bytes); });

  cfe::TCFe pecas;
  const std::string comPecas = ComPecas(bytes, kPecas);
  Carregar(pecas, [&] { pecas.SetXMLString(comPecas); });
  // Half the inputs, chosen by the input, load it again over the first load.
  if (tamanho > 0 && (dados[0] & 2) != 0) Carregar(pecas, [&] { pecas.SetXMLString(comPecas); });
  return 0;
}
