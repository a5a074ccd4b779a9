#pragma once
#include <filesystem>
#include <string>

namespace auditoria {

// A file's path kept as its text only: a std::filesystem::path also keeps
// each of its components apart (some 300 bytes more for a file in a folder),
// and the audit holds one for every file listed and read. Converts to and
// from std::filesystem::path.
class TCaminho {
 public:
  TCaminho() = default;
  TCaminho(const std::filesystem::path& caminho) : texto_(caminho.native()) {}
  TCaminho(const std::string& texto) : TCaminho(std::filesystem::path(texto)) {}
  TCaminho(const char* texto) : TCaminho(std::filesystem::path(texto)) {}
  TCaminho& operator=(const std::filesystem::path& caminho) {
    texto_ = caminho.native();
    return *this;
  }
  TCaminho& operator=(const std::string& texto) { return *this = std::filesystem::path(texto); }
  operator std::filesystem::path() const { return texto_; }
  const std::filesystem::path::string_type& native() const { return texto_; }

 private:
  std::filesystem::path::string_type texto_;
};

}  // namespace auditoria
