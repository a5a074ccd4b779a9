// The window's connection at start: two passwords, one message when both
// are refused, and the window usable either way.
#include <QLabel>
#include <QTemporaryDir>

#include "JanelaTeste.h"
#include "ServidorTeste.h"

class TesteConexaoJanela : public QObject {
  Q_OBJECT

  QTemporaryDir pastaIni_;
  QString pastaOriginal_ = QDir::currentPath();

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName("Tessarin");
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale::c());
  }
  void cleanup() { QDir::setCurrent(pastaOriginal_); }

  void senhas_data() {
    QTest::addColumn<QString>("primaria");
    QTest::addColumn<QString>("alternativa");
    QTest::addColumn<bool>("mensagem");
    const QString certa = teste::SenhaServidor();
    QTest::newRow("primary accepted") << certa << "errada" << false;
    QTest::newRow("primary refused, fallback accepted") << "errada" << certa << false;
    QTest::newRow("both refused") << "errada"
                                  << "outra" << true;
    QTest::newRow("none set") << ""
                              << "" << true;
  }
  void senhas() {
    QFETCH(QString, primaria);
    QFETCH(QString, alternativa);
    QFETCH(bool, mensagem);
    teste::DefinirSenhas(primaria, alternativa);
    const QString ini = teste::EscreverIni(pastaIni_, teste::CaminhoFixture());
    auto j = teste::Abrir(ini, teste::Fixture("nfce"));
    if (!mensagem) {
      QVERIFY(j->dialogos.caixas.empty());
      j->Clicar("Button2");
      QVERIFY(j->dialogos.caixas.empty());
      QCOMPARE(j->Linhas().size(), 3);
      return;
    }
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    QVERIFY(!j->dialogos.caixas[0].erro);
    QCOMPARE(j->dialogos.caixas[0].titulo, QString("Tessarin"));
    QCOMPARE(j->dialogos.caixas[0].texto, QString("Falha na conexão!!!"));
    // The window opened normally; the first lookup tries again and fails.
    QCOMPARE(j->Arquivos().size(), 3);
    j->Clicar("Button2");
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(2));
    const TCaixaMostrada& erro = j->dialogos.caixas[1];
    QVERIFY(erro.erro);
    // During a run the server's reason is shown (only the start-up hides it),
    // never a password.
    QVERIFY2(erro.texto.startsWith("Não foi possível conectar ao banco de dados: "),
             qPrintable(erro.texto));
    QVERIFY(erro.texto.contains("password"));
    for (const QString& senha : {primaria, alternativa, teste::SenhaServidor()})
      if (!senha.isEmpty()) QVERIFY2(!erro.texto.contains(senha), qPrintable(erro.texto));
    QCOMPARE(erro.detalhe, QString("a_nota.xml"));
    QCOMPARE(j->Controle<QLabel>("Label1")->text(), QString("Total de Arquivos: 0"));
  }

  // Without quorvel.ini: "localhost" and QUORVEL.FDB beside the executable,
  // which the test server does not have.
  void semArquivoDeConfiguracao() {
    teste::DefinirSenhas(teste::SenhaServidor(), "");
    auto j = teste::Abrir(pastaIni_.filePath("ausente.ini"), teste::Fixture("nfce"));
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    QCOMPARE(j->dialogos.caixas[0].texto, QString("Falha na conexão!!!"));
  }
};

QTEST_MAIN(TesteConexaoJanela)
#include "conexao_janela_test.moc"
