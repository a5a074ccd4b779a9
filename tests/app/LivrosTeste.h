#pragma once
// A database of booked invoices of the test's own on the Firebird test
// server, dropped at the end (kept apart from the Qt headers of the tests).
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace teste {

class LivrosTemporarios {
 public:
  // NOTASENTRADASESAIDAS with these keys and totals (NUMERIC(18,4) texts).
  explicit LivrosTemporarios(const std::vector<std::pair<std::string, std::string>>& notas);
  ~LivrosTemporarios();
  const std::string& Caminho() const;

 private:
  struct TBase;
  std::unique_ptr<TBase> base_;
};

}  // namespace teste
