/*
 * Checks each document on its own against two date-bound rules and appends an anomaly with the
 * document's file position and key for each rule it breaks. Only r.Anomalias is changed, and a
 * second run would append the same entries again.
 */
#include <algorithm>
#include <string>

#include "auditoria/Achados.h"

namespace auditoria {

namespace {

// SAT ended in São Paulo on 2025-12-31; Ceará's MF-e goes on.
constexpr int kUFSaoPaulo = 35;

// A missing valor_total ends the test at once, which is what lets MensagemVnfTot dereference it.
// Totals of 110,00 and 100,00 are reported unless PeloVNFTot is set.
bool VnfTotDiferenteAntesDaCobranca(const TDocumentoAuditado& d) {
  return d.valor_total && !d.PeloVNFTot && *d.valor_total != d.valor_nf;
}

bool CFeDeSaoPauloAposOSat(const TDocumentoAuditado& d) {
  static const TDateTime kFimDoSatEmSaoPaulo = EncodeDate(2026, 1, 1);
  // The bound is inclusive: 2025-12-31 23:59 passes, 2026-01-01 00:00 is reported. Without an
  // issue date nothing is, so MensagemCFeSP can dereference emissao.
  return d.Tipo == tqCFe && d.cUF == kUFSaoPaulo && d.emissao && *d.emissao >= kFimDoSatEmSaoPaulo;
}

std::string MensagemVnfTot(const TDocumentoAuditado& d) {
  return "vNFTot (" + d.valor_total->ToString2(',') + ") difere de vNF (" +
         d.valor_nf.ToString2(',') +
         ") num documento emitido antes de 2027, quando o IBS, a CBS e o IS ainda não são "
         "cobrados";
}

std::string MensagemCFeSP(const TDocumentoAuditado& d) {
  return "CF-e-SAT de São Paulo emitido em " + DataIso(*d.emissao) +
         ": o SAT de São Paulo terminou em 2025-12-31";
}

}  // namespace

void AcharAnomaliasDaReforma(TResultadoAuditoria& r) {
  for (const TDocumentoAuditado& d : r.Documentos) {
    if (VnfTotDiferenteAntesDaCobranca(d))
      r.Anomalias.push_back({d.Arquivo, d.chave, anVnftotDiferenteEm2026, MensagemVnfTot(d)});
    if (CFeDeSaoPauloAposOSat(d))
      r.Anomalias.push_back({d.Arquivo, d.chave, anCfeSpAposSat, MensagemCFeSP(d)});
  }
}

}  // namespace auditoria
