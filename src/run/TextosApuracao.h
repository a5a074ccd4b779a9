#pragma once
// The texts a run produces: the two summaries. A key's lookup text is
// TextoDaChave (xml/ChaveAcesso.h), its digits and letters.
#include <cstddef>
#include <locale>

#include "xml/Currency.h"
#include "xml/Texto.h"

namespace run {

// The ASCII digits "0".."9" of `texto`, in order; everything else is dropped.
// Not a key's lookup text: a key with letters would lose them.
Texto ExtraiNumero(TextoView texto);

// "Total de Arquivos: N".
Texto TextoTotalArquivos(std::size_t quantidade);
// "Valor Total: R$ 1234,57": the sum rounded half to even to two decimals,
// no thousands separator, the given decimal separator.
Texto TextoValorTotal(Currency soma, char separadorDecimal);

// The decimal separator of `local`'s numbers.
char SeparadorDecimal(const std::locale& local);
// The user's decimal separator (regional settings on Windows, the environment's locale elsewhere).
char SeparadorDecimalUsuario();

}  // namespace run
