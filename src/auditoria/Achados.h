#pragma once
// The steps of an audit after the files are read, each over the whole
// result, in this order. Public so that a later check (the EFD books) can
// add its own step and total again.
#include <memory>

#include "auditoria/Auditoria.h"
#include "auditoria/EmPartes.h"
#include "auditoria/ResultadoAuditoria.h"

namespace auditoria {

// Situation "cancelada" with its evidence: the document's protNFe (101 or
// 151), else the first registered cancellation event (cStat 135, 136, 155)
// of its environment or CFeCanc naming its key, in reading order, in any
// audited file. The documents are marked in runs over `divisao`'s threads.
void MarcarCancelamentos(TResultadoAuditoria& r, const TDivisao& divisao = {});
// Cancellation events whose key is no audited document's of their
// environment, and CFeCanc whose key is no audited document's. The documents
// are looked through in runs over `divisao`'s threads.
void AcharEventosSemDocumento(TResultadoAuditoria& r, const TDivisao& divisao = {});
// One emitter, model, series and number under different keys.
void AcharConflitosNumeracao(TResultadoAuditoria& r);
// Per emitter, model, series and environment, the numbers missing between
// the lowest and highest present, split where homologated voidings cover them.
void AcharLacunas(TResultadoAuditoria& r);
// An anomaly "inutilizacao-com-documento" for each document whose number a
// homologated voiding of its emitter, model, series and environment covers.
void AcharInutilizacoesComDocumento(TResultadoAuditoria& r);
// valor_banco, diferenca and conciliacao of every document, and the booked
// keys of the audited emitters, models, series and months that nothing
// audited carries.
// Spread over `divisao`'s threads, it gives what it gives on one.
void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros, const TDivisao& divisao = {});
// What Conciliar looks the documents and the booked rows up against, from
// the folders alone (the documents' keys, their emitters, models, series and
// months, the keys the files carry, the voidings): made before the books
// are read, while they load. It points into r's documents and files, which
// must stay as they are until Conciliar is done.
class TChavesDaPasta {
 public:
  TChavesDaPasta(const TResultadoAuditoria& r, const TDivisao& divisao = {});
  ~TChavesDaPasta();
  TChavesDaPasta(const TChavesDaPasta&) = delete;
  TChavesDaPasta& operator=(const TChavesDaPasta&) = delete;

 private:
  friend void Conciliar(TResultadoAuditoria&, TLivrosAuditoria&, const TChavesDaPasta&,
                        const TDivisao&);
  struct TDados;
  std::unique_ptr<TDados> dados_;
};
// Conciliar with `daPasta` made from r beforehand: the same result.
void Conciliar(TResultadoAuditoria& r, TLivrosAuditoria& livros, const TChavesDaPasta& daPasta,
               const TDivisao& divisao);
// The anomalies of the reform's years: a vNFTot other than vNF before the
// taxes are charged (vnftot-diferente-em-2026) and a CF-e-SAT of São Paulo
// issued after SAT ended there (cfe-sp-apos-2025).
void AcharAnomaliasDaReforma(TResultadoAuditoria& r);
// Totais from the documents and files (again from zero).
void Totalizar(TResultadoAuditoria& r);

}  // namespace auditoria
