#pragma once
// A stacked bar chart drawn with QPainter: one bar per category in the order
// given, each series stacked on the ones before it, a value axis with round
// steps, a title above and a legend below. The geometry is public so that
// what is drawn can be checked without reading pixels.
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

// The audit chart's day labels, from ISO days "aaaa-mm-dd": "dd/mm", or
// "dd/mm/aaaa" when the days span more than one year; an empty day is "sem data".
QStringList RotulosDias(const QStringList& diasIso);
// A mark of the value axis as an amount: "R$ 1.500" in whole reais, "R$ 0,10"
// when the axis steps below one real.
QString TextoValorEixo(double valor, bool centavos);

struct TSerieBarras {
  QString Nome;
  QColor Cor;
  QVector<double> Valores;  // one per category; a missing or negative one counts as zero
};

class TGraficoBarras : public QWidget {
  Q_OBJECT

 public:
  explicit TGraficoBarras(QWidget* parent = nullptr);

  void Definir(const QString& titulo, const QStringList& categorias,
               const QVector<TSerieBarras>& series);
  const QString& Titulo() const { return titulo_; }
  const QStringList& Categorias() const { return categorias_; }
  const QVector<TSerieBarras>& Series() const { return series_; }

  // The top of the value axis and its marks, from 0 up, in round steps.
  double TopoEixo() const;
  QVector<double> MarcasEixo() const;
  // The texts painted beside the marks, in the same order.
  QStringList TextosEixo() const;
  // Where the bars stand, for the widget's current size.
  QRectF AreaDados() const;
  // The part of the category's bar that the series takes (empty for zero).
  QRectF Barra(int serie, int categoria) const;

  QSize sizeHint() const override { return {480, 260}; }
  QSize minimumSizeHint() const override { return {240, 160}; }

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  double Valor(int serie, int categoria) const;
  double Maior() const;
  double Passo() const;
  QString TextoMarca(double valor) const;
  int AlturaLinha() const;

  QString titulo_;
  QStringList categorias_;
  QVector<TSerieBarras> series_;
};
