#pragma once
// The voided numbers booked as COD_SIT 05 against the voiding ranges of the XML.
#include <span>
#include <vector>

#include "auditoria/efd/ComparacaoEfd.h"

namespace efd {

// Adds to `divergencias` each 05 record no range holds (InutilizacaoSemXml)
// and, for each range whose day an EFD of its CNPJ covers with a period
// starting before 2021-12-01 (from then voidings need not be booked), each
// run of its numbers no file books as 05 (InutilizacaoNaoEscriturada). Only
// the files in force (`vigencia`, one per file) take part.
void CompararInutilizacoes(std::span<const TInutilizacaoXml> inutilizacoes,
                           std::span<const TArquivoEfd> efds,
                           std::span<const TVigenciaArquivo> vigencia,
                           std::vector<TSituacaoDivergente>& divergencias);

}  // namespace efd
