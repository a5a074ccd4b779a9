#pragma once
// tessarin-cli --auditoria: the folder audit on the command line, and the
// three renderings of its result (always UTF-8).
#include <ostream>

#include "auditoria/ResultadoAuditoria.h"
#include "cli/Argumentos.h"

namespace cli {

// Exit status 0 (the audit ran, whatever it found), 2 (a folder or EFD file
// that cannot be read), 3 (the database could not be reached, was lost or
// stopped answering; never with --sem-banco), 4 (no "*.xml" file or archive
// member), 5 (the report or the file of --saida could not be written); 1 for
// any other failure (a sum that does not fit Currency, a column that cannot
// be read). The paths were validated (ValidarCaminhos).
int ExecutarAuditoria(const TArgumentosAuditoria& argumentos, std::ostream& saida,
                      std::ostream& erros);

// One object: pastas, arquivos, documentos, duplicadas, conflitos_numeracao,
// lacunas, lancadas_sem_xml, eventos_sem_documento, erros, totais. Amounts
// are strings with a point and four decimals; absent values are null.
void EscreverAuditoriaJson(std::ostream& saida, const auditoria::TResultadoAuditoria& r);
// The documents, one line each, ';'-separated, with the JSON documents' columns.
void EscreverAuditoriaCsv(std::ostream& saida, const auditoria::TResultadoAuditoria& r);
// The documents as a table, then each finding list and the totals; amounts
// with `separadorDecimal`.
void EscreverAuditoriaTabela(std::ostream& saida, const auditoria::TResultadoAuditoria& r,
                             char separadorDecimal);

}  // namespace cli
