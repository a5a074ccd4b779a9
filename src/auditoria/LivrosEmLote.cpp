/*
 * Answers a document's key from the batch lookup, once its UTF-8 text is converted to Texto.
 */
#include "auditoria/LivrosEmLote.h"

namespace auditoria {

std::optional<Currency> TLivrosEmLote::TotalLancado(std::string_view chave) {
  return consulta_.TotalSeLancado(Utf8ToTexto(chave));
}

}  // namespace auditoria
