#pragma once
// The month-closing report of a folder audit, for the accountant, as plain
// data: a header (issuers, period, folders, when, the filter), then per store
// (issuer CNPJ) a summary per result and per situation and only the
// exceptions, each a section of typed rows; the findings no store can be
// given (unreadable files, lines of the EFD files) in sections of their own.
// The PDF and XLSX writers render it; nothing here draws.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "auditoria/ResultadoAuditoria.h"
#include "exportacao/TabelaExportavel.h"

namespace exportacao {

inline constexpr char kTituloRelatorioMes[] = "Fechamento do mês";

struct TColunaRelatorio {
  std::string Titulo;
  TTipoColuna Tipo = TTipoColuna::Texto;
  // Free text (a file name, a description) that a printed page may shorten;
  // never a key, a number or an amount.
  bool Encurtavel = false;
};

struct TSecaoRelatorio {
  std::string Titulo;
  std::vector<TColunaRelatorio> Colunas;
  std::vector<TLinha> Linhas{};  // cells typed as their columns
};

// Emission days, "YYYY-MM-DD".
struct TPeriodo {
  std::string Inicio;
  std::string Fim;
};

struct TLojaRelatorio {
  std::string Cnpj;                       // as the documents carry it
  std::string Nome;                       // emit/xNome of its first document that has one
  std::optional<TPeriodo> Periodo;        // none when no document has a date
  std::size_t Documentos = 0;             // production documents summarised
  TSecaoRelatorio Resumo;                 // per result (with the books) and per situation
  std::vector<TSecaoRelatorio> Excecoes;  // only the sections with rows
};

struct TRelatorioMes {
  std::vector<std::string> Pastas;  // UTF-8, as given
  TDataHora DataHora;               // when the audit was made
  std::string Filtro;               // the filter in force, in words
  bool ComBanco = false;
  bool ComEfd = false;
  bool Interrompida = false;            // the audit was stopped: the report holds what was read
  std::optional<TPeriodo> Periodo;      // over every store
  std::size_t Homologacao = 0;          // test-environment documents left out of the summaries
  std::vector<TLojaRelatorio> Lojas;    // in the order their first document was read
  std::vector<TSecaoRelatorio> Gerais;  // findings of no store; only those with rows
  // The titles of the sections with rows in any store or in Gerais, in the printed order.
  std::vector<std::string> Secoes;
};

// Every document and finding of the audit. `filtro` is stated in the header;
// the audit is reported whole.
TRelatorioMes MontarRelatorioMes(const auditoria::TResultadoAuditoria& r, const TDataHora& dataHora,
                                 std::string filtro = "nenhum: todos os documentos da auditoria");

// "12.345.678/0001-90" for 14 characters, "123.456.789-01" for 11; any other as given.
std::string TextoCnpjFormatado(const std::string& cnpj);
// "30/06/2024" from "2024-06-30"; any other text as given.
std::string TextoDia(const std::string& iso);
// "01/06/2024 a 30/06/2024", or one day.
std::string TextoPeriodo(const TPeriodo& p);

// "1 documento de homologação fora do relatório", "2 documentos de ...".
std::string TextoHomologacao(std::size_t documentos);

// "Auditoria interrompida: só o que foi lido antes da interrupção".
extern const char* const kTextoInterrompida;

// The report as a file: its extension (.pdf, .xlsx, any case) decides.
enum class TFormatoRelatorio { Pdf, Xlsx };
std::optional<TFormatoRelatorio> FormatoRelatorio(const std::filesystem::path& arquivo);

// The workbook: "Cabeçalho" (the header, the stores, observations and
// signature), "Resumo", then one sheet per section of exceptions; a "CNPJ"
// column first when there is more than one store. A4, fit to the page width,
// the title row on every page. Replaces `arquivo` only when complete; throws
// EExportacao naming it.
void GravarRelatorioMesXlsx(const std::filesystem::path& arquivo, const TRelatorioMes& relatorio);

}  // namespace exportacao
