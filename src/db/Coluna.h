#pragma once
// Where a column sits in a message buffer of the client, and its reading as
// Currency or as text.
#include <firebird/Interface.h>

#include <optional>
#include <string>
#include <string_view>

#include "xml/Currency.h"

namespace db {

struct Coluna {
  std::string nome;
  unsigned tipo = 0;  // SQL_* without the nullable bit
  int escala = 0;
  unsigned tamanho = 0;
  unsigned deslocamento = 0;
  unsigned deslocamentoNulo = 0;
};

// The column named `nome` (alias) in `metadados`; EBancoDados when absent.
Coluna DescreverColuna(Firebird::IMessageMetadata* metadados, const std::string& nome);

// Whether the column is null in the message.
bool EhNulo(const unsigned char* mensagem, const Coluna& coluna);

// A numeric column as Currency: exact numerics (any scale) exact to four
// decimals and rounded half to even beyond, integers exact, floating point
// rounded to four decimals, a text holding a number ("." or "," before the
// decimals) read exactly as the exact numerics. Null or blank gives 0. Any
// other type, a text that is not a number, or a value out of Currency's
// range raises EBancoDados naming the column.
Currency LerComoCurrency(const unsigned char* mensagem, const Coluna& coluna);

// A CHAR or VARCHAR column's bytes (CHAR keeps its padding); nullopt for null.
// Any other type raises EBancoDados naming the column.
std::optional<std::string_view> LerComoTexto(const unsigned char* mensagem, const Coluna& coluna);

// Raises EBancoDados unless the column is of a type LerComoCurrency reads
// (numbers and texts).
void ExigirNumerica(const Coluna& coluna);

}  // namespace db
