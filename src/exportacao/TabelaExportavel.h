#pragma once
// A table ready to be exported: what it is (title, folder, kind, when it was
// run), typed columns and rows. The run's rows and the folder audit's
// documents are mapped into it; each format writes it in one place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "xml/Currency.h"
#include "xml/Erros.h"

namespace exportacao {

enum class TTipoColuna {
  Texto,    // UTF-8 text, never read as a number or a formula
  Inteiro,  // 64-bit signed integer
  Moeda,    // Currency amount, kept to the last of its four decimals
};

// How a text column goes on paper (the PDF), where it may take more lines.
enum class TTextoColuna {
  Palavras,  // wrapped between words, a word never split: keys, statuses
  Corrido,   // running text: wrapped between words, a long word split where it must
  Arquivos,  // paths, " | " between them: their file names, split where they must
};

struct TColuna {
  std::string Titulo;  // UTF-8
  TTipoColuna Tipo = TTipoColuna::Texto;
  TTextoColuna Texto = TTextoColuna::Palavras;
};

// One cell; its alternative matches its column's type, or is std::monostate
// for a number or amount that does not exist (left blank, summed as nothing).
using TCelula = std::variant<std::string, std::int64_t, Currency, std::monostate>;
using TLinha = std::vector<TCelula>;

// A local date and time, as people read it.
struct TDataHora {
  int Ano = 1970, Mes = 1, Dia = 1, Hora = 0, Minuto = 0, Segundo = 0;
  bool operator==(const TDataHora&) const = default;
};
// "15/12/2026 13:20:05".
std::string TextoDataHora(const TDataHora& d);
// "2026-12-15".
std::string TextoDataIso(const TDataHora& d);
// Now, in the machine's time zone.
TDataHora AgoraLocal();

struct TTabelaExportavel {
  std::string Titulo;  // "Conciliação de arquivos XML"
  std::string Pasta;   // the folder, UTF-8
  std::string Tipo;    // the kind of documents ("NFC-e")
  TDataHora DataHora;  // when the run (or the audit) was made
  std::vector<TColuna> Colunas;
  std::vector<TLinha> Linhas;  // in the order they are shown
  // The text column holding each row's status ("SIM", "NÃO", "conferida"...).
  std::size_t ColunaSituacao = 0;
  // Statuses summarised first, in this order, even when no row has them;
  // others follow in the order they first appear.
  std::vector<std::string> OrdemSituacoes;
  // False when rows of different statuses count the same things again (totals
  // per result, then per model...): no grand total is written then.
  bool SomaTotal = true;
  // When a filter chose the rows (the audit window's), in words; empty when
  // the rows are all there are.
  std::string Filtro;    // the statuses shown and hidden
  std::string Busca;     // the text searched
  std::string Omitidas;  // the rows left out, per status ("12 conferida, 1 erro")
};

// Counts and exact sums of the amount columns for one status.
struct TResumoSituacao {
  std::string Situacao;
  std::size_t Quantidade = 0;
  std::vector<Currency> Somas;  // one per amount column, in column order
};

struct TResumo {
  std::vector<std::size_t> ColunasMoeda;   // positions of the amount columns
  std::vector<TResumoSituacao> Situacoes;  // see TTabelaExportavel::OrdemSituacoes
  TResumoSituacao Total;                   // every row; Situacao "Total"
};

// A file that cannot be written, or a table a format cannot hold; the
// message names the file and the cause.
class EExportacao : public Exception {
 public:
  using Exception::Exception;
};

// Throws EExportacao when a row's width or a cell's type does not match the
// columns, or the status column is not a text column.
void Validar(const TTabelaExportavel& tabela);

// Validates, then counts and sums per status.
TResumo Resumir(const TTabelaExportavel& tabela);

}  // namespace exportacao
