#include "db/Configuracao.h"

#include <ini.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "db/CodificacaoTexto.h"
#include "db/Plataforma.h"

namespace db {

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
  std::optional<std::string> servidor, caminho, consultaEmLote;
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

Valores LerValores(const std::filesystem::path& arquivoIni) {
  Valores valores;
  auto conteudo = LerArquivo(arquivoIni);
  if (!conteudo) return valores;
  AjustarLeitorIni();
  // Lines it cannot parse are skipped; what it could read stays.
  ini_parse_string(conteudo->c_str(), Guardar, &valores);
  return valores;
}

}  // namespace

std::filesystem::path ArquivoConfiguracaoPadrao() {
  return plataforma::PastaDoExecutavel() / "quorvel.ini";
}

Configuracao LerConfiguracao(const std::filesystem::path& arquivoIni,
                             const std::filesystem::path& pastaExecutavel) {
  Valores v = LerValores(arquivoIni);
  Configuracao c;
  c.Servidor = v.servidor ? DecodificarBytes(*v.servidor) : Texto(u"localhost");
  c.Caminho =
      v.caminho ? DecodificarBytes(*v.caminho) : CaminhoParaTexto(pastaExecutavel / "QUORVEL.FDB");
  c.ConsultaEmLote = v.consultaEmLote && *v.consultaEmLote == "1";
  return c;
}

Configuracao LerConfiguracao() {
  return LerConfiguracao(ArquivoConfiguracaoPadrao(), plataforma::PastaDoExecutavel());
}

}  // namespace db
