// Peak memory of loading one large NF-e file, measured in the process: the
// resident high-water mark is reset just before the load (Linux), and the
// counters give the peak growth in megabytes and as a multiple of the file's
// size, and what the loaded document keeps: as the document set loads by
// default (items and original kept), and as the run and the audit load
// (neither kept). The files are UTF-8 with accents, as real ones are. Run one
// benchmark per process for clean figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "nfe/NFeNotasFiscais.h"

namespace {

// VmRSS or VmHWM of /proc/self/status in kB; 0 where there is none.
long LinhaStatus(const std::string& nome) {
  std::ifstream status("/proc/self/status");
  for (std::string linha; std::getline(status, linha);)
    if (linha.starts_with(nome + ":")) return std::stol(linha.substr(nome.size() + 1));
  return 0;
}

// Forgets the high-water mark, so that it starts again from the current size.
void ReiniciarPico() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

std::string Item(long n) {
  const std::string numero = std::to_string(n);
  return R"(<det nItem=")" + numero + R"("><prod><cProd>P)" + numero +
         "</cProd><cEAN>7891000100103</cEAN><xProd>PRODUTO DE TESTE CAF\xC3\x89 " + numero +
         "</xProd><NCM>04012010</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
         "<vUnCom>1.0000000000</vUnCom><vProd>1.00</vProd><uTrib>UN</uTrib><qTrib>1.0000</qTrib>"
         "<vUnTrib>1.0000000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMSSN102>"
         "<orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>\r\n";
}

// An NF-e of `itens` items, then `texto` bytes of additional information.
std::filesystem::path Escrever(long itens, long texto) {
  const auto caminho =
      std::filesystem::temp_directory_path() /
      ("tessarin-memoria-" + std::to_string(itens) + "-" + std::to_string(texto) + ".xml");
  std::ofstream arquivo(caminho, std::ios::binary);
  arquivo
      << R"(<?xml version="1.0" encoding="UTF-8"?><NFe><infNFe Id="NFe35240512345678000190650010000123451000123456" versao="4.00">)"
         "<ide><cUF>35</cUF><mod>65</mod><serie>1</serie><nNF>12345</nNF></ide>\r\n";
  for (long i = 1; i <= itens; ++i) arquivo << Item(i);
  arquivo << "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total><infAdic><infCpl>";
  std::string bloco;
  while (bloco.size() < (1 << 16)) bloco += "informa\xC3\xA7\xC3\xA3o ";
  for (long escrito = 0; escrito < texto; escrito += static_cast<long>(bloco.size()))
    arquivo << bloco;
  arquivo << "</infCpl></infAdic></infNFe></NFe>\r\n";
  return caminho;
}

void BM_Memoria(benchmark::State& estado, long itens, long texto, bool comoApuracao) {
  const auto caminho = Escrever(itens, texto);
  const double tamanhoMb = static_cast<double>(std::filesystem::file_size(caminho)) / 1048576.0;
  double picoMb = 0, depoisMb = 0;
  for (auto _ : estado) {
    nfe::TComponenteNFe componente;
    componente.Configuracoes.Leitura.ManterItens = !comoApuracao;
    componente.Configuracoes.Leitura.ManterOriginal = !comoApuracao;
    ReiniciarPico();
    const long antes = LinhaStatus("VmRSS");
    componente.NotasFiscais.LoadFromFile(caminho);
    picoMb = static_cast<double>(LinhaStatus("VmHWM") - antes) / 1024.0;
    depoisMb = static_cast<double>(LinhaStatus("VmRSS") - antes) / 1024.0;
    if (componente.NotasFiscais[0].NFe().Det.Count() !=
        static_cast<std::size_t>(comoApuracao ? 0 : itens))
      estado.SkipWithError("itens perdidos");
  }
  std::filesystem::remove(caminho);
  estado.counters["arquivo_mb"] = tamanhoMb;
  estado.counters["pico_mb"] = picoMb;
  estado.counters["pico_por_tamanho"] = picoMb / tamanhoMb;
  // What the loaded document keeps (its model and its original text).
  estado.counters["retido_mb"] = depoisMb;
}

// Each document as the set loads it by default and as the run and the audit load it.
BENCHMARK_CAPTURE(BM_Memoria, NFeCom100000Itens, 100000, 0, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Memoria, NFeDe100MB, 10, 100L << 20, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Memoria, NFeCom100000ItensComoApuracao, 100000, 0, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Memoria, NFeDe100MBComoApuracao, 10, 100L << 20, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
