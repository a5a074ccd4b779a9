#pragma once
// The folder audit: reads every file of the listed folders (archive members
// included) without stopping at any, decides each document's situation,
// finds duplicates, numbering conflicts, gaps and cancellations without
// their document, and, given the books, reconciles both ways.
//
//   TListaAuditoria lista = ListarFontes({pasta}, /*recursivo=*/true);
//   TResultadoAuditoria r = Auditar(lista, {&livros, progresso, &cancelar});
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "auditoria/ListaAuditoria.h"
#include "auditoria/ResultadoAuditoria.h"
#include "xml/Currency.h"

namespace auditoria {

// The booked invoices as the audit asks them (see TLivrosEmLote).
class TLivrosAuditoria {
 public:
  virtual ~TLivrosAuditoria() = default;
  // Called once, while the files are read (on a thread of its own when the
  // audit has several; nothing else is asked meanwhile): reads the books.
  // Database failures throw (db::EFalhaConexao when the server cannot be
  // reached).
  virtual void Preparar() = 0;
  // The booked total of the first booked row whose key contains `chave`
  // (its TextoDaChave; never empty), as the batch lookup finds it; none when
  // no booked key contains it or the key is shorter than 44 characters.
  virtual std::optional<Currency> TotalLancado(std::string_view chave) = 0;
  // TotalLancado of each key, in order, in up to `partes` runs of keys on a
  // thread each; throws what the first key whose lookup fails throws. The
  // default answers them one after another.
  virtual std::vector<std::optional<Currency>> TotaisLancados(
      const std::vector<std::string_view>& chaves, std::size_t partes);
  // The non-null booked keys as read, with their totals (none when one
  // does not fit Currency), in reading order: Lancamentos() of them, rows
  // [inicio, fim) visited by ParaCadaLancamento. Disjoint runs of rows may
  // be visited on several threads at once.
  using TVisitante = std::function<void(std::string_view chave, std::optional<Currency> total)>;
  virtual std::size_t Lancamentos() const = 0;
  virtual void ParaCadaLancamento(std::size_t inicio, std::size_t fim,
                                  const TVisitante& visitante) const = 0;
};

struct TOpcoesAuditoria {
  // The books; none audits the folders alone (valor_banco, diferenca and
  // conciliacao stay empty, no lancadas_sem_xml).
  TLivrosAuditoria* Livros = nullptr;
  // Called on the auditing thread after each file: files done, files in all.
  std::function<void(std::size_t feitos, std::size_t total)> Progresso;
  // Checked before each file; when set, the audit stops there and returns
  // what it read, with Cancelada set and the findings over it.
  const std::atomic<bool>* Cancelar = nullptr;
  // Threads reading the files (0: one per core, at most run::kMaximoThreads),
  // a few files ahead of the audit, which takes them in list order: the
  // result, the progress and the file a cancellation stops at are those of
  // reading on the auditing thread alone.
  std::size_t Threads = 1;
  // The steps after the reading spread over the same threads, each given
  // this many items (documents, booked rows) at least.
  std::size_t ItensPorThread = 4096;
};

// Throws only for the books (TLivrosAuditoria failures) and for sums that do
// not fit Currency; every file problem becomes an "erro" file.
TResultadoAuditoria Auditar(const TListaAuditoria& lista, const TOpcoesAuditoria& opcoes = {});

}  // namespace auditoria
