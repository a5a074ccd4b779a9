#pragma once
// The NF-e event types the audit names, with their descriptions. Only the
// two cancellations cancel a document; any other type (a correction, the
// recipient's answers, the tax reform's events, the cancellation of an
// earlier event) leaves its situation as it is.
#include <string_view>

namespace auditoria {

struct TTipoEvento {
  std::string_view tpEvento;
  std::string_view descricao;
  bool cancela = false;
};

// The listed type of an NF-e event's tpEvento; nullptr for a code not listed.
const TTipoEvento* TipoEvento(std::string_view tpEvento);

}  // namespace auditoria
