/*
 * Prints the EFD comparison as text tables, following the audit's own sections. EscreverEfdTabela
 * walks the EFD files first, for their data and errors, then the findings, the totals per
 * situation and the three-way count. The findings hold only positions, which are resolved against
 * the EFD files and the audited documents as each row is built. The small helpers give every table
 * the same way of naming a file, pointing to a record and telling whether a file was taken into
 * account. Amounts go through the caller's Tabela, so they share the decimal separator of the rest
 * of the report.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/EfdTexto.h"
#include "cli/Relatorio.h"
#include "cli/Visivel.h"

namespace cli {

namespace {

using namespace auditoria;

// Texts from the files (names, the company's name, keys) are shown escaped.
std::string Nome(const std::filesystem::path& arquivo) {
  // The path is turned into UTF-8 first, since Visivel works on text and not on paths.
  return Visivel(Utf8Caminho(arquivo));
}

std::string Lugar(const TEfdAuditoria& e, efd::TReferenciaEfd ref) {
  const efd::TDocumentoEfd& d = e.Arquivos[ref.arquivo].documentos[ref.registro];
  return Nome(e.Arquivos[ref.arquivo].arquivo) + ":" + std::to_string(d.linha);
}

// Fills the "Considerado" column. `por` is the position of the file that took this one's place or
// that it repeats, and it is read only in those two states. Repetido leaves the switch so that the
// function ends in a return whatever the state.
std::string Uso(const efd::TResultadoEfd& x, const TEfdAuditoria& e, std::size_t arquivo) {
  const efd::TVigenciaArquivo& v = x.vigencia[arquivo];
  switch (v.estado) {
    case efd::TEstadoArquivo::EmVigor:
      return "sim";
    case efd::TEstadoArquivo::Substituido:
      return "substituído por " + Nome(e.Arquivos[v.por].arquivo);
    case efd::TEstadoArquivo::Repetido:
      break;
  }
  return "repetido em " + Nome(e.Arquivos[v.por].arquivo);
}

}  // namespace

// Needs r.Efd to be set: it is dereferenced at once, so the caller has to check it.
void EscreverEfdTabela(std::ostream& saida, const TResultadoAuditoria& r, const Tabela& t) {
  const TEfdAuditoria& e = *r.Efd;
  const efd::TResultadoEfd& x = e.Resultado;

  std::vector<Linha> arq = {{"Arquivo EFD", "Versão", "Finalidade", "CNPJ", "Nome", "Período",
                             "Documentos", "Erros", "Considerado"}};
  for (std::size_t n = 0; n < e.Arquivos.size(); ++n) {
    const efd::TArquivoEfd& a = e.Arquivos[n];
    // The opening record may be absent. Version, purpose, CNPJ, name and period are then blank,
    // but the file keeps its row with its counts and its use, so it does not drop out of the
    // report.
    const auto& ab = a.abertura;
    std::string finalidade;
    // Any purpose other than kFinSubstituto is shown as "original".
    if (ab) finalidade = ab->finalidade == efd::kFinSubstituto ? "substituto" : "original";
    arq.push_back({Nome(a.arquivo), ab ? ab->versao : "", finalidade, ab ? Visivel(ab->cnpj) : "",
                   ab ? Visivel(Utf8(ab->nome)) : "",
                   ab ? DataIso(ab->dtIni) + " a " + DataIso(ab->dtFin) : "",
                   std::to_string(a.documentos.size()), std::to_string(a.erros.size()),
                   Uso(x, e, n)});
  }
  Tabela::Escrever(saida, "Arquivos EFD", arq);

  // One table for the errors of all files; each error carries its own file name, so the rows need
  // nothing from the outer loop.
  std::vector<Linha> err = {{"Arquivo EFD", "Linha", "Mensagem"}};
  for (const efd::TArquivoEfd& a : e.Arquivos)
    for (const efd::TErroEfd& erro : a.erros)
      err.push_back({Nome(erro.arquivo), std::to_string(erro.linha), Visivel(Utf8(erro.causa))});
  Tabela::Escrever(saida, "Erros EFD", err);

  std::vector<Linha> semXml = {{"Registro", "Situação", "Número", "Chave", "Valor"}};
  for (efd::TReferenciaEfd ref : x.escrituradasSemXml) {
    const efd::TDocumentoEfd& d = e.Arquivos[ref.arquivo].documentos[ref.registro];
    semXml.push_back({Lugar(e, ref), std::string(efd::CodigoSituacao(d.codSit)),
                      std::to_string(d.numero), std::string(d.chave.View()), t.Valor(d.valor)});
  }
  Tabela::Escrever(saida, "Escrituradas sem XML", semXml);

  std::vector<Linha> semEfd = {{"Arquivo", "Número", "Chave", "Valor", "Arquivo EFD"}};
  for (const efd::TXmlSemEscrituracao& s : x.xmlSemEscrituracao) {
    // The finding points to an audited document, and this in turn to its XML file; the last column
    // is the EFD file in which the document was expected.
    const TDocumentoAuditado& d = r.Documentos[s.documento];
    semEfd.push_back({Visivel(r.Arquivos[d.Arquivo].Fonte.Nome), std::to_string(d.numero),
                      Visivel(d.chave), t.Valor(d.valor), Nome(e.Arquivos[s.arquivoEfd].arquivo)});
  }
  Tabela::Escrever(saida, "XML sem escrituração", semEfd);

  // A finding may cover a range of numbers: 10 to 10 prints "10", and 10 to 15 prints "10-15". A
  // side without a situation, or a finding without an EFD record, leaves its cell blank.
  std::vector<Linha> sit = {{"Tipo", "Modelo", "Série", "Números", "XML", "EFD", "Registro"}};
  for (const efd::TSituacaoDivergente& s : x.situacaoDivergente)
    sit.push_back({std::string(efd::CodigoDivergencia(s.tipo)), s.modelo, s.serie,
                   s.numeroInicial == s.numeroFinal
                       ? std::to_string(s.numeroInicial)
                       : std::to_string(s.numeroInicial) + "-" + std::to_string(s.numeroFinal),
                   s.situacaoXml ? std::string(efd::CodigoSituacaoXml(*s.situacaoXml)) : "",
                   s.situacaoEfd ? std::string(efd::CodigoSituacao(*s.situacaoEfd)) : "",
                   s.efd ? Lugar(e, *s.efd) : ""});
  Tabela::Escrever(saida, "Situação divergente", sit);

  // Both amounts come from the finding; the document is looked up only for its key.
  std::vector<Linha> val = {{"Chave", "Valor", "Valor EFD", "Registro"}};
  for (const efd::TValorDivergente& v : x.valorDivergente)
    val.push_back({Visivel(r.Documentos[v.documento].chave), t.Valor(v.valorXml),
                   t.Valor(v.valorEfd), Lugar(e, v.efd)});
  Tabela::Escrever(saida, "Valor divergente", val);

  std::vector<Linha> tot = {{"Emissão", "Situação", "Quantidade", "Valor"}};
  for (const efd::TTotalSituacaoEfd& s : x.totaisPorSituacao)
    tot.push_back({s.emissaoPropria ? "própria" : "terceiros",
                   std::string(efd::CodigoSituacao(s.situacao)), std::to_string(s.quantidade),
                   t.Valor(s.valor)});
  Tabela::Escrever(saida, "Totais EFD por situação", tot);

  // Seven of the eight yes/no combinations appear. The eighth, absent from all three sources,
  // cannot be counted. Each counter must stay beside its own pattern: xmlEfd, for instance, is
  // "sim", "não", "sim".
  const efd::TTabelaTresVias& v = x.tabela;
  Tabela::Escrever(saida, "Três vias",
                   {{"XML", "Banco", "EFD", "Documentos"},
                    {"sim", "sim", "sim", std::to_string(v.xmlBancoEfd)},
                    {"sim", "sim", "não", std::to_string(v.xmlBanco)},
                    {"sim", "não", "sim", std::to_string(v.xmlEfd)},
                    {"sim", "não", "não", std::to_string(v.soXml)},
                    {"não", "sim", "sim", std::to_string(v.bancoEfd)},
                    {"não", "sim", "não", std::to_string(v.soBanco)},
                    {"não", "não", "sim", std::to_string(v.soEfd)}});
}

}  // namespace cli
