#pragma once
// The lookup a run uses, chosen by the setting ConsultaEmLote (or --lote).
#include <memory>

#include "db/Conexao.h"
#include "db/ConsultaTotal.h"

namespace db {

// `conexao` must outlive the lookup.
std::unique_ptr<ConsultaTotal> CriarConsulta(Conexao& conexao, bool emLote);

}  // namespace db
