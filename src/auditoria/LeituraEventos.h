#pragma once
// The shapes without a model of their own, read with the tag reader from a
// whole file's text: events (evento, retEvento, procEventoNFe, lots of
// them) and number voidings (inutNFe, retInutNFe, procInutNFe).
#include <optional>
#include <string>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"
#include "xml/Conversao.h"
#include "xml/Leitor.h"

namespace auditoria {

// The systems whose documents and events a fiscal folder may hold; only the
// NF-e's are audited.
enum TSistema { ssNFe, ssCTe, ssMDFe, ssNFSe };

// A field of the current group as trimmed UTF-8 text; absent gives "".
std::string Campo(TLeitor& leitor, TextoView tag);
// A field of the current group as an integer; absent or not a number gives 0.
int Inteiro(TLeitor& leitor, TextoView tag);
// The audit's environment number: 2 test, 1 production.
int Ambiente(TTipoAmbiente a);

struct TEventosLidos {
  std::vector<TEvento> NFe;       // the NF-e's events, in order
  std::optional<TSistema> Outro;  // the system of the first event of another one
};

// Every infEvento of the leitor's text, in order. An event is of the system
// whose key it names first (chNFe, chCTe, chMDFe, chNFSe: the key comes
// before the details, which may name keys of other systems), or of
// `semChave` when it names none. An answer (it has cStat) merges into the
// request before it when they are of the same system and environment and
// name the same key and type (or the answer names none); otherwise each
// stands alone.
TEventosLidos LerEventos(TLeitor& leitor, TSistema semChave = ssNFe);
// The first value of each field among the text's infInut groups.
TInutilizacao LerInutilizacao(TLeitor& leitor);

}  // namespace auditoria
