// The text conversions run over whole documents several times per load: an
// XML-like text of about 6 KB, all ASCII or with some Portuguese accents.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "xml/Texto.h"

namespace {

// Each benchmark picks the plain or the accented sample, converts it if needed to the input form
// of the function under test, and hands both to a shared timing loop. Argument 0 selects the ASCII
// text and 1 the accented one. Samples are built once and shared by reference, and the preparation
// of inputs stays outside the measured time.
constexpr std::size_t kTamanho = 6 * 1024;

std::string Documento(bool acentos) {
  const std::string item =
      acentos ? "<det nItem=\"1\"><prod><cProd>00016</cProd><xProd>Pão de açúcar orgânico</xProd>"
                "<uCom>UND</uCom><vProd>3.25</vProd></prod><infAdProd>Informação adicional do "
                "produto — válida até março</infAdProd></det>\n"
              : "<det nItem=\"1\"><prod><cProd>00016</cProd><xProd>Pao de acucar organico</xProd>"
                "<uCom>UND</uCom><vProd>3.25</vProd></prod><infAdProd>Informacao adicional do "
                "produto - valida ate marco</infAdProd></det>\n";
  // Whole items are added until the size is reached, so the text can exceed 6144 bytes by less
  // than one item.
  std::string utf8;
  while (utf8.size() < kTamanho) utf8 += item;
  return utf8;
}

// The first call builds both samples, whichever is asked for, and the references stay valid until
// the program ends.
const Texto& Amostra(bool acentos) {
  static const Texto ascii = Utf8ToTexto(Documento(false));
  static const Texto acentuado = Utf8ToTexto(Documento(true));
  return acentos ? acentuado : ascii;
}

// The output is created and destroyed in each iteration, so its allocation is part of the cost.
// Passing its data pointer to DoNotOptimize keeps the conversion from being removed as unused.
template <typename Entrada, typename Funcao>
void Medir(benchmark::State& estado, const Entrada& entrada, Funcao funcao) {
  for (auto _ : estado) {
    auto saida = funcao(entrada);
    benchmark::DoNotOptimize(saida.data());
  }
  // Items are input units: bytes or UTF-16 characters.
  estado.SetItemsProcessed(estado.iterations() * static_cast<int64_t>(entrada.size()));
}

void BM_Widen(benchmark::State& estado) {
  const std::string bytes = Narrow(Amostra(estado.range(0) != 0));
  Medir(estado, bytes, [](const std::string& b) { return Widen(b); });
}
BENCHMARK(BM_Widen)->Arg(0)->Arg(1);

void BM_Narrow(benchmark::State& estado) {
  Medir(estado, Amostra(estado.range(0) != 0), [](const Texto& t) { return Narrow(t); });
}
BENCHMARK(BM_Narrow)->Arg(0)->Arg(1);

// Items here are UTF-8 bytes, so "ã" counts as two and the long dash as three, while the opposite
// conversion counts each as one. The two rates on accented text are therefore not directly
// comparable.
void BM_Utf8ToTexto(benchmark::State& estado) {
  const std::string utf8 = TextoToUtf8(Amostra(estado.range(0) != 0));
  Medir(estado, utf8, [](const std::string& u) { return Utf8ToTexto(u); });
}
BENCHMARK(BM_Utf8ToTexto)->Arg(0)->Arg(1);

void BM_TextoToUtf8(benchmark::State& estado) {
  Medir(estado, Amostra(estado.range(0) != 0), [](const Texto& t) { return TextoToUtf8(t); });
}
BENCHMARK(BM_TextoToUtf8)->Arg(0)->Arg(1);

void BM_UpperAscii(benchmark::State& estado) {
  Medir(estado, Amostra(estado.range(0) != 0), [](const Texto& t) { return UpperAscii(t); });
}
BENCHMARK(BM_UpperAscii)->Arg(0)->Arg(1);

void BM_LowerAscii(benchmark::State& estado) {
  Medir(estado, Amostra(estado.range(0) != 0), [](const Texto& t) { return LowerAscii(t); });
}
BENCHMARK(BM_LowerAscii)->Arg(0)->Arg(1);

}  // namespace
