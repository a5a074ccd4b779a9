/*
 * Runs from 0 to 100 by default and takes its text from the progress made above the minimum.
 */
#include "app/Gauge.h"

#include "app/TextosJanela.h"

TGauge::TGauge(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
  setAlignment(Qt::AlignCenter);
}

QString TGauge::text() const {
  // Widened before subtracting, so a negative minimum cannot overflow int.
  return TextoPercentual(static_cast<long long>(value()) - minimum(),
                         static_cast<long long>(maximum()) - minimum());
}
