#pragma once
// The owning list behind every collection of the CF-e models: items are
// created by the list, kept in order from position 0 and destroyed with it.
#include <memory>
#include <vector>

#include "xml/Erros.h"

template <typename Item>
class TColecao {
 public:
  // Appends an item in its initial state and returns it.
  Item& New() {
    itens_.push_back(std::make_unique<Item>());
    return *itens_.back();
  }
  Item& Add() { return New(); }

  // A position outside 0..Count-1 raises EArgumentOutOfRange.
  Item& Items(int i) { return *itens_.at(Verificado(i)); }
  const Item& Items(int i) const { return *itens_.at(Verificado(i)); }

  int Count() const { return static_cast<int>(itens_.size()); }
  // Destroys every item.
  void Clear() { itens_.clear(); }

 private:
  std::size_t Verificado(int i) const {
    if (i < 0 || i >= Count()) throw EArgumentOutOfRange();
    return static_cast<std::size_t>(i);
  }

  std::vector<std::unique_ptr<Item>> itens_;
};
