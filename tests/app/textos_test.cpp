// The window's locale-dependent texts and the error box message.
#include <QTest>

#include "app/TextosJanela.h"

// Qt Test pairs each slot with the one of the same name plus "_data", and runs it once per row.
// The column names and types there must match the QFETCH lines, or the test aborts at run time.
class TesteTextos : public QObject {
  Q_OBJECT

 private slots:
  // The rows fit one rule: a full stop is added when the last character's code is above that of
  // "." (0x2E), and the text stays as it is otherwise.
  void mensagemErro_data() {
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("mostrada");
    QTest::newRow("letter") << "Argument out of range"
                            << "Argument out of range.";
    QTest::newRow("digit") << "linha 5"
                           << "linha 5.";
    QTest::newRow("accented letter") << "não"
                                     << "não.";
    QTest::newRow("exclamation marks") << "Falha na conexão!!!"
                                       << "Falha na conexão!!!";
    QTest::newRow("full stop") << "Fim."
                               << "Fim.";
    // "/" is 0x2F, the first code above the full stop; the hyphen row below takes 0x2D, the last
    // one under it.
    QTest::newRow("slash, above the stop") << "pasta/"
                                           << "pasta/.";
    QTest::newRow("closing parenthesis") << "(x)"
                                         << "(x)";
    QTest::newRow("hyphen") << "a -"
                            << "a -";
    // There is no last character to look at, so nothing is added.
    QTest::newRow("empty") << ""
                           << "";
  }
  void mensagemErro() {
    QFETCH(QString, mensagem);
    QFETCH(QString, mostrada);
    QCOMPARE(MensagemErro(mensagem), mostrada);
  }

  // bruto counts ten-thousandths: 105000 is 10.50. Qt puts a no-break space between symbol and
  // number in some locales, so the expected texts need the same character.
  void moeda_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<qint64>("bruto");
    QTest::addColumn<QString>("texto");
    const QString nbsp(QChar(0xA0));
    QTest::newRow("pt_BR") << "pt_BR" << qint64(105000) << "R$" + nbsp + "10,50";
    QTest::newRow("pt_BR grouping")
        << "pt_BR" << qint64(12345678900) << "R$" + nbsp + "1.234.567,89";
    // 1250 is 0.1250, halfway between 0.12 and 0.13, and goes to the even 0.12; 1350 in the next
    // row goes up to 0.14.
    QTest::newRow("pt_BR half to even, down") << "pt_BR" << qint64(1250) << "R$" + nbsp + "0,12";
    QTest::newRow("pt_BR half to even, up") << "pt_BR" << qint64(1350) << "R$" + nbsp + "0,14";
    QTest::newRow("pt_BR below half") << "pt_BR" << qint64(1249) << "R$" + nbsp + "0,12";
    QTest::newRow("pt_BR negative half") << "pt_BR" << qint64(-1250) << "R$" + nbsp + "-0,12";
    // This row and the next catch rounding done through a double: 0.005 is stored slightly above
    // the half and would give 0.01, 0.015 slightly below and would give 0.01 too.
    QTest::newRow("pt_BR 0.005 exactly") << "pt_BR" << qint64(50) << "R$" + nbsp + "0,00";
    QTest::newRow("pt_BR 0.015 exactly") << "pt_BR" << qint64(150) << "R$" + nbsp + "0,02";
    QTest::newRow("en_US") << "en_US" << qint64(105000) << "$10.50";
    QTest::newRow("de_DE") << "de_DE" << qint64(105000) << "10,50" + nbsp + "€";
    // Yen has no decimals, so the half falls on whole units: 12.5 goes to 12 and, in the next row,
    // 13.5 to 14.
    QTest::newRow("ja_JP no decimals") << "ja_JP" << qint64(125000) << QString::fromUtf8("￥12");
    QTest::newRow("ja_JP no decimals, odd")
        << "ja_JP" << qint64(135000) << QString::fromUtf8("￥14");
  }
  void moeda() {
    QFETCH(QString, local);
    QFETCH(qint64, bruto);
    QFETCH(QString, texto);
    QCOMPARE(TextoMoeda(Currency::FromRaw(bruto), QLocale(local)), texto);
  }

  // Unlike moeda, the "R$", the plain space and the missing grouping stay the same in each locale;
  // the decimal separator is what changes.
  void valorTotal_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<qint64>("bruto");
    QTest::addColumn<QString>("texto");
    QTest::newRow("comma") << "pt_BR" << qint64(607400) << "Valor Total: R$ 60,74";
    QTest::newRow("comma, no grouping")
        << "pt_BR" << qint64(12345678900) << "Valor Total: R$ 1234567,89";
    QTest::newRow("point") << "en_US" << qint64(607400) << "Valor Total: R$ 60.74";
    QTest::newRow("zero") << "pt_BR" << qint64(0) << "Valor Total: R$ 0,00";
    // 0.0250 is halfway, and 2 is the even cent.
    QTest::newRow("half to even") << "pt_BR" << qint64(250) << "Valor Total: R$ 0,02";
    QTest::newRow("Arabic separator")
        << "ar_KW" << qint64(607400) << QString::fromUtf8("Valor Total: R$ 60٫74");
  }
  void valorTotal() {
    QFETCH(QString, local);
    QFETCH(qint64, bruto);
    QFETCH(QString, texto);
    QCOMPARE(TextoValorTotalLocal(Currency::FromRaw(bruto), QLocale(local)), texto);
  }

  // The division truncates, so 999 of 1000 shows 99% and 100% waits for the real end.
  void percentual_data() {
    QTest::addColumn<int>("progresso");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("start") << 0 << 100 << "0%";
    QTest::newRow("one of three") << 1 << 3 << "33%";
    QTest::newRow("two of three, truncated") << 2 << 3 << "66%";
    QTest::newRow("full") << 7 << 7 << "100%";
    QTest::newRow("just below full") << 999 << 1000 << "99%";
    // A maximum of zero must give 0% and not a division by zero.
    QTest::newRow("no maximum") << 0 << 0 << "0%";
    // 2000000000 x 100 doesn't fit in 32 bits, so the product needs a wider type.
    QTest::newRow("large") << 2000000000 << 2147483647 << "93%";
  }
  void percentual() {
    QFETCH(int, progresso);
    QFETCH(int, maximo);
    QFETCH(QString, texto);
    QCOMPARE(TextoPercentual(progresso, maximo), texto);
  }

  // The accents and the en dash lie outside ASCII, so a lossy conversion either way would change
  // the name.
  void nomesDeArquivo() {
    const QString nome = QString::fromUtf8("NFC-e 123 – emissão de março.xml");
    QCOMPARE(NomeQString(ParaCaminho(nome)), nome);
  }
};

// No window is opened here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TesteTextos)
#include "textos_test.moc"
