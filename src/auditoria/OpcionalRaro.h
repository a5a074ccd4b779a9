/*
 * Holds a T on the heap behind the interface of an optional, a null pointer being the absent
 * state. Each present value has an allocation of its own: copies clone it, while moves hand the
 * pointer over and leave the source absent, where a moved-from std::optional would stay present.
 * Neither * nor -> tests the pointer, so callers check has_value() first.
 */
#pragma once
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace auditoria {

// An optional value few files have, held apart: the size of a pointer when
// absent instead of the value's own (a voiding, an error's message). As
// std::optional<T> to its users.
template <typename T>
class TOpcionalRaro {
 public:
  TOpcionalRaro() = default;
  TOpcionalRaro(std::nullopt_t) {}
  // Leaves out TOpcionalRaro itself, so that copying from a non-const object goes to the copy
  // constructor and not here.
  template <typename U>
  requires(!std::is_same_v<std::remove_cvref_t<U>, TOpcionalRaro> &&
           std::is_constructible_v<T, U&&>) TOpcionalRaro(U&& valor)
      : valor_(std::make_unique<T>(std::forward<U>(valor))) {}
  TOpcionalRaro(const TOpcionalRaro& outro)
      : valor_(outro.valor_ ? std::make_unique<T>(*outro.valor_) : nullptr) {}
  TOpcionalRaro(TOpcionalRaro&&) noexcept = default;
  TOpcionalRaro& operator=(const TOpcionalRaro& outro) {
    // The clone is complete before the old value is released: a copy that throws leaves this
    // object as it was.
    if (this != &outro) valor_ = outro.valor_ ? std::make_unique<T>(*outro.valor_) : nullptr;
    return *this;
  }
  TOpcionalRaro& operator=(TOpcionalRaro&&) noexcept = default;
  template <typename U>
  requires(!std::is_same_v<std::remove_cvref_t<U>, TOpcionalRaro> &&
           std::is_constructible_v<T, U&&>) TOpcionalRaro&
  operator=(U&& valor) {
    // Built before the old value is freed, so valor may refer to the value held now. The address
    // changes: earlier references and pointers to the value dangle.
    valor_ = std::make_unique<T>(std::forward<U>(valor));
    return *this;
  }
  TOpcionalRaro& operator=(std::nullopt_t) {
    valor_.reset();
    return *this;
  }

  bool has_value() const { return valor_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  const T& operator*() const { return *valor_; }
  T& operator*() { return *valor_; }
  const T* operator->() const { return valor_.get(); }
  T* operator->() { return valor_.get(); }
  T value_or(T outro) const { return valor_ ? *valor_ : std::move(outro); }
  void reset() { valor_.reset(); }
  friend bool operator==(const TOpcionalRaro& a, std::nullopt_t) { return !a; }
  template <typename U>
  requires(!std::is_same_v<U, std::optional<T>> && !std::is_same_v<U, TOpcionalRaro> &&
           !std::is_same_v<U, std::nullopt_t>) friend bool
  operator==(const TOpcionalRaro& a, const U& b) {
    // An absent value equals no U, not even a default-constructed one.
    return a && *a == b;
  }
  friend bool operator==(const TOpcionalRaro& a, const std::optional<T>& b) {
    // Two absent values are equal; the values are compared only when both are present.
    return a.has_value() == b.has_value() && (!a || *a == *b);
  }
  friend bool operator==(const TOpcionalRaro& a, const TOpcionalRaro& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
  }

 private:
  std::unique_ptr<T> valor_;
};

}  // namespace auditoria
