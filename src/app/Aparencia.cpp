#include "app/Aparencia.h"

#include <QApplication>
#include <QStyle>

#ifdef _WIN32
#include <windows.h>
#include <QFont>
#endif

void AplicarAparenciaDoSistema() {
#ifdef _WIN32
  QApplication::setStyle(QStringLiteral("windowsvista"));
  // The font of the system's message boxes, as Windows' own programs use.
  NONCLIENTMETRICSW metricas{};
  metricas.cbSize = sizeof metricas;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0)) {
    QFont fonte = QApplication::font();
    fonte.setFamily(QString::fromWCharArray(metricas.lfMessageFont.lfFaceName));
    QApplication::setFont(fonte);
  }
#endif
}
