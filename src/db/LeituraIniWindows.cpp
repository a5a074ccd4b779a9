// The INI reader of Windows builds: the system's own profile functions, which
// read the file as Windows programs always have (ANSI code page, or UTF-16
// with a byte-order mark) and match names without regard to case. A file in
// UTF-8 (Notepad's default) is taken as UTF-8, as the Linux reader does.
#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <string>

#include "db/LeituraIni.h"

namespace db::ini {

namespace {

// No real value holds this control character, so it marks an absent key.
constexpr wchar_t kAusente[] = L"\x01";

bool MarcadoUtf16(const std::filesystem::path& arquivo) {
  char marca[2] = {};
  std::ifstream(arquivo, std::ios::binary).read(marca, 2);
  return marca[0] == '\xFF' && marca[1] == '\xFE';
}

// The profile functions decoded the bytes in the ANSI code page; when those
// bytes are valid UTF-8 they were meant as UTF-8.
std::wstring ComoUtf8SeFor(const std::wstring& valor) {
  if (valor.empty()) return valor;
  const int tamanho = static_cast<int>(valor.size());
  BOOL perdeu = FALSE;
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, valor.data(), tamanho, nullptr, 0,
                                    nullptr, &perdeu);
  if (n <= 0 || perdeu) return valor;
  std::string bytes(n, '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, valor.data(), tamanho, bytes.data(), n, nullptr,
                      &perdeu);
  const int m = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), n, nullptr, 0);
  if (m <= 0 || perdeu) return valor;
  std::wstring utf8(m, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), n, utf8.data(), m);
  return utf8;
}

std::optional<Texto> LerChave(const std::filesystem::path& arquivo, const wchar_t* chave,
                              bool utf16) {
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
  if (!utf16) valor = ComoUtf8SeFor(valor);
  return Texto(valor.begin(), valor.end());
}

}  // namespace

ValoresQuorvel LerSecaoQuorvel(const std::filesystem::path& arquivo) {
  ValoresQuorvel v;
  std::error_code erro;
  if (!std::filesystem::is_regular_file(arquivo, erro)) return v;
  const bool utf16 = MarcadoUtf16(arquivo);
  v.servidor = LerChave(arquivo, L"Servidor", utf16);
  v.caminho = LerChave(arquivo, L"Caminho", utf16);
  v.consultaEmLote = LerChave(arquivo, L"ConsultaEmLote", utf16);
  v.tempoLimite = LerChave(arquivo, L"TempoLimite", utf16);
  v.threads = LerChave(arquivo, L"Threads", utf16);
  return v;
}

}  // namespace db::ini
#endif
