/*
 * Flattens the result of a folder audit into tables of documents, findings and totals.
 * LinhasDaAuditoria builds one full-width row per document and per unreadable file; the document
 * table and the per-result totals start from those rows, while findings are first gathered as
 * TAchado. Rows and findings point into the audit's vectors by index, so they are valid only with
 * the TResultadoAuditoria they were built from. Titles, columns and cells are matched to the enums
 * by position and must change together with them.
 */
#include "exportacao/TabelaAuditoria.h"

#include <array>

#include "exportacao/GravacaoArquivo.h"

namespace exportacao {

namespace {

using auditoria::TResultadoAuditoria;

// The reconciliation decides when there is one. Without it only the document's own situation is
// left: a cancelled document is still "cancelada", and every other situation, authorised or not,
// falls to "sem banco".
TResultadoLinha ResultadoDoDocumento(const auditoria::TDocumentoAuditado& d) {
  if (d.conciliacao) {
    switch (*d.conciliacao) {
      case auditoria::ccConferida:
        return rlConferida;
      case auditoria::ccDivergente:
        return rlDivergente;
      case auditoria::ccNaoLancada:
        return rlNaoLancada;
      case auditoria::ccCanceladaLancada:
        return rlCanceladaLancada;
      case auditoria::ccCancelada:
        return rlCancelada;
    }
  }
  return d.situacao == auditoria::stCancelada ? rlCancelada : rlSemBanco;
}

// An absent amount becomes an empty cell and not 0, so a missing total stays distinct from a total
// of zero.
TCelula Moeda(const std::optional<Currency>& v) {
  if (v) return *v;
  return std::monostate{};
}

TCelula Inteiro(const std::optional<int>& v) {
  if (v) return std::int64_t{*v};
  return std::monostate{};
}

// The index must lie within r.Arquivos, as operator[] does not check it. The reference returned
// lives as long as r does.
const std::string& NomeArquivo(const TResultadoAuditoria& r, std::size_t arquivo) {
  return r.Arquivos[arquivo].Fonte.Nome;
}

// Cells are written through the column enum, so the assignments may stand in any order, but every
// column needs its place in the full-width row.
TLinhaAuditoria LinhaDocumento(const TResultadoAuditoria& r, std::size_t i) {
  const auditoria::TDocumentoAuditado& d = r.Documentos[i];
  TLinhaAuditoria l{d.Arquivo, i, ResultadoDoDocumento(d), {}};
  // All 17 cells (11 + 6) start empty, the reform's included. Every row then has the same width,
  // and TabelaDaAuditoria can pick columns by index without asking what this document carries.
  l.Celulas.assign(kColunasAuditoria + kColunasReforma, std::monostate{});
  l.Celulas[caArquivo] = NomeArquivo(r, d.Arquivo);
  l.Celulas[caNumero] = std::int64_t{d.numero};
  l.Celulas[caSerie] = std::int64_t{d.serie};
  l.Celulas[caChave] = d.chave;
  l.Celulas[caSituacao] = std::string(auditoria::Nome(d.situacao));
  l.Celulas[caValor] = d.valor;
  l.Celulas[caValorBanco] = Moeda(d.valor_banco);
  l.Celulas[caDiferenca] = Moeda(d.diferenca);
  // Taken from the row's own result, so the text and the value used for filtering and counting
  // cannot disagree.
  l.Celulas[caResultado] = std::string(TextoResultado(l.Resultado));
  l.Celulas[caMensagem] = std::string();
  l.Celulas[caValorNF] = d.valor_nf;
  l.Celulas[caValorTotal] = Moeda(d.valor_total);
  l.Celulas[caIBS] = Moeda(d.ibs);
  l.Celulas[caCBS] = Moeda(d.cbs);
  l.Celulas[caIS] = Moeda(d.is);
  l.Celulas[caFinalidade] = Inteiro(d.finalidade);
  l.Celulas[caEfd] = EfdDoDocumento(r, i);
  return l;
}

// Documento stays nullopt, which lets TabelaDeTotais count the file without looking for an amount.
// Number, series and amounts keep the empty cells given by assign, since nothing was read to fill
// them.
TLinhaAuditoria LinhaErro(const TResultadoAuditoria& r, std::size_t arquivo) {
  const auditoria::TArquivoAuditado& a = r.Arquivos[arquivo];
  TLinhaAuditoria l{arquivo, std::nullopt, rlErro, {}};
  l.Celulas.assign(kColunasAuditoria + kColunasReforma, std::monostate{});
  l.Celulas[caArquivo] = a.Fonte.Nome;
  l.Celulas[caChave] = std::string();
  l.Celulas[caSituacao] = std::string("erro");
  l.Celulas[caResultado] = std::string(TextoResultado(rlErro));
  l.Celulas[caMensagem] = a.Erro.value_or("");
  l.Celulas[caEfd] = std::string();
  return l;
}

// Holds what the three kinds of table share; the caller still has to add the columns, the status
// column with its order, and the rows.
TTabelaExportavel Cabecalho(const TResultadoAuditoria& r, const TDataHora& dataHora,
                            std::string tipo) {
  TTabelaExportavel t;
  t.Titulo = kTituloAuditoria;
  t.Pasta = PastasDaAuditoria(r);
  t.Tipo = std::move(tipo);
  t.DataHora = dataHora;
  return t;
}

// The text built so far doubles as the test for the first item: "conferida" and "erro" give
// "conferida, erro". An empty list gives "nenhum", so a sentence such as "mostra nenhum" stays
// readable.
std::string Listar(const std::vector<std::string>& partes) {
  std::string r;
  for (const std::string& p : partes) r += (r.empty() ? "" : ", ") + p;
  return r.empty() ? std::string("nenhum") : r;
}

// The inverse of TextoResultado, needed because OrdemSituacoes carries only texts. The first match
// wins, so two results must not share a text; an unknown text falls to rlSemBanco.
TResultadoLinha ResultadoDoTexto(const std::string& texto) {
  for (std::size_t i = 0; i < kResultadosLinha; ++i)
    if (texto == TextoResultado(static_cast<TResultadoLinha>(i)))
      return static_cast<TResultadoLinha>(i);
  return rlSemBanco;
}

// Unlike Listar, an empty list stays empty, so a finding without files gets a blank cell instead
// of "nenhum".
std::string Juntar(const std::vector<std::string>& partes) {
  std::string r;
  for (const std::string& p : partes) r += (r.empty() ? "" : " | ") + p;
  return r;
}

std::string Serie(const std::string& cnpj, int modelo, int serie) {
  return "CNPJ " + cnpj + ", modelo " + std::to_string(modelo) + ", série " + std::to_string(serie);
}

// Appends the findings kind by kind, in the order of TTipoAchado, except that the two kinds of gap
// stay mixed as they come in r.Lacunas. Each finding stores file indexes, and TabelaDeAchados
// turns them into names later.
void Achar(const TResultadoAuditoria& r, std::vector<TAchado>& a) {
  for (const auditoria::TDuplicada& d : r.Duplicadas)
    a.push_back({taDuplicada,
                 d.Arquivos,
                 d.chave,
                 "a mesma chave em " + std::to_string(d.Arquivos.size()) + " arquivos",
                 {}});
  for (const auditoria::TConflitoNumeracao& c : r.ConflitosNumeracao) {
    TAchado x{taConflitoNumeracao, {}, Juntar(c.Chaves), {}, {}};
    // A conflict lists documents while a finding lists files, so each index is translated; two
    // documents from one file name that file twice.
    for (std::size_t d : c.Documentos) x.Arquivos.push_back(r.Documentos[d].Arquivo);
    x.Descricao = Serie(c.cnpj_emitente, c.modelo, c.serie) + ": número " +
                  std::to_string(c.numero) + " com " + std::to_string(c.Chaves.size()) + " chaves";
    a.push_back(std::move(x));
  }
  for (const auditoria::TLacuna& l : r.Lacunas) {
    // One list feeds two kinds, chosen by Inutilizada. The file is optional, so a gap without one
    // leaves Arquivos empty; numbers 10 to 12 of a series read "números 10 a 12".
    TAchado x{l.Inutilizada ? taLacunaInutilizada : taLacunaFaltando, {}, {}, {}, {}};
    if (l.Arquivo) x.Arquivos.push_back(*l.Arquivo);
    x.Descricao = Serie(l.cnpj_emitente, l.modelo, l.serie) + ": números " +
                  std::to_string(l.inicio) + " a " + std::to_string(l.fim) +
                  (l.ambiente == 2 ? " (homologação)" : "");
    a.push_back(std::move(x));
  }
  for (const auditoria::TLancadaSemXml& l : r.LancadasSemXml)
    a.push_back({taLancadaSemXml, {}, l.chave, "lançada no banco, sem arquivo XML", l.valor_banco});
  // An empty tpEvento marks the cancellation of a CF-e, which has no event code to show; the
  // others quote their code.
  for (const auditoria::TEventoSemDocumento& e : r.EventosSemDocumento)
    a.push_back({taEventoSemDocumento,
                 {e.Arquivo},
                 e.chave,
                 e.tpEvento.empty() ? std::string("CFeCanc sem a venda")
                                    : "evento " + e.tpEvento + " sem o documento",
                 {}});
  // r.Erros holds indexes into r.Arquivos, so the same number serves as the finding's file and as
  // the way to its message.
  for (std::size_t e : r.Erros)
    a.push_back({taArquivoIlegivel, {e}, {}, r.Arquivos[e].Erro.value_or(""), {}});
  // The finding's amount is the booked one; the document's two totals appear only in the
  // description.
  for (const auditoria::TLancadaPeloVnf& l : r.LancadasPeloVnf) {
    const auditoria::TDocumentoAuditado& d = r.Documentos[l.Documento];
    a.push_back({taLancadaPeloVnf,
                 {d.Arquivo},
                 d.chave,
                 "lançada pelo vNF " + l.valor_nf.ToString2(',') + ", sem o IBS, a CBS e o IS " +
                     "do vNFTot " + l.valor_total.ToString2(','),
                 l.valor_banco});
  }
  for (const auditoria::TAnomalia& x : r.Anomalias)
    a.push_back({taAnomalia,
                 {x.Arquivo},
                 x.chave,
                 std::string(auditoria::Nome(x.tipo)) + ": " + x.mensagem,
                 {}});
}

}  // namespace

// Indexed by the enum's value, so the texts must keep the order of TResultadoLinha, and a new
// result needs a text here and a higher kResultadosLinha. ResultadoDoTexto and the summaries
// compare these exact texts.
const char* TextoResultado(TResultadoLinha resultado) {
  static const char* const textos[kResultadosLinha] = {
      "conferida", "divergente", "não lançada", "cancelada", "cancelada mas lançada",
      "erro",      "sem banco"};
  return textos[resultado];
}

// Each position must equal its TColunaAuditoria value, because the cells are filled through that
// enum: "EFD" stands at 10, which is caEfd, and "vNF" at 11, which is caValorNF.
std::vector<TColuna> ColunasDaAuditoria() {
  constexpr auto Texto = TTipoColuna::Texto;
  constexpr auto Inteiro = TTipoColuna::Inteiro;
  constexpr auto Moeda = TTipoColuna::Moeda;
  constexpr auto Arquivos = TTextoColuna::Arquivos;
  constexpr auto Corrido = TTextoColuna::Corrido;
  return {{"Arquivo", Texto, Arquivos},
          {"Número", Inteiro},
          {"Série", Inteiro},
          {"Chave", Texto},
          {"Situação", Texto},
          {"Valor", Moeda},
          {"Valor lançado", Moeda},
          {"Diferença", Moeda},
          {"Conciliação", Texto},
          {"Mensagem", Texto, Corrido},
          {"EFD", Texto},
          {"vNF", Moeda},
          {"vNFTot", Moeda},
          {"IBS", Moeda},
          {"CBS", Moeda},
          {"IS", Moeda},
          {"Finalidade", Inteiro}};
}

std::string EfdDoDocumento(const TResultadoAuditoria& r, std::size_t documento) {
  // The EFD comparison is read at the same index as r.Documentos; if it has fewer entries, the
  // answer is empty instead of a read past its end.
  if (!r.Efd || documento >= r.Efd->Resultado.documentos.size()) return "";
  const efd::TEfdDoDocumento& d = r.Efd->Resultado.documentos[documento];
  switch (d.presenca) {
    case efd::TPresencaEfd::Escriturado:
      return std::string(efd::CodigoSituacao(d.situacao));
    // A document covered by a summary has no situation of its own to quote, so the record's name
    // stands in for the code.
    case efd::TPresencaEfd::Resumo:
      return "C860";
    case efd::TPresencaEfd::Ausente:
      return "ausente";
    case efd::TPresencaEfd::SemEfd:
      break;
  }
  return "";
}

std::vector<TLinhaAuditoria> LinhasDaAuditoria(const TResultadoAuditoria& r) {
  std::vector<TLinhaAuditoria> linhas;
  linhas.reserve(r.Documentos.size() + r.Erros.size());
  for (std::size_t i = 0; i < r.Documentos.size(); ++i) linhas.push_back(LinhaDocumento(r, i));
  // Unreadable files come last, after all documents, whatever their place in the folder.
  for (std::size_t e : r.Erros) linhas.push_back(LinhaErro(r, e));
  return linhas;
}

std::string PastasDaAuditoria(const TResultadoAuditoria& r) {
  std::string texto;
  for (const auto& p : r.Pastas) texto += (texto.empty() ? "" : "; ") + CaminhoUtf8(p);
  return texto;
}

bool ComDadosDaReforma(const TResultadoAuditoria& r) {
  // One document is enough to bring in all six columns for the whole table. The amounts count by
  // presence, so a vNFTot of 0 qualifies, while finalidade counts by value: 4 does not, 5 does.
  for (const auditoria::TDocumentoAuditado& d : r.Documentos)
    if (d.valor_total || d.ibs || d.cbs || d.is || (d.finalidade && *d.finalidade >= 5))
      return true;
  return false;
}

TTabelaExportavel TabelaDaAuditoria(const TResultadoAuditoria& r,
                                    const std::vector<TLinhaAuditoria>& linhas,
                                    const TDataHora& dataHora) {
  TTabelaExportavel t = Cabecalho(r, dataHora, "Documentos");
  t.Colunas = ColunasDaAuditoria();
  // Can be set before columns are dropped: caResultado is 8 and the removable columns begin at 10,
  // so the index still points at "Conciliação" afterwards.
  t.ColunaSituacao = caResultado;
  for (std::size_t i = 0; i < kResultadosLinha; ++i) {
    const auto resultado = static_cast<TResultadoLinha>(i);
    // "sem banco" is listed only when the audit ran without the books; the other results are
    // listed even when no row has them.
    if (resultado != rlSemBanco || !r.ComBanco)
      t.OrdemSituacoes.push_back(TextoResultado(resultado));
  }
  // Without EFD files, or without the reform's totals, the tables keep the
  // columns they had before those existed.
  std::vector<std::size_t> mantidas;
  const bool reforma = ComDadosDaReforma(r);
  // Collects the original indexes to keep, which then select both headings and cells so the two
  // stay aligned. With neither EFD nor reform data, 0 to 9 remain.
  for (std::size_t c = 0; c < kColunasAuditoria + kColunasReforma; ++c) {
    if (c == caEfd && !r.Efd) continue;
    if (c >= caValorNF && c <= caFinalidade && !reforma) continue;
    mantidas.push_back(c);
  }
  std::vector<TColuna> colunas;
  for (std::size_t c : mantidas) colunas.push_back(t.Colunas[c]);
  t.Colunas = std::move(colunas);
  t.Linhas.reserve(linhas.size());
  for (const TLinhaAuditoria& l : linhas) {
    TLinha& linha = t.Linhas.emplace_back();
    linha.reserve(mantidas.size());
    // c is the index in the full-width row, not in the shortened table, so the rows passed in must
    // have all their cells.
    for (std::size_t c : mantidas) linha.push_back(l.Celulas[c]);
  }
  return t;
}

TTabelaExportavel TabelaDaAuditoria(const TResultadoAuditoria& r,
                                    const std::vector<TLinhaAuditoria>& linhas,
                                    const TDataHora& dataHora, const TFiltroDocumentos& filtro) {
  TTabelaExportavel t = TabelaDaAuditoria(r, linhas, dataHora);
  std::array<std::size_t, kResultadosLinha> todas{}, mostradas{};
  // Counted afresh from r, because linhas has already been through the filter; the difference
  // between the two counts is what was left out.
  for (const TLinhaAuditoria& l : LinhasDaAuditoria(r)) ++todas[l.Resultado];
  for (const TLinhaAuditoria& l : linhas) ++mostradas[l.Resultado];
  std::vector<std::string> ordem, mostra, esconde, omitidas;
  for (const std::string& s : t.OrdemSituacoes) {
    const auto i = ResultadoDoTexto(s);
    // Without the books nothing is reconciled: no filter for those results.
    if (!r.ComBanco && i <= rlCanceladaLancada && i != rlCancelada) continue;
    // A result switched off, or none of it found by the search, is not in the file.
    if (filtro.Mostrar[i] && (filtro.Busca.empty() || mostradas[i])) ordem.push_back(s);
    (filtro.Mostrar[i] ? mostra : esconde).push_back(s);
    // The test also keeps the unsigned subtraction from wrapping. With 8 divergent rows in the
    // audit and 5 shown, the entry reads "3 divergente".
    if (todas[i] > mostradas[i])
      omitidas.push_back(std::to_string(todas[i] - mostradas[i]) + " " + s);
  }
  t.OrdemSituacoes = std::move(ordem);
  // With every result switched on, Filtro is left unset, even if the search hid rows; those are
  // reported through Busca and Omitidas.
  if (!esconde.empty()) t.Filtro = "mostra " + Listar(mostra) + "; esconde " + Listar(esconde);
  t.Busca = filtro.Busca;
  if (!omitidas.empty()) t.Omitidas = Listar(omitidas);
  return t;
}

TTabelaExportavel TabelaDaAuditoria(const TResultadoAuditoria& r, const TDataHora& dataHora) {
  return TabelaDaAuditoria(r, LinhasDaAuditoria(r), dataHora);
}

// The order must match TTipoAchado, since the value is the index; the same titles serve as the
// status in TabelaDeAchados.
const char* TituloAchado(TTipoAchado tipo) {
  static const char* const titulos[kTiposAchado] = {
      "Duplicadas",         "Conflitos de numeração", "Lacunas inutilizadas",
      "Lacunas faltando",   "Lançadas sem XML",       "Cancelamentos sem documento",
      "Arquivos ilegíveis", "Lançadas pelo vNF",      "Anomalias"};
  return titulos[tipo];
}

std::vector<TAchado> AchadosDaAuditoria(const TResultadoAuditoria& r) {
  std::vector<TAchado> a;
  Achar(r, a);
  return a;
}

TTabelaExportavel TabelaDeAchados(const TResultadoAuditoria& r, const std::vector<TAchado>& achados,
                                  const TDataHora& dataHora) {
  TTabelaExportavel t = Cabecalho(r, dataHora, "Achados");
  t.Colunas = {{"Achado", TTipoColuna::Texto},
               {"Arquivos", TTipoColuna::Texto, TTextoColuna::Arquivos},
               {"Chave", TTipoColuna::Texto},
               {"Descrição", TTipoColuna::Texto, TTextoColuna::Corrido},
               {"Valor", TTipoColuna::Moeda}};
  t.ColunaSituacao = 0;
  for (std::size_t i = 0; i < kTiposAchado; ++i)
    t.OrdemSituacoes.push_back(TituloAchado(static_cast<TTipoAchado>(i)));
  for (const TAchado& a : achados) {
    std::vector<std::string> nomes;
    // The indexes are resolved against r, so the findings must come from this same audit.
    for (std::size_t f : a.Arquivos) nomes.push_back(NomeArquivo(r, f));
    t.Linhas.push_back(
        {std::string(TituloAchado(a.Tipo)), Juntar(nomes), a.Chave, a.Descricao, Moeda(a.Valor)});
  }
  return t;
}

std::map<std::string, TValoresDia> ValoresPorDia(const TResultadoAuditoria& r) {
  std::map<std::string, TValoresDia> dias;
  for (const auditoria::TDocumentoAuditado& d : r.Documentos) {
    // Only production documents count, so test-environment ones never reach the daily amounts.
    if (d.ambiente != 1) continue;
    if (d.situacao == auditoria::stAutorizada) {
      // The map creates the day on first use. Its keys sort as text, which for year-month-day is
      // also date order, with undated documents first under "".
      TValoresDia& dia = dias[d.emissao ? DataIso(*d.emissao) : ""];
      ++dia.Autorizados;
      dia.Autorizado += d.valor;
    } else if (d.situacao == auditoria::stCancelada)
      dias[d.emissao ? DataIso(*d.emissao) : ""].Cancelado += d.valor;
  }
  return dias;
}

TTabelaExportavel TabelaDeTotais(const TResultadoAuditoria& r, const TDataHora& dataHora) {
  TTabelaExportavel t = Cabecalho(r, dataHora, "Totais");
  t.Colunas = {{"Grupo", TTipoColuna::Texto},
               {"Item", TTipoColuna::Texto},
               {"Quantidade", TTipoColuna::Inteiro},
               {"Valor", TTipoColuna::Moeda}};
  t.ColunaSituacao = 0;
  t.OrdemSituacoes = {"Resultado", "Situação", "Modelo e série", "Autorizado por dia"};
  t.SomaTotal = false;  // each group counts the same documents again
  std::vector<auditoria::TSoma> porResultado(kResultadosLinha);
  for (const TLinhaAuditoria& l : LinhasDaAuditoria(r)) {
    auditoria::TSoma& s = porResultado[l.Resultado];
    ++s.quantidade;
    // An unreadable file raises the count of "erro" but has no document, hence no amount to add.
    if (l.Documento) s.valor += r.Documentos[*l.Documento].valor;
  }
  auto Linha = [&t](const char* grupo, std::string item, const auditoria::TSoma& s) {
    t.Linhas.push_back(
        {std::string(grupo), std::move(item), static_cast<std::int64_t>(s.quantidade), s.valor});
  };
  // Results without rows are skipped, so the group shows just what occurred.
  for (std::size_t i = 0; i < kResultadosLinha; ++i)
    if (porResultado[i].quantidade)
      Linha("Resultado", TextoResultado(static_cast<TResultadoLinha>(i)), porResultado[i]);
  for (std::size_t i = 0; i < auditoria::kSituacoes; ++i)
    if (r.Totais.PorSituacao[i].quantidade)
      Linha("Situação", auditoria::Nome(static_cast<auditoria::TSituacao>(i)),
            r.Totais.PorSituacao[i]);
  for (const auto& [ms, s] : r.Totais.PorModeloSerie)
    Linha("Modelo e série",
          "modelo " + std::to_string(ms.first) + ", série " + std::to_string(ms.second), s);
  // Days are not skipped at zero: one with only cancelled documents still appears, with quantity
  // 0, because ValoresPorDia created its entry. Its cancelled amount is not part of this table.
  for (const auto& [dia, v] : ValoresPorDia(r))
    Linha("Autorizado por dia", dia.empty() ? std::string("sem data") : dia,
          {v.Autorizados, v.Autorizado});
  return t;
}

}  // namespace exportacao
