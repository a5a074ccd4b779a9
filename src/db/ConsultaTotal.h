#pragma once
// What a run needs from the management database: the booked total of the
// first booked invoice whose key contains a lookup text.
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace db {

// A lookup's answer for one document.
struct Conferencia {
  Currency Lancado;      // the booked total (0 when none)
  bool Confere = false;  // "SIM": it equals the document's total
};

class ConsultaTotal {
 public:
  virtual ~ConsultaTotal() = default;
  // Called once at the start of every run, before the first file
  // (the batch lookup reads the booked invoices here).
  virtual void IniciarApuracao() {}

  // Booked total for a lookup text (the digits of an access key): 0 when no
  // booked key contains it or the total is null. An empty text is not looked
  // up, since every key contains it: 0. Throws on a database failure.
  Currency TotalLancado(TextoView textoConsulta) {
    return textoConsulta.empty() ? Currency() : Consultar(textoConsulta);
  }

  // The booked total and whether it equals `valorDocumento`. A document
  // without a lookup text cannot be reconciled: it never matches, whatever
  // its total (a zero total included).
  Conferencia Conferir(TextoView textoConsulta, Currency valorDocumento) {
    Conferencia c{TotalLancado(textoConsulta)};
    c.Confere = !textoConsulta.empty() && c.Lancado == valorDocumento;
    return c;
  }

 protected:
  // The lookup proper, for a non-empty text.
  virtual Currency Consultar(TextoView textoConsulta) = 0;
};

}  // namespace db
