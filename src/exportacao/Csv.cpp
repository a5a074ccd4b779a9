/*
 * Turns a table into semicolon-separated text, on a stream or in a file. CampoCsv() picks a cell's
 * form by the type it holds, titles and text cells go through CampoTexto(), and GravarCsv() runs
 * EscreverCsv() on a temporary file that then replaces the target.
 */
#include "exportacao/Csv.h"

#include <cerrno>
#include <fstream>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"

namespace exportacao {

namespace {

bool PareceFormula(const std::string& s) {
  return !s.empty() && std::string_view("=+-@\t\r").find(s.front()) != std::string_view::npos;
}

std::string CampoTexto(const std::string& s) {
  const bool formula = PareceFormula(s);
  // "," and tab too: the import dialog may split at them as well.
  if (!formula && s.find_first_of(";,\t\"\r\n") == std::string::npos) return s;
  // The apostrophe goes inside the quotes: =1+1 becomes "'=1+1", while a"b becomes "a""b".
  std::string r = formula ? "\"'" : "\"";
  for (char c : s) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + '"';
}

struct Campo {
  std::string operator()(const std::string& s) const { return CampoTexto(s); }
  std::string operator()(std::int64_t n) const { return std::to_string(n); }
  // Quoted: a reader that also splits at "," (LibreOffice's import dialog
  // ticks "Vírgula" beside "Ponto e vírgula") keeps "149,08" whole.
  std::string operator()(Currency v) const { return '"' + TextoDecimal(v, ',') + '"'; }
  std::string operator()(std::monostate) const { return {}; }
};

}  // namespace

std::string CampoCsv(const TCelula& celula) {
  return std::visit(Campo{}, celula);
}

void EscreverCsv(std::ostream& saida, const TTabelaExportavel& tabela) {
  Validar(tabela);
  saida << kBomUtf8;
  for (std::size_t c = 0; c < tabela.Colunas.size(); ++c)
    saida << (c ? ";" : "") << CampoTexto(tabela.Colunas[c].Titulo);
  saida << "\r\n";
  for (const TLinha& linha : tabela.Linhas) {
    for (std::size_t c = 0; c < linha.size(); ++c) saida << (c ? ";" : "") << CampoCsv(linha[c]);
    saida << "\r\n";
  }
}

void GravarCsv(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela) {
  // Checked ahead of GravarSubstituindo(), so that a table rejected here creates no temporary
  // file.
  Validar(tabela);
  GravarSubstituindo(arquivo, [&](const std::filesystem::path& temporario) {
    // Binary, or Windows would turn each CR LF into CR CR LF.
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    if (!f) throw EExportacao(CausaDoSistema(errno));
    EscreverCsv(f, tabela);
    // Pushes out the buffered bytes so that a full disk shows in the check below, before the
    // temporary file replaces the target.
    f.flush();
    if (!f) throw EExportacao(CausaDoSistema(errno));
  });
}

}  // namespace exportacao
