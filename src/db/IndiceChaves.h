#pragma once
// In-memory index of the booked keys for the batch lookup: finds the first
// row, in the order rows were added, whose key contains a text, without
// scanning every row. Keys and texts are ISO8859_1 bytes, compared without
// regard to letter case, as CONTAINING does.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

class IndiceChaves {
 public:
  // Adds the next row (non-null keys only). EBancoDados past 4 GiB of keys.
  void Adicionar(std::string_view chave);

  // The first row whose key contains `texto`; an empty text gives the first
  // row. A text of digits is answered from a table of every digit window of
  // its length, a text of digits and letters A-Z (any case) from one of every
  // window of those characters, each built once per length; other texts
  // scan the keys. May be called from several threads at once while no row
  // is added: a table is built by the first that needs it, under a lock.
  std::optional<std::size_t> PrimeiraLinha(std::string_view texto) const;

  std::size_t Linhas() const { return inicio_.size(); }
  // The key of a row as kept: folded as the searches compare it.
  std::string_view ChaveDaLinha(std::size_t linha) const { return Chave(linha); }
  // Bytes held by the keys, the row starts and the window tables built so far.
  std::size_t BytesUsados() const;

 private:
  // Open addressing: (tag << 32) | (window start + 1), 0 for an empty slot.
  struct Tabela {
    std::vector<std::uint64_t> slots;
    unsigned bits = 0;
  };

  // The windows of a part: hashes and starts in bytes_, side by side (12
  // bytes a window, not 16).
  struct JanelasDaParte {
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint32_t> posicoes;
  };
  // Rows a part of JanelasEmPartes holds: parts only for large books.
  static constexpr std::size_t kLinhasPorParte = 16384;

  // A table and the length and kind it is of (2 * length + deChave).
  struct TabelaFeita {
    std::size_t qual = 0;
    Tabela tabela;
  };
  // The tables built so far, and the last one asked for: most runs ask for
  // one kind only, which is then found without taking the lock.
  struct Tabelas {
    std::mutex trava;
    std::unordered_map<std::size_t, std::unique_ptr<TabelaFeita>> porQual;
    std::atomic<const TabelaFeita*> ultima{nullptr};
  };

  // `deChave`: windows of digits and A-Z holding a letter; otherwise of digits.
  const Tabela& TabelaDoComprimento(bool deChave, std::size_t n) const;
  Tabela ConstruirTabela(bool deChave, std::size_t n) const;
  std::size_t ContarJanelas(bool deChave, std::size_t n) const;
  // Windows of n characters the keys could hold, whatever their class.
  std::size_t JanelasNoMaximo(std::size_t n) const;
  // Every window of each run of kLinhasPorParte rows, in row order.
  std::vector<JanelasDaParte> JanelasEmPartes(bool deChave, std::size_t n,
                                              std::uint64_t baseN) const;
  std::optional<std::size_t> Varredura(std::string_view texto) const;
  std::size_t LinhaDaPosicao(std::uint32_t pos) const;
  std::string_view Chave(std::size_t linha) const;

  std::string bytes_;                  // every key, folded, one after the other
  std::vector<std::uint32_t> inicio_;  // start of each row's key in bytes_
  std::size_t maiorChave_ = 0;
  std::unique_ptr<Tabelas> tabelas_ = std::make_unique<Tabelas>();
};

}  // namespace db
