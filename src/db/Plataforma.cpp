/*
 * Implements the platform layer twice, with _WIN32 choosing one half at compile time.
 * BibliotecaDinamica owns the handle that Abrir obtained and releases it in its destructor, so
 * addresses taken from Simbolo must not be used after the object is gone. PrepararAcessoEmbutido
 * acts through the process environment, while SinaisPreservados saves state in its constructor and
 * puts it back in its destructor, so its scope must enclose the guarded call.
 */
#include "db/Plataforma.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace db::plataforma {

#ifdef _WIN32

std::unique_ptr<BibliotecaDinamica> BibliotecaDinamica::Abrir(const std::string& nome) {
  HMODULE h = LoadLibraryA(nome.c_str());
  if (!h) return nullptr;
  return std::unique_ptr<BibliotecaDinamica>(new BibliotecaDinamica(h));
}

BibliotecaDinamica::~BibliotecaDinamica() {
  FreeLibrary(static_cast<HMODULE>(handle_));
}

void* BibliotecaDinamica::Simbolo(const char* nome) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), nome));
}

std::filesystem::path BibliotecaDinamica::Caminho() const {
  std::wstring caminho(MAX_PATH, L'\0');
  // A result that fills the buffer means the path was cut, so the buffer doubles and the call is
  // repeated: 260, 520, 1040 characters. A shorter result is the complete path, and 0 is a
  // failure, reported as an empty path.
  for (;;) {
    DWORD n = GetModuleFileNameW(static_cast<HMODULE>(handle_), caminho.data(),
                                 static_cast<DWORD>(caminho.size()));
    if (n == 0) return {};
    if (n < caminho.size()) return std::filesystem::path(caminho.substr(0, n));
    caminho.resize(caminho.size() * 2);
  }
}

const char* NomeClienteFirebird() {
  return "fbclient.dll";
}

const char* ComoInstalarClienteFirebird() {
  return "instale o cliente do Firebird 3 (fbclient.dll da mesma arquitetura do programa) "
         "na pasta do programa ou numa pasta do PATH";
}

std::string VariavelAmbiente(const char* nome) {
  // Widens one char at a time, so the name must be plain ASCII.
  std::wstring nomeLargo(nome, nome + std::char_traits<char>::length(nome));
  const wchar_t* valor = _wgetenv(nomeLargo.c_str());
  if (!valor) return {};
  // With a length of -1 the count includes the closing null: "abc" gives n = 4 and a string of 3.
  // The second call then writes its null over the one std::string keeps past its end.
  int n = WideCharToMultiByte(CP_UTF8, 0, valor, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, valor, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::filesystem::path PastaDoExecutavel() {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (n == 0) throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    if (n < caminho.size()) {
      caminho.resize(n);
      return std::filesystem::path(caminho).parent_path();
    }
    caminho.resize(caminho.size() * 2);
  }
}

void PrepararAcessoEmbutido() {}

// The type must be complete here for the unique_ptr's destructor to compile; estado_ itself stays
// null.
struct SinaisPreservados::Estado {};
SinaisPreservados::SinaisPreservados() = default;
SinaisPreservados::~SinaisPreservados() = default;

#else

std::unique_ptr<BibliotecaDinamica> BibliotecaDinamica::Abrir(const std::string& nome) {
  // RTLD_NOW resolves undefined functions during the load, so a missing one makes Abrir return
  // null instead of failing at a later call. RTLD_LOCAL keeps the library's symbols from resolving
  // those of libraries loaded afterwards.
  void* h = dlopen(nome.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) return nullptr;
  return std::unique_ptr<BibliotecaDinamica>(new BibliotecaDinamica(h));
}

BibliotecaDinamica::~BibliotecaDinamica() {
  dlclose(handle_);
}

void* BibliotecaDinamica::Simbolo(const char* nome) const {
  return dlsym(handle_, nome);
}

std::filesystem::path BibliotecaDinamica::Caminho() const {
  struct link_map* mapa = nullptr;
  if (dlinfo(handle_, RTLD_DI_LINKMAP, &mapa) != 0 || !mapa || !mapa->l_name) return {};
  // The real file behind the soname's link: its name carries the version.
  std::error_code erro;
  std::filesystem::path real = std::filesystem::canonical(mapa->l_name, erro);
  return erro ? std::filesystem::path(mapa->l_name) : real;
}

const char* NomeClienteFirebird() {
  return "libfbclient.so.2";
}

const char* ComoInstalarClienteFirebird() {
  return "instale o pacote libfbclient2 (Debian/Ubuntu: apt-get install libfbclient2)";
}

std::string VariavelAmbiente(const char* nome) {
  const char* valor = std::getenv(nome);
  return valor ? std::string(valor) : std::string();
}

std::filesystem::path PastaDoExecutavel() {
  // The kernel's link is resolved to the real binary, so starting the program through a symbolic
  // link still gives the folder where it is installed.
  return std::filesystem::canonical("/proc/self/exe").parent_path();
}

void PrepararAcessoEmbutido() {
  const char* atual = std::getenv("FIREBIRD_LOCK");
  // A non-empty value set from outside is respected; an empty one counts as unset.
  if (atual && *atual) return;
  const char* padrao = "/tmp/firebird";
  std::error_code erro;
  // The default folder stays in use when it does not exist yet, or when this user can read, write
  // and enter it.
  if (!std::filesystem::exists(padrao, erro) || access(padrao, R_OK | W_OK | X_OK) == 0) return;
  auto privada =
      std::filesystem::temp_directory_path() / ("tessarin-firebird-" + std::to_string(geteuid()));
  std::filesystem::create_directories(privada, erro);
  std::filesystem::permissions(privada, std::filesystem::perms::owner_all, erro);
  setenv("FIREBIRD_LOCK", privada.c_str(), 1);
}

struct SinaisPreservados::Estado {
  struct sigaction interrupcao;
  struct sigaction termino;
};

SinaisPreservados::SinaisPreservados() : estado_(std::make_unique<Estado>()) {
  // With a null new action sigaction only reports the current handling and changes nothing.
  sigaction(SIGINT, nullptr, &estado_->interrupcao);
  sigaction(SIGTERM, nullptr, &estado_->termino);
}

SinaisPreservados::~SinaisPreservados() {
  // Puts back what was in force at construction, replacing any handler installed in between.
  sigaction(SIGINT, &estado_->interrupcao, nullptr);
  sigaction(SIGTERM, &estado_->termino, nullptr);
}

#endif

}  // namespace db::plataforma
