// Reading NF-e documents whose repeated groups outside the items run into
// the tens of thousands: 50 000 dup, and every other repeated group at once.
// Each read must stay linear in the document.
#include <benchmark/benchmark.h>

#include <string>

#include "nfe/NFeNotasFiscais.h"
#include "xml/Texto.h"

namespace {

// Builds NF-e texts with a chosen number of repeated groups and times how long the component takes
// to load them. The two builders place the groups in the skeleton made by Documento, and Ler loads
// the text repeatedly, then compares a count taken from the model with the expected one. Each
// benchmark runs at two sizes ten times apart, so growth beyond linear shows in the ratio of their
// times.
std::string Repetido(int n, const std::string& elemento) {
  std::string r;
  // The 2 is for the line break after each element, so the text is filled without reallocating.
  r.reserve(static_cast<std::size_t>(n) * (elemento.size() + 2));
  for (int i = 0; i < n; ++i) r += elemento + "\r\n";
  return r;
}

// Two insertion points are needed because NFref belongs inside ide, while the other groups follow
// total.
std::string Documento(const std::string& ide, const std::string& corpo) {
  return "<NFe><infNFe Id=\"NFe35240512345678000190550010000123451000123456\" versao=\"4.00\">"
         "<ide><cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>12345</nNF>" +
         ide + "</ide><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>" + corpo +
         "</infNFe></NFe>";
}

std::string ComDuplicatas(int n) {
  return Documento("", "<cobr><fat><nFat>1</nFat></fat>" +
                           Repetido(n,
                                    "<dup><nDup>001</nDup><dVenc>2024-05-17</dVenc>"
                                    "<vDup>10.00</vDup></dup>") +
                           "</cobr>");
}

// vol (each with its lacres), detPag, NFref, autXML, obsCont, obsFisco and
// procRef, n of each.
std::string ComTodosOsGrupos(int n) {
  const std::string ide =
      Repetido(n, "<NFref><refNFe>35240512345678000190550010000123451000123456</refNFe></NFref>");
  return Documento(
      ide,
      Repetido(n, "<autXML><CNPJ>12345678000190</CNPJ></autXML>") + "<transp>" +
          Repetido(n, "<vol><qVol>1</qVol><lacres><nLacre>A1</nLacre></lacres></vol>") +
          "</transp><pag>" + Repetido(n, "<detPag><tPag>01</tPag><vPag>1.00</vPag></detPag>") +
          "</pag><infAdic>" + Repetido(n, "<obsCont xCampo=\"c\"><xTexto>t</xTexto></obsCont>") +
          Repetido(n, "<obsFisco xCampo=\"f\"><xTexto>t</xTexto></obsFisco>") +
          Repetido(n, "<procRef><nProc>1</nProc><indProc>0</indProc></procRef>") + "</infAdic>");
}

void Ler(benchmark::State& estado, const std::string& bytes,
         std::size_t (*contar)(const nfe::TNFe&), std::size_t esperados) {
  // Widened once before the loop, so the figure covers the load and not the conversion.
  const Texto texto = Widen(bytes);
  nfe::TComponenteNFe componente;
  for (auto _ : estado) {
    // Dropping the previous note keeps the list at one, so index 0 below is the note loaded last.
    componente.NotasFiscais.Clear();
    componente.NotasFiscais.LoadFromString(texto);
  }
  if (contar(componente.NotasFiscais.GetItem(0).NFe()) != esperados)
    estado.SkipWithError("groups not read");
  // Counts the bytes of the narrow text, not of the widened one that is loaded.
  estado.SetBytesProcessed(estado.iterations() * static_cast<int64_t>(bytes.size()));
}

void BM_NFeComDuplicatas(benchmark::State& estado) {
  const int n = static_cast<int>(estado.range(0));
  Ler(
      estado, ComDuplicatas(n), [](const nfe::TNFe& nfe) { return nfe.Cobr.Dup.Count(); },
      static_cast<std::size_t>(n));
}
BENCHMARK(BM_NFeComDuplicatas)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_NFeComTodosOsGrupos(benchmark::State& estado) {
  const int n = static_cast<int>(estado.range(0));
  Ler(
      estado, ComTodosOsGrupos(n),
      [](const nfe::TNFe& nfe) {
        // Seven groups are summed, hence 7 * n below: 14 000 for n = 2000. The lacres inside each
        // vol are read but not counted.
        return nfe.Transp.Vol.Count() + nfe.pag.Count() + nfe.Ide.NFref.Count() +
               nfe.autXML.Count() + nfe.InfAdic.obsCont.Count() + nfe.InfAdic.obsFisco.Count() +
               nfe.InfAdic.procRef.Count();
      },
      static_cast<std::size_t>(7 * n));
}
BENCHMARK(BM_NFeComTodosOsGrupos)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
