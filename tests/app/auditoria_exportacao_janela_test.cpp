// The audit window's export of a filtered "Documentos", without a database:
// the PDF's header says which results the buttons hid, the text searched and
// what the file does not hold, and its summary lists only what it holds.
#include <stdexcept>

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "DialogosTeste.h"
#include "ExportacoesTeste.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;
using teste::TComponentesSemBanco;

// A header line: its label, then its value.
bool Rotulado(const QString& texto, const QString& rotulo, const QString& valor) {
  return texto.contains(QRegularExpression(QRegularExpression::escape(rotulo) + "\\s+" +
                                           QRegularExpression::escape(valor)));
}

}  // namespace

class TesteExportacaoAuditoria : public QObject {
  Q_OBJECT

  QTemporaryDir pasta_, destino_;
  TComponentesSemBanco componentes_;

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (long n : {101, 102})
      Escrever(pasta_.filePath(QString::number(n) + ".xml"),
               docs::TextoNFe(docs::Nota(docs::Chave(65, 1, n), 65, 1, n)));
    Escrever(pasta_.filePath("104.xml"),
             docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 104), 65, 1, 104, 101)));
    Escrever(pasta_.filePath("ruim.xml"), "isto não é XML");
  }

  void pdfFiltradoDizOQueFicouDeFora() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    QTest::mouseClick(
        j.findChild<QToolButton*>(QStringLiteral("Filtro_%1").arg(int(exportacao::rlCancelada))),
        Qt::LeftButton);
    j.findChild<QLineEdit*>("Pesquisa")->setText("10");  // leaves ruim.xml out
    const QString pdf = destino_.filePath("documentos.pdf");
    dialogos.respostasSalvar << pdf;
    j.Exportar();
    const QString t = teste::Rodar("pdftotext", {"-layout", pdf, "-"});
    QVERIFY2(Rotulado(t, "Filtro:", "mostra erro, sem banco; esconde cancelada"), qPrintable(t));
    QVERIFY2(Rotulado(t, "Pesquisa:", "\"10\""), qPrintable(t));
    QVERIFY2(Rotulado(t, "Fora do arquivo:", "1 cancelada, 1 erro"), qPrintable(t));
    QVERIFY2(t.contains(QRegularExpression("Total\\s+2\\s")), qPrintable(t));
    // Neither the hidden nor the searched-out result in the summary.
    for (const char* fora : {"^\\s*cancelada\\s", "^\\s*erro\\s"})
      QVERIFY2(!t.contains(QRegularExpression(fora, QRegularExpression::MultilineOption)),
               qPrintable(t));
    QVERIFY(t.contains(QString::fromStdString(docs::Chave(65, 1, 101))));
    QVERIFY(!t.contains(QString::fromStdString(docs::Chave(65, 1, 104))));
  }
};

QTEST_MAIN(TesteExportacaoAuditoria)
#include "auditoria_exportacao_janela_test.moc"
