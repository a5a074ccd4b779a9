#pragma once
// The comparison with the EFD ICMS/IPI files in the audit's JSON. Without
// EFD files every part is null.
#include <cstddef>
#include <ostream>
#include <string>

#include "auditoria/ResultadoAuditoria.h"

namespace cli {

// "efd" of the document at `documento`: null, "ausente" or
// {"situacao", "valor", "arquivo", "linha"}.
std::string EfdDoDocumentoJson(const auditoria::TResultadoAuditoria& r, std::size_t documento);
// The top-level members, each preceded by ", ": efd_arquivos, efd_erros,
// escrituradas_sem_xml, xml_sem_escrituracao, situacao_divergente,
// valor_divergente, tres_vias.
void EscreverEfdJson(std::ostream& saida, const auditoria::TResultadoAuditoria& r);
// totais.efd_por_situacao: a list of {emissao_propria, situacao, quantidade, valor}.
std::string EfdPorSituacaoJson(const auditoria::TResultadoAuditoria& r);

}  // namespace cli
