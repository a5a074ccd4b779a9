#pragma once
// What a run needs from the management database: the booked total of the
// first booked invoice whose key contains a lookup text.
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace db {

class ConsultaTotal {
 public:
  virtual ~ConsultaTotal() = default;
  // Called once at the start of every run, before the first file
  // (the batch lookup reads the booked invoices here).
  virtual void IniciarApuracao() {}
  // Booked total for a lookup text (the digits of an access key): 0 when no
  // booked key contains it or the total is null. Throws on a database failure.
  virtual Currency TotalLancado(TextoView textoConsulta) = 0;
};

}  // namespace db
