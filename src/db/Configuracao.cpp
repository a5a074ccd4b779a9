#include "db/Configuracao.h"

#include "db/LeituraIni.h"
#include "db/LocalConfiguracao.h"
#include "db/Plataforma.h"

namespace db {

std::filesystem::path ArquivoConfiguracaoPadrao() {
  const std::filesystem::path pasta = plataforma::PastaDoExecutavel();
  return LocalizarConfiguracao(pasta).value_or(pasta / "quorvel.ini");
}

Configuracao LerConfiguracao(const std::filesystem::path& arquivoIni,
                             const std::filesystem::path& pastaExecutavel) {
  ini::ValoresQuorvel v = ini::LerSecaoQuorvel(arquivoIni);
  Configuracao c;
  c.Servidor = v.servidor.value_or(u"localhost");
  c.Caminho = v.caminho.value_or(CaminhoParaTexto(pastaExecutavel / "QUORVEL.FDB"));
  c.ConsultaEmLote = v.consultaEmLote == Texto(u"1");
  return c;
}

Configuracao LerConfiguracao() {
  return LerConfiguracao(ArquivoConfiguracaoPadrao(), plataforma::PastaDoExecutavel());
}

}  // namespace db
