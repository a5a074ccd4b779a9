/*
 * Renders the EFD comparison as pieces of JSON text that the audit's writer places inside its own
 * object. EscreverEfdJson streams the top-level members, while the two string functions return
 * complete values for one document and for the totals. The EfdJson helper turns each kind of
 * finding into an object, resolving the positions stored in the findings against the audit's files
 * and documents and the EFD's files and records. When the result has no EFD, all three entry
 * points produce null, so the keys stay present for whoever reads the output.
 */
#include "cli/EfdJson.h"

#include <numeric>
#include <vector>

#include "cli/EfdTexto.h"
#include "cli/ObjetoJson.h"
#include "cli/Relatorio.h"

namespace cli {

namespace {

using namespace auditoria;

// An empty text becomes a bare null and not "", so the result must go through Bruto; passing it to
// Texto would quote it a second time.
std::string TextoOuNulo(std::string_view v) {
  return v.empty() ? "null" : TextoJson(v);
}

// Holds references only, so the audit result must outlive it. `e` has to be the EFD part of that
// same `r`, because the findings in `e` carry positions that index `r`.
struct EfdJson {
  const TResultadoAuditoria& r;
  const TEfdAuditoria& e;

  std::string NomeEfd(std::size_t arquivo) const {
    return TextoJson(Utf8Caminho(e.Arquivos[arquivo].arquivo));
  }
  std::string NomeXml(std::size_t arquivo) const {
    return TextoJson(r.Arquivos[arquivo].Fonte.Nome);
  }

  // A record of an EFD file, with where it is.
  std::string Registro(efd::TReferenciaEfd ref) const {
    // A reference is a pair of positions: {1, 4} is the fifth record of the second EFD file.
    // Neither is range-checked.
    const efd::TDocumentoEfd& d = e.Arquivos[ref.arquivo].documentos[ref.registro];
    return Objeto()
        .Bruto("arquivo", NomeEfd(ref.arquivo))
        .Numero("linha", static_cast<long long>(d.linha))
        .Texto("registro", efd::NomeRegistro(d.registro))
        .Texto("cod_mod", d.codMod.View())
        .Texto("situacao", efd::CodigoSituacao(d.codSit))
        .Bruto("serie", TextoOuNulo(d.serie.View()))
        .Numero("numero", d.numero)
        .Bruto("chave", TextoOuNulo(d.chave.View()))
        .Bruto("data", d.data ? TextoJson(DataIso(*d.data)) : "null")
        .Valor("valor", d.valor)
        .Fim();
  }

  // Takes a position, not the file, because the same `n` also selects the file's entry in
  // `vigencia`, a list parallel to e.Arquivos.
  std::string Arquivo(std::size_t n) const {
    const efd::TArquivoEfd& a = e.Arquivos[n];
    Objeto o;
    o.Texto("arquivo", Utf8Caminho(a.arquivo));
    // A file whose opening record was not read gets the same six keys, all null, so every object
    // has the same shape. A field added to one branch must be added to the other.
    if (const auto& ab = a.abertura)
      o.Texto("versao", ab->versao)
          .Numero("finalidade", ab->finalidade)
          .Bruto("cnpj", TextoOuNulo(ab->cnpj))
          .Texto("nome", Utf8(ab->nome))
          .Texto("dt_ini", DataIso(ab->dtIni))
          .Texto("dt_fin", DataIso(ab->dtFin));
    else
      for (const char* nome : {"versao", "finalidade", "cnpj", "nome", "dt_ini", "dt_fin"})
        o.Bruto(nome, "null");
    const efd::TVigenciaArquivo& v = e.Resultado.vigencia[n];
    // Only the Substituido state names another file. `por` is not consulted for the other states,
    // which give null.
    o.Bruto("substituido_por",
            v.estado == efd::TEstadoArquivo::Substituido ? NomeEfd(v.por) : "null");
    return o.Numero("linhas", static_cast<long long>(a.linhas))
        .Numero("documentos", static_cast<long long>(a.documentos.size()))
        .Bruto("encerrado", a.encerrado ? "true" : "false")
        .Bruto("resumo_cfe", a.resumoCFe ? "true" : "false")
        .Fim();
  }

  // `documento` indexes the audited documents and `arquivoEfd` the EFD files; the two must not be
  // swapped, as both are plain positions and the compiler would not notice.
  std::string XmlSemEscrituracao(const efd::TXmlSemEscrituracao& x) const {
    const TDocumentoAuditado& d = r.Documentos[x.documento];
    return Objeto()
        .Bruto("arquivo", NomeXml(d.Arquivo))
        .Texto("chave", d.chave)
        .Numero("modelo", d.modelo)
        .Numero("serie", d.serie)
        .Numero("numero", d.numero)
        .Bruto("emissao", d.emissao ? TextoJson(DataIso(*d.emissao)) : "null")
        .Valor("valor", d.valor)
        .Texto("situacao", Nome(d.situacao))
        .Bruto("efd_arquivo", NomeEfd(x.arquivoEfd))
        .Fim();
  }

  std::string SituacaoDivergente(const efd::TSituacaoDivergente& s) const {
    Objeto o;
    o.Texto("tipo", efd::CodigoDivergencia(s.tipo))
        .Texto("cnpj", s.cnpj)
        .Texto("modelo", s.modelo)
        .Texto("serie", s.serie)
        .Numero("numero_inicial", s.numeroInicial)
        .Numero("numero_final", s.numeroFinal);
    // Where the XML side comes from decides these two keys. A document supplies its file and key;
    // an inutilizacao supplies only a file, as it covers a range of numbers and has no single
    // document key; with neither, both are null. The document is tested first and wins if both are
    // set.
    if (s.documento)
      o.Bruto("arquivo", NomeXml(r.Documentos[*s.documento].Arquivo))
          .Texto("chave", r.Documentos[*s.documento].chave);
    else if (s.inutilizacao)
      o.Bruto("arquivo", NomeXml(*s.inutilizacao)).Bruto("chave", "null");
    else
      o.Bruto("arquivo", "null").Bruto("chave", "null");
    // Each side of the disagreement may be missing on its own, and a null here shows which one had
    // nothing to compare.
    o.Bruto("situacao_xml",
            s.situacaoXml ? TextoJson(efd::CodigoSituacaoXml(*s.situacaoXml)) : "null");
    o.Bruto("situacao_efd",
            s.situacaoEfd ? TextoJson(efd::CodigoSituacao(*s.situacaoEfd)) : "null");
    o.Bruto("efd", s.efd ? Registro(*s.efd) : "null");
    return o.Fim();
  }

  // "valor" is the amount from the XML side and "valor_efd" the one from the EFD, both taken from
  // the finding and not from the document.
  std::string ValorDivergente(const efd::TValorDivergente& v) const {
    const TDocumentoAuditado& d = r.Documentos[v.documento];
    return Objeto()
        .Bruto("arquivo", NomeXml(d.Arquivo))
        .Texto("chave", d.chave)
        .Numero("numero", d.numero)
        .Valor("valor", v.valorXml)
        .Valor("valor_efd", v.valorEfd)
        .Bruto("efd", Registro(v.efd))
        .Fim();
  }

  std::string TresVias() const {
    const efd::TTabelaTresVias& t = e.Resultado.tabela;
    // Numero is given a signed number throughout this code, so the unsigned counts are converted
    // in one place.
    auto n = [](std::size_t v) { return static_cast<long long>(v); };
    return Objeto()
        .Numero("xml_banco_efd", n(t.xmlBancoEfd))
        .Numero("xml_banco", n(t.xmlBanco))
        .Numero("xml_efd", n(t.xmlEfd))
        .Numero("so_xml", n(t.soXml))
        .Numero("banco_efd", n(t.bancoEfd))
        .Numero("so_banco", n(t.soBanco))
        .Numero("so_efd", n(t.soEfd))
        .Fim();
  }
};

}  // namespace

// Returns a whole JSON value, quotes included for "ausente", so the caller must insert it as it is
// and not escape it again.
std::string EfdDoDocumentoJson(const TResultadoAuditoria& r, std::size_t documento) {
  // `documentos` runs parallel to the audited documents. A position past its end counts as having
  // no EFD data and gives null instead of reading out of range.
  if (!r.Efd || documento >= r.Efd->Resultado.documentos.size()) return "null";
  const efd::TEfdDoDocumento& d = r.Efd->Resultado.documentos[documento];
  // SemEfd and Ausente differ for the reader: null means there is no EFD to compare with,
  // "ausente" that the document was not found in it. The other two states go on to the object
  // below.
  switch (d.presenca) {
    case efd::TPresencaEfd::SemEfd:
      return "null";
    case efd::TPresencaEfd::Ausente:
      return "\"ausente\"";
    case efd::TPresencaEfd::Resumo:
    case efd::TPresencaEfd::Escriturado:
      break;
  }
  // For a document covered by a summary record the situation is written as null, while the amount,
  // file and line are still given.
  bool resumo = d.presenca == efd::TPresencaEfd::Resumo;
  return Objeto()
      .Texto("registro", efd::NomeRegistro(d.registro))
      .Bruto("situacao", resumo ? "null" : TextoJson(efd::CodigoSituacao(d.situacao)))
      .Valor("valor", d.valor)
      .Texto("arquivo", Utf8Caminho(r.Efd->Arquivos[d.referencia.arquivo].arquivo))
      .Numero("linha", static_cast<long long>(d.linha))
      .Fim();
}

void EscreverEfdJson(std::ostream& saida, const TResultadoAuditoria& r) {
  // These names repeat those written further down. A member added there must be added here too, or
  // it would vanish from the output when there is no EFD.
  if (!r.Efd) {
    for (const char* nome :
         {"efd_arquivos", "efd_erros", "escrituradas_sem_xml", "xml_sem_escrituracao",
          "situacao_divergente", "valor_divergente", "tres_vias"})
      saida << ", " << TextoJson(nome) << ": null";
    return;
  }
  EfdJson j{r, *r.Efd};
  const efd::TResultadoEfd& x = r.Efd->Resultado;
  // Lists the positions 0 to n-1 (three files give 0, 1, 2), because EscreverLista passes on only
  // the element and Arquivo needs the position.
  std::vector<std::size_t> arquivos(r.Efd->Arquivos.size());
  std::iota(arquivos.begin(), arquivos.end(), std::size_t{0});
  EscreverLista(saida, "efd_arquivos", arquivos, [&](std::size_t n) { return j.Arquivo(n); });
  // Flattens the errors of all files into one list, in file order and then in each file's own
  // order. The pointers refer to `r`, which does not change during the call, so no error text is
  // copied.
  std::vector<const efd::TErroEfd*> erros;
  for (const auto& a : r.Efd->Arquivos)
    for (const auto& erro : a.erros) erros.push_back(&erro);
  EscreverLista(saida, "efd_erros", erros, [](const efd::TErroEfd* erro) {
    return Objeto()
        .Texto("arquivo", Utf8Caminho(erro->arquivo))
        .Numero("linha", static_cast<long long>(erro->linha))
        .Texto("mensagem", Utf8(erro->causa))
        .Fim();
  });
  EscreverLista(saida, "escrituradas_sem_xml", x.escrituradasSemXml,
                [&](efd::TReferenciaEfd ref) { return j.Registro(ref); });
  EscreverLista(saida, "xml_sem_escrituracao", x.xmlSemEscrituracao,
                [&](const auto& s) { return j.XmlSemEscrituracao(s); });
  EscreverLista(saida, "situacao_divergente", x.situacaoDivergente,
                [&](const auto& s) { return j.SituacaoDivergente(s); });
  EscreverLista(saida, "valor_divergente", x.valorDivergente,
                [&](const auto& v) { return j.ValorDivergente(v); });
  // A single object and not a list, so it writes its own separator and key. The leading comma
  // means that the caller must already have written a member.
  saida << ", \"tres_vias\": " << j.TresVias();
}

std::string EfdPorSituacaoJson(const TResultadoAuditoria& r) {
  if (!r.Efd) return "null";
  std::string s = "[";
  // The text starts as "[", so a length above 1 means that an element is already there and a comma
  // is due. No totals at all give "[]".
  for (const efd::TTotalSituacaoEfd& t : r.Efd->Resultado.totaisPorSituacao)
    s += (s.size() > 1 ? ", " : "") +
         Objeto()
             .Bruto("emissao_propria", t.emissaoPropria ? "true" : "false")
             .Texto("situacao", efd::CodigoSituacao(t.situacao))
             .Numero("quantidade", static_cast<long long>(t.quantidade))
             .Valor("valor", t.valor)
             .Fim();
  return s + "]";
}

}  // namespace cli
