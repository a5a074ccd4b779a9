// The gaps of a series are found by sweeping sorted numbers and voidings; a
// number at a time gives the same ranges: each missing number between the
// lowest and highest present, credited to the homologated voiding of its
// environment with the lowest start among those covering it (the first read
// on a tie), and consecutive numbers with the same credit joined.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "auditoria/Achados.h"

namespace {

using namespace auditoria;

struct Faixa {
  std::int64_t inicio, fim;
  std::optional<std::size_t> arquivo;
  bool operator==(const Faixa&) const = default;
};

std::vector<Faixa> UmNumeroPorVez(const std::set<std::int64_t>& presentes,
                                  const TResultadoAuditoria& r) {
  std::vector<Faixa> faixas;
  if (presentes.empty()) return faixas;
  for (std::int64_t n = *presentes.begin(); n <= *presentes.rbegin(); ++n) {
    if (presentes.count(n)) continue;
    std::optional<std::size_t> credito;
    std::int64_t menorInicio = 0;
    for (std::size_t i = 0; i < r.Arquivos.size(); ++i) {
      const auto& v = r.Arquivos[i].Inutilizacao;
      // The documents are all of production.
      if (!v || !v->Homologada() || v->ambiente != 1 || n < v->nNFIni || n > v->nNFFin) continue;
      if (!credito || v->nNFIni < menorInicio) {
        credito = i;
        menorInicio = v->nNFIni;
      }
    }
    if (!faixas.empty() && faixas.back().fim == n - 1 && faixas.back().arquivo == credito)
      faixas.back().fim = n;
    else
      faixas.push_back({n, n, credito});
  }
  return faixas;
}

TEST(Lacunas, SweepEqualsOneNumberAtATime) {
  std::mt19937 gerador(15);
  for (int rodada = 0; rodada < 2000; ++rodada) {
    std::uniform_int_distribution<int> numero(1, 60), quantos(0, 25), voidings(0, 6);
    TResultadoAuditoria r;
    std::set<std::int64_t> presentes;
    for (int i = quantos(gerador); i > 0; --i) {
      TDocumentoAuditado d;
      d.cnpj_emitente = "11222333000181";
      d.modelo = 65;
      d.serie = 1;
      d.numero = numero(gerador);
      d.chave = std::to_string(r.Documentos.size());
      presentes.insert(d.numero);
      r.Documentos.push_back(d);
    }
    for (int i = voidings(gerador); i > 0; --i) {
      TArquivoAuditado a;
      a.Tipo = tqInutilizacao;
      std::int64_t x = numero(gerador), y = numero(gerador);
      a.Inutilizacao = TInutilizacao{"11222333000181",
                                     65,
                                     1,
                                     std::min(x, y),
                                     std::max(x, y),
                                     24,
                                     gerador() % 4 ? 102 : 0,
                                     {},
                                     gerador() % 3 ? 1 : 2};
      r.Arquivos.push_back(a);
    }
    AcharLacunas(r);
    std::vector<Faixa> obtidas;
    for (const TLacuna& l : r.Lacunas) {
      EXPECT_EQ(l.Inutilizada, l.Arquivo.has_value());
      obtidas.push_back({l.inicio, l.fim, l.Arquivo});
    }
    ASSERT_EQ(obtidas, UmNumeroPorVez(presentes, r)) << "rodada " << rodada;
  }
}

TEST(Lacunas, SeparatePerEmitterModelSeriesAndEnvironment) {
  TResultadoAuditoria r;
  auto doc = [&](const char* cnpj, int modelo, int serie, int ambiente, std::int64_t numero) {
    TDocumentoAuditado d;
    d.cnpj_emitente = cnpj;
    d.modelo = modelo;
    d.serie = serie;
    d.ambiente = ambiente;
    d.numero = numero;
    r.Documentos.push_back(d);
  };
  doc("11222333000181", 65, 1, 1, 1);
  doc("11222333000181", 65, 1, 1, 4);
  doc("11222333000181", 65, 2, 1, 2);  // other series: no gap with 1 or 4
  doc("11222333000181", 55, 1, 1, 3);  // other model
  doc("99888777000166", 65, 1, 1, 2);  // other emitter
  doc("11222333000181", 65, 1, 2, 9);  // test environment
  AcharLacunas(r);
  ASSERT_EQ(r.Lacunas.size(), 1u);
  EXPECT_EQ(r.Lacunas[0].inicio, 2);
  EXPECT_EQ(r.Lacunas[0].fim, 3);
  EXPECT_FALSE(r.Lacunas[0].Inutilizada);
}

}  // namespace
