/*
 * Draws a stacked bar chart whose geometry is worked out again at each call from the stored
 * series, the font and the widget's size. The highest stack gives the step, the step gives the
 * marks, and the last mark is the value that the full plot height stands for, so bars and grid
 * lines share one scale. Definir replaces the data and schedules the repaint that paintEvent
 * carries out.
 */
#include "app/GraficoBarras.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QSet>

#include "exportacao/FormatoValor.h"

namespace {

constexpr int kMargem = 8;
constexpr double kLarguraBarra = 0.6;  // of the category's slot
// Passo rounds its step up, so the axis gets this many steps or fewer, plus the mark at 0.
constexpr int kMarcasDesejadas = 5;

}  // namespace

QStringList RotulosDias(const QStringList& diasIso) {
  // The years are gathered in a pass of their own because one day of another year changes the
  // format of the other labels too.
  QSet<QString> anos;
  for (const QString& d : diasIso)
    if (!d.isEmpty()) anos.insert(d.left(4));
  QStringList rotulos;
  for (const QString& d : diasIso) {
    if (d.isEmpty()) {
      rotulos << QStringLiteral("sem data");
      continue;
    }
    // In "2024-05-31" the day starts at index 8 and the month at 5, giving "31/05".
    QString r = d.mid(8, 2) + '/' + d.mid(5, 2);
    if (anos.size() > 1) r += '/' + d.left(4);
    rotulos << r;
  }
  return rotulos;
}

QString TextoValorEixo(double valor, bool centavos) {
  std::string texto = exportacao::TextoDecimalAgrupado(Currency::FromDouble(valor));
  // Cuts from the comma on, so "1.500,00" becomes "1.500"; erase would throw if the text had no
  // comma.
  if (!centavos) texto.erase(texto.find(','));
  return QStringLiteral("R$ ") + QString::fromStdString(texto);
}

TGraficoBarras::TGraficoBarras(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TGraficoBarras::Definir(const QString& titulo, const QStringList& categorias,
                             const QVector<TSerieBarras>& series) {
  titulo_ = titulo;
  categorias_ = categorias;
  series_ = series;
  update();
}

double TGraficoBarras::Valor(int serie, int categoria) const {
  const QVector<double>& v = series_[serie].Valores;
  if (categoria >= v.size()) return 0;
  // With 0.0 as the first argument, a NaN also comes out as zero.
  return std::max(0.0, v[categoria]);
}

// The highest stack, or 1 when there is nothing to show.
double TGraficoBarras::Maior() const {
  double maior = 0;
  for (int c = 0; c < categorias_.size(); ++c) {
    double pilha = 0;
    for (int s = 0; s < series_.size(); ++s) pilha += Valor(s, c);
    maior = std::max(maior, pilha);
  }
  // Must stay above zero: Passo takes the logarithm of a fraction of it, and the axis top that
  // others divide by comes from it.
  return maior > 0 ? maior : 1;
}

// 1, 2 or 5 times a power of ten, for about five marks up to the highest stack.
double TGraficoBarras::Passo() const {
  // For a highest stack of 1234: bruto is 246.8, escala 100 and n 2.468, so the step is 500 and
  // the marks are 0, 500, 1000 and 1500.
  const double bruto = Maior() / kMarcasDesejadas;
  const double escala = std::pow(10.0, std::floor(std::log10(bruto)));
  const double n = bruto / escala;
  return (n <= 1 ? 1 : n <= 2 ? 2 : n <= 5 ? 5 : 10) * escala;
}

double TGraficoBarras::TopoEixo() const {
  return MarcasEixo().back();
}

// The top is the first mark at or above the highest stack.
QVector<double> TGraficoBarras::MarcasEixo() const {
  const double passo = Passo();
  // The small subtraction keeps floating-point noise from adding a step when the stack is an exact
  // multiple: 1000 in steps of 200 ends at 1000, not 1200.
  const int passos = std::max(1, static_cast<int>(std::ceil(Maior() / passo - 1e-9)));
  QVector<double> marcas;
  for (int i = 0; i <= passos; ++i) marcas << i * passo;
  return marcas;
}

// Whole reais unless the axis steps in centavos.
QString TGraficoBarras::TextoMarca(double valor) const {
  // A highest stack of 2 gives a step of 0.5, whose marks would look alike without centavos.
  return TextoValorEixo(valor, Passo() < 1);
}

QStringList TGraficoBarras::TextosEixo() const {
  QStringList textos;
  for (double m : MarcasEixo()) textos << TextoMarca(m);
  return textos;
}

int TGraficoBarras::AlturaLinha() const {
  return QFontMetrics(font()).height();
}

QRectF TGraficoBarras::AreaDados() const {
  const QFontMetrics fm(font());
  int largura = 0;
  for (double m : MarcasEixo()) largura = std::max(largura, fm.horizontalAdvance(TextoMarca(m)));
  const int linha = AlturaLinha();
  const double esquerda = kMargem + largura + 6;
  // The extra half line leaves room for the top mark's label, which is centred on its grid line.
  const double topo = kMargem + (titulo_.isEmpty() ? 0 : linha + 6) + linha / 2.0;
  // Two strips are kept free below the plot: the category labels, then the legend.
  const double base = height() - kMargem - (linha + 6) - (linha + 4);
  const double direita = width() - kMargem;
  // In a widget too small for its margins the area shrinks to zero width or height instead of
  // turning negative.
  return QRectF(QPointF(esquerda, topo),
                QPointF(std::max(esquerda, direita), std::max(topo, base)));
}

QRectF TGraficoBarras::Barra(int serie, int categoria) const {
  // Also keeps the division below from seeing zero categories, since an empty list has no valid
  // index.
  if (serie < 0 || serie >= series_.size() || categoria < 0 || categoria >= categorias_.size())
    return {};
  const QRectF area = AreaDados();
  const double vaga = area.width() / categorias_.size();
  const double largura = vaga * kLarguraBarra;
  // Centres the bar in its slot: a slot 100 wide holds a bar of 60 that starts 20 in.
  const double esquerda = area.left() + vaga * categoria + (vaga - largura) / 2;
  double abaixo = 0;
  for (int s = 0; s < serie; ++s) abaixo += Valor(s, categoria);
  const double escala = area.height() / TopoEixo();
  const double base = area.bottom() - abaixo * escala;
  const double altura = Valor(serie, categoria) * escala;
  if (altura <= 0) return {};
  return QRectF(esquerda, base - altura, largura, altura);
}

void TGraficoBarras::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const QFontMetrics fm(font());
  const int linha = AlturaLinha();
  const QRectF area = AreaDados();
  const QColor texto = palette().text().color();

  if (!titulo_.isEmpty()) {
    QFont negrito = font();
    negrito.setBold(true);
    p.setFont(negrito);
    p.setPen(texto);
    p.drawText(QRectF(0, kMargem, width(), linha + 2), Qt::AlignHCenter | Qt::AlignTop, titulo_);
    p.setFont(font());
  }

  // Value axis: a grid line and its label at each mark.
  const double topo = TopoEixo();
  for (double m : MarcasEixo()) {
    // Painter y grows downwards, so values are subtracted from the bottom, as in Barra.
    const double y = area.bottom() - m / topo * area.height();
    p.setPen(QPen(palette().mid().color(), 0, m == 0 ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    p.setPen(texto);
    p.drawText(QRectF(kMargem, y - linha / 2.0, area.left() - kMargem - 4, linha),
               Qt::AlignRight | Qt::AlignVCenter, TextoMarca(m));
  }
  p.setPen(texto);
  p.drawLine(area.bottomLeft(), area.topLeft());

  for (int c = 0; c < categorias_.size(); ++c)
    for (int s = 0; s < series_.size(); ++s) {
      const QRectF barra = Barra(s, c);
      if (!barra.isEmpty()) p.fillRect(barra, series_[s].Cor);
    }

  // Category labels, every k-th one when they would run into each other.
  if (!categorias_.isEmpty()) {
    const double vaga = area.width() / categorias_.size();
    int maior = 0;
    for (const QString& c : categorias_) maior = std::max(maior, fm.horizontalAdvance(c));
    // With a widest label of 50 and slots of 20, ceil(56 / 20) = 3, so every third category is
    // labelled. The lower bound of 1.0 prevents a division by zero when the area has no width.
    const int cada = std::max(1, static_cast<int>(std::ceil((maior + 6) / std::max(1.0, vaga))));
    p.setPen(texto);
    for (int c = 0; c < categorias_.size(); c += cada) {
      const double meio = area.left() + vaga * (c + 0.5);
      p.drawText(QRectF(meio - (maior + 6) / 2.0, area.bottom() + 2, maior + 6, linha),
                 Qt::AlignHCenter | Qt::AlignTop, categorias_[c]);
    }
  }

  // Legend: a swatch and the name of each series, centred below.
  const int lado = linha * 2 / 3;
  int total = 0;
  // Adds up the same widths and gaps that the drawing loop advances x by; change both together or
  // the legend drifts off centre.
  for (const TSerieBarras& s : series_) total += lado + 4 + fm.horizontalAdvance(s.Nome) + 16;
  double x = (width() - total) / 2.0;
  const double y = height() - kMargem - linha;
  for (const TSerieBarras& s : series_) {
    p.fillRect(QRectF(x, y + (linha - lado) / 2.0, lado, lado), s.Cor);
    x += lado + 4;
    p.setPen(texto);
    p.drawText(QRectF(x, y, fm.horizontalAdvance(s.Nome) + 2, linha),
               Qt::AlignLeft | Qt::AlignVCenter, s.Nome);
    x += fm.horizontalAdvance(s.Nome) + 16;
  }
}
