/*
 * Collects the version, settings file and client library into an Instalacao, then renders it as
 * text for the user. DescreverInstalacao() fills the structure through two helpers that also
 * record what was not found, and TextoSobre() only formats the result, doing no lookups itself.
 */
#include "db/Sobre.h"

#include "db/ClienteFirebird.h"
#include "db/LocalConfiguracao.h"
#include "db/Plataforma.h"
#include "xml/Texto.h"

namespace fs = std::filesystem;

namespace db {

namespace {

std::string Utf8(const fs::path& caminho) {
  return CaminhoUtf8(caminho);
}

void DescreverConfiguracao(const std::optional<fs::path>& arquivoIni, Instalacao& r) {
  if (arquivoIni) {
    r.LocaisProcurados = {*arquivoIni};
    std::error_code erro;
    // With the error_code overload, a path that cannot be examined counts as no file instead of
    // throwing; LocaisProcurados still names it.
    if (fs::is_regular_file(*arquivoIni, erro)) r.Configuracao = *arquivoIni;
  } else {
    const fs::path pasta = plataforma::PastaDoExecutavel();
    r.LocaisProcurados = LocaisConfiguracao(pasta);
    r.Configuracao = LocalizarConfiguracao(pasta);
  }
}

void DescreverCliente(Instalacao& r) {
  // A missing library becomes text in FalhaCliente, so the version and settings are still
  // reported; other exceptions pass through.
  try {
    r.ClienteFirebird = CaminhoClienteFirebird();
  } catch (const EClienteFirebirdAusente& e) {
    r.FalhaCliente = e.what();
  }
}

}  // namespace

Instalacao DescreverInstalacao(const std::optional<fs::path>& arquivoIni) {
  Instalacao r;
  r.Versao = TESSARIN_VERSAO;
  DescreverConfiguracao(arquivoIni, r);
  DescreverCliente(r);
  return r;
}

std::string TextoSobre(const Instalacao& instalacao) {
  std::string t = "Tessarin " + instalacao.Versao + "\n";
  if (instalacao.Configuracao) {
    t += "Configurações: " + Utf8(*instalacao.Configuracao) + "\n";
  } else {
    t += "Configurações: nenhum arquivo encontrado, valem os padrões\n";
    for (const fs::path& local : instalacao.LocaisProcurados)
      t += "  procurado em " + Utf8(local) + "\n";
  }
  if (instalacao.ClienteFirebird)
    t += "Cliente do Firebird: " + Utf8(*instalacao.ClienteFirebird) + "\n";
  else
    t += "Cliente do Firebird: nenhum carregado. " + instalacao.FalhaCliente + "\n";
  return t;
}

}  // namespace db
