#include "run/ListaArquivos.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "run/MemoriaProcesso.h"
#include "xml/Erros.h"
#include "xml/Texto.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace run {

namespace {

constexpr std::size_t kNomesQueDevolvemMemoria = 10000;

// What a name sorts by, and where it is in the list.
struct NomeOrdenado {
  std::wstring chave;  // collation key of the case-folded name
  std::wstring dobrado;
  std::size_t posicao;
};

#ifdef _WIN32
bool Oculto(const fs::directory_entry& e) {
  DWORD a = GetFileAttributesW(e.path().c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test an unreadable entry would
  // count as hidden.
  return a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

NomeOrdenado Preparar(const fs::path& nome, std::size_t posicao, const std::locale&) {
  std::wstring w = nome.wstring();
  // The user's collation, ignoring case, as the system's own file lists sort.
  int n = LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, w.c_str(),
                        static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr, 0);
  std::string bytes(static_cast<std::size_t>(std::max(n, 0)), '\0');
  if (n > 0)
    LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, w.c_str(),
                  static_cast<int>(w.size()), reinterpret_cast<LPWSTR>(bytes.data()), n, nullptr,
                  nullptr, 0);
  std::wstring chave(bytes.begin(), bytes.end());
  for (auto& c : chave) c &= 0xFF;
  return {std::move(chave), std::move(w), posicao};
}
#else
bool Oculto(const fs::directory_entry& e) {
  return e.path().filename().native().starts_with('.');
}

// UTF-8 file name to UTF-32 (invalid bytes become U+FFFD).
std::wstring Largo(const fs::path& nome) {
  Texto t = CaminhoParaTexto(nome);
  std::wstring w;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (t[++i] - 0xDC00);
    w.push_back(static_cast<wchar_t>(c));
  }
  return w;
}

NomeOrdenado Preparar(const fs::path& nome, std::size_t posicao, const std::locale& local) {
  std::wstring w = Largo(nome);
  std::use_facet<std::ctype<wchar_t> >(local).tolower(w.data(), w.data() + w.size());
  std::wstring chave =
      std::use_facet<std::collate<wchar_t> >(local).transform(w.data(), w.data() + w.size());
  return {std::move(chave), std::move(w), posicao};
}
#endif

bool Listavel(const fs::directory_entry& e) {
  std::error_code ec;
  // A failed type query returns false, so that entry is skipped without stopping the listing.
  return e.is_regular_file(ec) && CombinaMascaraXml(e.path().filename()) && !Oculto(e);
}

[[noreturn]] void FalhaPasta(const fs::path& pasta, const std::error_code& ec) {
  throw EFOpenError("Não foi possível ler a pasta \"" + CaminhoUtf8(pasta) + "\": " + ec.message());
}

}  // namespace

fs::path TListaArquivos::CaminhoCompleto(std::size_t posicao) const {
  return Pasta / Nomes.at(posicao);
}

bool CombinaMascaraXml(const fs::path& nome) {
  const auto& n = nome.native();
  if (n.size() < 4) return false;
  // Indexes the last four characters: in "nota.XML", c(0) is the dot.
  auto c = [&](std::size_t i) { return static_cast<char32_t>(n[n.size() - 4 + i]); };
  auto baixa = [](char32_t x) { return x >= 'A' && x <= 'Z' ? x + 32 : x; };
  return c(0) == '.' && baixa(c(1)) == 'x' && baixa(c(2)) == 'm' && baixa(c(3)) == 'l';
}

void OrdenarNomes(std::vector<fs::path>& nomes, const std::locale& local) {
  // The names are moved into their order, not copied: they stay where the
  // listing put them, apart from the keys, whose memory is then free in one
  // piece for what the run keeps (a copy of each name among the keys would
  // leave it holed for good).
  std::vector<NomeOrdenado> v;
  v.reserve(nomes.size());
  for (std::size_t i = 0; i < nomes.size(); ++i) v.push_back(Preparar(nomes[i], i, local));
  std::sort(v.begin(), v.end(), [&](const NomeOrdenado& a, const NomeOrdenado& b) {
    if (a.chave != b.chave) return a.chave < b.chave;
    if (a.dobrado != b.dobrado) return a.dobrado < b.dobrado;
    return nomes[a.posicao].native() < nomes[b.posicao].native();
  });
  std::vector<fs::path> ordenados;
  ordenados.reserve(nomes.size());
  for (const NomeOrdenado& n : v) ordenados.push_back(std::move(nomes[n.posicao]));
  nomes = std::move(ordenados);
  // The keys of a large folder: hundreds of bytes a name, no use to the run.
  v = {};
  if (nomes.size() >= kNomesQueDevolvemMemoria) DevolverMemoriaLivre();
}

TListaArquivos ListarArquivosXml(const fs::path& pasta, const std::locale& local) {
  TListaArquivos lista{pasta, {}};
  std::error_code ec;
  // An empty folder reads the current directory, while lista.Pasta stays empty and CaminhoCompleto
  // gives relative names.
  fs::directory_iterator it(pasta.empty() ? fs::path(".") : pasta, ec);
  if (ec) FalhaPasta(pasta, ec);
  for (const fs::directory_iterator fim; it != fim;) {
    if (Listavel(*it)) lista.Nomes.push_back(it->path().filename());
    // An error also turns the iterator into the end one, so ec must be checked before the loop
    // test.
    it.increment(ec);
    if (ec) FalhaPasta(pasta, ec);
  }
  OrdenarNomes(lista.Nomes, local);
  return lista;
}

TListaArquivos ListarArquivosXml(const fs::path& pasta) {
  return ListarArquivosXml(pasta, LocalUsuario());
}

std::locale LocalUsuario() {
  try {
    // Throws when the environment names a locale the system lacks.
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

}  // namespace run
