#pragma once
// A group of the model that most documents leave out (a vehicle, a fuel, an
// IPI or ISSQN group): held through a pointer that stays empty until the
// group is written, so that an item without it costs one pointer, not the
// group. It reads as a value: an absent group reads as a default one, and
// copies are deep.
#include <memory>

namespace nfe {

template <class T>
class TGrupoOpcional {
 public:
  TGrupoOpcional() = default;
  TGrupoOpcional(const TGrupoOpcional& outro)
      : grupo_(outro.grupo_ ? std::make_unique<T>(*outro.grupo_) : nullptr) {}
  TGrupoOpcional& operator=(const TGrupoOpcional& outro) {
    if (this != &outro) grupo_ = outro.grupo_ ? std::make_unique<T>(*outro.grupo_) : nullptr;
    return *this;
  }
  TGrupoOpcional(TGrupoOpcional&&) noexcept = default;
  TGrupoOpcional& operator=(TGrupoOpcional&&) noexcept = default;

  // True once the group has been written.
  bool Presente() const { return grupo_ != nullptr; }

  // Reading never creates the group.
  const T& operator*() const { return grupo_ ? *grupo_ : Padrao(); }
  const T* operator->() const { return &**this; }
  operator const T&() const { return **this; }

  // Writing creates it, with its defaults, on first use.
  T& operator*() {
    if (!grupo_) grupo_ = std::make_unique<T>();
    return *grupo_;
  }
  T* operator->() { return &**this; }

 private:
  static const T& Padrao() {
    static const T padrao{};
    return padrao;
  }
  std::unique_ptr<T> grupo_;
};

}  // namespace nfe
