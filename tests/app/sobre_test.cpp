// The "Sobre" box: reached from the file list's context menu, it names the
// version, the settings file the window reads and the client library loaded.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "JanelaTeste.h"

namespace {

// Writes settings that point at a port where nothing listens: the start-up
// connection fails at once, which the box does not depend on.
void EscreverIniSemServidor(const QString& arquivo) {
  QDir().mkpath(QFileInfo(arquivo).path());
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(arquivo));
  f.write("[Quorvel]\nServidor=127.0.0.1/1\nCaminho=/nao/ha/QUORVEL.FDB\n");
}

// Opens the list's context menu with a right click and chooses "Sobre";
// gives the menu's entries (separators left out).
QStringList EscolherNoMenu(QListWidget* lista) {
  // A right click reaches the list's viewport, which hands it to the list.
  QWidget* area = lista->viewport();
  const QPoint ponto = area->rect().center();
  QContextMenuEvent clique(QContextMenuEvent::Mouse, ponto, area->mapToGlobal(ponto));
  QCoreApplication::sendEvent(area, &clique);
  QStringList entradas;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return entradas;
  QAction* sobre = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    entradas << a->text();
    if (a->text() == QStringLiteral("Sobre")) sobre = a;
  }
  if (sobre) menu->setActiveAction(sobre);
  QTest::keyClick(menu, sobre ? Qt::Key_Return : Qt::Key_Escape);
  return entradas;
}

QStringList LinhasDaCaixa(const TDialogosTeste& dialogos) {
  if (dialogos.caixas.empty()) return {};
  return dialogos.caixas.back().texto.split('\n');
}

void VerificarVersaoECliente(const QStringList& linhas) {
  QVERIFY2(linhas.size() >= 3, qPrintable(linhas.join('\n')));
  QVERIFY(QRegularExpression(R"(^Tessarin \d+\.\d+\.\d+$)").match(linhas.first()).hasMatch());
  const QString prefixo = QStringLiteral("Cliente do Firebird: ");
  QVERIFY2(linhas.last().startsWith(prefixo), qPrintable(linhas.last()));
  const QFileInfo cliente(linhas.last().mid(prefixo.size()));
  QVERIFY(cliente.isAbsolute() && cliente.isFile());
  QVERIFY(cliente.fileName().startsWith("libfbclient.so"));
}

}  // namespace

class TesteSobre : public QObject {
  Q_OBJECT

  QTemporaryDir pasta_;
  QString pastaOriginal_ = QDir::currentPath();

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName("Tessarin");
    QGuiApplication::setQuitOnLastWindowClosed(false);
  }
  void cleanup() {
    QDir::setCurrent(pastaOriginal_);
    qunsetenv("XDG_CONFIG_HOME");
  }

  // The entry lives in the file list's context menu; no control is added.
  void menuDaListaMostraOArquivoDado() {
    const QString ini = pasta_.filePath("dada/quorvel.ini");
    EscreverIniSemServidor(ini);
    auto j = teste::Abrir(ini, teste::Fixture("nfce"));
    auto* lista = j->Controle<QListWidget>("FileListBox1");
    j->dialogos.caixas.clear();

    QCOMPARE(EscolherNoMenu(lista), (QStringList{"Auditoria da pasta…", "Sobre"}));
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    const TCaixaMostrada& caixa = j->dialogos.caixas.back();
    QVERIFY(!caixa.erro);
    QCOMPARE(caixa.titulo, QString("Sobre"));
    const QStringList linhas = LinhasDaCaixa(j->dialogos);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas[1], "Configurações: " + ini);
    VerificarVersaoECliente(linhas);
  }

  // Without a file named, the window reads the first one found: here the
  // user's, then (removed) none, and the box says where it looked.
  void semArquivoDadoMostraOEncontradoOuOsLugares() {
    const QString xdg = pasta_.filePath("xdg");
    const QString doUsuario = xdg + "/tessarin/quorvel.ini";
    EscreverIniSemServidor(doUsuario);
    qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
    QDir::setCurrent(teste::Fixture("nfce"));
    TComponentesQuorvel componentes;
    TDialogosTeste dialogos;
    TFrmTessarin frm(componentes, dialogos);
    auto* lista = frm.findChild<QListWidget*>("FileListBox1");
    QVERIFY(lista);
    dialogos.caixas.clear();

    EscolherNoMenu(lista);
    QStringList linhas = LinhasDaCaixa(dialogos);
    QCOMPARE(linhas.value(1), "Configurações: " + doUsuario);
    VerificarVersaoECliente(linhas);

    QVERIFY(QFile::remove(doUsuario));
    EscolherNoMenu(lista);
    QCOMPARE(dialogos.caixas.size(), std::size_t(2));
    linhas = LinhasDaCaixa(dialogos);
    VerificarVersaoECliente(linhas);
    if (QFileInfo::exists("/etc/tessarin/quorvel.ini")) {
      QCOMPARE(linhas.value(1), QString("Configurações: /etc/tessarin/quorvel.ini"));
      return;
    }
    QCOMPARE(linhas.value(1),
             QString("Configurações: nenhum arquivo encontrado, valem os padrões"));
    QCOMPARE(linhas.value(3), "  procurado em " + doUsuario);
    QCOMPARE(linhas.value(4), QString("  procurado em /etc/tessarin/quorvel.ini"));
  }
};

QTEST_MAIN(TesteSobre)
#include "sobre_test.moc"
