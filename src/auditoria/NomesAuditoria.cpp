/*
 * Gives the audit's enum values their fixed text names, using each value as an index into a table.
 * The order of a table must therefore follow its enum, and no index is checked.
 */
#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

const char* Nome(TTipoArquivo tipo) {
  // With the size fixed by the constant, a surplus name does not compile, but a missing one leaves
  // a null pointer in the last place.
  static const char* const nomes[kTiposArquivo] = {
      "nfe",    "nfce",         "cfe",    "cfe-cancelamento", "evento-cancelamento",
      "evento", "inutilizacao", "resumo", "desconhecido",     "erro"};
  return nomes[tipo];
}

const char* Nome(TSituacao situacao) {
  static const char* const nomes[kSituacoes] = {"autorizada", "cancelada", "denegada",
                                                "sem-protocolo", "outra"};
  return nomes[situacao];
}

const char* Nome(TConciliacao conciliacao) {
  static const char* const nomes[kConciliacoes] = {"conferida", "divergente", "nao-lancada",
                                                   "cancelada-lancada", "cancelada"};
  return nomes[conciliacao];
}

const char* Nome(TProva prova) {
  static const char* const nomes[] = {"evento", "retEvento", "protNFe", "CFeCanc"};
  return nomes[prova];
}

const char* Nome(TTipoAnomalia tipo) {
  static const char* const nomes[] = {"vnftot-diferente-em-2026", "cfe-sp-apos-2025",
                                      "chave-invalida", "inutilizacao-com-documento"};
  return nomes[tipo];
}

}  // namespace auditoria
