/*
 * Composes the month report by moving a cursor, y_, down the page and starting a new page when the
 * next block does not fit. Desenhar runs the same composition twice, because each footer needs the
 * total number of pages before the first page is painted. The drawing flag desenhar_ decides only
 * whether anything reaches the painter; y_ and pagina_ move the same in both passes. Blocks call
 * Caber with the height they need, then draw at y_ and advance it.
 */
#include "relatorio_qt/RelatorioMesPdf.h"

#include <algorithm>
#include <vector>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "relatorio_qt/PaginasPdf.h"

using namespace exportacao;

namespace relatorio {

namespace {

struct TColunaDesenho {
  double largura;
  bool direita;
  bool encurtavel;
};

// Lays the report out twice: once to count the pages, once to draw them.
class TComposicao {
 public:
  // The fonts have initialisers of their own and exist before this body runs, so they can be
  // measured here.
  TComposicao(QPdfWriter& escritor, QPainter& p, const TRelatorioMes& m)
      : escritor_(escritor), p_(p), m_(m) {
    largura_ = escritor.width();
    altura_ = escritor.height();
    mm_ = kResolucao / 25.4;
    alturaLinha_ = Metricas(celula_).height() * 1.45;
    // The body stops two footer text heights above the bottom; DesenharRodape takes 1.4 of them,
    // and the remaining 0.6 is a gap.
    fimCorpo_ = altura_ - Metricas(rodape_).height() * 2;
  }

  void Desenhar() {
    Compor(false);
    // The counting pass ends on the last page, so its number is the total. Any step that moved y_
    // only while drawing would make this total wrong.
    paginas_ = pagina_;
    Compor(true);
  }

 private:
  // Measures for the writer's resolution, so widths and heights can be compared with page
  // coordinates.
  QFontMetricsF Metricas(const QFont& f) const { return QFontMetricsF(f, &escritor_); }

  void Compor(bool desenhar) {
    desenhar_ = desenhar;
    // Both passes must start from the same state, or their page breaks would differ.
    pagina_ = 1;
    y_ = 0;
    Cabecalho();
    const bool varias = m_.Lojas.size() > 1;
    for (const TLojaRelatorio& loja : m_.Lojas) {
      if (varias)
        Faixa(QStringLiteral("Loja: %1 — CNPJ %2")
                  .arg(Q(loja.Nome.empty() ? std::string("(sem nome)") : loja.Nome),
                       Q(TextoCnpjFormatado(loja.Cnpj))));
      Tabela(loja.Resumo);
      for (const TSecaoRelatorio& s : loja.Excecoes) Tabela(s);
      if (loja.Excecoes.empty()) Frase(QStringLiteral("Nenhuma exceção."));
    }
    if (!m_.Gerais.empty()) {
      Faixa(QStringLiteral("Achados sem loja"));
      for (const TSecaoRelatorio& s : m_.Gerais) Tabela(s);
    }
    Assinaturas();
    Rodape();
  }

  // A new page when `altura` does not fit below y_.
  void Caber(double altura) {
    // At the top of a page a block is accepted whatever its height; otherwise one taller than the
    // page would gain nothing but a blank page before it.
    if (y_ + altura <= fimCorpo_ || y_ == 0) return;
    // The footer goes first, since after newPage the painter draws on the next page.
    Rodape();
    if (desenhar_) escritor_.newPage();
    ++pagina_;
    y_ = 0;
  }

  void Texto(const QRectF& r, const QFont& f, const QString& texto, bool direita,
             bool encurtavel = false) {
    if (!desenhar_) return;
    p_.setFont(f);
    p_.setPen(Qt::black);
    const double folga = 1.2 * mm_;
    const QRectF dentro = r.adjusted(folga, 0, -folga, 0);
    // Cutting in the middle keeps the start and the end of the text, such as the drive and last
    // folder of a path.
    const QString cabe =
        encurtavel ? Metricas(f).elidedText(texto, Qt::ElideMiddle, dentro.width()) : texto;
    p_.drawText(dentro, Qt::AlignVCenter | (direita ? Qt::AlignRight : Qt::AlignLeft), cabe);
  }

  void Cabecalho() {
    const double hTitulo = Metricas(titulo_).height() * 1.4;
    Texto(QRectF(0, y_, largura_, hTitulo), titulo_, Q(kTituloRelatorioMes), false);
    y_ += hTitulo + 1.5 * mm_;
    std::vector<std::pair<QString, QString>> dados;
    if (m_.Lojas.size() == 1) {
      dados.emplace_back(QStringLiteral("Emitente:"), Q(m_.Lojas[0].Nome));
      dados.emplace_back(QStringLiteral("CNPJ:"), Q(TextoCnpjFormatado(m_.Lojas[0].Cnpj)));
    } else {
      // Several stores get a line each, with the label on the first only; with no store the loop
      // adds no line.
      for (std::size_t i = 0; i < m_.Lojas.size(); ++i) {
        const TLojaRelatorio& l = m_.Lojas[i];
        QString loja = Q(TextoCnpjFormatado(l.Cnpj)) + QStringLiteral("  ") + Q(l.Nome);
        if (l.Periodo) loja += QStringLiteral(" (") + Q(TextoPeriodo(*l.Periodo)) + ')';
        dados.emplace_back(i == 0 ? QStringLiteral("Lojas:") : QString(), loja);
      }
    }
    dados.emplace_back(QStringLiteral("Período:"), m_.Periodo
                                                       ? Q(TextoPeriodo(*m_.Periodo))
                                                       : QStringLiteral("sem datas de emissão"));
    for (std::size_t i = 0; i < m_.Pastas.size(); ++i)
      dados.emplace_back(i == 0 ? QStringLiteral("Pastas:") : QString(), Q(m_.Pastas[i]));
    dados.emplace_back(QStringLiteral("Data e hora:"), Q(TextoDataHora(m_.DataHora)));
    dados.emplace_back(QStringLiteral("Filtro:"), Q(m_.Filtro));
    if (m_.Homologacao)
      dados.emplace_back(QStringLiteral("Homologação:"), Q(TextoHomologacao(m_.Homologacao)));
    dados.emplace_back(QStringLiteral("Banco:"),
                       m_.ComBanco ? QStringLiteral("conciliado com os lançamentos")
                                   : QStringLiteral("sem banco"));
    if (m_.Interrompida) dados.emplace_back(QStringLiteral("Atenção:"), Q(kTextoInterrompida));
    const double hInfo = Metricas(info_).height() * 1.4, rotulo = 30 * mm_;
    for (const auto& [nome, valor] : dados) {
      // Stores and folders add lines without limit, so the header itself may run on to another
      // page.
      Caber(hInfo);
      Texto(QRectF(0, y_, rotulo, hInfo), infoNegrito_, nome, false);
      Texto(QRectF(rotulo, y_, largura_ - rotulo, hInfo), info_, valor, false, true);
      y_ += hInfo;
    }
    y_ += 4 * mm_;
  }

  // A store's heading: a shaded band across the page.
  void Faixa(const QString& texto) {
    const double h = Metricas(faixa_).height() * 1.6;
    // Asks for two more text lines than the band needs, so that a heading is not left alone at the
    // foot of a page.
    Caber(h + 2 * alturaLinha_ + 4 * mm_);
    if (desenhar_) p_.fillRect(QRectF(0, y_, largura_, h), QColor(0xC9, 0xD3, 0xE0));
    Texto(QRectF(0, y_, largura_, h), faixa_, texto, false, true);
    y_ += h + 3 * mm_;
  }

  void Frase(const QString& texto) {
    Caber(alturaLinha_);
    Texto(QRectF(0, y_, largura_, alturaLinha_), celula_, texto, false);
    y_ += alturaLinha_ + 3 * mm_;
  }

  // Natural widths (title or widest cell); when too wide, the columns that
  // may be shortened give up the excess, never below 20 mm.
  std::vector<TColunaDesenho> Larguras(const TSecaoRelatorio& s) const {
    const QFontMetricsF normal = Metricas(celula_), negrito = Metricas(tituloColuna_);
    std::vector<TColunaDesenho> r;
    double total = 0, encurtavel = 0;
    for (std::size_t c = 0; c < s.Colunas.size(); ++c) {
      double w = negrito.horizontalAdvance(Q(s.Colunas[c].Titulo));
      // Reads a cell for each column, so a row must have at least as many cells as the section has
      // columns.
      for (const TLinha& l : s.Linhas) w = std::max(w, normal.horizontalAdvance(TextoCelula(l[c])));
      // Texto keeps 1.2 mm free on each side; the other 0.4 mm is slack against rounding, which
      // could otherwise shorten a text that fits.
      w += 2.8 * mm_;
      const bool direita = s.Colunas[c].Tipo != TTipoColuna::Texto;
      r.push_back({w, direita, s.Colunas[c].Encurtavel});
      total += w;
      if (s.Colunas[c].Encurtavel) encurtavel += w;
    }
    if (total > largura_ && encurtavel > 0) {
      // The excess is shared in proportion to width. With 273 mm of page and columns adding up to
      // 313, of which 60 and 40 may be shortened, the excess of 40 takes 24 and 16 from them,
      // leaving 36 and 24.
      const double excesso = total - largura_;
      for (auto& c : r)
        if (c.encurtavel)
          c.largura = std::max(20 * mm_, c.largura - excesso * c.largura / encurtavel);
    }
    return r;
  }

  void LinhaDeTextos(const std::vector<TColunaDesenho>& colunas, const QStringList& textos,
                     const QFont& f, const QColor* fundo) {
    double x = 0;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      const QRectF r(x, y_, colunas[c].largura, alturaLinha_);
      if (fundo && desenhar_) p_.fillRect(r, *fundo);
      // QStringList::value gives an empty string past the end, so a short list leaves blank cells.
      Texto(r, f, textos.value(static_cast<int>(c)), colunas[c].direita, colunas[c].encurtavel);
      x += colunas[c].largura;
    }
    y_ += alturaLinha_;
  }

  void TituloDaSecao(const TSecaoRelatorio& s, const std::vector<TColunaDesenho>& colunas,
                     bool continuacao) {
    const double h = Metricas(secao_).height() * 1.5;
    QString titulo = Q(s.Titulo);
    // The count is of the whole section, also on a continuation page, not of the rows that page
    // shows.
    if (s.Titulo != "Resumo")
      titulo += QStringLiteral(" (%1)").arg(static_cast<qulonglong>(s.Linhas.size()));
    if (continuacao) titulo += QStringLiteral(" — continuação");
    Texto(QRectF(0, y_, largura_, h), secao_, titulo, false);
    y_ += h;
    QStringList titulos;
    for (const auto& c : s.Colunas) titulos << Q(c.Titulo);
    const QColor fundo(0xD9, 0xDE, 0xE6);
    LinhaDeTextos(colunas, titulos, tituloColuna_, &fundo);
  }

  void Tabela(const TSecaoRelatorio& s) {
    const std::vector<TColunaDesenho> colunas = Larguras(s);
    // Title and column titles together, as TituloDaSecao draws them. The check below adds up to
    // three rows: a section of ten asks for three, one of two asks for both, so titles do not
    // stand without rows under them.
    const double hTitulo = Metricas(secao_).height() * 1.5 + alturaLinha_;
    Caber(hTitulo + alturaLinha_ * std::min<std::size_t>(s.Linhas.size(), 3));
    TituloDaSecao(s, colunas, false);
    const QColor sombra(0xF2, 0xF4, 0xF7);
    for (std::size_t i = 0; i < s.Linhas.size(); ++i) {
      if (y_ + alturaLinha_ > fimCorpo_) {
        // The titles or a row already lie above, so y_ is over zero and y_ + fimCorpo_ exceeds the
        // limit.
        Caber(fimCorpo_);  // always a new page here
        TituloDaSecao(s, colunas, true);
      }
      QStringList textos;
      for (const TCelula& c : s.Linhas[i]) textos << TextoCelula(c);
      // The shading follows the row's place in the section, so the alternation carries on across a
      // page break.
      LinhaDeTextos(colunas, textos, celula_, i % 2 == 1 ? &sombra : nullptr);
    }
    y_ += 4 * mm_;
  }

  void Linha(double x0, double x1, double y) {
    if (!desenhar_) return;
    p_.setPen(QPen(Qt::black, 0.2 * mm_));
    p_.drawLine(QPointF(x0, y), QPointF(x1, y));
  }

  void Assinaturas() {
    // The height asked for below repeats the steps that follow: 2 mm, the title, five ruled lines,
    // two more line spaces and the captions. A change to one needs the same change in the other.
    const double h = Metricas(secao_).height() * 1.5, pauta = 7 * mm_;
    // The whole block on one page: observations, then the signatures.
    Caber(2 * mm_ + h + 5 * pauta + 2 * pauta + alturaLinha_);
    y_ += 2 * mm_;
    Texto(QRectF(0, y_, largura_, h), secao_, QStringLiteral("Observações"), false);
    y_ += h;
    for (int i = 0; i < 5; ++i) {
      y_ += pauta;
      Linha(0, largura_, y_);
    }
    // Leaves 14 mm above the signature lines, room to sign.
    y_ += 2 * pauta;
    const double coluna = largura_ / 3;
    const QString rotulos[] = {QStringLiteral("Responsável pela conferência"),
                               QStringLiteral("Contador (nome e CRC)"), QStringLiteral("Data")};
    for (int i = 0; i < 3; ++i) {
      const double x = i * coluna;
      // Drawn 4 mm in from both sides of its third of the page, so neighbouring lines stand 8 mm
      // apart.
      Linha(x + 4 * mm_, x + coluna - 4 * mm_, y_);
      Texto(QRectF(x + 4 * mm_, y_, coluna - 8 * mm_, alturaLinha_), celula_, rotulos[i], false);
    }
    y_ += alturaLinha_;
  }

  void Rodape() {
    // While counting, paginas_ is not yet the real total, and a footer does not move y_, so
    // nothing is lost by leaving here.
    if (!desenhar_) return;
    DesenharRodape(p_, escritor_, rodape_,
                   Q(kTituloRelatorioMes) + QStringLiteral(" — ") + Q(TextoDataHora(m_.DataHora)),
                   pagina_, paginas_);
  }

  QPdfWriter& escritor_;
  QPainter& p_;
  const TRelatorioMes& m_;
  QFont titulo_ = Fonte(15, true), info_ = Fonte(9, false), infoNegrito_ = Fonte(9, true);
  QFont faixa_ = Fonte(11, true), secao_ = Fonte(10, true);
  QFont celula_ = Fonte(8, false), tituloColuna_ = Fonte(8, true), rodape_ = Fonte(7, false);
  double largura_, altura_, mm_, alturaLinha_, fimCorpo_;
  bool desenhar_ = false;
  int pagina_ = 1, paginas_ = 1;
  double y_ = 0;
};

}  // namespace

void GravarRelatorioMesPdf(const std::filesystem::path& arquivo, const TRelatorioMes& relatorio) {
  GravarPaginasPdf(arquivo, kTituloRelatorioMes, [&](QPdfWriter& escritor, QPainter& p) {
    // The composition holds references to the writer, painter and report, so it lives only for
    // this call.
    TComposicao(escritor, p, relatorio).Desenhar();
  });
}

}  // namespace relatorio
