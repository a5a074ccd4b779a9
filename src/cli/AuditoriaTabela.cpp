/*
 * Prints an audit result as a run of titled text tables. Each section collects its rows in a
 * vector whose first row is the header, then hands them to Tabela::Escrever, so a section without
 * findings still passes its header. One Tabela, built with the caller's decimal separator, formats
 * the amounts here and is lent to EscreverEfdTabela at the end. Findings refer to files and
 * documents by position in r.Arquivos and r.Documentos, and the names are looked up while the rows
 * are built. The sections about the database and the EFD are left out altogether when the result
 * has no such data.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "cli/Auditoria.h"
#include "cli/EfdTexto.h"
#include "cli/TabelaTexto.h"
#include "exportacao/TabelaAuditoria.h"

namespace cli {

namespace {

using namespace auditoria;

// Joins the names of the files at the positions in `v`: positions 0 and 2 give "a.xml, c.xml", and
// an empty list gives "". The positions are not range-checked, so they must come from the same
// result.
std::string Arquivos(const TResultadoAuditoria& r, const std::vector<std::size_t>& v) {
  std::string s;
  for (std::size_t i : v) s += (s.empty() ? "" : ", ") + r.Arquivos[i].Fonte.Nome;
  return s;
}

}  // namespace

void EscreverAuditoriaTabela(std::ostream& saida, const TResultadoAuditoria& r,
                             char separadorDecimal) {
  Tabela t(separadorDecimal);
  // The reform's columns only when some document has them.
  const bool reforma = exportacao::ComDadosDaReforma(r);
  std::vector<Linha> docs = {{"Arquivo", "Tipo", "Número", "Série", "Chave", "Emissão", "Valor",
                              "Situação", "Valor banco", "Diferença", "Conciliação"}};
  // The optional headers go in the order EFD, then reform. The loop below must append its cells
  // under the same conditions and in the same order, or values would land under the wrong heading.
  if (r.Efd) docs[0].push_back("EFD");
  if (reforma) docs[0].insert(docs[0].end(), {"vNF", "vNFTot", "IBS", "CBS", "IS", "Finalidade"});
  // Counts by position, not by element, because EfdDoDocumento finds the document's EFD entry
  // through `i`.
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) {
    const TDocumentoAuditado& d = r.Documentos[i];
    docs.push_back({r.Arquivos[d.Arquivo].Fonte.Nome, Nome(d.Tipo), std::to_string(d.numero),
                    std::to_string(d.serie), d.chave, d.emissao ? DataIso(*d.emissao) : "",
                    t.Valor(d.valor), Nome(d.situacao), t.Valor(d.valor_banco),
                    t.Valor(d.diferenca), d.conciliacao ? Nome(*d.conciliacao) : ""});
    if (r.Efd) docs.back().push_back(exportacao::EfdDoDocumento(r, i));
    if (reforma)
      docs.back().insert(docs.back().end(), {t.Valor(d.valor_nf), t.Valor(d.valor_total),
                                             t.Valor(d.ibs), t.Valor(d.cbs), t.Valor(d.is),
                                             d.finalidade ? std::to_string(*d.finalidade) : ""});
  }
  Tabela::Escrever(saida, "Documentos", docs);

  std::vector<Linha> dup = {{"Chave", "Arquivos"}};
  for (const TDuplicada& d : r.Duplicadas) dup.push_back({d.chave, Arquivos(r, d.Arquivos)});
  Tabela::Escrever(saida, "Duplicadas", dup);

  std::vector<Linha> conf = {{"Emitente", "Modelo", "Série", "Número", "Chaves"}};
  for (const TConflitoNumeracao& c : r.ConflitosNumeracao) {
    std::string chaves;
    for (const std::string& k : c.Chaves) chaves += (chaves.empty() ? "" : ", ") + k;
    conf.push_back({c.cnpj_emitente, std::to_string(c.modelo), std::to_string(c.serie),
                    std::to_string(c.numero), chaves});
  }
  Tabela::Escrever(saida, "Conflitos de numeração", conf);

  std::vector<Linha> lac = {
      {"Emitente", "Modelo", "Série", "Início", "Fim", "Situação", "Arquivo"}};
  // `Arquivo` is tested for presence and not for its number, so a gap tied to the file at position
  // 0 still shows that file's name.
  for (const TLacuna& l : r.Lacunas)
    lac.push_back({l.cnpj_emitente, std::to_string(l.modelo), std::to_string(l.serie),
                   std::to_string(l.inicio), std::to_string(l.fim),
                   l.Inutilizada ? "inutilizada" : "faltando",
                   l.Arquivo ? r.Arquivos[*l.Arquivo].Fonte.Nome : ""});
  Tabela::Escrever(saida, "Lacunas", lac);

  // Without a database the section is absent, so that an empty table cannot be read as "nothing
  // was missing".
  if (r.ComBanco) {
    std::vector<Linha> lanc = {{"Chave", "Valor banco"}};
    for (const TLancadaSemXml& l : r.LancadasSemXml)
      lanc.push_back({l.chave, t.Valor(l.valor_banco)});
    Tabela::Escrever(saida, "Lançadas sem XML", lanc);
  }

  if (r.ComBanco) {
    std::vector<Linha> vnf = {{"Arquivo", "Chave", "vNF", "vNFTot", "Valor banco"}};
    for (const TLancadaPeloVnf& l : r.LancadasPeloVnf) {
      // Two lookups: the finding gives the document, and the document gives the file whose name is
      // printed.
      const TDocumentoAuditado& d = r.Documentos[l.Documento];
      vnf.push_back({r.Arquivos[d.Arquivo].Fonte.Nome, d.chave, t.Valor(l.valor_nf),
                     t.Valor(l.valor_total), t.Valor(l.valor_banco)});
    }
    Tabela::Escrever(saida, "Lançadas pelo vNF", vnf);
  }

  std::vector<Linha> anom = {{"Arquivo", "Chave", "Tipo", "Mensagem"}};
  for (const TAnomalia& a : r.Anomalias)
    anom.push_back({r.Arquivos[a.Arquivo].Fonte.Nome, a.chave, Nome(a.tipo), a.mensagem});
  Tabela::Escrever(saida, "Anomalias", anom);

  std::vector<Linha> ev = {{"Arquivo", "Chave", "tpEvento", "cStat"}};
  // A cStat of 0 leaves the cell blank; 135 would print as "135".
  for (const TEventoSemDocumento& e : r.EventosSemDocumento)
    ev.push_back({r.Arquivos[e.Arquivo].Fonte.Nome, e.chave, e.tpEvento,
                  e.cStat ? std::to_string(e.cStat) : ""});
  Tabela::Escrever(saida, "Eventos sem documento", ev);

  std::vector<Linha> err = {{"Arquivo", "Mensagem"}};
  // r.Erros holds positions in r.Arquivos, and the message is kept with the file itself.
  for (std::size_t i : r.Erros)
    err.push_back({r.Arquivos[i].Fonte.Nome, r.Arquivos[i].Erro.value_or("")});
  Tabela::Escrever(saida, "Erros", err);

  const TTotais& tt = r.Totais;
  std::vector<Linha> tot = {{"Total", "Quantidade", "Valor"}};
  // The counter doubles as array position and enum value, here and in the next two loops. The
  // enums must therefore run from 0 without holes, in the order of the arrays in TTotais.
  for (std::size_t i = 0; i < kTiposArquivo; ++i)
    tot.push_back({std::string("arquivos ") + Nome(static_cast<TTipoArquivo>(i)),
                   std::to_string(tt.Arquivos[i]), ""});
  for (std::size_t i = 0; i < kSituacoes; ++i)
    tot.push_back({Nome(static_cast<TSituacao>(i)), std::to_string(tt.PorSituacao[i].quantidade),
                   t.Valor(tt.PorSituacao[i].valor)});
  if (r.ComBanco)
    for (std::size_t i = 0; i < kConciliacoes; ++i)
      tot.push_back({Nome(static_cast<TConciliacao>(i)),
                     std::to_string(tt.PorConciliacao[i].quantidade),
                     t.Valor(tt.PorConciliacao[i].valor)});
  // The map key is the pair model and series: {55, 1} becomes "modelo 55 série 1".
  for (const auto& [ms, s] : tt.PorModeloSerie)
    tot.push_back({"modelo " + std::to_string(ms.first) + " série " + std::to_string(ms.second),
                   std::to_string(s.quantidade), t.Valor(s.valor)});
  // The day may be absent: documents without a date are summed under one key, shown as "dia sem
  // data".
  for (const auto& [dia, s] : tt.PorDia)
    tot.push_back({"dia " + (dia ? DataIso(*dia) : std::string("sem data")),
                   std::to_string(s.quantidade), t.Valor(s.valor)});
  tot.push_back(
      {"homologação", std::to_string(tt.Homologacao.quantidade), t.Valor(tt.Homologacao.valor)});
  tot.push_back({"valor autorizado", "", t.Valor(tt.ValorAutorizado)});
  Tabela::Escrever(saida, "Totais", tot);
  // The test is required, since EscreverEfdTabela dereferences r.Efd without checking it.
  if (r.Efd) EscreverEfdTabela(saida, r, t);
}

}  // namespace cli
