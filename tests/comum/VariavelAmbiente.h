#pragma once
// Environment variables for tests, on POSIX and on Windows alike; values are
// UTF-8, as the program reads them (db::plataforma::VariavelAmbiente).
#include <stdlib.h>

#include <optional>
#include <random>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace ambiente {

#ifdef _WIN32
inline std::wstring Largo(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring largo(n > 0 ? n : 0, L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), largo.data(), n);
  return largo;
}

inline std::string Utf8(const wchar_t* largo) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, largo, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 1 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, largo, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}
#endif

// The variable's value, nothing when it is not set.
inline std::optional<std::string> LerVariavel(const char* nome) {
#ifdef _WIN32
  const wchar_t* valor = ::_wgetenv(Largo(nome).c_str());
  if (!valor) return std::nullopt;
  return Utf8(valor);
#else
  const char* valor = ::getenv(nome);
  if (!valor) return std::nullopt;
  return std::string(valor);
#endif
}

// Sets (or, given nullptr, removes) a variable of this process.
inline void DefinirVariavel(const char* nome, const char* valor) {
#ifdef _WIN32
  // An empty value removes the variable on Windows.
  ::_wputenv_s(Largo(nome).c_str(), Largo(valor ? valor : "").c_str());
#else
  if (valor)
    ::setenv(nome, valor, 1);
  else
    ::unsetenv(nome);
#endif
}

// Sets a variable for one scope (nullptr: unset), then restores what it was.
class VariavelTemporaria {
 public:
  VariavelTemporaria(const char* nome, const char* valor) : nome_(nome), antes_(LerVariavel(nome)) {
    DefinirVariavel(nome, valor);
  }
  VariavelTemporaria(const char* nome, const std::string& valor)
      : VariavelTemporaria(nome, valor.c_str()) {}
  ~VariavelTemporaria() { DefinirVariavel(nome_.c_str(), antes_ ? antes_->c_str() : nullptr); }
  VariavelTemporaria(const VariavelTemporaria&) = delete;
  VariavelTemporaria& operator=(const VariavelTemporaria&) = delete;

 private:
  std::string nome_;
  std::optional<std::string> antes_;
};

// A name part that another test program running at the same time does not
// pick, for scratch files and folders.
inline std::string NomeUnico() {
  return std::to_string(std::random_device()());
}

}  // namespace ambiente
