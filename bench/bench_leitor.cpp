// Reading a document with the tag reader: 60 fields and 20 groups, the groups
// placed after the items as in an NF-e, so every search crosses the document.
#include <benchmark/benchmark.h>

#include <string>

#include "xml/Leitor.h"

namespace {

// A synthetic NF-e is built once per size, then one reader loads it again in each iteration and
// answers a fixed mix of attribute, field and group requests. The text and the group names are
// made before the timed loop, so only loading and reading are measured. Within the loop, the order
// is load, whole-file reads, then one group at a time.
constexpr int kGrupos = 20;

Texto NomeGrupo(int g) {
  return u"grupo" + Utf8ToTexto(std::to_string(g));
}

Texto Documento(std::size_t tamanho) {
  Texto grupos;
  for (int g = 0; g < kGrupos; ++g) {
    Texto n = NomeGrupo(g);
    grupos += u"<" + n +
              u"><vProd>1234.56</vProd><dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"
              u"<xNome>Com&#xE9;rcio &amp; Cia</xNome></" +
              n + u">";
  }
  Texto doc =
      u"<NFe><infNFe Id=\"NFe35240312345678000199550010000000011000000015\" versao=\"4.00\">";
  // The groups are measured first so that items fill only the rest. For 5120 characters the groups
  // take about 2360, and 19 items bring the total just past the target.
  for (int i = 1; doc.size() + grupos.size() < tamanho; ++i) {
    doc += u"<det nItem=\"" + Utf8ToTexto(std::to_string(i)) +
           u"\"><prod><cProd>0001</cProd><xProd>PRODUTO DE TESTE</xProd><NCM>12345678</NCM>"
           u"<qCom>1.0000</qCom><vUnCom>10.00</vUnCom></prod></det>";
  }
  return doc + grupos + u"</infNFe></NFe>";
}

void LerDocumento(benchmark::State& state) {
  const Texto doc = Documento(static_cast<std::size_t>(state.range(0)));
  std::vector<Texto> nomes;
  for (int g = 0; g < kGrupos; ++g) nomes.push_back(NomeGrupo(g));
  TLeitor leitor;
  for (auto _ : state) {
    leitor.SetArquivo(doc);
    leitor.SetGrupoArquivo();
    benchmark::DoNotOptimize(leitor.rAtributo(u"Id"));
    benchmark::DoNotOptimize(leitor.rAtributo(u"versao=", u"infNFe"));
    // Neither this tag nor DigestValue occurs in the document, so both reads measure a failed
    // search.
    benchmark::DoNotOptimize(leitor.rCampo(tcStr, u"ausente"));
    benchmark::DoNotOptimize(leitor.rCampo(tcStr, u"DigestValue"));
    benchmark::DoNotOptimize(leitor.rExtrai(1, u"infNFe"));
    for (int g = 0; g < kGrupos - 1; ++g) {
      // Each group holds the same three tags, so the group must be extracted before its fields are
      // read.
      benchmark::DoNotOptimize(leitor.rExtrai(2, nomes[static_cast<std::size_t>(g)]));
      benchmark::DoNotOptimize(leitor.rCampo(tcDe2, u"vProd").AsCurrency());
      benchmark::DoNotOptimize(leitor.rCampo(tcDatHor, u"dhEmi").AsDateTime());
      benchmark::DoNotOptimize(leitor.rCampo(tcStr, u"xNome").AsTexto());
    }
    // 4 + 19 x 3 = 61 field reads and 20 group searches
  }
  // Sizes count UTF-16 characters, hence two bytes each.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(LerDocumento)->Arg(5 * 1024)->Arg(500 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
