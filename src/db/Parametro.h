#pragma once
// The text parameter CHAVENFE of the lookup query as the server declares it.
#include <firebird/Interface.h>

#include <string>
#include <vector>

#include "xml/Texto.h"

namespace db {

// The SQL text with each named parameter (":NAME" outside quotes) replaced by
// "?", the only kind of parameter the server knows.
std::string SqlPosicional(const std::string& sql);

// The declared length in bytes of the first (VARCHAR) parameter; EBancoDados
// when the parameter is not text.
unsigned ComprimentoDoParametro(Firebird::IMessageMetadata* entrada);

// The lookup text as the server will receive it: ISO8859_1, cut to `comprimento` bytes.
std::string TextoDoParametro(TextoView texto, unsigned comprimento);

// An input message holding `bytes` as the (non-null) VARCHAR first parameter.
std::vector<unsigned char> MensagemComTexto(Firebird::IMessageMetadata* entrada,
                                            const std::string& bytes);

}  // namespace db
