/*
 * Turns an export table into an Excel workbook through libxlsxwriter, or, in a build without the
 * library, reports that it is unavailable and throws. The table is validated and summarised before
 * the workbook exists; then the sheet of rows and the summary sheet are filled from that same
 * summary, so both show the same totals. One object owns the open workbook and the cell formats
 * that the sheet writers share. Library error codes become EExportacao through one checking
 * function, and the workbook must be closed explicitly for a failed write to be noticed, since its
 * destructor ignores the result.
 */
#include "exportacao/Xlsx.h"

#include "exportacao/GravacaoArquivo.h"
#include "exportacao/NumerosSemLocale.h"

#ifdef TESSARIN_XLSX

#include <fcntl.h>
#include <xlsxwriter.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace exportacao {

namespace {

#ifdef _WIN32
// The name in the ANSI code page, or nothing when a character is not in it.
std::optional<std::string> Ansi(const std::wstring& nome) {
  // WideCharToMultiByte fails on a length of zero, so an empty name is answered here.
  if (nome.empty()) return std::string();
  BOOL perdeu = FALSE;
  const int tamanho = static_cast<int>(nome.size());
  // The first call measures and the second converts. Without best-fit mapping, a letter outside
  // the page sets perdeu instead of becoming a lookalike, which would name a different file.
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, nome.data(), tamanho, nullptr, 0,
                                    nullptr, &perdeu);
  if (n <= 0 || perdeu) return std::nullopt;
  std::string r(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, nome.data(), tamanho, r.data(), n, nullptr,
                      &perdeu);
  if (perdeu) return std::nullopt;
  return r;
}

// libxlsxwriter built with MinGW opens its file with fopen, whose names are
// in the ANSI code page: a name outside it is given in its short (8.3) form,
// which only a file that exists has.
std::string NomeParaFopen(const std::filesystem::path& arquivo) {
  if (auto ansi = Ansi(arquivo.native())) return *ansi;
  // The file is created empty and closed at once, so that it has a short name to ask for and fopen
  // can open it again by that name.
  HANDLE h = CreateFileW(arquivo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw EExportacao(std::string("o arquivo não pôde ser criado"));
  CloseHandle(h);
  std::wstring curto(MAX_PATH, L'\0');
  DWORD n = GetShortPathNameW(arquivo.c_str(), curto.data(), static_cast<DWORD>(curto.size()));
  // When the buffer is too small the call returns the size needed, terminator included; on success
  // it returns the length without the terminator. So n above the buffer size means grow and ask
  // again.
  if (n > curto.size()) {
    curto.resize(n);
    n = GetShortPathNameW(arquivo.c_str(), curto.data(), static_cast<DWORD>(curto.size()));
  }
  // Zero, for a failed call, or a size still too large leaves the name empty. The next test must
  // then check for empty, because Ansi turns an empty name into an empty string, not into nothing.
  curto.resize(n <= curto.size() ? n : 0);
  if (auto ansi = Ansi(curto); ansi && !curto.empty()) return *ansi;
  throw EExportacao(
      std::string("o caminho tem letras fora da página de código do Windows e não tem nome curto"));
}
#else
// Here the path's own bytes go to fopen unchanged, so no short name is needed.
std::string NomeParaFopen(const std::filesystem::path& arquivo) {
  return arquivo.string();
}
#endif

// "A", "Z", "AA"...
std::string LetraColuna(std::size_t coluna) {
  // Base 26 without a zero digit, hence the n - 1 at each step. Column 27 gives n = 28: 27 % 26 =
  // 1 is 'B', then n = 27 / 26 = 1 is 'A', placed in front: "AB".
  std::string r;
  for (std::size_t n = coluna + 1; n > 0; n = (n - 1) / 26)
    r.insert(r.begin(), static_cast<char>('A' + (n - 1) % 26));
  return r;
}

// Characters of UTF-8 text, for column widths.
std::size_t Largura(const std::string& s) {
  // Counts the bytes that start a character, skipping the 10xxxxxx continuation bytes: "NÃO" takes
  // four bytes and counts as 3.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A sheet's name: at most 31 characters, none of []:*?/\.
std::string NomePlanilha(const std::string& titulo) {
  std::string r;
  std::size_t caracteres = 0;
  for (char c : titulo) {
    if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) continue;
    // Dropped characters are not counted. The break comes at the first byte of the 32nd character,
    // before it is appended, so a multi-byte character is never cut in half.
    if ((c & 0xC0) != 0x80 && ++caracteres > 31) break;
    r += c;
  }
  // A title equal to the summary sheet's name would clash with that sheet, as a workbook cannot
  // hold two sheets of one name.
  return r.empty() || r == kPlanilhaResumo ? "Dados" : r;
}

// The library's failure in our words; for a failed write or read, the
// system's reason when errno holds one.
std::string Causa(lxw_error erro, int sistema) {
  switch (erro) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return "faltou memória";
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return sistema ? CausaDoSistema(sistema) : "a gravação da planilha falhou";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return "um texto passa do tamanho que a planilha aceita";
    default:
      return "a planilha não pôde ser montada (erro " + std::to_string(static_cast<int>(erro)) +
             " da biblioteca)";
  }
}

// Reads errno right after the failed call. Causa uses it just for file errors, and the steps that
// open and close the workbook clear it first so that an older value is not reported.
void Verificar(lxw_error erro) {
  if (erro != LXW_NO_ERROR) throw EExportacao(Causa(erro, errno));
}

// libxlsxwriter prints its own English lines on standard error; while a
// workbook is written they go to /dev/null and its failures come back as ours.
class TErroPadraoCalado {
 public:
#ifdef _WIN32
  TErroPadraoCalado() {
    // Flushed before the switch, so that text already buffered still reaches the real standard
    // error.
    std::fflush(stderr);
    guardado_ = _dup(_fileno(stderr));
    const int nulo = _open("NUL", _O_WRONLY);
    // Redirects only when the original was saved, since otherwise it could not be put back.
    if (guardado_ >= 0 && nulo >= 0) _dup2(nulo, _fileno(stderr));
    if (nulo >= 0) _close(nulo);
  }
  ~TErroPadraoCalado() {
    // Flushes while the descriptor still points at the null device, so the library's buffered
    // lines are dropped there and not shown after the restore.
    std::fflush(stderr);
    if (guardado_ < 0) return;
    _dup2(guardado_, _fileno(stderr));
    _close(guardado_);
  }
#else
  TErroPadraoCalado() {
    std::fflush(stderr);
    // The saved copy is close-on-exec, so a program started meanwhile does not inherit it. The
    // dup2 below does not carry that flag over, so descriptor 2 itself stays inheritable.
    guardado_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (guardado_ >= 0 && nulo >= 0) dup2(nulo, STDERR_FILENO);
    if (nulo >= 0) close(nulo);
  }
  ~TErroPadraoCalado() {
    std::fflush(stderr);
    if (guardado_ < 0) return;
    dup2(guardado_, STDERR_FILENO);
    close(guardado_);
  }
#endif
  TErroPadraoCalado(const TErroPadraoCalado&) = delete;
  TErroPadraoCalado& operator=(const TErroPadraoCalado&) = delete;

 private:
  int guardado_ = -1;
};

// Owns the workbook from creation to close. The formats belong to the workbook and are freed with
// it, so they must not be used after Fechar.
class Pasta {
 public:
  explicit Pasta(const std::filesystem::path& arquivo) {
    errno = 0;
    livro_ = workbook_new(NomeParaFopen(arquivo).c_str());
    // Throwing here skips the destructor, and there is no workbook to close yet.
    if (!livro_) throw EExportacao(Causa(LXW_ERROR_CREATING_XLSX_FILE, errno));
    negrito_ = workbook_add_format(livro_);
    format_set_bold(negrito_);
    moeda_ = workbook_add_format(livro_);
    format_set_num_format(moeda_, kFormatoMoedaXlsx);
    moedaNegrito_ = workbook_add_format(livro_);
    format_set_num_format(moedaNegrito_, kFormatoMoedaXlsx);
    format_set_bold(moedaNegrito_);
    inteiro_ = workbook_add_format(livro_);
    format_set_num_format(inteiro_, "0");
    inteiroNegrito_ = workbook_add_format(livro_);
    format_set_num_format(inteiroNegrito_, "0");
    format_set_bold(inteiroNegrito_);
  }
  ~Pasta() {
    if (livro_) workbook_close(livro_);  // after a failure: the caller removes the file
  }
  Pasta(const Pasta&) = delete;
  Pasta& operator=(const Pasta&) = delete;

  void Fechar() {
    // The pointer is cleared before closing because workbook_close frees the workbook even when it
    // fails; otherwise the destructor would close it a second time as the exception leaves.
    lxw_workbook* livro = livro_;
    livro_ = nullptr;
    errno = 0;
    Verificar(workbook_close(livro));
  }

  lxw_workbook* livro_ = nullptr;
  lxw_format *negrito_, *moeda_, *moedaNegrito_, *inteiro_, *inteiroNegrito_;
};

// Text is written as a string, so "00123" keeps its zeros and "=A1" does not become a formula. A
// std::monostate matches no branch and leaves the cell blank, which SUBTOTAL skips.
void EscreverCelula(Pasta& p, lxw_worksheet* ws, lxw_row_t l, lxw_col_t c, const TCelula& celula) {
  if (const auto* s = std::get_if<std::string>(&celula))
    Verificar(worksheet_write_string(ws, l, c, s->c_str(), nullptr));
  else if (const auto* n = std::get_if<std::int64_t>(&celula))
    Verificar(worksheet_write_number(ws, l, c, static_cast<double>(*n), p.inteiro_));
  else if (const auto* v = std::get_if<Currency>(&celula))
    Verificar(worksheet_write_number(ws, l, c, v->ToDouble(), p.moeda_));
}

// Each column takes its widest content plus one, capped at 70 so that a long path does not stretch
// the sheet. Amounts are not measured: with the title "Valor" the width is max(5 + 3, 16) + 1 =
// 17. Indexing linha[c] relies on the rows having been validated.
void Larguras(lxw_worksheet* ws, const TTabelaExportavel& t) {
  for (std::size_t c = 0; c < t.Colunas.size(); ++c) {
    std::size_t largura = Largura(t.Colunas[c].Titulo) + 3;  // room for the filter button
    if (t.Colunas[c].Tipo == TTipoColuna::Moeda) largura = std::max<std::size_t>(largura, 16);
    for (const TLinha& linha : t.Linhas)
      if (const auto* s = std::get_if<std::string>(&linha[c]))
        largura = std::max(largura, Largura(*s));
      else if (const auto* n = std::get_if<std::int64_t>(&linha[c]))
        largura = std::max(largura, std::to_string(*n).size());
    const auto col = static_cast<lxw_col_t>(c);
    Verificar(worksheet_set_column(
        ws, col, col, static_cast<double>(std::min<std::size_t>(largura + 1, 70)), nullptr));
  }
}

// The totals row under the rows: SUBTOTAL counts the visible statuses and
// sums the visible amounts; the cached results are those of every row.
void LinhaTotais(Pasta& p, lxw_worksheet* ws, const TTabelaExportavel& t, const TResumo& r) {
  // The library counts rows from 0 and formulas from 1, so the same number means two different
  // rows. With 3 rows, the data fill sheet rows 2 to 4, ultima is "4", and linha = 4 is the fifth
  // row, just below them.
  const auto linha = static_cast<lxw_row_t>(t.Linhas.size() + 1);
  const std::string ultima = std::to_string(t.Linhas.size() + 1);
  auto faixa = [&](std::size_t c) { return LetraColuna(c) + "2:" + LetraColuna(c) + ultima; };
  Verificar(worksheet_write_string(ws, linha, 0, "Total", p.negrito_));
  const auto situacao = static_cast<lxw_col_t>(t.ColunaSituacao);
  // With the status in the first column its count would overwrite the "Total" label, so it is left
  // out.
  if (situacao != 0)
    Verificar(worksheet_write_formula_num(
        ws, linha, situacao, ("=SUBTOTAL(103," + faixa(t.ColunaSituacao) + ")").c_str(),
        p.inteiroNegrito_, static_cast<double>(r.Total.Quantidade)));
  for (std::size_t i = 0; i < r.ColunasMoeda.size(); ++i) {
    // ColunasMoeda and Somas run in parallel: entry i of one is the sheet column of entry i of the
    // other.
    const std::size_t c = r.ColunasMoeda[i];
    Verificar(worksheet_write_formula_num(ws, linha, static_cast<lxw_col_t>(c),
                                          ("=SUBTOTAL(109," + faixa(c) + ")").c_str(),
                                          p.moedaNegrito_, r.Total.Somas[i].ToDouble()));
  }
}

// On paper: A4 landscape, as wide as the page, the titles on every page.
void ParaImprimir(lxw_worksheet* ws) {
  constexpr std::uint8_t kA4 = 9;
  worksheet_set_paper(ws, kA4);
  worksheet_set_landscape(ws);
  // One page wide; a height of 0 lets the rows run over as many pages as they need.
  worksheet_fit_to_pages(ws, 1, 0);
  Verificar(worksheet_repeat_rows(ws, 0, 0));
}

// Table row l goes to sheet row l + 1, below the titles. There must be at least one column,
// because the filter's last column is the count minus one.
void PlanilhaLinhas(Pasta& p, const TTabelaExportavel& t, const TResumo& r) {
  lxw_worksheet* ws = workbook_add_worksheet(p.livro_, NomePlanilha(t.Titulo).c_str());
  if (!ws) throw EExportacao(std::string("a planilha não pôde ser criada"));
  for (std::size_t c = 0; c < t.Colunas.size(); ++c)
    Verificar(worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), t.Colunas[c].Titulo.c_str(),
                                     p.negrito_));
  for (std::size_t l = 0; l < t.Linhas.size(); ++l)
    for (std::size_t c = 0; c < t.Colunas.size(); ++c)
      EscreverCelula(p, ws, static_cast<lxw_row_t>(l + 1), static_cast<lxw_col_t>(c),
                     t.Linhas[l][c]);
  worksheet_freeze_panes(ws, 1, 0);
  // The range ends at the last data row, so the totals row below stays outside the filter and is
  // not hidden or sorted with the rows.
  Verificar(worksheet_autofilter(ws, 0, 0, static_cast<lxw_row_t>(t.Linhas.size()),
                                 static_cast<lxw_col_t>(t.Colunas.size() - 1)));
  Larguras(ws, t);
  if (t.SomaTotal) LinhaTotais(p, ws, t, r);
  ParaImprimir(ws);
}

// Rows go down in order through l: the title, the label and value pairs, a blank row, the
// headings, then one row per status. With no filter texts the pairs take rows 1 to 3, the headings
// row 5 and the first status row 6, counted from 0; each filter text present moves the rest down
// by one.
void PlanilhaResumo(Pasta& p, const TTabelaExportavel& t, const TResumo& r) {
  lxw_worksheet* ws = workbook_add_worksheet(p.livro_, kPlanilhaResumo);
  if (!ws) throw EExportacao(std::string("a planilha não pôde ser criada"));
  Verificar(worksheet_write_string(ws, 0, 0, t.Titulo.c_str(), p.negrito_));
  std::vector<std::pair<std::string, std::string>> dados = {
      {"Pasta", t.Pasta}, {"Tipo", t.Tipo}, {"Data", TextoDataHora(t.DataHora)}};
  // What a filter left out, when one chose the rows.
  for (const auto& [rotulo, valor] :
       {std::pair{"Filtro", &t.Filtro}, std::pair{"Pesquisa", &t.Busca},
        std::pair{"Fora do arquivo", &t.Omitidas}})
    if (!valor->empty()) dados.emplace_back(rotulo, *valor);
  lxw_row_t l = 1;
  for (const auto& [rotulo, valor] : dados) {
    Verificar(worksheet_write_string(ws, l, 0, rotulo.c_str(), p.negrito_));
    Verificar(worksheet_write_string(ws, l++, 1, valor.c_str(), nullptr));
  }
  ++l;
  Verificar(worksheet_write_string(ws, l, 0, "Situação", p.negrito_));
  Verificar(worksheet_write_string(ws, l, 1, "Quantidade", p.negrito_));
  for (std::size_t i = 0; i < r.ColunasMoeda.size(); ++i)
    Verificar(worksheet_write_string(ws, l, static_cast<lxw_col_t>(i + 2),
                                     t.Colunas[r.ColunasMoeda[i]].Titulo.c_str(), p.negrito_));
  // Moves to the next row before writing, so l must be at the last written row, at first the
  // headings. Amounts start at column 2, in the order of the headings above.
  auto linha = [&](const TResumoSituacao& s, bool total) {
    ++l;
    Verificar(worksheet_write_string(ws, l, 0, s.Situacao.c_str(), total ? p.negrito_ : nullptr));
    Verificar(worksheet_write_number(ws, l, 1, static_cast<double>(s.Quantidade),
                                     total ? p.inteiroNegrito_ : p.inteiro_));
    for (std::size_t i = 0; i < s.Somas.size(); ++i)
      Verificar(worksheet_write_number(ws, l, static_cast<lxw_col_t>(i + 2), s.Somas[i].ToDouble(),
                                       total ? p.moedaNegrito_ : p.moeda_));
  };
  for (const TResumoSituacao& s : r.Situacoes) linha(s, false);
  if (t.SomaTotal) linha(r.Total, true);
  Verificar(worksheet_set_column(ws, 0, 0, 18, nullptr));
  Verificar(worksheet_set_column(ws, 1, 1, 14, nullptr));
  Verificar(
      worksheet_set_column(ws, 2, static_cast<lxw_col_t>(r.ColunasMoeda.size() + 1), 18, nullptr));
}

}  // namespace

bool XlsxDisponivel() {
  return true;
}

void GravarXlsx(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela) {
  // Comes before any file is touched, so a malformed table leaves the destination alone; the sheet
  // writers index cells without checking again.
  const TResumo resumo = Resumir(tabela);
  if (tabela.Colunas.empty()) throw EExportacao(std::string("a tabela não tem colunas"));
  GravarSubstituindo(arquivo, [&](const std::filesystem::path& temporario) {
    // Both guards are declared before the workbook so that they outlive it: when an exception
    // closes it through its destructor, they are still in force.
    const TNumerosSemLocale numeros;
    TErroPadraoCalado calado;
    Pasta p(temporario);
    // The property field is a non-const char pointer, so it gets a local copy instead of the
    // caller's title.
    std::string titulo = tabela.Titulo;
    lxw_doc_properties propriedades{};
    propriedades.title = titulo.data();
    Verificar(workbook_set_properties(p.livro_, &propriedades));
    PlanilhaLinhas(p, tabela, resumo);
    PlanilhaResumo(p, tabela, resumo);
    // Closing is what writes the workbook out, so it happens inside the callback, where a failure
    // can still be thrown to GravarSubstituindo.
    p.Fechar();
  });
}

}  // namespace exportacao

#else

namespace exportacao {

bool XlsxDisponivel() {
  return false;
}

void GravarXlsx(const std::filesystem::path& arquivo, const TTabelaExportavel&) {
  throw EExportacao("não foi possível gravar " + CaminhoUtf8(arquivo) +
                    ": esta compilação não grava planilhas do Excel");
}

}  // namespace exportacao

#endif
