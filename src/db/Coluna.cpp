/*
 * Reads columns out of the raw message buffer of a row. DescreverColuna records where a column
 * lies and its type; the readers then rely on that descriptor alone, so it must come from the
 * metadata the buffer was laid out with. LerComoCurrency sends exact numerics through Escalar,
 * texts through DeTexto and floating point through Currency::FromDouble. Types and values that
 * cannot be read raise EBancoDados naming the column.
 */
#include "db/Coluna.h"

#include <ibase.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "db/ClienteFirebird.h"
#include "db/ErrosBanco.h"
#include "xml/Erros.h"

namespace db {

namespace {

template <typename T>
T Ler(const unsigned char* p) {
  T valor;
  // Copied rather than cast, because an offset in a byte buffer need not meet the alignment of T.
  std::memcpy(&valor, p, sizeof valor);
  return valor;
}

std::string NomeDoTipo(unsigned tipo) {
  switch (tipo) {
    case SQL_TEXT:
      return "CHAR";
    case SQL_VARYING:
      return "VARCHAR";
    case SQL_SHORT:
      return "SMALLINT";
    case SQL_LONG:
      return "INTEGER";
    case SQL_INT64:
      return "BIGINT";
    case SQL_FLOAT:
      return "FLOAT";
    case SQL_DOUBLE:
      return "DOUBLE PRECISION";
    case SQL_D_FLOAT:
      return "D_FLOAT";
    case SQL_TIMESTAMP:
      return "TIMESTAMP";
    case SQL_TYPE_DATE:
      return "DATE";
    case SQL_TYPE_TIME:
      return "TIME";
    case SQL_BLOB:
      return "BLOB";
    case SQL_ARRAY:
      return "ARRAY";
    case SQL_BOOLEAN:
      return "BOOLEAN";
    case SQL_NULL:
      return "NULL";
    default:
      return "tipo " + std::to_string(tipo);
  }
}

[[noreturn]] void TipoNaoLido(const Coluna& c, const char* como) {
  throw EBancoDados("A coluna " + c.nome + " é do tipo " + NomeDoTipo(c.tipo) +
                    ", que não pode ser lido como " + como + ".");
}

[[noreturn]] void ForaDoIntervalo(const Coluna& c) {
  throw EBancoDados("O valor da coluna " + c.nome + " está fora do intervalo de Currency.");
}

// n must lie between 0 and 18, since 10^19 does not fit in 64 bits; Escalar checks this before
// calling.
std::int64_t Potencia10(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// value x 10^escala, scaled to four decimals; halves go to the even neighbour.
std::int64_t Escalar(std::int64_t valor, int escala, const Coluna& c) {
  // escala is a power of ten: 123.45 in a NUMERIC(10,2) arrives as 12345 with scale -2, so ajuste
  // is 2 and the result 1234500.
  int ajuste = escala + 4;
  if (ajuste >= 0) {
    std::int64_t r;
    if (ajuste > 18 || __builtin_mul_overflow(valor, Potencia10(ajuste), &r)) ForaDoIntervalo(c);
    return r;
  }
  if (ajuste < -18) return 0;
  // Division truncates toward zero, so a correction steps away from it. With scale -5, 25 leaves q
  // = 2 and an exact half, and stays 2; 35 leaves q = 3, which is odd, and becomes 4.
  std::int64_t d = Potencia10(-ajuste), q = valor / d, resto = valor % d;
  std::uint64_t dobro = 2 * static_cast<std::uint64_t>(resto < 0 ? -resto : resto);
  bool afasta = dobro > static_cast<std::uint64_t>(d) ||
                (dobro == static_cast<std::uint64_t>(d) && (q % 2 != 0));
  return afasta ? q + (valor < 0 ? -1 : 1) : q;
}

// A number written as text: blanks around, a sign, digits with "." or "," as
// the decimal separator. Exact to four decimals, half to even beyond; blank
// reads as 0, as null does.
Currency DeTexto(std::string_view texto, const Coluna& c) {
  auto branco = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  while (!texto.empty() && branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && branco(texto.back())) texto.remove_suffix(1);
  if (texto.empty()) return Currency();
  // Returns Currency only so that it can stand in a return statement; it always throws.
  auto naoNumero = [&]() -> Currency {
    throw EBancoDados("O valor da coluna " + c.nome + " não é um número: '" + std::string(texto) +
                      "'.");
  };
  std::size_t i = 0;
  bool negativo = texto[0] == '-';
  if (texto[0] == '-' || texto[0] == '+') ++i;
  std::int64_t escalado = 0;  // |value| x 10^4, exact part
  int decimais = -1;          // -1 before the separator
  int primeiroResto = -1;     // the fifth decimal
  bool restoNaoZero = false;  // any non-zero digit after the fifth decimal
  bool algumDigito = false;
  for (; i < texto.size(); ++i) {
    char ch = texto[i];
    // Only the first separator is taken. A second one fails the digit test below, so "1.234,56" is
    // refused as not a number.
    if ((ch == '.' || ch == ',') && decimais < 0) {
      decimais = 0;
      continue;
    }
    if (ch < '0' || ch > '9') return naoNumero();
    algumDigito = true;
    int d = ch - '0';
    // From the fifth decimal on, digits no longer enter escalado; only what rounding needs is
    // remembered.
    if (decimais >= 4) {
      if (primeiroResto < 0)
        primeiroResto = d;
      else
        restoNaoZero = restoNaoZero || d != 0;
      continue;
    }
    if (__builtin_mul_overflow(escalado, 10, &escalado) ||
        __builtin_add_overflow(escalado, d, &escalado))
      ForaDoIntervalo(c);
    if (decimais >= 0) ++decimais;
  }
  if (!algumDigito) return naoNumero();
  // Fills up the missing decimals: "12,5" leaves escalado 125 with one decimal, and three more
  // steps give 125000.
  for (int k = std::max(decimais, 0); k < 4; ++k)
    if (__builtin_mul_overflow(escalado, 10, &escalado)) ForaDoIntervalo(c);
  // "1,23455" has escalado 12345 and an exact half, so it goes up to 12346; "1,23465" stays at
  // 12346.
  bool afasta = primeiroResto > 5 || (primeiroResto == 5 && (restoNaoZero || escalado % 2 != 0));
  if (afasta && __builtin_add_overflow(escalado, 1, &escalado)) ForaDoIntervalo(c);
  return Currency::FromRaw(negativo ? -escalado : escalado);
}

Currency DePontoFlutuante(double valor, const Coluna& c) {
  try {
    return Currency::FromDouble(valor);
  } catch (const EConvertError&) {
    // Translated because the conversion error does not know the column.
    ForaDoIntervalo(c);
  }
}

}  // namespace

Coluna DescreverColuna(Firebird::IMessageMetadata* m, const std::string& nome) {
  return ChamarFirebird([&] {
    StatusFirebird st;
    for (unsigned i = 0; i < m->getCount(st.w()); ++i) {
      // The comparison is case-sensitive, and the first match wins when an alias is repeated.
      if (nome != m->getAlias(st.w(), i)) continue;
      return Coluna{nome,
                    m->getType(st.w(), i) & ~1u,
                    m->getScale(st.w(), i),
                    m->getLength(st.w(), i),
                    m->getOffset(st.w(), i),
                    m->getNullOffset(st.w(), i)};
    }
    // ChamarFirebird catches only the client's exceptions, so this one leaves it unchanged.
    throw EBancoDados("A consulta não devolve a coluna " + nome + ".");
  });
}

bool EhNulo(const unsigned char* mensagem, const Coluna& c) {
  return Ler<std::int16_t>(mensagem + c.deslocamentoNulo) != 0;
}

void ExigirNumerica(const Coluna& c) {
  switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return;
    default:
      TipoNaoLido(c, "valor");
  }
}

Currency LerComoCurrency(const unsigned char* mensagem, const Coluna& c) {
  // Checked before the null test, so a column of the wrong type is reported even when the row
  // holds null.
  ExigirNumerica(c);
  if (EhNulo(mensagem, c)) return Currency();
  const unsigned char* p = mensagem + c.deslocamento;
  switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
      // Null was ruled out above, so the optional holds a value.
      return DeTexto(*LerComoTexto(mensagem, c), c);
    case SQL_SHORT:
      return Currency::FromRaw(Escalar(Ler<std::int16_t>(p), c.escala, c));
    case SQL_LONG:
      return Currency::FromRaw(Escalar(Ler<std::int32_t>(p), c.escala, c));
    case SQL_INT64:
      return Currency::FromRaw(Escalar(Ler<std::int64_t>(p), c.escala, c));
    case SQL_FLOAT:
      return DePontoFlutuante(Ler<float>(p), c);
    // ExigirNumerica leaves only SQL_DOUBLE and SQL_D_FLOAT for this branch. A type added there
    // needs its own case here, or its bytes would be read as a double.
    default:
      return DePontoFlutuante(Ler<double>(p), c);
  }
}

// The view points into mensagem and copies nothing, so it must not be used after the buffer is
// freed or receives another row.
std::optional<std::string_view> LerComoTexto(const unsigned char* mensagem, const Coluna& c) {
  if (c.tipo != SQL_TEXT && c.tipo != SQL_VARYING) TipoNaoLido(c, "texto");
  if (EhNulo(mensagem, c)) return std::nullopt;
  const char* p = reinterpret_cast<const char*>(mensagem + c.deslocamento);
  if (c.tipo == SQL_TEXT) return std::string_view(p, c.tamanho);
  // A VARCHAR is stored as a two-byte length followed by its bytes.
  return std::string_view(p + 2, Ler<std::uint16_t>(mensagem + c.deslocamento));
}

}  // namespace db
