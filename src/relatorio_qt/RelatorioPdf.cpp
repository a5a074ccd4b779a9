#include "relatorio_qt/RelatorioPdf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "relatorio_qt/PaginasPdf.h"

using namespace exportacao;

namespace relatorio {

namespace {

// Points of the rows' text: as large as lets every column show its content
// whole, not below the smallest that still reads well on paper.
constexpr double kFonteCelula = 8, kMenorFonteCelula = 6;

// The file name of each " | "-separated path: the header names the folders.
QString SoNomes(const std::string& caminhos) {
  QStringList nomes;
  for (const QString& c : Q(caminhos).split(QStringLiteral(" | "))) {
    const qsizetype barra = std::max(c.lastIndexOf(u'/'), c.lastIndexOf(u'\\'));
    nomes << c.mid(barra + 1);
  }
  return nomes.join(QStringLiteral(" | "));
}

QString TextoCelula(const TCelula& c, const TColuna& coluna) {
  if (const auto* s = std::get_if<std::string>(&c); s && coluna.Texto == TTextoColuna::Arquivos)
    return SoNomes(*s);
  return relatorio::TextoCelula(c);
}

// One column of a drawn table: its width, alignment and how its texts wrap.
struct TColunaDesenho {
  double largura;
  bool direita;
  QTextOption::WrapMode quebra = QTextOption::WordWrap;
};

class TRelatorio {
 public:
  TRelatorio(QPdfWriter& escritor, QPainter& p, const TTabelaExportavel& t)
      : escritor_(escritor), p_(p), t_(t), resumo_(Resumir(t)) {
    largura_ = escritor.width();
    altura_ = escritor.height();
    mm_ = kResolucao / 25.4;
    folga_ = 1.2 * mm_;
    for (const TLinha& l : t_.Linhas) {
      QStringList textos;
      for (std::size_t c = 0; c < l.size(); ++c) textos << TextoCelula(l[c], t_.Colunas[c]);
      textos_.push_back(std::move(textos));
    }
    for (const TColuna& c : t_.Colunas) titulos_ << Q(c.Titulo);
    // Measured at the usual size; smaller only when the columns need it. The
    // paddings do not shrink with the font: from the estimate, down by
    // quarter points until the least widths fit.
    Fontes(kFonteCelula);
    auto larguras = LargurasDasLinhas();
    const double escala = std::min(1.0, largura_ / std::max(1.0, larguras.second));
    for (double pontos = std::floor(kFonteCelula * escala * 4) / 4; larguras.second > largura_;
         pontos -= 0.25) {
      Fontes(std::max(kMenorFonteCelula, pontos));
      larguras = LargurasDasLinhas();
      if (pontos <= kMenorFonteCelula) break;
    }
    colunas_ = larguras.first;
    for (const QStringList& textos : textos_)
      alturas_.push_back(AlturaDaLinha(colunas_, textos, celula_));
  }

  void Desenhar() {
    const double fimCorpo = altura_ - Metricas(rodape_).height() * 1.6;
    const double titulos = AlturaDaLinha(colunas_, titulos_, tituloColuna_);
    // The first row of each page: as many rows as fit under the titles.
    std::vector<std::size_t> inicios = {0};
    double y = Cabecalho(false) + titulos;
    for (std::size_t i = 0; i < alturas_.size(); y += alturas_[i++])
      if (y + alturas_[i] > fimCorpo && i > inicios.back()) {
        inicios.push_back(i);
        y = titulos;
      }
    const std::size_t paginas = inicios.size();
    for (std::size_t pagina = 0; pagina < paginas; ++pagina) {
      if (pagina > 0) escritor_.newPage();
      y = pagina == 0 ? Cabecalho(true) : 0;
      y += LinhaDeTextos(y, colunas_, titulos_, tituloColuna_, Fundo::Titulo);
      if (textos_.empty())
        Escrever(QRectF(0, y, largura_, alturaLinha_), celula_, QStringLiteral("Nenhuma linha."),
                 {largura_, false});
      const std::size_t fim = pagina + 1 < paginas ? inicios[pagina + 1] : textos_.size();
      for (std::size_t i = inicios[pagina]; i < fim; ++i)
        y += LinhaDeTextos(y, colunas_, textos_[i], celula_,
                           i % 2 == 1 ? Fundo::Sombra : Fundo::Nenhum);
      Rodape(pagina + 1, paginas);
    }
  }

 private:
  enum class Fundo { Nenhum, Sombra, Titulo };

  // Measuring against the writer gives sizes in its dots instead of the screen's.
  QFontMetricsF Metricas(const QFont& f) const { return QFontMetricsF(f, &escritor_); }

  void Fontes(double pontos) {
    celula_ = Fonte(pontos, false);
    tituloColuna_ = Fonte(pontos, true);
    alturaLinha_ = Metricas(celula_).height() * 1.4;
  }

  // The widest word: the least width a text wrapped between words needs.
  static double MaiorPalavra(const QFontMetricsF& m, const QString& texto) {
    double w = 0;
    for (const QString& palavra : texto.split(u' ', Qt::SkipEmptyParts))
      w = std::max(w, m.horizontalAdvance(palavra));
    return w;
  }

  // Each column as wide as its title and its widest cell on one line, when
  // the page allows; otherwise the texts that may take more lines are
  // narrowed, never below their widest word (a key, a situation, an amount
  // stays whole; the status column keeps its line), and a file name or
  // running text not below a few millimetres. Also the sum of those least
  // widths.
  std::pair<std::vector<TColunaDesenho>, double> LargurasDasLinhas() const {
    const QFontMetricsF normal = Metricas(celula_), negrito = Metricas(tituloColuna_);
    const double piso = 18 * mm_ * celula_.pointSizeF() / kFonteCelula;
    std::vector<TColunaDesenho> r;
    std::vector<double> naturais, minimas;
    for (std::size_t c = 0; c < t_.Colunas.size(); ++c) {
      const TColuna& coluna = t_.Colunas[c];
      const bool texto = coluna.Tipo == TTipoColuna::Texto;
      const bool partivel = texto && coluna.Texto != TTextoColuna::Palavras;
      double natural = negrito.horizontalAdvance(titulos_[static_cast<int>(c)]);
      double minima = MaiorPalavra(negrito, titulos_[static_cast<int>(c)]);
      double maiorPalavra = 0;
      for (const QStringList& textos : textos_) {
        const QString& s = textos[static_cast<int>(c)];
        const double w = normal.horizontalAdvance(s);
        natural = std::max(natural, w);
        if (!texto)
          minima = std::max(minima, w);
        else if (w > maiorPalavra)  // no word is wider than its whole text
          maiorPalavra = std::max(maiorPalavra, MaiorPalavra(normal, s));
      }
      minima = std::max(minima, partivel ? std::min(maiorPalavra, piso) : maiorPalavra);
      // The status, which the summary counts, on one line.
      if (c == t_.ColunaSituacao) minima = natural;
      const double espaco = 2 * folga_ + 0.2 * mm_;
      naturais.push_back(natural + espaco);
      minimas.push_back(minima + espaco);
      r.push_back({natural + espaco, !texto,
                   partivel ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap});
    }
    double natural = 0, minima = 0;
    for (std::size_t c = 0; c < r.size(); ++c) natural += naturais[c], minima += minimas[c];
    if (natural > largura_) {
      // Whatever cannot be given is taken from each column in proportion to
      // what it would lose by wrapping; below the least widths (columns that
      // not even the smallest font fits) every text may be split.
      const bool cabe = minima <= largura_;
      for (std::size_t c = 0; c < r.size(); ++c) {
        if (cabe) {
          r[c].largura = minimas[c] + (naturais[c] - minimas[c]) * (largura_ - minima) /
                                          std::max(1e-9, natural - minima);
        } else {
          r[c].largura = minimas[c] * largura_ / minima;
          r[c].quebra = QTextOption::WrapAtWordBoundaryOrAnywhere;
        }
      }
    }
    return {r, minima};
  }

  // How many lines a text takes in a width.
  int Linhas(const QString& texto, const QFont& f, double largura,
             QTextOption::WrapMode quebra) const {
    if (Metricas(f).horizontalAdvance(texto) <= largura) return 1;
    QTextLayout layout(texto, f, &escritor_);
    QTextOption opcao;
    opcao.setWrapMode(quebra);
    layout.setTextOption(opcao);
    layout.beginLayout();
    int n = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine(), ++n)
      l.setLineWidth(largura);
    layout.endLayout();
    return std::max(1, n);
  }

  double AlturaDaLinha(const std::vector<TColunaDesenho>& colunas, const QStringList& textos,
                       const QFont& f) const {
    int linhas = 1;
    for (std::size_t c = 0; c < colunas.size(); ++c)
      linhas = std::max(linhas, Linhas(textos.value(static_cast<int>(c)), f,
                                       colunas[c].largura - 2 * folga_, colunas[c].quebra));
    return alturaLinha_ + (linhas - 1) * Metricas(f).lineSpacing();
  }

  // The whole text, on as many lines as it takes, from the top of `r`
  // (centred in it when it takes one line). Never shortened.
  void Escrever(const QRectF& r, const QFont& f, const QString& texto,
                const TColunaDesenho& coluna) {
    p_.setFont(f);
    const QRectF dentro = r.adjusted(folga_, 0, -folga_, 0);
    const Qt::Alignment lado = coluna.direita ? Qt::AlignRight : Qt::AlignLeft;
    if (Linhas(texto, f, dentro.width(), coluna.quebra) == 1) {
      const double h = std::min(r.height(), alturaLinha_);
      p_.drawText(QRectF(dentro.left(), r.top(), dentro.width(), h), Qt::AlignVCenter | lado,
                  texto);
      return;
    }
    QTextLayout layout(texto, f, &escritor_);
    QTextOption opcao(lado);
    opcao.setWrapMode(coluna.quebra);
    layout.setTextOption(opcao);
    layout.beginLayout();
    double y = (alturaLinha_ - Metricas(f).height()) / 2;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
      l.setLineWidth(dentro.width());
      l.setPosition(QPointF(0, y));
      y += l.height();
    }
    layout.endLayout();
    layout.draw(&p_, dentro.topLeft());
  }

  // A row of cells; returns its height.
  double LinhaDeTextos(double y, const std::vector<TColunaDesenho>& colunas,
                       const QStringList& textos, const QFont& f, Fundo fundo) {
    const double h = AlturaDaLinha(colunas, textos, f);
    double largura = 0;
    for (const auto& c : colunas) largura += c.largura;
    if (fundo == Fundo::Sombra) p_.fillRect(QRectF(0, y, largura, h), QColor(0xF2, 0xF4, 0xF7));
    double x = 0;
    for (std::size_t c = 0; c < colunas.size(); ++c) {
      const QRectF r(x, y, colunas[c].largura, h);
      if (fundo == Fundo::Titulo) p_.fillRect(r, QColor(0xD9, 0xDE, 0xE6));
      p_.setPen(Qt::black);
      Escrever(r, f, textos.value(static_cast<int>(c)), colunas[c]);
      x += colunas[c].largura;
    }
    return h;
  }

  // Title, folder, kind, date, what a filter left out, and the summary per
  // status; returns where the rows start.
  double Cabecalho(bool desenhar) {
    double y = 0;
    const double hTitulo = Metricas(titulo_).height() * 1.3;
    if (desenhar) {
      p_.setFont(titulo_);
      p_.drawText(QRectF(0, y, largura_, hTitulo), Qt::AlignLeft | Qt::AlignVCenter, Q(t_.Titulo));
    }
    y += hTitulo + 1.5 * mm_;
    std::vector<std::pair<QString, QString>> dados = {
        {QStringLiteral("Pasta:"), Q(t_.Pasta)},
        {QStringLiteral("Tipo:"), Q(t_.Tipo)},
        {QStringLiteral("Data e hora:"), Q(TextoDataHora(t_.DataHora))}};
    if (!t_.Filtro.empty()) dados.emplace_back(QStringLiteral("Filtro:"), Q(t_.Filtro));
    if (!t_.Busca.empty())
      dados.emplace_back(QStringLiteral("Pesquisa:"), QStringLiteral("\"%1\"").arg(Q(t_.Busca)));
    double rotulo = 28 * mm_;  // as wide as the longest label
    for (const QString& r : {QStringLiteral("Fora do arquivo:"), QStringLiteral("Data e hora:")})
      rotulo = std::max(rotulo, Metricas(infoNegrito_).horizontalAdvance(r) + 2 * folga_ + mm_);
    const std::vector<TColunaDesenho> info = {
        {rotulo, false}, {largura_ - rotulo, false, QTextOption::WrapAtWordBoundaryOrAnywhere}};
    for (const auto& [nome, valor] : dados) y += Informacao(y, info, {nome, valor}, desenhar);
    y += 3 * mm_;
    y = Resumo(y, desenhar);
    if (!t_.Omitidas.empty())
      y += Informacao(y, info, {QStringLiteral("Fora do arquivo:"), Q(t_.Omitidas)}, desenhar);
    return y + 5 * mm_;
  }

  double Informacao(double y, const std::vector<TColunaDesenho>& colunas, const QStringList& textos,
                    bool desenhar) {
    const QFontMetricsF m = Metricas(info_);
    const int linhas = Linhas(textos[1], info_, colunas[1].largura - 2 * folga_, colunas[1].quebra);
    const double h = m.height() * 1.35 + (linhas - 1) * m.lineSpacing();
    if (desenhar) {
      const double antes = alturaLinha_;
      alturaLinha_ = m.height() * 1.35;  // one line of the header's text
      Escrever(QRectF(0, y, colunas[0].largura, h), infoNegrito_, textos[0], colunas[0]);
      Escrever(QRectF(colunas[0].largura, y, colunas[1].largura, h), info_, textos[1], colunas[1]);
      alturaLinha_ = antes;
    }
    return h;
  }

  // Counts and sums per status of the rows the file holds.
  double Resumo(double y, bool desenhar) {
    auto linhaResumo = [&](const TResumoSituacao& s) {
      QStringList l = {Q(s.Situacao), QString::number(s.Quantidade)};
      for (Currency v : s.Somas) l << Q(TextoDecimalAgrupado(v));
      return l;
    };
    QStringList titulos = {QStringLiteral("Situação"), QStringLiteral("Quantidade")};
    for (std::size_t c : resumo_.ColunasMoeda) titulos << Q(t_.Colunas[c].Titulo);
    std::vector<QStringList> linhas;
    for (const TResumoSituacao& s : resumo_.Situacoes) linhas.push_back(linhaResumo(s));
    if (t_.SomaTotal) linhas.push_back(linhaResumo(resumo_.Total));
    // Each column as wide as its widest text, the titles wrapped between
    // words when the page is narrow.
    const QFontMetricsF negrito = Metricas(infoNegrito_);
    std::vector<TColunaDesenho> colunas;
    std::vector<double> minimas;
    double natural = 0, minima = 0;
    for (int c = 0; c < titulos.size(); ++c) {
      double w = negrito.horizontalAdvance(titulos[c]), m = MaiorPalavra(negrito, titulos[c]);
      for (const QStringList& l : linhas) m = std::max(m, negrito.horizontalAdvance(l[c]));
      w = std::max({w, m, 16 * mm_});
      colunas.push_back({w + 2 * folga_ + mm_, c > 0});
      minimas.push_back(m + 2 * folga_ + mm_);
      natural += colunas.back().largura, minima += minimas.back();
    }
    if (natural > largura_)
      for (std::size_t c = 0; c < colunas.size(); ++c)
        colunas[c].largura = minima <= largura_ ? minimas[c] + (colunas[c].largura - minimas[c]) *
                                                                   (largura_ - minima) /
                                                                   std::max(1e-9, natural - minima)
                                                : minimas[c] * largura_ / minima;
    const double antes = alturaLinha_;
    alturaLinha_ = Metricas(info_).height() * 1.4;
    double largura = 0;
    for (const auto& c : colunas) largura += c.largura;
    y += desenhar ? LinhaDeTextos(y, colunas, titulos, infoNegrito_, Fundo::Titulo)
                  : AlturaDaLinha(colunas, titulos, infoNegrito_);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
      const bool total = t_.SomaTotal && i + 1 == linhas.size();
      if (desenhar) {
        LinhaDeTextos(y, colunas, linhas[i], total ? infoNegrito_ : info_, Fundo::Nenhum);
        if (total) {
          p_.setPen(QPen(Qt::black, 0.25 * mm_));
          p_.drawLine(QPointF(0, y), QPointF(largura, y));
        }
      }
      y += alturaLinha_;
    }
    alturaLinha_ = antes;
    return y + 1.5 * mm_;
  }

  void Rodape(std::size_t pagina, std::size_t paginas) {
    DesenharRodape(p_, escritor_, rodape_,
                   Q(t_.Titulo) + QStringLiteral(" — ") + Q(TextoDataHora(t_.DataHora)),
                   static_cast<long long>(pagina), static_cast<long long>(paginas));
  }

  QPdfWriter& escritor_;
  QPainter& p_;
  const TTabelaExportavel& t_;
  const TResumo resumo_;
  QFont titulo_ = Fonte(15, true), info_ = Fonte(9, false), infoNegrito_ = Fonte(9, true);
  QFont celula_ = Fonte(kFonteCelula, false), tituloColuna_ = Fonte(kFonteCelula, true);
  QFont rodape_ = Fonte(7, false);
  double largura_, altura_, mm_, folga_, alturaLinha_ = 0;
  QStringList titulos_;
  std::vector<QStringList> textos_;  // the cells as drawn
  std::vector<TColunaDesenho> colunas_;
  std::vector<double> alturas_;  // of each row
};

}  // namespace

void GravarPdf(const std::filesystem::path& arquivo, const TTabelaExportavel& tabela) {
  Validar(tabela);
  GravarPaginasPdf(arquivo, tabela.Titulo, [&](QPdfWriter& escritor, QPainter& p) {
    TRelatorio(escritor, p, tabela).Desenhar();
  });
}

}  // namespace relatorio
