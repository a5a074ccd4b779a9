/*
 * Cross-checks, in both directions, the numbers booked as 05 and the voiding ranges of the XML.
 * Both passes group by CNPJ, model and numeric series, and take bookings from the files in force
 * alone. The first looks up each 05 record in the grouped ranges; the second walks each range over
 * the sorted booked numbers and reports the gaps. Both append to the same list, so records without
 * a range come before numbers without a record.
 */
#include "auditoria/efd/InutilizacoesEfd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace efd {

namespace {

// The number of a series as written in SER ("001" -> 1; empty -> 0); none
// when it holds anything but digits.
std::optional<int> NumeroSerie(std::string_view ser) {
  // An empty SER passes and gives 0. SER holds at most three characters, so the number stays
  // within 999.
  if (!std::all_of(ser.begin(), ser.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int n = 0;
  for (char c : ser) n = n * 10 + (c - '0');
  return n;
}

// The series enters as a number, so SER "001" and an XML series 1 both give a key ending in
// "|55|1" for model 55.
std::string Grupo(std::string_view cnpj, std::string_view modelo, int serie) {
  return std::string(cnpj) + '|' + std::string(modelo) + '|' + std::to_string(serie);
}

// Ranges of one group sorted by their start, with the largest end so far, so
// "some range holds n" is one binary search.
struct TFaixas {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> faixas;
  std::vector<std::uint32_t> maiorFim;

  // Call once, after the last range is added and before Contem, which needs the sorted order; a
  // second call would append to maiorFim again.
  void Preparar() {
    std::sort(faixas.begin(), faixas.end());
    std::uint32_t maior = 0;
    for (const auto& [inicio, fim] : faixas) maiorFim.push_back(maior = std::max(maior, fim));
  }
  bool Contem(std::uint32_t n) const {
    // Finds the ranges starting at or before n; the largest end among them decides, since a later
    // range may end sooner. With 1..100 and 5..10, n = 50 passes both starts, and the largest end,
    // 100, holds it.
    auto depois = std::upper_bound(faixas.begin(), faixas.end(),
                                   std::pair(n, std::numeric_limits<std::uint32_t>::max()));
    return depois != faixas.begin() &&
           maiorFim[static_cast<std::size_t>(depois - faixas.begin()) - 1] >= n;
  }
};

struct TArquivos {
  std::span<const TArquivoEfd> efds;
  std::span<const TVigenciaArquivo> vigencia;
  bool EmVigor(std::size_t a) const {
    // Testing the opening record here is what lets the code after it dereference `abertura`.
    return efds[a].abertura && vigencia[a].estado == TEstadoArquivo::EmVigor;
  }
};

template <typename Visita>
void ParaCadaInutilizado(TArquivos arquivos, Visita visita) {
  std::span<const TArquivoEfd> efds = arquivos.efds;
  for (std::size_t a = 0; a < efds.size(); ++a) {
    if (!arquivos.EmVigor(a)) continue;
    const auto& docs = efds[a].documentos;
    for (std::size_t i = 0; i < docs.size(); ++i)
      if (docs[i].codSit == kSitInutilizado) visita(a, i, efds[a].abertura->cnpj, docs[i]);
  }
}

// The file covers the day of a voiding of `cnpj` and must book it as 05.
bool ExigeInutilizacao(const TArquivoEfd& efd, std::string_view cnpj, TDateTime dia) {
  // A taxpayer with CPF has an empty CNPJ, which must not match an empty one in the XML. Both ends
  // of the period are included.
  return !cnpj.empty() && efd.abertura->cnpj == cnpj && efd.abertura->dtIni <= dia &&
         dia <= efd.abertura->dtFin && efd.abertura->dtIni < InicioDaDispensa();
}

void SemXml(std::span<const TInutilizacaoXml> inutilizacoes, TArquivos efds,
            std::vector<TSituacaoDivergente>& divergencias) {
  std::map<std::string, TFaixas> porGrupo;
  for (const auto& f : inutilizacoes)
    porGrupo[Grupo(f.cnpj, f.modelo, f.serie)].faixas.emplace_back(f.numeroInicial, f.numeroFinal);
  for (auto& [grupo, faixas] : porGrupo) faixas.Preparar();
  ParaCadaInutilizado(
      efds, [&](std::size_t a, std::size_t i, const std::string& cnpj, const TDocumentoEfd& d) {
        auto serie = NumeroSerie(d.serie.View());
        // A series with other characters than digits has no key, so its record is reported as
        // having no range.
        auto grupo = serie ? porGrupo.find(Grupo(cnpj, d.codMod.View(), *serie)) : porGrupo.end();
        if (grupo != porGrupo.end() && grupo->second.Contem(d.numero)) return;
        TSituacaoDivergente s;
        s.tipo = TTipoDivergenciaSituacao::InutilizacaoSemXml;
        s.efd = TReferenciaEfd{a, i};
        s.situacaoEfd = d.codSit;
        s.cnpj = cnpj;
        s.modelo = d.codMod.View();
        s.serie = d.serie.View();
        s.numeroInicial = s.numeroFinal = d.numero;
        divergencias.push_back(std::move(s));
      });
}

void NaoEscrituradas(std::span<const TInutilizacaoXml> inutilizacoes, TArquivos efds,
                     std::vector<TSituacaoDivergente>& divergencias) {
  // Numbers are pooled over all files in force, so a booking in one file satisfies a range
  // required by another.
  std::map<std::string, std::vector<std::uint32_t>> escriturados;
  ParaCadaInutilizado(
      efds, [&](std::size_t, std::size_t, const std::string& cnpj, const TDocumentoEfd& d) {
        if (auto serie = NumeroSerie(d.serie.View()))
          escriturados[Grupo(cnpj, d.codMod.View(), *serie)].push_back(d.numero);
      });
  for (auto& [grupo, numeros] : escriturados) std::sort(numeros.begin(), numeros.end());
  static const std::vector<std::uint32_t> kNenhum;
  for (std::size_t f = 0; f < inutilizacoes.size(); ++f) {
    const TInutilizacaoXml& faixa = inutilizacoes[f];
    if (!faixa.data || faixa.numeroFinal < faixa.numeroInicial) continue;
    // Drops the time of day: a voiding at 15:00 on the last day of a period would otherwise fall
    // after dtFin.
    TDateTime dia = std::floor(*faixa.data);
    bool exigida = false;
    for (std::size_t a = 0; a < efds.efds.size() && !exigida; ++a)
      exigida = efds.EmVigor(a) && ExigeInutilizacao(efds.efds[a], faixa.cnpj, dia);
    if (!exigida) continue;
    auto achado = escriturados.find(Grupo(faixa.cnpj, faixa.modelo, faixa.serie));
    const auto& numeros = achado == escriturados.end() ? kNenhum : achado->second;
    auto falta = [&](std::uint64_t de, std::uint64_t ate) {
      TSituacaoDivergente s;
      s.tipo = TTipoDivergenciaSituacao::InutilizacaoNaoEscriturada;
      s.inutilizacao = f;
      s.cnpj = faixa.cnpj;
      s.modelo = faixa.modelo;
      s.serie = std::to_string(faixa.serie);
      s.numeroInicial = static_cast<std::uint32_t>(de);
      s.numeroFinal = static_cast<std::uint32_t>(ate);
      divergencias.push_back(std::move(s));
    };
    // Walks the booked numbers inside the range; the gaps between them are missing.
    std::uint64_t proximo = faixa.numeroInicial;
    // For the range 10..20 with 12, 12 and 15 booked, this reports 10..11 and 13..14, and the test
    // after the loop reports 16..20. The repeated 12 adds nothing.
    for (auto it = std::lower_bound(numeros.begin(), numeros.end(), faixa.numeroInicial);
         it != numeros.end() && *it <= faixa.numeroFinal; ++it) {
      if (*it > proximo) falta(proximo, *it - 1);
      // Adding in 64 bits keeps 4294967295 + 1 from wrapping to 0, which would report the whole
      // range as missing.
      proximo = std::max<std::uint64_t>(proximo, std::uint64_t{*it} + 1);
    }
    if (proximo <= faixa.numeroFinal) falta(proximo, faixa.numeroFinal);
  }
}

}  // namespace

void CompararInutilizacoes(std::span<const TInutilizacaoXml> inutilizacoes,
                           std::span<const TArquivoEfd> efds,
                           std::span<const TVigenciaArquivo> vigencia,
                           std::vector<TSituacaoDivergente>& divergencias) {
  SemXml(inutilizacoes, {efds, vigencia}, divergencias);
  NaoEscrituradas(inutilizacoes, {efds, vigencia}, divergencias);
}

}  // namespace efd
