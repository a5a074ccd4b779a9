// Loading CF-e-SAT sales from bytes in memory into a filled model: a typical
// sale of about 4 KB, and sales of 50 and 500 items, whose times must stay
// within about 12 times of each other (the item step is linear).
#include <benchmark/benchmark.h>

#include <string>

#include "cfe/CFe.h"
#include "run/MemoriaProcesso.h"

namespace {

// The memory setting of the tool itself, which reads one file after another.
[[maybe_unused]] const bool kMemoriaDoPrograma = (ManterMemoriaEntreArquivos(), true);

// The opening of the sale, up to the buyer. CFe and infCFe stay open here, so the items can follow
// directly and kRodape must close both. Carregar checks the number in nCFe, 000042, so a change to
// it must be made there too.
const std::string kCabecalho = R"(<CFe>
  <infCFe Id="CFe35230111222333000181590001234560000421234569" versao="0.07" versaoDadosEnt="0.07" versaoSB="010203">
    <ide><cUF>35</cUF><cNF>123456</cNF><mod>59</mod><nserieSAT>000123456</nserieSAT><nCFe>000042</nCFe>
      <dEmi>20230115</dEmi><hEmi>143005</hEmi><cDV>9</cDV><tpAmb>1</tpAmb><CNPJ>16716114000172</CNPJ>
      <signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>
      <assinaturaQRCODE>U/uW6t1GZbImrJBUMfM7eijzLx2i+phfbaSsHQSDdMy+KrUhm+/3gbgwdLE2p6RFnSoyN+3iH9nwMmGJGVxPkJkfJtpiuvGkgdP05r1C0GOTqACQuZz1W3je6oYDIMjF4ii6IwY25QIuQVr6givUn1ToakmnZn7zhoSzBXySnfHcWYsDK4eL9XWUvMWvoCMS82woGVRkfb+uK1yWAe5NeBG0J1KG4L2XRJxck7x30CHjjEVD3lTTX7B9wtCWrAdP7kuDII00938oOfgU/kcRJhoZj4gMPBB8oRW5+J8nBRSHXkQ4XuyTTVa058TfJE3I9ws1y21KNHH8szw4A0JQsQ==</assinaturaQRCODE>
      <numeroCaixa>003</numeroCaixa></ide>
    <emit><CNPJ>11222333000181</CNPJ><xNome>Padaria Sao Joao Ltda</xNome><xFant>Pao Quente</xFant>
      <enderEmit><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun><CEP>01001000</CEP></enderEmit>
      <IE>111222333444</IE><IM>12345</IM><cRegTrib>3</cRegTrib><cRegTribISSQN>2</cRegTribISSQN><indRatISSQN>N</indRatISSQN></emit>
    <dest><CPF>12345678909</CPF><xNome>Jose da Silva</xNome></dest>
)";

// The raw strings break off inside the nItem attribute: the first ends with the opening quote and
// the second begins with the closing one, so Item(7) yields nItem="7". Nothing but that number
// varies, which keeps the work per item the same at every sale size.
std::string Item(int n) {
  return R"(    <det nItem=")" + std::to_string(n) + R"(">
      <prod><cProd>00016</cProd><xProd>Produto de teste</xProd><NCM>96081000</NCM><CFOP>5102</CFOP>
        <uCom>UND</uCom><qCom>1.0000</qCom><vUnCom>3.25</vUnCom><vProd>3.25</vProd><indRegra>A</indRegra>
        <vItem>3.25</vItem></prod>
      <imposto><vItem12741>0.50</vItem12741>
        <ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>0.59</vICMS></ICMS00></ICMS>
        <PIS><PISAliq><CST>01</CST><vBC>3.25</vBC><pPIS>0.0165</pPIS><vPIS>0.05</vPIS></PISAliq></PIS>
        <COFINS><COFINSAliq><CST>01</CST><vBC>3.25</vBC><pCOFINS>0.0760</pCOFINS><vCOFINS>0.25</vCOFINS></COFINSAliq></COFINS>
      </imposto></det>
)";
}

// The totals stay those of one 3.25 item however many items Venda puts in, so the closing part has
// a fixed size. The payments follow the same figure: 5.00 + 1.00 - 3.25 gives the change of 2.75.
// infCFe closes before Signature, which is its sibling inside CFe.
const std::string kRodape =
    R"(    <total><ICMSTot><vICMS>0.59</vICMS><vProd>3.25</vProd><vDesc>0.00</vDesc><vPIS>0.05</vPIS>
      <vCOFINS>0.25</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST><vOutro>0.00</vOutro></ICMSTot>
      <vCFe>3.25</vCFe><vCFeLei12741>0.50</vCFeLei12741></total>
    <pgto><MP><cMP>01</cMP><vMP>5.00</vMP></MP><MP><cMP>03</cMP><vMP>1.00</vMP></MP><vTroco>2.75</vTroco></pgto>
    <infAdic><infCpl>Obrigado</infCpl><obsFisco xCampo="04.04.05.04"><xTexto>Comete crime quem sonega</xTexto></obsFisco></infAdic>
  </infCFe>
  <Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><Reference URI="#CFe35230111222333000181590001234560000421234569">
    <DigestValue>VZduhGro0opxTczQhbpqnbQL90js4ObHUQUrsPvbwtY=</DigestValue></Reference></SignedInfo>
    <SignatureValue>gfTELhMwOlHfUzkNyci8pxi1yhJHHenUX+MFVJunjkE4QjspDTlBOYH9r0JoSCBZP3M9w9cgBCwWzhzFr45V49HwGa/EZ5yH7P5mgc5hnfoDuRJsGd7FNhFhRIWk52uVn97YquyAmSnZ9ZSq</SignatureValue>
    <KeyInfo><X509Data><X509Certificate>MIIGsDCCBJigAwIBAgIJARjgrzeW0WOHMA0GCSqGSIb3DQEBCwUAMGcxCzAJBgNVBAYTAkJSMTUwMwYDVQQKEyxTZWNyZXRhcmlhIGRhIEZhemVuZGEgZG8gRXN0YWRvIGRlIFNhbyBQYXVsbzEhMB8GA1UEAxMYQUMgU0FUIERFIFRFU1RFIFNFRkFaIFNQ</X509Certificate></X509Data></KeyInfo>
  </Signature>
</CFe>
)";

// Numbers the items from 1, as nItem counts them; with zero items the closing part follows the
// opening directly.
std::string Venda(int itens) {
  std::string documento = kCabecalho;
  for (int n = 1; n <= itens; ++n) documento += Item(n);
  return documento + kRodape;
}

// Loads the same bytes over and over into one model, which is declared outside the loop so that
// its final contents can be checked after the timing.
void Carregar(benchmark::State& estado, const std::string& documento, int itens) {
  cfe::TCFe cfe;
  for (auto _ : estado) {
    // Emptying the filled model is part of each measured pass, as it is when one model serves file
    // after file.
    cfe.Clear();
    cfe.SetXMLString(documento);
    benchmark::DoNotOptimize(cfe.Total.vCFe);
  }
  // The check runs once, on what the last pass left behind. An exact item count also shows that
  // items of earlier passes did not pile up: after many passes over a four-item sale it must still
  // be 4.
  if (cfe.Det.Count() != itens || cfe.ide.nCFe != 42) estado.SkipWithError("document not read");
  estado.SetItemsProcessed(estado.iterations());
  estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(documento.size()));
}

// Four items make a sale of about 4 KB; items/s is documents per second.
void BM_VendaTipica(benchmark::State& estado) {
  // Built before the timed loop, so joining the text costs the figure nothing.
  const std::string documento = Venda(4);
  estado.counters["bytes"] = static_cast<double>(documento.size());
  Carregar(estado, documento, 4);
}
BENCHMARK(BM_VendaTipica);

void BM_VendaItens(benchmark::State& estado) {
  const int itens = static_cast<int>(estado.range(0));
  // The temporary document lives until Carregar returns, so the reference it receives stays valid
  // throughout the loop.
  Carregar(estado, Venda(itens), itens);
}
// Ten times the items should take roughly ten times as long; a step that rescans the earlier items
// for each new one would push the ratio towards a hundred.
BENCHMARK(BM_VendaItens)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
