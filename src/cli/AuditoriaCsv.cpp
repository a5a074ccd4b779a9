/*
 * Writes the audited documents as semicolon-separated lines under a header, leaving out the
 * finding lists and the totals. A line has 18 fields, or 24 when the reform's columns are present,
 * and an absent value is an empty field, so the columns stay aligned with the header.
 */
#include <string>

#include "cli/Auditoria.h"
#include "cli/EfdTexto.h"
#include "exportacao/TabelaAuditoria.h"

namespace cli {

namespace {

using namespace auditoria;

// Quoted, with inner quotes doubled, when the field holds a separator, a quote or a line break.
std::string Campo(const std::string& s) {
  // A field such as a;"b" comes out as "a;""b""", while one without special characters is returned
  // unchanged.
  if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
  std::string r = "\"";
  for (char c : s) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// An absent amount gives an empty field, which keeps it apart from a zero, written with its
// decimals.
std::string Valor(const std::optional<Currency>& v) {
  return v ? v->ToString4() : std::string();
}

}  // namespace

void EscreverAuditoriaCsv(std::ostream& saida, const TResultadoAuditoria& r) {
  // The reform's columns follow the others, and only when some document has them.
  const bool reforma = exportacao::ComDadosDaReforma(r);
  saida << "arquivo;tipo;chave;cnpj_emitente;modelo;serie;numero;emissao;ambiente;valor;"
           "situacao;cStat;evidencia;evidencia_tipo;valor_banco;diferenca;conciliacao;efd"
        << (reforma ? ";valor_nf;valor_total;ibs;cbs;is;finalidade\n" : "\n");
  // Walks by position because EfdDoDocumento identifies the document by its index.
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    saida << Campo(r.Arquivos[d.Arquivo].Fonte.Nome) << ';' << Nome(d.Tipo) << ';' << Campo(d.chave)
          << ';' << Campo(d.cnpj_emitente) << ';' << d.modelo << ';' << d.serie << ';' << d.numero
          << ';' << (d.emissao ? DataIso(*d.emissao) : "") << ';' << d.ambiente << ';'
          << d.valor.ToString4() << ';' << Nome(d.situacao) << ';'
          << (d.cStat ? std::to_string(d.cStat) : "") << ';'
          << (d.evidencia ? Campo(r.Arquivos[d.evidencia->Arquivo].Fonte.Nome) : "") << ';'
          << (d.evidencia ? Nome(d.evidencia->Prova) : "") << ';' << Valor(d.valor_banco) << ';'
          << Valor(d.diferenca) << ';' << (d.conciliacao ? Nome(*d.conciliacao) : "") << ';'
          << exportacao::EfdDoDocumento(r, i);
    // Uses the same flag as the header, not the document's own data, so a document without these
    // values still gets its six fields.
    if (reforma)
      saida << ';' << d.valor_nf.ToString4() << ';' << Valor(d.valor_total) << ';' << Valor(d.ibs)
            << ';' << Valor(d.cbs) << ';' << Valor(d.is) << ';'
            << (d.finalidade ? std::to_string(*d.finalidade) : "");
    saida << '\n';
  }
}

}  // namespace cli
