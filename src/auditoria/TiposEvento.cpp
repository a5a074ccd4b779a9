/*
 * Finds NF-e event codes in a constant table sorted by code, and decides from it whether an event
 * cancels a document. TEvento::Cancelamento gets its row through TipoEvento and reads the row's
 * cancela flag, so a new cancelling type needs only a row here with that flag set. Rows that leave
 * the flag out keep the default false.
 */
#include "auditoria/TiposEvento.h"

#include <algorithm>
#include <array>

#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

namespace {

// In order of tpEvento, for the binary search.
constexpr std::array<TTipoEvento, 34> kTipos = {{
    {"110001", "Cancelamento de Evento"},
    {"110110", "Carta de Correção"},
    {"110111", "Cancelamento", true},
    {"110112", "Cancelamento por substituição", true},
    {"110130", "Comprovante de Entrega da NF-e"},
    {"110131", "Cancelamento Comprovante de Entrega da NF-e"},
    {"110140", "EPEC"},
    {"110150", "Ator interessado na NF-e"},
    {"110192", "Insucesso na Entrega da NF-e"},
    {"110193", "Cancelamento Insucesso na Entrega da NF-e"},
    {"110750", "Conciliação Financeira"},
    {"110751", "Cancelamento Conciliação Financeira"},
    {"111500", "Pedido de Prorrogação"},
    {"111501", "Pedido de Prorrogação"},
    {"111502", "Cancelamento de Pedido de Prorrogação"},
    {"111503", "Cancelamento de Pedido de Prorrogação"},
    {"112110",
     "Informação de efetivo pagamento integral para liberar crédito presumido do "
     "adquirente"},
    {"112120", "Importação em ALC/ZFM não convertida em isenção"},
    {"112130",
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo "
     "fornecedor"},
    {"112140", "Fornecimento não realizado com pagamento antecipado"},
    {"112150", "Atualização da Data de Previsão de Entrega"},
    {"210200", "Confirmação da Operação"},
    {"210210", "Ciência da Operação"},
    {"210220", "Desconhecimento da Operação"},
    {"210240", "Operação não Realizada"},
    {"211110", "Solicitação de Apropriação de crédito presumido"},
    {"211120", "Destinação de item para consumo pessoal"},
    {"211124",
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo "
     "adquirente"},
    {"211128", "Aceite de débito na apuração por emissão de nota de crédito"},
    {"211130", "Imobilização de Item"},
    {"211140", "Solicitação de Apropriação de Crédito de Combustível"},
    {"211150",
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de "
     "atividade do contribuinte"},
    {"212110",
     "Manifestação do Fisco sobre pedido de transferência de crédito de IBS em "
     "operações de sucessão"},
    {"212120",
     "Manifestação do Fisco sobre pedido de transferência de crédito de CBS em "
     "operações de sucessão"},
}};

// A row out of order stops the build here instead of making the search miss codes. A size larger
// than the number of rows fails too, because the rows left over have an empty code, which sorts
// below the last one. Equal neighbours pass, and the search would then give the first of them.
static_assert(std::is_sorted(kTipos.begin(), kTipos.end(),
                             [](const TTipoEvento& a, const TTipoEvento& b) {
                               return a.tpEvento < b.tpEvento;
                             }));

}  // namespace

// The pointer is into a table that lives as long as the program, so callers may keep it and must
// not free it.
const TTipoEvento* TipoEvento(std::string_view tpEvento) {
  auto it = std::lower_bound(
      kTipos.begin(), kTipos.end(), tpEvento,
      [](const TTipoEvento& t, std::string_view codigo) { return t.tpEvento < codigo; });
  // lower_bound gives the first row not below the code, which can be another code: "110113" lands
  // on "110130" and the equality test turns it into nullptr. A code above the last row gives
  // end(), which must be ruled out before it is read.
  return it != kTipos.end() && it->tpEvento == tpEvento ? &*it : nullptr;
}

bool TEvento::Cancelamento() const {
  const TTipoEvento* t = TipoEvento(tpEvento);
  // Goes by the flag, not the description: "110131" is described as a cancellation but gives
  // false. The answer's cStat plays no part, so a 110111 that was not registered still gives true;
  // Registrado() tells that apart.
  return t && t->cancela && !chNFe.empty();
}

}  // namespace auditoria
