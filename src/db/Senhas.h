#pragma once
// The two database passwords, kept by the deployment in the environment
// variables QUORVEL_SENHA (primary) and QUORVEL_SENHA_ALTERNATIVA (fallback).
// They are never written, logged or put into a message.
#include <string>

namespace db {

// Wiped when it ends, wherever a copy lives.
struct Senhas {
  std::string Primaria;
  std::string Alternativa;
  ~Senhas();
};

// An absent variable gives an empty password, which the server refuses.
Senhas LerSenhasDoAmbiente();

// Overwrites a password's bytes before its memory is released.
void Apagar(std::string& senha);

}  // namespace db
