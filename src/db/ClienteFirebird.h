#pragma once
// The Firebird client library, loaded at run time through its single entry
// point, and the translation of its errors into EBancoDados.
#include <firebird/Interface.h>

#include <filesystem>
#include <string>
#include <utility>

#include "db/ErrosBanco.h"

namespace db {

// The client's master interface; the library is loaded on the first call and
// stays loaded for the life of the process. Throws EClienteFirebirdAusente.
Firebird::IMaster* MasterFirebird();

// The file of the loaded client library (loading it if needed). Throws
// EClienteFirebirdAusente.
std::filesystem::path CaminhoClienteFirebird();

// The client's text for a failed call, in UTF-8.
std::string TextoDoErro(const Firebird::FbException& erro);

// Whether the failure says the link to the server is gone (network error,
// server or attachment shut down).
bool ConexaoPerdida(const Firebird::FbException& erro);

// EConexaoPerdida when the link is gone, EBancoDados otherwise.
[[noreturn]] void LancarErroBanco(const Firebird::FbException& erro);

// Runs a block of client calls; a client failure becomes EBancoDados.
template <typename F>
auto ChamarFirebird(F&& bloco) -> decltype(bloco()) {
  try {
    return std::forward<F>(bloco)();
  } catch (const Firebird::FbException& erro) {
    LancarErroBanco(erro);
  }
}

// A status object of the client for one sequence of calls.
class StatusFirebird {
 public:
  StatusFirebird() : status_(MasterFirebird()->getStatus()), wrapper_(status_) {}
  ~StatusFirebird() { status_->dispose(); }
  StatusFirebird(const StatusFirebird&) = delete;
  StatusFirebird& operator=(const StatusFirebird&) = delete;
  Firebird::ThrowStatusWrapper* w() { return &wrapper_; }

 private:
  Firebird::IStatus* status_;
  Firebird::ThrowStatusWrapper wrapper_;
};

}  // namespace db
