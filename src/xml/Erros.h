#pragma once
// Errors travel as exceptions carrying the system's Portuguese messages.
// what() gives the message in UTF-8; Mensagem() gives it as 16-bit text.
#include <stdexcept>
#include <string>

#include "xml/Texto.h"

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& mensagemUtf8) : std::runtime_error(mensagemUtf8) {}
  explicit Exception(TextoView mensagem) : std::runtime_error(TextoToUtf8(mensagem)) {}
  Texto Mensagem() const { return Utf8ToTexto(what()); }
};

// A text that does not convert to the number, date or time asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A position outside a list; the message is always "Argument out of range".
class EArgumentOutOfRange : public Exception {
 public:
  EArgumentOutOfRange() : Exception(std::string("Argument out of range")) {}
};

// A file that cannot be opened or read; the message names the path and the cause.
class EFOpenError : public Exception {
 public:
  using Exception::Exception;
};
