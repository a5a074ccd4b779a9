/*
 * Prepares the lookup's text parameter for the server. SqlPosicional rewrites the query; the other
 * functions form a chain, where ComprimentoDoParametro gives the byte limit that TextoDoParametro
 * cuts to and MensagemComTexto copies those bytes into a message without checking their length
 * again.
 */
#include "db/Parametro.h"

#include <ibase.h>

#include <cstdint>
#include <cstring>

#include "db/ClienteFirebird.h"
#include "db/CodificacaoTexto.h"

namespace db {

namespace {
bool Identificador(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}
}  // namespace

std::string SqlPosicional(const std::string& sql) {
  std::string r;
  // The quote character now open, or 0 outside quotes, so the other kind of quote inside a literal
  // does not close it. A doubled quote closes and reopens at once.
  char aspas = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (aspas) {
      aspas = c == aspas ? 0 : aspas;
    } else if (c == '\'' || c == '"') {
      aspas = c;
    } else if (c == ':' && i + 1 < sql.size() && Identificador(sql[i + 1])) {
      while (i + 1 < sql.size() && Identificador(sql[i + 1])) ++i;
      // The inner loop stops on the name's last character and the for steps past it: "A = :ID AND"
      // becomes "A = ? AND".
      r += '?';
      continue;
    }
    r += c;
  }
  return r;
}

unsigned ComprimentoDoParametro(Firebird::IMessageMetadata* entrada) {
  return ChamarFirebird([&] {
    StatusFirebird st;
    // The low bit of a type code only marks it nullable, so it is masked off before the
    // comparison.
    if (entrada->getCount(st.w()) < 1 || (entrada->getType(st.w(), 0) & ~1u) != SQL_VARYING)
      throw EBancoDados(std::string("O parâmetro CHAVENFE da consulta não é texto."));
    return entrada->getLength(st.w(), 0);
  });
}

std::string TextoDoParametro(TextoView texto, unsigned comprimento) {
  std::string bytes = CodificarLatin1(texto);
  if (bytes.size() > comprimento) bytes.resize(comprimento);
  return bytes;
}

std::vector<unsigned char> MensagemComTexto(Firebird::IMessageMetadata* entrada,
                                            const std::string& bytes) {
  return ChamarFirebird([&] {
    StatusFirebird st;
    std::vector<unsigned char> msg(entrada->getMessageLength(st.w()), 0);
    unsigned char* campo = msg.data() + entrada->getOffset(st.w(), 0);
    // A VARCHAR field is a two-byte length followed by the bytes; memcpy is used because the
    // field's address need not suit a typed write.
    auto n = static_cast<std::uint16_t>(bytes.size());
    std::memcpy(campo, &n, sizeof n);
    std::memcpy(campo + sizeof n, bytes.data(), n);
    std::int16_t naoNulo = 0;
    std::memcpy(msg.data() + entrada->getNullOffset(st.w(), 0), &naoNulo, sizeof naoNulo);
    return msg;
  });
}

}  // namespace db
