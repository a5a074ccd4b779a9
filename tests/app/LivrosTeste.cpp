/*
 * Creates the invoice table first, then inserts every given pair through one call.
 */
#include "LivrosTeste.h"

#include "../db/apoio/BancoTeste.h"

namespace teste {

struct LivrosTemporarios::TBase {
  BaseTemporaria base;
};

LivrosTemporarios::LivrosTemporarios(const std::vector<std::pair<std::string, std::string>>& notas)
    : base_(std::make_unique<TBase>()) {
  base_->base.Admin().Executar(CriarTabelaNotas("NUMERIC(18,4)"));
  std::vector<std::string> sql;
  int seq = 0;
  // Numbers follow the input order from 1, so repeated keys still get different ones.
  for (const auto& [chave, total] : notas) sql.push_back(InserirNota(++seq, &chave, total));
  base_->base.Admin().Executar(sql);
}

// Defaulted here because unique_ptr needs TBase complete to delete it.
LivrosTemporarios::~LivrosTemporarios() = default;

const std::string& LivrosTemporarios::Caminho() const {
  return base_->base.Caminho();
}

}  // namespace teste
