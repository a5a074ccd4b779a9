#pragma once
// What a run needs from the document component of one kind: load a file,
// then give the values that the results table records.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "xml/Currency.h"
#include "xml/Texto.h"

namespace run {

// The kinds of document a run reads.
enum TTipoApuracao { taNFe, taCFeVenda, taCFeCancelamento };

// The kind chosen in the window: "NFC-e" checked gives NF-e; otherwise item
// 0 of the list ("VENDAS") gives CF-e sales and any other item cancellations.
TTipoApuracao EscolherTipo(bool nfceMarcado, int itemTipoXML);

struct TCamposDocumento {
  std::int32_t NumeroNota = 0;
  std::int32_t SerieNota = 0;
  Texto Chave;
  Currency Valor;
  // A cancellation's chCanc: looked up instead of Chave.
  std::optional<Texto> ChaveCancelada;
};

class TLeitorDocumento {
 public:
  virtual ~TLeitorDocumento() = default;
  // Clears the document and loads the file into it, a regular file of a
  // folder's listing; throws when the file or a document in it cannot be read.
  virtual void Carregar(const std::filesystem::path& arquivo) = 0;
  // The loaded document's values; throws when there is no document to take
  // them from (an NF-e file without documents: "Argument out of range").
  virtual TCamposDocumento Campos() const = 0;
};

}  // namespace run
