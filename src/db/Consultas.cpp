/*
 * Builds the batch or the per-file lookup behind one interface; the caller owns the result.
 */
#include "db/Consultas.h"

#include "db/ConsultaEmLote.h"
#include "db/ConsultaPorArquivo.h"

namespace db {

std::unique_ptr<ConsultaTotal> CriarConsulta(Conexao& conexao, bool emLote) {
  if (emLote) return std::make_unique<ConsultaEmLote>(conexao);
  return std::make_unique<ConsultaPorArquivo>(conexao);
}

}  // namespace db
