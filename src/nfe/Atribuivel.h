#pragma once
// Assign of the model classes. Every model class copies deeply by value (its
// collections copy their items), so an independent copy is plain assignment.

namespace nfe {

template <class T>
class Atribuivel {
 public:
  void Assign(const T& origem) { static_cast<T&>(*this) = origem; }
};

}  // namespace nfe
