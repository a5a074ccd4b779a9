#pragma once
// What a run needs from the management database: the booked total of the
// first booked invoice whose key contains a lookup text.
#include "xml/ChaveAcesso.h"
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

  // Whether a lookup text is looked up at all: one shorter than a key (the
  // empty one included) would be found in the keys it is a piece of, and
  // the first of them would decide.
  static bool Consultavel(TextoView textoConsulta) {
    return textoConsulta.size() >= kComprimentoChave;
  }

  // Booked total for a lookup text (TextoDaChave of an access key): 0 when no
  // booked key contains it or the total is null, and for a text that is not
  // Consultavel. Throws on a database failure.
  Currency TotalLancado(TextoView textoConsulta) {
    return Consultavel(textoConsulta) ? Consultar(textoConsulta) : Currency();
  }

  // The booked total and whether it equals `valorDocumento`. A document
  // whose lookup text is not Consultavel cannot be reconciled: it never
  // matches, whatever its total (a zero total included).
  Conferencia Conferir(TextoView textoConsulta, Currency valorDocumento) {
    Conferencia c{TotalLancado(textoConsulta)};
    c.Confere = Consultavel(textoConsulta) && c.Lancado == valorDocumento;
    return c;
  }

 protected:
  // The lookup proper, for a Consultavel text.
  virtual Currency Consultar(TextoView textoConsulta) = 0;
};

}  // namespace db
