#pragma once
// Documents whose access key cannot be a key: wrong length or check digit.
#include "auditoria/EmPartes.h"
#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

// Lists a "chave-invalida" anomaly for each document (each key once) whose
// key is not 44 characters [0-9A-Z] with its check digit; the document is
// still audited. Keeps the anomalies in the order of their files. Spread
// over `divisao`'s threads, it gives what it gives on one.
void AcharChavesInvalidas(TResultadoAuditoria& r, const TDivisao& divisao = {});

}  // namespace auditoria
