// Arbitrary bytes given to the NF-e document set as a text and as a stream:
// they load or raise one of the system's errors, and both roads agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "Limites.h"
#include "Usar.h"
#include "nfe/NFeNotasFiscais.h"
#include "xml/Erros.h"

namespace {

struct Resultado {
  bool carregou = false;
  std::size_t documentos = 0;
  std::string erro;
  bool operator==(const Resultado&) const = default;
};

template <class Carga>
Resultado Carregar(Carga carga) {
  nfe::TComponenteNFe componente;
  Resultado r;
  try {
    r.carregou = carga(componente.NotasFiscais);
  } catch (const Exception& e) {
    r.erro = e.what();
  }
  r.documentos = componente.NotasFiscais.Count();
  if (r.documentos > 0) {
    // What the run reads from the first document.
    const nfe::TNFe& nfe = componente.NotasFiscais.GetItem(0).NFe();
    Usar(nfe.Ide.nNF, nfe.Ide.serie, nfe.infNFe.ID.size(), nfe.Total.ICMSTot.vNF.Raw() & 1);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho > kMaiorEntrada) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const Resultado comoTexto =
      Carregar([&](nfe::TNotasFiscais& notas) { return notas.LoadFromString(Widen(bytes)); });
  const Resultado comoFluxo = Carregar([&](nfe::TNotasFiscais& notas) {
    std::istringstream fluxo{std::string(bytes)};
    return notas.LoadFromStream(fluxo);
  });
  // A stream is its bytes' byte-text: the two roads must end alike.
  if (!(comoTexto == comoFluxo)) std::abort();
  return 0;
}
