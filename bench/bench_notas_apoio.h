#pragma once
// A folder of generated NFC-e files whose keys are spread over a booked table
// of bench::BaseComLinhas; every tenth total differs from the books by
// 0.0001. Made once per process and removed at its end. With `itens` > 1
// each document carries that many items (5 give a file of about 5 KB).
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench_consulta_apoio.h"
#include "xml/Currency.h"

namespace bench {

class PastaDeNotas {
 public:
  // `guardada`: the folder is made there once (a ".completa" file marks it
  // done) and kept, for a later process to read again.
  PastaDeNotas(int arquivos, long linhas, int itens = 1, std::filesystem::path guardada = {})
      : pasta_(guardada.empty() ? std::filesystem::temp_directory_path() /
                                      ("tessarin_bench_notas_" + std::to_string(getpid()) + "_" +
                                       std::to_string(arquivos))
                                : guardada),
        remover_(guardada.empty()) {
    const std::filesystem::path completa = pasta_ / ".completa";
    if (!remover_ && std::filesystem::exists(completa)) return;
    std::filesystem::remove_all(pasta_);
    std::filesystem::create_directories(pasta_);
    const std::filesystem::path origem =
        std::filesystem::path(TESSARIN_SOURCE_DIR) / "tests/run/fixtures/nfce/101_confere.xml";
    std::ifstream f(origem, std::ios::binary);
    std::stringstream modelo;
    modelo << f.rdbuf();
    if (!f || modelo.str().empty()) throw std::runtime_error("cannot read " + origem.string());
    const std::string texto = ComItens(modelo.str(), itens);
    // More files than rows: one row each, those past the table not booked.
    for (int n = 0; n < arquivos; ++n) Escrever(texto, n, std::max(1L, linhas / arquivos));
    if (!remover_) std::ofstream(completa) << arquivos << '\n';
  }
  ~PastaDeNotas() {
    if (remover_) std::filesystem::remove_all(pasta_);
  }
  PastaDeNotas(const PastaDeNotas&) = delete;
  PastaDeNotas& operator=(const PastaDeNotas&) = delete;
  const std::filesystem::path& Caminho() const { return pasta_; }

 private:
  static std::string Substituir(std::string s, const std::string& de, const std::string& para) {
    for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
      s.replace(p, de.size(), para);
    return s;
  }
  // The model's single item repeated, numbered 1..itens, with a longer description.
  static std::string ComItens(const std::string& modelo, int itens) {
    if (itens <= 1) return modelo;
    const std::size_t inicio = modelo.find("<det nItem=\"1\">");
    const std::size_t fim = modelo.find("</det>") + 6;
    if (inicio == std::string::npos || fim < inicio) throw std::runtime_error("model without det");
    const std::string det = Substituir(
        modelo.substr(inicio, fim - inicio), "<xProd>Produto</xProd>",
        "<xProd>PRODUTO DE TESTE COM DESCRICAO LONGA " + std::string(300, 'X') + "</xProd>");
    std::string dets;
    for (int i = 1; i <= itens; ++i)
      dets += Substituir(det, "<det nItem=\"1\">", "<det nItem=\"" + std::to_string(i) + "\">");
    return modelo.substr(0, inicio) + dets + modelo.substr(fim);
  }
  void Escrever(const std::string& modelo, int n, long passo) {
    long linha = static_cast<long>(n) * passo + 7;
    // The booked total of the row: MOD(I, 100000) / 100.0 keeps one decimal in SQL dialect 3.
    Currency total = Currency::FromRaw((linha % 100000) / 10 * 1000 + (n % 10 == 0 ? 1 : 0));
    std::string doc = Substituir(modelo, "35240611222333000181650010000001011000001010",
                                 TextoToUtf8(ChaveDaLinha(linha)));
    doc = Substituir(doc, "<nNF>101</nNF>", "<nNF>" + std::to_string(n + 1) + "</nNF>");
    doc = Substituir(doc, "10.50", total.ToString4());
    std::ofstream(pasta_ / ("NFCe-" + std::to_string(100000 + n) + ".xml")) << doc;
  }
  std::filesystem::path pasta_;
  bool remover_;
};

}  // namespace bench
