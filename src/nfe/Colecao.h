#pragma once
// The one owning collection of the model: an ordered list of items, indexed
// from 0, that creates, copies and destroys its items.
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "xml/Erros.h"

namespace nfe {

// Walks the items themselves rather than their owning pointers.
template <class Base, class V>
class IteradorItens {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = std::remove_const_t<V>;
  using difference_type = std::ptrdiff_t;
  using pointer = V*;
  using reference = V&;

  IteradorItens() = default;
  explicit IteradorItens(Base it) : it_(it) {}
  V& operator*() const { return **it_; }
  V* operator->() const { return it_->get(); }
  IteradorItens& operator++() {
    ++it_;
    return *this;
  }
  IteradorItens operator++(int) {
    IteradorItens anterior = *this;
    ++it_;
    return anterior;
  }
  friend bool operator==(const IteradorItens&, const IteradorItens&) = default;

 private:
  Base it_{};
};

template <class T>
class TColecao {
  using Lista = std::vector<std::unique_ptr<T>>;

 public:
  using iterator = IteradorItens<typename Lista::iterator, T>;
  using const_iterator = IteradorItens<typename Lista::const_iterator, const T>;

  TColecao() = default;
  // Copies hold copies of the items: the two collections share nothing.
  TColecao(const TColecao& origem) : itens_(Copias(origem)) {}
  TColecao& operator=(const TColecao& origem) {
    if (this != &origem) {
      Lista copias = Copias(origem);  // the old items survive a failed copy
      itens_.swap(copias);
    }
    return *this;
  }
  TColecao(TColecao&&) noexcept = default;
  TColecao& operator=(TColecao&&) noexcept = default;
  ~TColecao() = default;

  // Creates an item in its initial state, appends it and returns it.
  T& New() {
    itens_.push_back(std::make_unique<T>());
    return *itens_.back();
  }
  T& Add() { return New(); }

  std::size_t Count() const { return itens_.size(); }
  bool Vazia() const { return itens_.empty(); }

  // Outside 0..Count-1 raises EArgumentOutOfRange.
  T& Items(std::size_t i) { return *itens_[Verificado(i)]; }
  const T& Items(std::size_t i) const { return *itens_[Verificado(i)]; }
  T& operator[](std::size_t i) { return Items(i); }
  const T& operator[](std::size_t i) const { return Items(i); }

  // Puts `item` at position i and destroys the item it replaces. The item
  // already at i written again stays and nothing is destroyed. On an error
  // the caller keeps `item` and the collection is unchanged.
  void SetItems(std::size_t i, std::unique_ptr<T>&& item) {
    Verificado(i);
    if (!item) throw Exception(std::string("Item nulo"));
    if (item.get() == itens_[i].get()) {
      (void)item.release();  // the collection owns it already
      return;
    }
    itens_[i] = std::move(item);
  }

  void Delete(std::size_t i) { itens_.erase(itens_.begin() + Verificado(i)); }
  void Clear() { itens_.clear(); }
  void Assign(const TColecao& origem) { *this = origem; }

  iterator begin() { return iterator(itens_.begin()); }
  iterator end() { return iterator(itens_.end()); }
  const_iterator begin() const { return const_iterator(itens_.begin()); }
  const_iterator end() const { return const_iterator(itens_.end()); }

 private:
  std::size_t Verificado(std::size_t i) const {
    if (i >= itens_.size()) throw EArgumentOutOfRange();
    return i;
  }
  static Lista Copias(const TColecao& origem) {
    Lista copias;
    copias.reserve(origem.itens_.size());
    for (const auto& item : origem.itens_) copias.push_back(std::make_unique<T>(*item));
    return copias;
  }

  Lista itens_;
};

}  // namespace nfe
