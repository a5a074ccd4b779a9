// The audit window when the books' database is lost while their keys are
// read: the audit is done without them and the status line says so.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../auditoria/apoio/Documentos.h"
#include "../db/apoio/Retransmissor.h"
#include "AuditoriaJanelaTeste.h"
#include "ConfiguracoesTeste.h"
#include "DialogosTeste.h"
#include "LivrosTeste.h"
#include "ServidorTeste.h"
#include "app/ComponentesQuorvel.h"
#include "app/JanelaAuditoria.h"
#include "app/TextosJanela.h"

namespace {

using teste::Concluir;

// The one key that is both in the books and in the test's folder, with the same value of 10.00.
const std::string K101 = docs::Chave(65, 1, 101);

// Books long enough that reading their keys takes many packets.
std::vector<std::pair<std::string, std::string>> LivrosLongos() {
  std::vector<std::pair<std::string, std::string>> notas{{K101, "10.00"}};
  // Adds 4999 rows to the one above, 5000 in all. The number is zero-padded to 44 digits, so i = 2
  // gives 43 zeros and a 2, and no two of these keys are alike.
  for (int i = 2; i <= 5000; ++i) {
    std::string digitos = std::to_string(i);
    notas.emplace_back("NFe" + std::string(44 - digitos.size(), '0') + digitos, "1.00");
  }
  return notas;
}

QString Status(TJanelaAuditoria& j) {
  return j.findChild<QLabel*>("StatusAuditoria")->text();
}

}  // namespace

class TesteBancoNaAuditoria : public QObject {
  Q_OBJECT

  teste::ConfiguracoesTemporarias configuracoes_;  // before any window
  std::unique_ptr<teste::LivrosTemporarios> base_;
  QTemporaryDir pasta_, pastaIni_;

  // A quorvel.ini naming the books through `rede`.
  QString Ini(const teste::Retransmissor& rede) {
    const QString ini = pastaIni_.filePath("quorvel.ini");
    QFile f(ini);
    // Both passes of the test write this same path, so the second replaces the first relay's
    // address; call it before building the components that read it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write the ini");
    f.write(("[Quorvel]\nServidor=" + rede.Servidor() + "\nCaminho=" + base_->Caminho() + "\n")
                .c_str());
    return ini;
  }

 private slots:
  void initTestCase() {
    base_ = std::make_unique<teste::LivrosTemporarios>(LivrosLongos());
    teste::DefinirSenhas(teste::SenhaServidor(), QString());
    docs::NFe n = docs::Nota(K101, 65, 1, 101);
    n.vNF = "10.00";
    QFile f(pasta_.filePath("101.xml"));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the document");
    f.write(docs::TextoNFe(n).c_str());
  }
  void cleanupTestCase() { base_.reset(); }

  void perdidaNaLeituraDasChaves() {
    const int porta = teste::Ambiente("TESSARIN_FB_PORTA", "3050").toInt();
    // Bytes the server sent during an undisturbed audit, measured first so that the cut below
    // needs no fixed offset.
    std::size_t todos = 0;
    {
      // Declared first and so destroyed last: the window goes before the dialogs, components and
      // relay it works through.
      teste::Retransmissor rede(porta);
      rede.Ligar();
      TComponentesQuorvel componentes(ParaCaminho(Ini(rede)));
      TDialogosTeste dialogos;
      TJanelaAuditoria a(componentes, dialogos, pasta_.path());
      QVERIFY(Concluir(a));
      // Without the books read here, the byte count would not measure their keys.
      QVERIFY2(a.Resultado().ComBanco, qPrintable(Status(a)));
      todos = rede.BytesDoServidor();
    }
    // Over 100000 bytes in all puts the cut past 50000, well beyond the connection's opening
    // exchange and inside the keys.
    QVERIFY(todos > 100000);  // the keys are most of it
    teste::Retransmissor rede(porta);
    // Set before the relay starts, so the limit is in place from the first byte.
    rede.CortarAposBytes(todos / 2);
    rede.Ligar();
    TComponentesQuorvel componentes(ParaCaminho(Ini(rede)));
    TDialogosTeste dialogos;
    TJanelaAuditoria a(componentes, dialogos, pasta_.path());
    // Losing the connection must still let the audit end.
    QVERIFY2(Concluir(a), qPrintable(Status(a)));
    QVERIFY(!a.Resultado().ComBanco);
    QVERIFY2(
        Status(a).contains("Sem conexão com o banco de dados: auditoria feita sem os lançamentos"),
        qPrintable(Status(a)));
    // The folder's document is still audited, and no message box interrupts the user.
    QCOMPARE(a.Resultado().Documentos.size(), std::size_t{1});
    QVERIFY(dialogos.caixas.empty());
  }
};

QTEST_MAIN(TesteBancoNaAuditoria)
#include "auditoria_banco_janela_test.moc"
