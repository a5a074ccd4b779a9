#pragma once
// A sequence kept in blocks of at most 1024: inserting or erasing in the
// middle moves the elements of one block, where a single vector moves every
// element after the place, so that filling a table in an order other than
// its own stays near linear. It must behave as a std::vector with insert
// and erase at a position.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace run {

template <class T>
class TListaEmBlocos {
 public:
  std::size_t size() const { return total_; }
  bool empty() const { return total_ == 0; }

  const T& operator[](std::size_t posicao) const {
    const std::size_t b = Bloco(posicao);
    return blocos_[b][posicao - inicios_[b]];
  }

  void insert(std::size_t posicao, T valor) {
    if (blocos_.empty()) {
      blocos_.emplace_back();
      inicios_.push_back(0);
    }
    // At the end, the last block takes it.
    const std::size_t b = posicao == total_ ? blocos_.size() - 1 : Bloco(posicao);
    std::vector<T>& bloco = blocos_[b];
    bloco.insert(bloco.begin() + static_cast<std::ptrdiff_t>(posicao - inicios_[b]),
                 std::move(valor));
    ++total_;
    if (bloco.size() > 2 * kBloco) Dividir(b);
    Renumerar(b + 1);
  }

  void erase(std::size_t posicao) {
    const std::size_t b = Bloco(posicao);
    std::vector<T>& bloco = blocos_[b];
    bloco.erase(bloco.begin() + static_cast<std::ptrdiff_t>(posicao - inicios_[b]));
    --total_;
    if (bloco.empty()) {
      blocos_.erase(blocos_.begin() + static_cast<std::ptrdiff_t>(b));
      inicios_.erase(inicios_.begin() + static_cast<std::ptrdiff_t>(b));
    }
    Renumerar(b);
  }

  void clear() {
    blocos_.clear();
    inicios_.clear();
    total_ = 0;
  }

  // Every element in order, moved out; the list is left empty.
  std::vector<T> Retirar() {
    std::vector<T> todos;
    todos.reserve(total_);
    for (std::vector<T>& bloco : blocos_)
      for (T& e : bloco) todos.push_back(std::move(e));
    clear();
    return todos;
  }
  // The elements of `todos`, in their order, in place of the list's.
  void Repor(std::vector<T> todos) {
    clear();
    for (std::size_t i = 0; i < todos.size(); i += kBloco) {
      const auto de = todos.begin() + static_cast<std::ptrdiff_t>(i);
      const auto ate =
          todos.begin() + static_cast<std::ptrdiff_t>(std::min(i + kBloco, todos.size()));
      inicios_.push_back(i);
      blocos_.emplace_back(std::make_move_iterator(de), std::make_move_iterator(ate));
    }
    total_ = todos.size();
  }

 private:
  static constexpr std::size_t kBloco = 512;

  // The block holding `posicao` (below size()).
  std::size_t Bloco(std::size_t posicao) const {
    return static_cast<std::size_t>(std::upper_bound(inicios_.begin(), inicios_.end(), posicao) -
                                    inicios_.begin()) -
           1;
  }
  void Dividir(std::size_t b) {
    std::vector<T>& bloco = blocos_[b];
    const auto meio = bloco.begin() + static_cast<std::ptrdiff_t>(bloco.size() / 2);
    std::vector<T> segunda(std::make_move_iterator(meio), std::make_move_iterator(bloco.end()));
    bloco.erase(meio, bloco.end());
    blocos_.insert(blocos_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(segunda));
    inicios_.insert(inicios_.begin() + static_cast<std::ptrdiff_t>(b + 1), 0);
  }
  // Starts of the blocks from `b` on, from the sizes of those before.
  void Renumerar(std::size_t b) {
    for (; b < blocos_.size(); ++b)
      inicios_[b] = b == 0 ? 0 : inicios_[b - 1] + blocos_[b - 1].size();
  }

  std::vector<std::vector<T>> blocos_;
  std::vector<std::size_t> inicios_;  // position of each block's first element
  std::size_t total_ = 0;
};

}  // namespace run
