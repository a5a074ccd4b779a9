// The folder browser: its instruction, folders only, nothing preselected,
// no way to create a folder.
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/DlgPasta.h"

// Builds the folder dialog without running it and inspects it through its child widgets and its
// file system model, so no user is needed. Selecionar takes the place of a click in the tree,
// after which PastaEscolhida and the OK button must agree.
class TesteDlgPasta : public QObject {
  Q_OBJECT

 private slots:
  void inicio() {
    TDlgPasta dlg(QStringLiteral("Selecione o diretório"));
    auto* instrucao = dlg.findChild<QLabel*>();
    QVERIFY(instrucao);
    QCOMPARE(instrucao->text(), QStringLiteral("Selecione o diretório"));
    QVERIFY(dlg.PastaEscolhida().isEmpty());
    auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    // Nothing is chosen yet, so there is nothing to confirm; OK becomes available with a
    // selection, as escolha() checks.
    QVERIFY(!ok->isEnabled());
    auto* modelo = dlg.findChild<QFileSystemModel*>();
    QVERIFY(modelo->isReadOnly());
    QVERIFY(modelo->rootPath().isEmpty() || modelo->rootPath() == QDir::rootPath());
    // Only the two answer buttons: none creates a folder.
    QCOMPARE(dlg.findChildren<QPushButton*>().size(), 2);
    QVERIFY(dlg.findChildren<QToolButton*>().isEmpty());
  }

  void somentePastas() {
    QTemporaryDir raiz;
    QVERIFY(QDir(raiz.path()).mkdir("notas"));
    QFile arquivo(raiz.filePath("nota.xml"));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    TDlgPasta dlg(QStringLiteral("Selecione o diretório"));
    auto* modelo = dlg.findChild<QFileSystemModel*>();
    const QModelIndex pai = modelo->index(raiz.path());
    // QFileSystemModel reads folders in the background, so the count is awaited instead of read
    // once. The folder holds two entries, and a count of 1 shows that the file is filtered out.
    modelo->fetchMore(pai);
    QTRY_COMPARE(modelo->rowCount(pai), 1);
    QCOMPARE(modelo->index(0, 0, pai).data().toString(), QString("notas"));
  }

  void escolha() {
    QTemporaryDir raiz;
    TDlgPasta dlg(QStringLiteral("Selecione o diretório"));
    dlg.Selecionar(raiz.path());
    QCOMPARE(dlg.PastaEscolhida(), raiz.path());
    QVERIFY(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
  }
};

QTEST_MAIN(TesteDlgPasta)
#include "dlgpasta_test.moc"
