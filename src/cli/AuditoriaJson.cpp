/*
 * Writes the whole audit result to the stream as one JSON object, member by member. The Json
 * helper renders a file, a document and the totals as text, and EscreverAuditoriaJson applies it
 * to the lists in a fixed order. Findings point to files and documents by position, so their names
 * and keys are looked up in r.Arquivos and r.Documentos while writing. Text that is already JSON
 * goes in through Bruto, plain strings through Texto.
 */
#include <string>
#include <vector>

#include "cli/Auditoria.h"
#include "cli/EfdJson.h"
#include "cli/ObjetoJson.h"
#include "cli/TextoJson.h"
#include "xml/Texto.h"

namespace cli {

namespace {

using namespace auditoria;

// One item a line (top-level lists) or all on one line.
template <class T, class F>
std::string Lista(const std::vector<T>& itens, F item, bool linhas = true) {
  // The separator goes before each item except the first, so there is no trailing comma. An empty
  // list is "[]" in both layouts, because the line breaks are added only when there are items.
  const char* separador = linhas ? ",\n  " : ", ";
  std::string s = linhas && !itens.empty() ? "[\n  " : "[";
  for (std::size_t i = 0; i < itens.size(); ++i) s += (i ? separador : "") + item(itens[i]);
  return s + (linhas && !itens.empty() ? "\n]" : "]");
}

// Each string goes through TextoJson; the result is a finished array, ready for Bruto.
std::string Textos(const std::vector<std::string>& v) {
  std::string s = "[";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + TextoJson(v[i]);
  return s + "]";
}

struct Json {
  // A reference, not a copy: the result must outlive this helper, and positions passed to its
  // methods are positions in this very result.
  const TResultadoAuditoria& r;

  std::string NomeArquivo(std::size_t i) const { return TextoJson(r.Arquivos[i].Fonte.Nome); }
  std::string NomesArquivos(const std::vector<std::size_t>& v) const {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + NomeArquivo(v[i]);
    return s + "]";
  }

  // The members vary with the file: the name, type and document count are always there, and the
  // rest appear only when the file has events, a voided number range, a summary or a message.
  std::string Arquivo(const TArquivoAuditado& a) const {
    Objeto o;
    o.Texto("arquivo", a.Fonte.Nome).Texto("tipo", Nome(a.Tipo)).Numero("documentos", a.Documentos);
    if (!a.Eventos.empty()) {
      // The first event is repeated at the top level besides standing in the "eventos" list, so a
      // file with one event can be read without opening the list.
      o.Texto("tpEvento", a.Eventos[0].tpEvento).Texto("chNFe", a.Eventos[0].chNFe);
      o.Bruto("eventos", Lista(
                             a.Eventos,
                             [](const TEvento& e) {
                               return Objeto()
                                   .Texto("tpEvento", e.tpEvento)
                                   .Texto("chNFe", e.chNFe)
                                   .CStat(e.cStat)
                                   .Bruto("descricao",
                                          e.descricao.empty() ? "null" : TextoJson(e.descricao))
                                   .Numero("ambiente", e.ambiente)
                                   .Fim();
                             },
                             false));
    }
    // Present only when the file holds such a record; the members are otherwise left out, not
    // written as null.
    if (const auto& v = a.Inutilizacao) {
      o.Texto("cnpj", v->CNPJ).Numero("modelo", v->modelo).Numero("serie", v->serie);
      o.Numero("numero_inicial", v->nNFIni).Numero("numero_final", v->nNFFin).Numero("ano", v->ano);
      o.CStat(v->cStat).Numero("ambiente", v->ambiente);
    }
    // A summary always gets "chNFe", null when it has no key, while "tpEvento" appears only when
    // it is filled.
    if (a.Tipo == tqResumo) {
      o.Bruto("chNFe", a.Chaves.empty() ? "null" : TextoJson(a.Chaves[0]));
      if (!a.tpEvento.empty()) o.Texto("tpEvento", a.tpEvento);
    }
    // Always an array for this type, even with one key or none.
    if (a.Tipo == tqCFeCancelamento) o.Bruto("chCanc", Textos(a.Chaves));
    if (a.Erro) o.Texto("mensagem", *a.Erro);
    if (a.Mensagem) o.Texto("mensagem", *a.Mensagem);
    return o.Fim();
  }

  // Unlike Arquivo, this writes the same members for every document, with null for what is absent.
  // The reform's amounts are therefore always present here, while the CSV drops their columns when
  // no document has them.
  std::string Documento(const TDocumentoAuditado& d) const {
    Objeto o;
    o.Bruto("arquivo", NomeArquivo(d.Arquivo)).Texto("tipo", Nome(d.Tipo)).Texto("chave", d.chave);
    o.Texto("cnpj_emitente", d.cnpj_emitente).Numero("modelo", d.modelo).Numero("serie", d.serie);
    o.Numero("numero", d.numero)
        .Bruto("emissao", d.emissao ? TextoJson(DataIso(*d.emissao)) : "null");
    o.Numero("ambiente", d.ambiente).Valor("valor", d.valor).Valor("valor_nf", d.valor_nf);
    o.Valor("valor_total", d.valor_total).Valor("ibs", d.ibs).Valor("cbs", d.cbs).Valor("is", d.is);
    o.Bruto("finalidade", d.finalidade ? std::to_string(*d.finalidade) : "null");
    o.Texto("situacao", Nome(d.situacao));
    o.CStat(d.cStat);
    // The proof is a nested object with the file that holds it, found by position, and the kind of
    // proof.
    if (d.evidencia)
      o.Bruto("evidencia", Objeto()
                               .Bruto("arquivo", NomeArquivo(d.evidencia->Arquivo))
                               .Texto("tipo", Nome(d.evidencia->Prova))
                               .Fim());
    else
      o.Bruto("evidencia", "null");
    o.Valor("valor_banco", d.valor_banco).Valor("diferenca", d.diferenca);
    o.Bruto("conciliacao", d.conciliacao ? TextoJson(Nome(*d.conciliacao)) : "null");
    // The index is recovered from the address, so `d` must be an element of r.Documentos itself:
    // the third one gives 2, and a copy would give a meaningless number.
    o.Bruto("efd", EfdDoDocumentoJson(r, static_cast<std::size_t>(&d - r.Documentos.data())));
    return o.Fim();
  }

  // The quantity and amount pair shared by the situation, reconciliation and homologation totals.
  static std::string Soma(const TSoma& s) {
    return Objeto().Numero("quantidade", s.quantidade).Valor("valor", s.valor).Fim();
  }

  std::string Totais() const {
    const TTotais& t = r.Totais;
    Objeto porTipo, situacao, conciliacao;
    // The loops cast positions to enum values, so each enum must run from 0 without gaps and keep
    // the order of its totals array. Types and situations with nothing counted are written too.
    for (std::size_t i = 0; i < kTiposArquivo; ++i)
      porTipo.Numero(Nome(static_cast<TTipoArquivo>(i)), t.Arquivos[i]);
    for (std::size_t i = 0; i < kSituacoes; ++i)
      situacao.Bruto(Nome(static_cast<TSituacao>(i)), Soma(t.PorSituacao[i]));
    for (std::size_t i = 0; i < kConciliacoes; ++i)
      conciliacao.Bruto(Nome(static_cast<TConciliacao>(i)), Soma(t.PorConciliacao[i]));
    std::string series = "[", dias = "[";
    // The text starts as "[", so a size above 1 means an entry is already there and a comma is
    // needed. The closing bracket is added in the return below.
    for (const auto& [ms, s] : t.PorModeloSerie)
      series += (series.size() > 1 ? ", " : "") + Objeto()
                                                      .Numero("modelo", ms.first)
                                                      .Numero("serie", ms.second)
                                                      .Numero("quantidade", s.quantidade)
                                                      .Valor("valor", s.valor)
                                                      .Fim();
    // The day is optional: the documents without an emission date are summed under a null day.
    for (const auto& [dia, s] : t.PorDia)
      dias +=
          (dias.size() > 1 ? ", " : "") + Objeto()
                                              .Bruto("dia", dia ? TextoJson(DataIso(*dia)) : "null")
                                              .Numero("quantidade", s.quantidade)
                                              .Valor("valor", s.valor)
                                              .Fim();
    // Without the database "conciliacao" is null instead of a set of zeros, which would read as a
    // comparison that found nothing.
    return Objeto()
        .Numero("arquivos", r.Arquivos.size())
        .Bruto("por_tipo", porTipo.Fim())
        .Numero("documentos", t.Documentos)
        .Bruto("situacao", situacao.Fim())
        .Bruto("conciliacao", r.ComBanco ? conciliacao.Fim() : "null")
        .Bruto("modelo_serie", series + "]")
        .Bruto("dia", dias + "]")
        .Valor("valor_autorizado", t.ValorAutorizado)
        .Bruto("homologacao", Soma(t.Homologacao))
        .Bruto("efd_por_situacao", EfdPorSituacaoJson(r))
        .Fim();
  }
};

}  // namespace

void EscreverAuditoriaJson(std::ostream& saida, const TResultadoAuditoria& r) {
  Json j{r};
  std::string pastas = "[";
  for (std::size_t i = 0; i < r.Pastas.size(); ++i) {
    pastas += (i ? ", " : "") + TextoJson(CaminhoUtf8(r.Pastas[i]));
  }
  // Opens the object, so it must be written first; the members after it need a comma before their
  // name, as the two null members below show.
  saida << "{\"pastas\": " << pastas << "]";
  EscreverLista(saida, "arquivos", r.Arquivos, [&](const auto& a) { return j.Arquivo(a); });
  EscreverLista(saida, "documentos", r.Documentos, [&](const auto& d) { return j.Documento(d); });
  EscreverLista(saida, "duplicadas", r.Duplicadas, [&](const TDuplicada& d) {
    return Objeto().Texto("chave", d.chave).Bruto("arquivos", j.NomesArquivos(d.Arquivos)).Fim();
  });
  EscreverLista(saida, "conflitos_numeracao", r.ConflitosNumeracao,
                [&](const TConflitoNumeracao& c) {
                  // A conflict lists positions of documents, but NomesArquivos expects positions
                  // of files, so each is translated through the document's Arquivo.
                  std::vector<std::size_t> arquivos;
                  for (std::size_t d : c.Documentos) arquivos.push_back(r.Documentos[d].Arquivo);
                  return Objeto()
                      .Texto("cnpj_emitente", c.cnpj_emitente)
                      .Numero("modelo", c.modelo)
                      .Numero("serie", c.serie)
                      .Numero("numero", c.numero)
                      .Bruto("chaves", Textos(c.Chaves))
                      .Bruto("arquivos", j.NomesArquivos(arquivos))
                      .Fim();
                });
  // "arquivo" is null when the gap is tied to no file.
  EscreverLista(saida, "lacunas", r.Lacunas, [&](const TLacuna& l) {
    return Objeto()
        .Texto("cnpj_emitente", l.cnpj_emitente)
        .Numero("modelo", l.modelo)
        .Numero("serie", l.serie)
        .Numero("ambiente", l.ambiente)
        .Numero("inicio", l.inicio)
        .Numero("fim", l.fim)
        .Texto("situacao", l.Inutilizada ? "inutilizada" : "faltando")
        .Bruto("arquivo", l.Arquivo ? j.NomeArquivo(*l.Arquivo) : "null")
        .Fim();
  });
  // The name is written in both cases. Null says that the books were not consulted, while an empty
  // list says that they were and nothing was missing.
  if (r.ComBanco)
    EscreverLista(saida, "lancadas_sem_xml", r.LancadasSemXml, [](const TLancadaSemXml& l) {
      return Objeto().Texto("chave", l.chave).Valor("valor_banco", l.valor_banco).Fim();
    });
  else
    saida << ", \"lancadas_sem_xml\": null";
  EscreverLista(saida, "eventos_sem_documento", r.EventosSemDocumento,
                [&](const TEventoSemDocumento& e) {
                  // The type comes from the file's entry, since the finding itself carries only
                  // the position, the key and the event data.
                  const TArquivoAuditado& a = r.Arquivos[e.Arquivo];
                  return Objeto()
                      .Bruto("arquivo", j.NomeArquivo(e.Arquivo))
                      .Texto("tipo", Nome(a.Tipo))
                      .Texto("chave", e.chave)
                      .Bruto("tpEvento", e.tpEvento.empty() ? "null" : TextoJson(e.tpEvento))
                      .CStat(e.cStat)
                      .Fim();
                });
  if (r.ComBanco)
    EscreverLista(saida, "lancadas_pelo_vnf", r.LancadasPeloVnf, [&](const TLancadaPeloVnf& l) {
      // The finding holds the document's position; the file name takes a second step, from the
      // document to its file.
      const TDocumentoAuditado& d = r.Documentos[l.Documento];
      return Objeto()
          .Bruto("arquivo", j.NomeArquivo(d.Arquivo))
          .Texto("chave", d.chave)
          .Valor("valor_nf", l.valor_nf)
          .Valor("valor_total", l.valor_total)
          .Valor("valor_banco", l.valor_banco)
          .Fim();
    });
  else
    saida << ", \"lancadas_pelo_vnf\": null";
  // An anomaly with an empty key gets a null "chave".
  EscreverLista(saida, "anomalias", r.Anomalias, [&](const TAnomalia& a) {
    return Objeto()
        .Bruto("arquivo", j.NomeArquivo(a.Arquivo))
        .Bruto("chave", a.chave.empty() ? "null" : TextoJson(a.chave))
        .Texto("tipo", Nome(a.tipo))
        .Texto("mensagem", a.mensagem)
        .Fim();
  });
  // Erros holds positions in r.Arquivos, and the message is read from that file's Erro, so an
  // errored file shows up both here and under "arquivos".
  EscreverLista(saida, "erros", r.Erros, [&](std::size_t i) {
    return Objeto()
        .Bruto("arquivo", j.NomeArquivo(i))
        .Texto("mensagem", r.Arquivos[i].Erro.value_or(""))
        .Fim();
  });
  EscreverEfdJson(saida, r);
  // Closes the object opened with "pastas", so any new member has to be written before this.
  saida << ", \"totais\": " << j.Totais() << "}\n";
}

}  // namespace cli
