#pragma once
// What a run needs from the management database: the booked total of the
// first booked invoice whose key contains a lookup text.
#include <optional>

#include "xml/ChaveAcesso.h"
#include "xml/Currency.h"
#include "xml/Texto.h"

namespace db {

// A lookup's answer for one document.
struct Conferencia {
  Currency Lancado;      // the booked total (0 when none)
  bool Lancada = false;  // a booked row was found (its total may be 0)
  bool Confere = false;  // "SIM": Lancado equals the document's total
};

class ConsultaTotal {
 public:
  virtual ~ConsultaTotal() = default;
  // Called once at the start of every run, before the first file
  // (the batch lookup reads the booked invoices here).
  virtual void IniciarApuracao() {}

  // Whether, once IniciarApuracao returned, lookups may be made from several
  // threads at once (the batch lookup only reads its index then).
  virtual bool ConsultasSimultaneas() const { return false; }

  // Whether a lookup text is looked up at all: one shorter than a key (the
  // empty one included) would be found in the keys it is a piece of, and
  // the first of them would decide.
  static bool Consultavel(TextoView textoConsulta) {
    return textoConsulta.size() >= kComprimentoChave;
  }

  // Booked total for a lookup text (TextoDaChave of an access key): none
  // when no booked key contains it, and for a text that is not Consultavel;
  // 0 for a booked row whose total is null. Throws on a database failure.
  std::optional<Currency> TotalSeLancado(TextoView textoConsulta) {
    if (!Consultavel(textoConsulta)) return std::nullopt;
    return Consultar(textoConsulta);
  }
  // As TotalSeLancado, 0 when none.
  Currency TotalLancado(TextoView textoConsulta) {
    return TotalSeLancado(textoConsulta).value_or(Currency());
  }

  // The booked total, whether a row was found, and whether the total equals
  // `valorDocumento`. A document whose lookup text is not Consultavel cannot
  // be reconciled: it never matches, whatever its total (a zero total
  // included). One not booked matches when its total is 0, as it always did.
  Conferencia Conferir(TextoView textoConsulta, Currency valorDocumento) {
    const std::optional<Currency> lancado = TotalSeLancado(textoConsulta);
    Conferencia c{lancado.value_or(Currency()), lancado.has_value()};
    c.Confere = Consultavel(textoConsulta) && c.Lancado == valorDocumento;
    return c;
  }

 protected:
  // The lookup proper, for a Consultavel text: the first booked row's total
  // (0 when null), none when no row is found.
  virtual std::optional<Currency> Consultar(TextoView textoConsulta) = 0;
};

}  // namespace db
