// The program's look on Windows: the Vista style and the font of the system's
// message boxes, for the windows made after it is set.
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/Aparencia.h"

class TesteAparencia : public QObject {
  Q_OBJECT

 private slots:
  void estiloEFonteDoSistema() {
#ifndef _WIN32
    QSKIP("the Vista style and the system font are set on Windows only");
#else
    AplicarAparenciaDoSistema();
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windowsvista"));
    NONCLIENTMETRICSW metricas{};
    metricas.cbSize = sizeof metricas;
    QVERIFY(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metricas, &metricas, 0));
    const QString sistema = QString::fromWCharArray(metricas.lfMessageFont.lfFaceName);
    QVERIFY(!sistema.isEmpty());
    QCOMPARE(QApplication::font().family(), sistema);
    QPushButton botao(QStringLiteral("Selecionar Pasta"));
    QCOMPARE(botao.font().family(), sistema);
    QCOMPARE(botao.style()->name().toLower(), QStringLiteral("windowsvista"));
#endif
  }
};

QTEST_MAIN(TesteAparencia)
#include "aparencia_test.moc"
