// The month-closing report as a workbook (libxlsxwriter), one sheet per section.
#include "exportacao/GravacaoArquivo.h"
#include "exportacao/NumerosSemLocale.h"
#include "exportacao/RelatorioMes.h"
#include "exportacao/Xlsx.h"

#ifdef TESSARIN_XLSX

#include <xlsxwriter.h>

#include <algorithm>

namespace exportacao {

namespace {

// Turns the library's error codes into exceptions, so a failed write ends the export before the
// new file takes the place of the old one.
void Verificar(lxw_error erro) {
  if (erro != LXW_NO_ERROR) throw EExportacao(std::string(lxw_strerror(erro)));
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "Número" has 7 bytes but
// counts as 6.
std::size_t Caracteres(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Owns the workbook and the formats shared by the sheets. Fechar is the normal end and reports
// errors; the destructor closes only what an exception left open, and ignores the result.
class TLivro {
 public:
  explicit TLivro(const std::filesystem::path& arquivo) {
    livro_ = workbook_new(arquivo.string().c_str());
    if (!livro_) throw EExportacao(std::string("o arquivo não pôde ser criado"));
    negrito_ = workbook_add_format(livro_);
    format_set_bold(negrito_);
    titulo_ = workbook_add_format(livro_);
    format_set_bold(titulo_);
    format_set_font_size(titulo_, 14);
    moeda_ = workbook_add_format(livro_);
    format_set_num_format(moeda_, kFormatoMoedaXlsx);
    inteiro_ = workbook_add_format(livro_);
    format_set_num_format(inteiro_, "0");
    linha_ = workbook_add_format(livro_);
    format_set_bottom(linha_, LXW_BORDER_THIN);
  }
  ~TLivro() {
    if (livro_) workbook_close(livro_);  // after a failure: the caller removes the file
  }
  TLivro(const TLivro&) = delete;
  TLivro& operator=(const TLivro&) = delete;

  lxw_worksheet* Planilha(const std::string& nome) {
    lxw_worksheet* ws = workbook_add_worksheet(livro_, nome.c_str());
    if (!ws) throw EExportacao("a planilha " + nome + " não pôde ser criada");
    return ws;
  }

  // The pointer is cleared before closing because workbook_close frees the workbook even when it
  // fails; the destructor would otherwise close it a second time.
  void Fechar() {
    lxw_workbook* livro = livro_;
    livro_ = nullptr;
    Verificar(workbook_close(livro));
  }

  lxw_workbook* livro_ = nullptr;
  // These belong to the workbook and are freed with it, so they are not to be used after Fechar.
  lxw_format *negrito_, *titulo_, *moeda_, *inteiro_, *linha_;
};

void Texto(lxw_worksheet* ws, lxw_row_t l, lxw_col_t c, const std::string& s,
           lxw_format* f = nullptr) {
  Verificar(worksheet_write_string(ws, l, c, s.c_str(), f));
}

// An empty cell matches no branch and writes nothing. Integers pass through double, which is exact
// up to 2^53.
void Celula(TLivro& p, lxw_worksheet* ws, lxw_row_t l, lxw_col_t c, const TCelula& celula) {
  if (const auto* s = std::get_if<std::string>(&celula))
    Texto(ws, l, c, *s);
  else if (const auto* n = std::get_if<std::int64_t>(&celula))
    Verificar(worksheet_write_number(ws, l, c, static_cast<double>(*n), p.inteiro_));
  else if (const auto* v = std::get_if<Currency>(&celula))
    Verificar(worksheet_write_number(ws, l, c, v->ToDouble(), p.moeda_));
}

// On paper: A4, as wide as the page, the titles on every page.
void ParaImprimir(lxw_worksheet* ws, bool paisagem, lxw_row_t titulos) {
  constexpr std::uint8_t kA4 = 9;
  worksheet_set_paper(ws, kA4);
  if (paisagem)
    worksheet_set_landscape(ws);
  else
    worksheet_set_portrait(ws);
  // One page wide and, by the 0, as many pages tall as the rows need.
  worksheet_fit_to_pages(ws, 1, 0);
  Verificar(worksheet_repeat_rows(ws, titulos, titulos));
}

// One table sheet: the CNPJ first when there are several stores, then the
// section's columns; its rows store by store, then those of no store.
class TPlanilhaSecao {
 public:
  TPlanilhaSecao(TLivro& p, const std::string& nome, const std::vector<TColunaRelatorio>& colunas,
                 bool comCnpj)
      : p_(p), ws_(p.Planilha(nome)), comCnpj_(comCnpj) {
    std::vector<std::string> titulos;
    if (comCnpj_) titulos.push_back("CNPJ");
    for (const TColunaRelatorio& c : colunas) titulos.push_back(c.Titulo);
    for (std::size_t c = 0; c < titulos.size(); ++c) {
      Texto(ws_, 0, static_cast<lxw_col_t>(c), titulos[c], p_.negrito_);
      // A starting width that Largo can only raise: "Número" gives 6 + 3 = 9, and Concluir sets
      // the column to 10.
      larguras_.push_back(Caracteres(titulos[c]) + 3);
    }
    // Linhas measures texts and integers but not amounts, so their columns get a fixed width here.
    // The index shifts by one when the CNPJ column comes first.
    for (std::size_t c = 0; c < colunas.size(); ++c)
      if (colunas[c].Tipo == TTipoColuna::Moeda) larguras_[c + (comCnpj_ ? 1 : 0)] = 16;
  }

  // May be called once per store: `l_` carries on from the last row written, and row 0 holds the
  // titles.
  void Linhas(const std::string& cnpj, const std::vector<TLinha>& linhas) {
    for (const TLinha& linha : linhas) {
      ++l_;
      lxw_col_t c = 0;
      // The comma keeps both calls under the `if` and runs them in order, so Largo sees the column
      // before `c++` moves on.
      if (comCnpj_) Largo(c, cnpj), Texto(ws_, l_, c++, cnpj);
      for (const TCelula& celula : linha) {
        if (const auto* s = std::get_if<std::string>(&celula)) Largo(c, *s);
        if (const auto* n = std::get_if<std::int64_t>(&celula)) Largo(c, std::to_string(*n));
        // The column advances for an empty cell too, which keeps later cells under their titles.
        Celula(p_, ws_, l_, c++, celula);
      }
    }
  }

  // Call it after the last Linhas: the filter range ends at `l_` and the widths are final only
  // then.
  void Concluir() {
    worksheet_freeze_panes(ws_, 1, 0);
    const auto ultima = static_cast<lxw_col_t>(larguras_.size() - 1);
    Verificar(worksheet_autofilter(ws_, 0, 0, l_, ultima));
    for (std::size_t c = 0; c < larguras_.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      // The width is capped at 70, so one long description cannot stretch the sheet: 120
      // characters still give 70.
      Verificar(worksheet_set_column(
          ws_, col, col, static_cast<double>(std::min<std::size_t>(larguras_[c] + 1, 70)),
          nullptr));
    }
    ParaImprimir(ws_, true, 0);
  }

 private:
  void Largo(lxw_col_t c, const std::string& s) {
    larguras_[c] = std::max(larguras_[c], Caracteres(s));
  }

  TLivro& p_;
  lxw_worksheet* ws_;
  bool comCnpj_;
  lxw_row_t l_ = 0;
  std::vector<std::size_t> larguras_;
};

// `l` is the next free row throughout. A single store is described by two lines at the top,
// several by a table further down, and a report without stores has neither.
void Cabecalho(TLivro& p, const TRelatorioMes& m) {
  lxw_worksheet* ws = p.Planilha("Cabeçalho");
  lxw_row_t l = 0;
  Texto(ws, l++, 0, kTituloRelatorioMes, p.titulo_);
  ++l;
  auto dado = [&](const std::string& rotulo, const std::string& valor) {
    Texto(ws, l, 0, rotulo, p.negrito_);
    Texto(ws, l++, 1, valor);
  };
  if (m.Lojas.size() == 1) {
    dado("Emitente", m.Lojas[0].Nome);
    dado("CNPJ", TextoCnpjFormatado(m.Lojas[0].Cnpj));
  }
  dado("Período", m.Periodo ? TextoPeriodo(*m.Periodo) : std::string("sem datas de emissão"));
  // Only the first folder carries the label; the others continue below it.
  for (std::size_t i = 0; i < m.Pastas.size(); ++i) dado(i == 0 ? "Pastas" : "", m.Pastas[i]);
  dado("Data e hora", TextoDataHora(m.DataHora));
  dado("Filtro", m.Filtro);
  if (m.Homologacao) dado("Homologação", TextoHomologacao(m.Homologacao));
  dado("Banco", m.ComBanco ? "conciliado com os lançamentos" : "sem banco");
  if (m.Interrompida) dado("Atenção", kTextoInterrompida);
  if (m.Lojas.size() > 1) {
    ++l;
    const char* titulos[] = {"CNPJ", "Emitente", "Período", "Documentos"};
    for (lxw_col_t c = 0; c < 4; ++c) Texto(ws, l, c, titulos[c], p.negrito_);
    for (const TLojaRelatorio& loja : m.Lojas) {
      ++l;
      Texto(ws, l, 0, TextoCnpjFormatado(loja.Cnpj));
      Texto(ws, l, 1, loja.Nome);
      Texto(ws, l, 2, loja.Periodo ? TextoPeriodo(*loja.Periodo) : std::string());
      Verificar(worksheet_write_number(ws, l, 3, static_cast<double>(loja.Documentos), p.inteiro_));
    }
    ++l;
  }
  l += 2;
  Texto(ws, l++, 0, "Observações", p.negrito_);
  // Draws five lines to write on. A blank cell is stored only because it has a format, here the
  // bottom border.
  for (int i = 0; i < 5; ++i, ++l)
    for (lxw_col_t c = 0; c < 4; ++c) Verificar(worksheet_write_blank(ws, l, c, p.linha_));
  l += 2;
  for (const char* rotulo : {"Responsável", "Contador", "Data"}) {
    Texto(ws, l, 0, std::string(rotulo) + ":", p.negrito_);
    for (lxw_col_t c = 1; c < 3; ++c) Verificar(worksheet_write_blank(ws, l, c, p.linha_));
    l += 2;
  }
  Verificar(worksheet_set_column(ws, 0, 0, 20, nullptr));
  Verificar(worksheet_set_column(ws, 1, 1, 60, nullptr));
  Verificar(worksheet_set_column(ws, 2, 3, 24, nullptr));
  ParaImprimir(ws, false, 0);
}

// Sections are matched by title, so the titles in m.Secoes must equal those of the sections
// exactly. Null means this store, or the general list, has no rows there.
const TSecaoRelatorio* Procurar(const std::vector<TSecaoRelatorio>& secoes,
                                const std::string& titulo) {
  for (const TSecaoRelatorio& s : secoes)
    if (s.Titulo == titulo) return &s;
  return nullptr;
}

void Secoes(TLivro& p, const TRelatorioMes& m) {
  const bool comCnpj = m.Lojas.size() > 1;
  if (!m.Lojas.empty()) {
    // The first store's columns serve for all, since every summary is built with the same ones.
    TPlanilhaSecao resumo(p, "Resumo", m.Lojas[0].Resumo.Colunas, comCnpj);
    for (const TLojaRelatorio& loja : m.Lojas)
      resumo.Linhas(TextoCnpjFormatado(loja.Cnpj), loja.Resumo.Linhas);
    resumo.Concluir();
  }
  for (const std::string& titulo : m.Secoes) {
    // Any section with this title supplies the columns. One is found because a title enters
    // m.Secoes only when a store or the general list has rows under it.
    const TSecaoRelatorio* modelo = Procurar(m.Gerais, titulo);
    for (std::size_t i = 0; !modelo && i < m.Lojas.size(); ++i)
      modelo = Procurar(m.Lojas[i].Excecoes, titulo);
    TPlanilhaSecao planilha(p, titulo, modelo->Colunas, comCnpj);
    for (const TLojaRelatorio& loja : m.Lojas)
      if (const TSecaoRelatorio* s = Procurar(loja.Excecoes, titulo))
        planilha.Linhas(TextoCnpjFormatado(loja.Cnpj), s->Linhas);
    // Rows of no store come last, with an empty CNPJ where that column exists.
    if (const TSecaoRelatorio* s = Procurar(m.Gerais, titulo)) planilha.Linhas("", s->Linhas);
    planilha.Concluir();
  }
}

}  // namespace

void GravarRelatorioMesXlsx(const std::filesystem::path& arquivo, const TRelatorioMes& m) {
  GravarSubstituindo(arquivo, [&](const std::filesystem::path& temporario) {
    // Declared before the workbook so that it is destroyed after it: numbers are also formatted
    // while the file is being closed, including when the destructor closes it after a failure.
    const TNumerosSemLocale numeros;
    TLivro p(temporario);
    // `propriedades` only points at this text, so it has to live until the properties are set.
    std::string titulo = kTituloRelatorioMes;
    lxw_doc_properties propriedades{};
    propriedades.title = titulo.data();
    Verificar(workbook_set_properties(p.livro_, &propriedades));
    Cabecalho(p, m);
    Secoes(p, m);
    // Must happen inside this function, because the file is moved into place once it returns. An
    // error here still leaves the old file as it was.
    p.Fechar();
  });
}

}  // namespace exportacao

#else

namespace exportacao {

// Keeps the function available in builds without TESSARIN_XLSX; it fails before touching any file.
void GravarRelatorioMesXlsx(const std::filesystem::path& arquivo, const TRelatorioMes&) {
  throw EExportacao("não foi possível gravar " + CaminhoUtf8(arquivo) +
                    ": esta compilação não grava planilhas do Excel");
}

}  // namespace exportacao

#endif
