// The audit's bar chart: the value axis in round steps, each bar's height in
// proportion to its value, the series stacked in order, the categories left
// to right as given, what is painted where the geometry says, and the axes'
// labels: amounts in R$ and the days with their year when they span more than one.
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include "app/GraficoBarras.h"

namespace {

// Checks TGraficoBarras in two ways: by the geometry and texts it reports, and by the pixels it
// paints. Grafico builds a two-series chart of fixed size; the data-driven tests compare its axis
// marks, bar rectangles and labels with expected values, and the painting tests grab the widget
// and look for ink where that same geometry says it should be. RotulosDias, a free function, is
// tested without a chart. The two colours are kept far apart, so a pixel can be assigned to its
// series by exact comparison.
const QColor kAzul(20, 60, 200);
const QColor kVermelho(200, 30, 30);

// The chart has no parent and belongs to the caller; the tests hold it in a unique_ptr.
TGraficoBarras* Grafico(const QStringList& dias, const QVector<double>& autorizado,
                        const QVector<double>& cancelado) {
  auto* g = new TGraficoBarras;
  // The order sets both the index and the stacking: series 0 is Autorizado, at the bottom, and
  // series 1 is Cancelado, above it.
  g->Definir(QStringLiteral("Valor por dia de emissão"), dias,
             {{QStringLiteral("Autorizado"), kAzul, autorizado},
              {QStringLiteral("Cancelado"), kVermelho, cancelado}});
  // The size is fixed because positions and text widths are measured in pixels.
  g->resize(480, 260);
  return g;
}

// An absolute tolerance, for values such as 0.1 + 0.2 that do not come out exact in binary.
bool Perto(double a, double b) {
  return std::abs(a - b) < 1e-6;
}

// The columns of the image, within [x0, x1), that hold anything but the
// background in the rows [y0, y1): where a text was inked.
std::pair<int, int> Tinta(const QImage& imagem, const QColor& fundo, int x0, int x1, int y0,
                          int y1) {
  // Stays at -1 when nothing is inked, so callers can tell an empty strip from one starting at
  // column 0.
  int primeira = -1, ultima = -1;
  // The limits are clamped to the image, since a strip around the highest or lowest label may
  // reach past its edge. One inked pixel is enough for a column to count, hence the break.
  for (int x = std::max(0, x0); x < std::min(x1, imagem.width()); ++x)
    for (int y = std::max(0, y0); y < std::min(y1, imagem.height()); ++y)
      if (imagem.pixelColor(x, y) != fundo) {
        if (primeira < 0) primeira = x;
        ultima = x;
        break;
      }
  // Both ends are included, so a width is ultima - primeira + 1.
  return {primeira, ultima};
}

}  // namespace

// Lets the data tables and QFETCH carry this type; it has to stand outside any namespace and
// before the first use.
Q_DECLARE_METATYPE(QVector<double>)

class TesteGrafico : public QObject {
  Q_OBJECT

 private slots:
  // Rows give the values by day for the two series, then the marks expected. The axis must cover
  // the highest sum of a day, not the highest single value.
  void eixo_data() {
    QTest::addColumn<QVector<double>>("autorizado");
    QTest::addColumn<QVector<double>>("cancelado");
    QTest::addColumn<QVector<double>>("marcas");
    // 1309.5 + 70 = 1379.5 lies between 1000 and 1500, so the axis goes on to 1500.
    QTest::newRow("stack above the last round step")
        << QVector<double>{1309.5} << QVector<double>{70} << QVector<double>{0, 500, 1000, 1500};
    // The first day adds up to 60 + 40 = 100, which is itself a mark; no empty step may be added
    // above it.
    QTest::newRow("highest stack exactly on a step")
        << QVector<double>{60, 20} << QVector<double>{40, 0}
        << QVector<double>{0, 20, 40, 60, 80, 100};
    // 0.25 + 0.05 must end at 0.3: a rounding error in the sum or the step must not add a mark at
    // 0.4.
    QTest::newRow("cents only") << QVector<double>{0.25} << QVector<double>{0.05}
                                << QVector<double>{0, 0.1, 0.2, 0.3};
    // With no values the axis still runs to 1, so dividing by its top stays possible.
    QTest::newRow("nothing to show") << QVector<double>{0, 0} << QVector<double>{0, 0}
                                     << QVector<double>{0, 0.2, 0.4, 0.6, 0.8, 1};
    // The -500 is taken as 0, and the second day's 7 + 2 = 9 decides the top of 10.
    QTest::newRow("negative counts as zero")
        << QVector<double>{-500, 7} << QVector<double>{0, 2} << QVector<double>{0, 2, 4, 6, 8, 10};
  }
  void eixo() {
    QFETCH(QVector<double>, autorizado);
    QFETCH(QVector<double>, cancelado);
    QFETCH(QVector<double>, marcas);
    QStringList dias;
    for (int i = 0; i < autorizado.size(); ++i) dias << QString::number(i + 1);
    std::unique_ptr<TGraficoBarras> g(Grafico(dias, autorizado, cancelado));
    const QVector<double> obtidas = g->MarcasEixo();
    // The sizes are compared first, as the loop reads obtidas by the indexes of marcas.
    QCOMPARE(obtidas.size(), marcas.size());
    for (int i = 0; i < marcas.size(); ++i)
      QVERIFY2(
          Perto(obtidas[i], marcas[i]),
          qPrintable(QString("mark %1: %2, expected %3").arg(i).arg(obtidas[i]).arg(marcas[i])));
    // The top is the last mark; the bars and the labels are scaled by it.
    QVERIFY(Perto(g->TopoEixo(), marcas.back()));
  }

  // Covers a lone stack, neighbours of different heights, a day whose lower series is zero, and
  // forty narrow slots.
  void barras_data() {
    QTest::addColumn<QVector<double>>("autorizado");
    QTest::addColumn<QVector<double>>("cancelado");
    QTest::newRow("one day") << QVector<double>{1309.5} << QVector<double>{70};
    QTest::newRow("three days, rising and falling")
        << QVector<double>{100, 900, 300} << QVector<double>{50, 0, 250};
    QTest::newRow("only cancelled on a day") << QVector<double>{400, 0} << QVector<double>{0, 120};
    QTest::newRow("many days") << QVector<double>(40, 10) << QVector<double>(40, 5);
  }
  void barras() {
    QFETCH(QVector<double>, autorizado);
    QFETCH(QVector<double>, cancelado);
    QStringList dias;
    for (int i = 0; i < autorizado.size(); ++i)
      dias << QString("%1/06").arg(i + 1, 2, 10, QChar('0'));
    std::unique_ptr<TGraficoBarras> g(Grafico(dias, autorizado, cancelado));
    const QRectF area = g->AreaDados();
    QVERIFY(area.height() > 50 && area.width() > 50);
    // Pixels for one unit of value, by the axis top and not by the highest stack: at a top of
    // 1500, a value of 750 takes half the height.
    const double porUnidade = area.height() / g->TopoEixo();
    // Despite its name it holds the right edge of the last stack drawn, starting left of any
    // possible bar.
    double esquerdaAnterior = -1;
    for (int d = 0; d < dias.size(); ++d) {
      const QRectF a = g->Barra(0, d);
      const QRectF c = g->Barra(1, d);
      const QString dia = dias[d];
      // Heights in proportion to the values; a zero takes no room.
      QVERIFY2(Perto(a.height(), autorizado[d] * porUnidade), qPrintable(dia));
      QVERIFY2(Perto(c.height(), cancelado[d] * porUnidade), qPrintable(dia));
      // Empty exactly when the value is zero: a small amount must still have a bar.
      QCOMPARE(a.isEmpty(), autorizado[d] == 0);
      // Authorised stands on the axis, cancelled on top of it.
      const double base = a.isEmpty() ? area.bottom() : a.top();
      if (!a.isEmpty()) QVERIFY2(Perto(a.bottom(), area.bottom()), qPrintable(dia));
      if (!c.isEmpty()) {
        QVERIFY2(Perto(c.bottom(), base), qPrintable(dia));
        // Both bars of a day share their left edge. Without an authorised bar there is nothing to
        // compare with, and the value is checked against itself.
        QVERIFY2(Perto(c.left(), a.isEmpty() ? c.left() : a.left()), qPrintable(dia));
      }
      const QRectF pilha = a.united(c);
      // The margin absorbs rounding, since a stack that reaches the axis top touches the area's
      // edge.
      QVERIFY2(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(pilha), qPrintable(dia));
      // Days left to right in the order given, one slot each.
      const double vaga = area.width() / dias.size();
      // Slot d runs from left + vaga * d to the start of the next; with three days, the middle
      // stack must have its centre in the middle third.
      QVERIFY2(pilha.isEmpty() || (pilha.center().x() > area.left() + vaga * d &&
                                   pilha.center().x() < area.left() + vaga * (d + 1)),
               qPrintable(dia));
      if (!pilha.isEmpty()) {
        // Starting beyond the previous right edge means that neighbouring stacks keep their order
        // and never overlap, even with forty days.
        QVERIFY2(pilha.left() > esquerdaAnterior, qPrintable(dia));
        esquerdaAnterior = pilha.right();
      }
    }
    // An index one past the last series or day gives an empty rectangle.
    QVERIFY(g->Barra(2, 0).isEmpty());
    QVERIFY(g->Barra(0, dias.size()).isEmpty());
  }

  // The bars are painted where the geometry puts them, in their series'
  // colours, and nothing of them above the stack.
  void pinta() {
    // The middle day has no cancelled value, so its stack ends in the authorised colour and its
    // second bar is skipped.
    const QVector<double> autorizado{100, 900, 300};
    const QVector<double> cancelado{50, 0, 250};
    std::unique_ptr<TGraficoBarras> g(Grafico({"10/06", "11/06", "12/06"}, autorizado, cancelado));
    const QImage imagem = g->grab().toImage();
    QCOMPARE(imagem.size(), QSize(480, 260) * g->devicePixelRatioF());
    for (int d = 0; d < 3; ++d) {
      for (int s = 0; s < 2; ++s) {
        const QRectF r = g->Barra(s, d);
        if (r.isEmpty()) continue;
        // The centre is read because it is well away from the edges, where smoothing could blend
        // the colours.
        QCOMPARE(imagem.pixelColor(r.center().toPoint()), s == 0 ? kAzul : kVermelho);
      }
      // The topmost bar is the cancelled one when the day has it, otherwise the authorised one.
      const QRectF topo = g->Barra(cancelado[d] > 0 ? 1 : 0, d);
      // Image rows grow downwards, so subtracting 4 moves above the stack, clear of its edge.
      const QPoint acima(qRound(topo.center().x()), qRound(topo.top()) - 4);
      QVERIFY(imagem.pixelColor(acima) != kAzul && imagem.pixelColor(acima) != kVermelho);
    }
    // The legend's swatches: both colours below the plot area.
    bool azul = false, vermelho = false;
    // Bars end at the bottom of the area; starting two rows below it leaves the legend as the
    // source of either colour.
    for (int y = qRound(g->AreaDados().bottom()) + 2; y < imagem.height(); ++y)
      for (int x = 0; x < imagem.width(); ++x) {
        azul |= imagem.pixelColor(x, y) == kAzul;
        vermelho |= imagem.pixelColor(x, y) == kVermelho;
      }
    QVERIFY(azul && vermelho);
  }

  // The form of the labels is chosen for the whole list: one year gives day and month, more than
  // one puts the year on every label. An empty day becomes "sem data" and does not count as a
  // year.
  void rotulosDias_data() {
    QTest::addColumn<QStringList>("dias");
    QTest::addColumn<QStringList>("rotulos");
    QTest::newRow("one year: day and month")
        << QStringList{"2024-06-09", "2024-06-10", "2024-12-31"}
        << QStringList{"09/06", "10/06", "31/12"};
    QTest::newRow("two years: the year on every day")
        << QStringList{"2023-12-31", "2024-01-02"} << QStringList{"31/12/2023", "02/01/2024"};
    // Without the year these two would both read 10/06.
    QTest::newRow("same day and month in two years")
        << QStringList{"2023-06-10", "2024-06-10"} << QStringList{"10/06/2023", "10/06/2024"};
    QTest::newRow("without date, one year")
        << QStringList{"", "2024-06-10"} << QStringList{"sem data", "10/06"};
    QTest::newRow("without date, two years") << QStringList{"", "2023-12-31", "2024-01-01"}
                                             << QStringList{"sem data", "31/12/2023", "01/01/2024"};
    QTest::newRow("only without date") << QStringList{""} << QStringList{"sem data"};
    QTest::newRow("no days") << QStringList{} << QStringList{};
  }
  void rotulosDias() {
    QFETCH(QStringList, dias);
    QFETCH(QStringList, rotulos);
    QCOMPARE(RotulosDias(dias), rotulos);
  }

  // The number of decimals follows the step, not the values, so every label on an axis has the
  // same form.
  void textosEixo_data() {
    QTest::addColumn<QVector<double>>("autorizado");
    QTest::addColumn<QStringList>("textos");
    // Two separate days, not a stack: the highest is 60, hence three steps of 20.
    QTest::newRow("hundreds") << QVector<double>{60, 40}
                              << QStringList{"R$ 0", "R$ 20", "R$ 40", "R$ 60"};
    // The value has half a real, but the step of 500 is whole, so no centavos are shown.
    QTest::newRow("thousands grouped")
        << QVector<double>{1379.5} << QStringList{"R$ 0", "R$ 500", "R$ 1.000", "R$ 1.500"};
    QTest::newRow("millions grouped")
        << QVector<double>{2523215.75}
        << QStringList{"R$ 0", "R$ 1.000.000", "R$ 2.000.000", "R$ 3.000.000"};
    // The step is 0.10, which whole reais could not tell apart; the zero takes two decimals too.
    QTest::newRow("centavos when the step is below one real")
        << QVector<double>{0.3} << QStringList{"R$ 0,00", "R$ 0,10", "R$ 0,20", "R$ 0,30"};
    QTest::newRow("step of two reais, whole")
        << QVector<double>{9.5} << QStringList{"R$ 0", "R$ 2", "R$ 4", "R$ 6", "R$ 8", "R$ 10"};
  }
  void textosEixo() {
    QFETCH(QVector<double>, autorizado);
    QFETCH(QStringList, textos);
    QStringList dias;
    for (int i = 0; i < autorizado.size(); ++i) dias << QString::number(i + 1);
    // The second series is all zeros, leaving the authorised values alone to set the axis.
    std::unique_ptr<TGraficoBarras> g(Grafico(dias, autorizado, QVector<double>(dias.size(), 0)));
    QCOMPARE(g->TextosEixo(), textos);
  }

  // Each mark's label is painted whole, right-aligned beside the axis, with
  // the width of its amount in R$ (not of the bare number).
  void pintaTextosEixo() {
    std::unique_ptr<TGraficoBarras> g(Grafico({"10/06", "11/06"}, {1309.5, 0}, {70, 0}));
    const QImage imagem = g->grab().toImage();
    // Tinta reads image pixels while the geometry is in widget units; the two match only at a
    // ratio of 1.
    QCOMPARE(imagem.devicePixelRatio(), 1.0);
    const QFontMetrics fm(g->font());
    const QRectF area = g->AreaDados();
    const QVector<double> marcas = g->MarcasEixo();
    const QStringList textos = g->TextosEixo();
    QCOMPARE(textos.last(), QStringLiteral("R$ 1.500"));
    const int linha = fm.height();
    for (int i = 0; i < marcas.size(); ++i) {
      // The row of a mark, measured up from the bottom: with a top of 1500, the mark of 500 is a
      // third of the way up.
      const double y = area.bottom() - marcas[i] / g->TopoEixo() * area.height();
      // A strip one text line high, centred on the mark, that stops short of the axis so that its
      // line is not taken for ink.
      const auto [primeira, ultima] =
          Tinta(imagem, g->palette().base().color(), 0, qFloor(area.left()) - 1,
                qRound(y - linha / 2.0), qRound(y + linha / 2.0));
      // Fails both for -1, nothing painted, and for 0, a label touching the widget's left edge and
      // perhaps cut.
      QVERIFY2(primeira > 0, qPrintable(textos[i]));
      const int largura = fm.horizontalAdvance(textos[i]);
      // A glyph's ink is narrower than its advance by a few pixels, more with
      // some fonts (Wine's); a bare number would be half as wide.
      QVERIFY2(std::abs((ultima - primeira + 1) - largura) <= std::max(3, largura / 6),
               qPrintable(QString("%1: inked %2 px, its text %3 px")
                              .arg(textos[i])
                              .arg(ultima - primeira + 1)
                              .arg(largura)));
      // Ink ending within 10 pixels of the axis shows the right alignment: a short "R$ 0" aligned
      // left would end much earlier.
      QVERIFY2(ultima > area.left() - 10, qPrintable(textos[i]));
    }
    // The day labels are painted below the bars, centred in their slots.
    const double vaga = area.width() / 2;
    for (int d = 0; d < 2; ++d) {
      const double meio = area.left() + vaga * (d + 0.5);
      // The strip is kept a pixel inside the slot and starts below the axis line, so a neighbour's
      // label or the line itself is not measured.
      const auto [primeira, ultima] =
          Tinta(imagem, g->palette().base().color(), qRound(area.left() + vaga * d) + 1,
                qRound(area.left() + vaga * (d + 1)) - 1, qRound(area.bottom()) + 2,
                qRound(area.bottom()) + 2 + linha);
      QVERIFY(primeira > 0);
      const int largura = fm.horizontalAdvance(g->Categorias()[d]);
      QVERIFY(std::abs((ultima - primeira + 1) - largura) <= std::max(3, largura / 6));
      // The middle of the ink is compared with the middle of the slot; three pixels allow for the
      // uneven margins of the glyphs.
      QVERIFY(std::abs((primeira + ultima) / 2.0 - meio) <= 3);
    }
  }

  // Set again, the chart shows the new values only.
  void redefinir() {
    // Starts with more days and more series than the second call gives, so anything left over
    // would show.
    std::unique_ptr<TGraficoBarras> g(Grafico({"01/06", "02/06"}, {10, 20}, {0, 0}));
    g->Definir(QStringLiteral("Outro"), {"05/06"}, {{QStringLiteral("Autorizado"), kAzul, {3}}});
    QCOMPARE(g->Categorias(), QStringList{"05/06"});
    QCOMPARE(g->Series().size(), 1);
    QCOMPARE(g->Titulo(), QStringLiteral("Outro"));
    // The old values would keep the top at 20 or more; 3 proves that the axis was worked out
    // again.
    QVERIFY(Perto(g->TopoEixo(), 3));
    // Day 1 existed before the second call and must be gone.
    QVERIFY(g->Barra(0, 1).isEmpty());
  }
};

// Runs each test once for every row of the function that shares its name with _data added, and the
// others once.
QTEST_MAIN(TesteGrafico)
#include "grafico_test.moc"
