// tessarin-cli: reconciles a folder of fiscal XML files with the booked invoices.
#include <filesystem>
#include <iostream>
#include <vector>

#include "cli/Cli.h"
#include "cli/SaidasPadrao.h"
#include "db/FimDoProcesso.h"
#include "run/MemoriaProcesso.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

// The wide command line: folder names with accents survive any code page.
static std::vector<std::filesystem::path> Argumentos(int, char**) {
  int n = 0;
  wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::filesystem::path> r;
  for (int i = 1; i < n; ++i) r.emplace_back(w[i]);
  LocalFree(w);
  return r;
}
#else
static std::vector<std::filesystem::path> Argumentos(int argc, char** argv) {
  return std::vector<std::filesystem::path>(argv + 1, argv + argc);
}
#endif

int main(int argc, char** argv) {
  cli::OcuparSaidasFechadas();
  ManterMemoriaEntreArquivos();
#ifdef _WIN32
  SetConsoleOutputCP(CP_UTF8);
#endif
  db::EncerrarProcesso(cli::Executar(Argumentos(argc, argv), std::cout, std::cerr));
}
