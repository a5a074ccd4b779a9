/*
 * Sums the audited documents by situation, reconciliation, model and series, and day. The totals
 * grow in a local object stored only at the end, so a sum that throws leaves r.Totais as it was.
 * Situations and reconciliations must be settled before the call.
 */
#include <cstdint>
#include <string>

#include "auditoria/Achados.h"
#include "xml/Erros.h"

namespace auditoria {

namespace {

// Sums that do not fit Currency stop the audit rather than wrap.
void Somar(TSoma& s, Currency v) {
  std::int64_t t;
  if (__builtin_add_overflow(s.valor.Raw(), v.Raw(), &t))
    throw EConvertError(std::string("Valor Total fora do intervalo de Currency"));
  s.valor = Currency::FromRaw(t);
  ++s.quantidade;
}

}  // namespace

void Totalizar(TResultadoAuditoria& r) {
  TTotais t;
  for (const TArquivoAuditado& a : r.Arquivos) ++t.Arquivos[a.Tipo];
  t.Documentos = r.Documentos.size();
  TSoma autorizadas;
  for (const TDocumentoAuditado& d : r.Documentos) {
    // Test documents skip the sums below but still count in t.Documentos.
    if (d.ambiente == 2) {
      Somar(t.Homologacao, d.valor);
      continue;
    }
    Somar(t.PorSituacao[d.situacao], d.valor);
    if (d.conciliacao) Somar(t.PorConciliacao[*d.conciliacao], d.valor);
    Somar(t.PorModeloSerie[{d.modelo, d.serie}], d.valor);
    Somar(t.PorDia[d.emissao], d.valor);
    if (d.situacao == stAutorizada) Somar(autorizadas, d.valor);
  }
  t.ValorAutorizado = autorizadas.valor;
  r.Totais = std::move(t);
}

}  // namespace auditoria
