// The INI reader of Linux builds: inih. Values are UTF-8 when valid,
// Windows-1252 otherwise, as files written on Windows machines often are.
#ifndef _WIN32
#include <ini.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "db/CodificacaoTexto.h"
#include "db/LeituraIni.h"

namespace db::ini {

namespace {

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto baixa = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (baixa(a[i]) != baixa(b[i])) return false;
  }
  return true;
}

// The first value of each key wins, as with the Windows profile functions.
struct Valores {
  std::optional<std::string> servidor, caminho, consultaEmLote, tempoLimite, threads;
};

std::string_view SemAspas(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int Guardar(void* usuario, const char* secao, const char* chave, const char* valor) {
  if (!IguaisSemCaixa(secao, "Quorvel") || !valor) return 1;
  auto& v = *static_cast<Valores*>(usuario);
  auto guardar = [&](std::optional<std::string>& campo) {
    if (!campo) campo = std::string(SemAspas(valor));
  };
  if (IguaisSemCaixa(chave, "Servidor")) guardar(v.servidor);
  if (IguaisSemCaixa(chave, "Caminho")) guardar(v.caminho);
  if (IguaisSemCaixa(chave, "ConsultaEmLote")) guardar(v.consultaEmLote);
  if (IguaisSemCaixa(chave, "TempoLimite")) guardar(v.tempoLimite);
  if (IguaisSemCaixa(chave, "Threads")) guardar(v.threads);
  return 1;
}

void AjustarLeitorIni() {
#ifdef TESSARIN_INIH_AJUSTAVEL
  // A Windows path may hold ";" and be long; a value never spans lines.
  ini_allow_inline_comments = false;
  ini_allow_multiline = false;
  ini_use_stack = false;
  ini_allow_realloc = true;
  ini_max_line = 1 << 16;
#endif
}

// Nullopt when the file cannot be read, whatever the reason.
std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo) {
  try {
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) return std::nullopt;
    std::string conteudo((std::istreambuf_iterator<char>(entrada)),
                         std::istreambuf_iterator<char>());
    if (entrada.bad()) return std::nullopt;
    return conteudo;
  } catch (const std::exception&) {
    return std::nullopt;  // a folder in the file's place, for one
  }
}

}  // namespace

ValoresQuorvel LerSecaoQuorvel(const std::filesystem::path& arquivo) {
  ValoresQuorvel resultado;
  auto conteudo = LerArquivo(arquivo);
  if (!conteudo) return resultado;
  Valores valores;
  AjustarLeitorIni();
  // Lines it cannot parse are skipped; what it could read stays.
  ini_parse_string(conteudo->c_str(), Guardar, &valores);
  auto decodificar = [](const std::optional<std::string>& v) -> std::optional<Texto> {
    if (!v) return std::nullopt;
    return DecodificarBytes(*v);
  };
  resultado.servidor = decodificar(valores.servidor);
  resultado.caminho = decodificar(valores.caminho);
  resultado.consultaEmLote = decodificar(valores.consultaEmLote);
  resultado.tempoLimite = decodificar(valores.tempoLimite);
  resultado.threads = decodificar(valores.threads);
  return resultado;
}

}  // namespace db::ini
#endif
