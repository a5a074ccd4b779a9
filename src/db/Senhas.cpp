/*
 * Reads both passwords from the environment and overwrites them with zeros on destruction.
 */
#include "db/Senhas.h"

#include "db/Plataforma.h"

namespace db {

Senhas LerSenhasDoAmbiente() {
  return Senhas{plataforma::VariavelAmbiente("QUORVEL_SENHA"),
                plataforma::VariavelAmbiente("QUORVEL_SENHA_ALTERNATIVA")};
}

Senhas::~Senhas() {
  Apagar(Primaria);
  Apagar(Alternativa);
}

void Apagar(std::string& senha) {
  // Through volatile, so the compiler cannot drop the writes as dead stores.
  volatile char* p = senha.data();
  for (std::size_t i = 0; i < senha.size(); ++i) p[i] = '\0';
  senha.clear();
}

}  // namespace db
