#pragma once
// The few calls that differ between Linux and Windows: loading a shared
// library at run time, the executable's folder, and the embedded engine's
// lock folder.
#include <filesystem>
#include <memory>
#include <string>

namespace db::plataforma {

// A shared library loaded at run time; it stays loaded while the object lives.
class BibliotecaDinamica {
 public:
  // Null when the library cannot be loaded (missing, wrong architecture...).
  static std::unique_ptr<BibliotecaDinamica> Abrir(const std::string& nome);
  ~BibliotecaDinamica();
  BibliotecaDinamica(const BibliotecaDinamica&) = delete;
  BibliotecaDinamica& operator=(const BibliotecaDinamica&) = delete;
  // Address of an exported symbol, null when absent.
  void* Simbolo(const char* nome) const;
  // The file the system loaded (the name was looked up in its search path).
  std::filesystem::path Caminho() const;

 private:
  explicit BibliotecaDinamica(void* handle) : handle_(handle) {}
  void* handle_;
};

// File name of the Firebird client library of this platform, and what a
// user installs to get it.
const char* NomeClienteFirebird();
const char* ComoInstalarClienteFirebird();

// An environment variable in UTF-8; empty when absent.
std::string VariavelAmbiente(const char* nome);

// Folder of the running executable (absolute).
std::filesystem::path PastaDoExecutavel();

// On Linux the engine's default lock folder belongs to the server's user;
// a user outside its group gets a private one, before the engine loads.
void PrepararAcessoEmbutido();

// Keeps the process's SIGINT and SIGTERM handling across a call into the
// client library, which installs handlers of its own on its first attach and
// would otherwise leave the program deaf to Ctrl+C and kill. No-op on Windows.
class SinaisPreservados {
 public:
  SinaisPreservados();
  ~SinaisPreservados();
  SinaisPreservados(const SinaisPreservados&) = delete;
  SinaisPreservados& operator=(const SinaisPreservados&) = delete;

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

}  // namespace db::plataforma
