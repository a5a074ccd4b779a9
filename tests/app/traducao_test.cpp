// Qt's own buttons in Portuguese once its pt_BR catalogue is loaded.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>

#include "app/TraducaoQt.h"

class TesteTraducao : public QObject {
  Q_OBJECT

 private slots:
  void botoesDoQtEmPortugues() {
    // Where the catalogue is absent the test is skipped, not failed, because the words compared
    // below come from it.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pt_BR.qm"))
      QSKIP("Qt's pt_BR catalogue is not installed (qt6-translations-l10n)");
    // The load comes before the box is built, so the buttons take their texts from the catalogue
    // as they are created.
    QVERIFY(CarregarTraducaoQt(*QCoreApplication::instance()));
    QDialogButtonBox botoes(QDialogButtonBox::Save | QDialogButtonBox::Cancel |
                            QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QString("Cancelar"));
    QCOMPARE(botoes.button(QDialogButtonBox::Save)->text(), QString("Salvar"));
    // Any mnemonic ampersand is removed first, so only the word counts.
    QCOMPARE(botoes.button(QDialogButtonBox::Yes)->text().remove('&'), QString("Sim"));
  }
};

QTEST_MAIN(TesteTraducao)
#include "traducao_test.moc"
