/*
 * Turns the settings file into a filled Configuracao: the path is located first, the section is
 * read as optional texts, and each absent one falls back to a default. The two number parsers
 * answer nullopt for text they refuse, so a malformed number also ends in the default instead of
 * an error.
 */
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
  // An absent key compares unequal to the text, so the batch lookup stays off; so does a value
  // such as "01".
  c.ConsultaEmLote = v.consultaEmLote == Texto(u"1");
  if (v.tempoLimite) c.TempoLimite = LerTempoLimite(*v.tempoLimite).value_or(kTempoLimitePadrao);
  if (v.threads) c.Threads = LerNumeroThreads(*v.threads).value_or(0);
  return c;
}

std::optional<std::chrono::seconds> LerTempoLimite(TextoView texto) {
  while (!texto.empty() && texto.front() == u' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == u' ') texto.remove_suffix(1);
  // Nine digits at most keep the sum far from overflow. Leading zeros count: "000000060" gives 60,
  // while the same value written with ten digits is refused.
  if (texto.empty() || texto.size() > 9) return std::nullopt;
  long long segundos = 0;
  for (char16_t c : texto) {
    if (c < u'0' || c > u'9') return std::nullopt;
    segundos = segundos * 10 + (c - u'0');
  }
  if (segundos < 1 || segundos > kTempoLimiteMaximo.count()) return std::nullopt;
  return std::chrono::seconds(segundos);
}

std::optional<unsigned> LerNumeroThreads(TextoView texto) {
  while (!texto.empty() && (texto.front() == u' ' || texto.front() == u'\t'))
    texto.remove_prefix(1);
  while (!texto.empty() && (texto.back() == u' ' || texto.back() == u'\t')) texto.remove_suffix(1);
  // The length check alone sets the ceiling of 9999: "0008" gives 8, "00008" is refused.
  if (texto.empty() || texto.size() > 4) return std::nullopt;
  unsigned n = 0;
  for (char16_t c : texto) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - u'0');
  }
  return n;
}

Configuracao LerConfiguracao() {
  return LerConfiguracao(ArquivoConfiguracaoPadrao(), plataforma::PastaDoExecutavel());
}

}  // namespace db
