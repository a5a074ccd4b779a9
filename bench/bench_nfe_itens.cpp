// Loading NF-e documents of many items: the cost must grow linearly with the
// number of items (990 items at most about 12 times 99 items), and a crafted
// document of 100 000 items must load in seconds.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/NFeNotasFiscais.h"

namespace {

// Documents with a chosen number of identical items are generated as bytes, widened to text and
// loaded into a new component in each iteration. Generation stays outside the timed loop, while
// building and destroying the component and its model fall inside it. After each load the item
// count is compared with the number asked for, so a load that drops items is reported as an error
// instead of as a fast result.
std::string Item(long n) {
  const std::string numero = std::to_string(n);
  return R"(<det nItem=")" + numero + R"("><prod><cProd>P)" + numero +
         "</cProd><cEAN>7891000100103</cEAN><xProd>PRODUTO DE TESTE " + numero +
         "</xProd><NCM>04012010</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
         "<vUnCom>1.0000000000</vUnCom><vProd>1.00</vProd><cEANTrib>7891000100103</cEANTrib>"
         "<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>1.0000000000</vUnTrib><indTot>1</indTot>"
         "</prod><imposto><vTotTrib>0.30</vTotTrib><ICMS><ICMSSN102><orig>0</orig>"
         "<CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISOutr><CST>99</CST><vBC>0.00</vBC>"
         "<pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISOutr></PIS><COFINS><COFINSOutr><CST>99</CST>"
         "<vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>"
         "</imposto></det>\r\n";
}

Texto Documento(long itens) {
  std::string d =
      R"(<NFe><infNFe Id="NFe35240512345678000190650010000123451000123456" versao="4.00">)"
      "<ide><cUF>35</cUF><mod>65</mod><serie>1</serie><nNF>12345</nNF>"
      "<dhEmi>2024-05-17T10:31:42-03:00</dhEmi><tpNF>1</tpNF></ide>"
      "<emit><CNPJ>12345678000190</CNPJ><xNome>MERCADO</xNome></emit>\r\n";
  for (long i = 1; i <= itens; ++i) d += Item(i);
  // Each item is worth 1.00, so the note's total is the item count: 99 items give 99.00.
  d += "<total><ICMSTot><vNF>" + std::to_string(itens) +
       ".00</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>"
       "<pag><detPag><tPag>01</tPag><vPag>1.00</vPag></detPag></pag></infNFe></NFe>";
  return Widen(d);
}

void BM_CarregarNFeComItens(benchmark::State& state) {
  const long itens = state.range(0);
  const Texto documento = Documento(itens);
  for (auto _ : state) {
    nfe::TComponenteNFe componente;
    componente.NotasFiscais.LoadFromString(documento);
    // The text holds a single NFe, so its model is at index 0.
    if (componente.NotasFiscais[0].NFe().Det.Count() != static_cast<std::size_t>(itens))
      state.SkipWithError("itens perdidos");
  }
  state.counters["itens"] = static_cast<double>(itens);
  // The generated text is all ASCII and is widened byte by byte, so its length is also the file's
  // size in bytes.
  state.counters["bytes"] = static_cast<double>(documento.size());
  state.SetComplexityN(itens);
}
BENCHMARK(BM_CarregarNFeComItens)->Arg(99)->Arg(990)->Unit(benchmark::kMillisecond);
// A single fixed iteration keeps the library from repeating a load that may take seconds.
BENCHMARK(BM_CarregarNFeComItens)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
