// The INI reader of Windows builds: the system's own profile functions, which
// read the file as Windows programs always have (ANSI code page, or UTF-16
// with a byte-order mark) and match names without regard to case.
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "db/LeituraIni.h"

namespace db::ini {

namespace {

// No real value holds this control character, so it marks an absent key.
constexpr wchar_t kAusente[] = L"\x01";

std::optional<Texto> LerChave(const std::filesystem::path& arquivo, const wchar_t* chave) {
  std::wstring valor(256, L'\0');
  for (;;) {
    DWORD n = GetPrivateProfileStringW(L"Quorvel", chave, kAusente, valor.data(),
                                       static_cast<DWORD>(valor.size()), arquivo.c_str());
    if (n + 1 < valor.size()) {
      valor.resize(n);
      break;
    }
    valor.resize(valor.size() * 2);  // cut: read again with more room
  }
  if (valor == kAusente) return std::nullopt;
  return Texto(valor.begin(), valor.end());
}

}  // namespace

ValoresQuorvel LerSecaoQuorvel(const std::filesystem::path& arquivo) {
  ValoresQuorvel v;
  std::error_code erro;
  if (!std::filesystem::is_regular_file(arquivo, erro)) return v;
  v.servidor = LerChave(arquivo, L"Servidor");
  v.caminho = LerChave(arquivo, L"Caminho");
  v.consultaEmLote = LerChave(arquivo, L"ConsultaEmLote");
  v.tempoLimite = LerChave(arquivo, L"TempoLimite");
  v.threads = LerChave(arquivo, L"Threads");
  return v;
}

}  // namespace db::ini
#endif
