#pragma once
// Documents whose access key cannot be a key: wrong length or check digit.
#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

// Lists a "chave-invalida" anomaly for each document (each key once) whose
// key is not 44 characters [0-9A-Z] with its check digit; the document is
// still audited. Keeps the anomalies in the order of their files.
void AcharChavesInvalidas(TResultadoAuditoria& r);

}  // namespace auditoria
