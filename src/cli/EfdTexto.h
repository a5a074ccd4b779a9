#pragma once
// The comparison with the EFD ICMS/IPI files in the audit's CSV and table.
#include <cstddef>
#include <ostream>
#include <string>

#include "auditoria/ResultadoAuditoria.h"
#include "cli/TabelaTexto.h"
#include "xml/DataHora.h"

namespace cli {

// The EFD files, their errors, the findings, the totals per situation and
// the three-way table, after the audit's own sections.
void EscreverEfdTabela(std::ostream& saida, const auditoria::TResultadoAuditoria& r,
                       const Tabela& t);

}  // namespace cli
