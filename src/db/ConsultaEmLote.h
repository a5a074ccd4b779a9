#pragma once
// The batch lookup: at the start of each run it reads every booked key and
// total once, in the order the per-file query scans them, and answers each
// lookup from an in-memory index. Same answers as the per-file lookup while
// the books do not change during the run.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/Coluna.h"
#include "db/Conexao.h"
#include "db/ConsultaTotal.h"
#include "db/IndiceChaves.h"

namespace db {

// The read of the booked invoices: key and total, no ordering.
extern const char* const kSqlLeituraLote;

class ConsultaEmLote : public ConsultaTotal {
 public:
  // `conexao` must outlive this object.
  explicit ConsultaEmLote(Conexao& conexao) : conexao_(conexao) {}

  // Attaches when needed (EFalhaReconexao when that fails) and reads the
  // books into a new index, each row within the connection's time limit
  // (EBancoSemResposta); a column that is not text or number raises EBancoDados.
  void IniciarApuracao() override;
  bool ConsultasSimultaneas() const override { return true; }

  // Every booked key read (non-null, folded as the index keeps it), in
  // reading order, with its total: none for a total that does not fit Currency.
  using TVisitante = std::function<void(std::string_view chave, std::optional<Currency> total)>;
  void ParaCadaLancamento(const TVisitante& visitante) const {
    ParaCadaLancamento(0, Lancamentos(), visitante);
  }
  // Rows [inicio, fim) only, of the Lancamentos() read: a const walk, so
  // runs of rows may be walked on several threads at once.
  void ParaCadaLancamento(std::size_t inicio, std::size_t fim, const TVisitante& visitante) const;
  std::size_t Lancamentos() const { return indice_.Linhas(); }

  // Memory held by the index and the totals, for reports.
  std::size_t BytesUsados() const;

 protected:
  // The first booked row whose key contains the text (cut to the query
  // parameter's length, as the per-file lookup does): its total, 0 when
  // null, none when no row. Reads the books first if no run was started.
  std::optional<Currency> Consultar(TextoView textoConsulta) override;

 private:
  void LerLancamentos();
  // Takes one fetched row into the index and the totals.
  void Guardar(const unsigned char* linha, const Coluna& chave, const Coluna& total);

  Conexao& conexao_;
  bool lido_ = false;
  unsigned comprimentoParametro_ = 0;
  IndiceChaves indice_;
  std::vector<Currency> totais_;
  // Rows whose total cannot be read, in order, with the reason.
  std::vector<std::pair<std::size_t, std::string>> totaisInvalidos_;
};

}  // namespace db
