#pragma once
// The shapes without a model of their own, read with the tag reader from a
// whole file's text: events (evento, retEvento, procEventoNFe, lots of
// them) and number voidings (inutNFe, retInutNFe, procInutNFe).
#include <string>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"
#include "xml/Leitor.h"

namespace auditoria {

// A field of the current group as trimmed UTF-8 text; absent gives "".
std::string Campo(TLeitor& leitor, TextoView tag);
// A field of the current group as an integer; absent or not a number gives 0.
int Inteiro(TLeitor& leitor, TextoView tag);

// Every infEvento of the leitor's text, in order. An answer (it has cStat)
// merges into the request before it when they name the same key and type
// (or the answer names none); otherwise each stands alone.
std::vector<TEvento> LerEventos(TLeitor& leitor);
// The first value of each field among the text's infInut groups.
TInutilizacao LerInutilizacao(TLeitor& leitor);

}  // namespace auditoria
