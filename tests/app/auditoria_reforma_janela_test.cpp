// The folder audit window over documents of the tax reform's years, without
// a database: the documents' grid gains vNF .. Finalidade only when some
// document carries them, and the anomalies are listed in "Achados".
#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "ConfiguracoesTeste.h"
#include "DialogosTeste.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;
using teste::TComponentesSemBanco;

// Runs TJanelaAuditoria over temporary folders of generated XML and compares what its widgets show
// with exact text. initTestCase writes the documents once: two NFC-e either side of 1 January 2027
// and a CF-e-SAT in one folder, a plain note in the other. Each test then opens its own window on
// one folder, requires Concluir to succeed, and only after that reads the grid or the trees.
// Widgets are found by object name, so those names are part of what is fixed here.
const std::string K201 = docs::ComDigito("352612" + docs::kCnpj + "65001000000201100000201");
const std::string K202 = docs::ComDigito("352701" + docs::kCnpj + "65001000000202100000202");
const std::string KSP = docs::ComDigito("352601" + docs::kCnpj + "59900004019000301000301");

// vNF 100.00 with IBS 0.10, CBS 0.90, IS 1.50 and the given vNFTot.
std::string NFCe(const std::string& chave, long numero, const std::string& dhEmi,
                 const std::string& vNFTot, const std::string& finNFe) {
  // The total of 102.50 that the callers pass is 100.00 + 0.10 + 0.90 + 1.50, so vNFTot agrees
  // with its parts and differs from vNF by the three taxes.
  docs::NFe n = docs::Nota(chave, 65, 1, numero);
  n.vNF = "100.00";
  n.dhEmi = dhEmi;
  n.finNFe = finNFe;
  n.depoisDoICMSTot =
      "<ISTot><vIS>1.50</vIS></ISTot><IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gIBS><vIBS>0.10"
      "</vIBS></gIBS><gCBS><vCBS>0.90</vCBS></gCBS></IBSCBSTot><vNFTot>" +
      vNFTot + "</vNFTot>";
  return docs::TextoNFe(n);
}

// Reads the headers through the model, in the model's own column order, so a test can check both
// presence and position.
QStringList Cabecalhos(const QAbstractItemModel* m) {
  QStringList r;
  for (int c = 0; c < m->columnCount(); ++c)
    r << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return r;
}

}  // namespace

class TesteJanelaAuditoriaReforma : public QObject {
  Q_OBJECT

  teste::ConfiguracoesTemporarias configuracoes_;  // before any window
  // One folder per case, because the extra columns depend on the whole folder: a single document
  // with the new fields would bring them into the old one's grid.
  QTemporaryDir reforma_, antiga_;
  TComponentesSemBanco componentes_;

 private slots:
  void initTestCase() {
    // The expected amounts are written with a decimal comma, so the default locale is fixed here
    // rather than taken from the machine.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Issued in December 2026 with vNFTot unlike vNF, which is the first expected anomaly.
    Escrever(reforma_.filePath("201.xml"),
             NFCe(K201, 201, "2026-12-20T10:00:00-03:00", "102.50", "1"));
    // Same amounts a month later, in 2027, where the difference is normal; its finNFe of 5 makes
    // the Finalidade column tell the two notes apart.
    Escrever(reforma_.filePath("202.xml"),
             NFCe(K202, 202, "2027-01-20T10:00:00-03:00", "102.50", "5"));
    // The values go in by position; the last is the issue date, 2026-01-05, five days after the
    // São Paulo SAT ended, hence the second anomaly.
    Escrever(reforma_.filePath("sp.xml"), docs::TextoCFe({KSP, 301, "15.90", 1, 35, "20260105"}));
    docs::NFe n = docs::Nota(docs::Chave(65, 1, 101), 65, 1, 101);
    Escrever(antiga_.filePath("101.xml"), docs::TextoNFe(n));
  }

  void gradeComAsColunasDaReforma() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, reforma_.path());
    QVERIFY(Concluir(j));
    const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
    // Taking everything from vNF to the end also proves that the six columns come last and that
    // nothing follows them.
    QCOMPARE(Cabecalhos(m).mid(TModeloDocumentosAuditoria::Coluna(exportacao::caValorNF)),
             QStringList({"vNF", "vNFTot", "IBS", "CBS", "IS", "Finalidade"}));
    QStringList linhas;
    for (int i = 0; i < m->rowCount(); ++i) {
      QStringList c;
      for (auto col : {exportacao::caNumero, exportacao::caValor, exportacao::caValorNF,
                       exportacao::caValorTotal, exportacao::caIBS, exportacao::caCBS,
                       exportacao::caIS, exportacao::caFinalidade})
        c << m->index(i, TModeloDocumentosAuditoria::Coluna(col)).data().toString();
      // An empty cell leaves two bars together, so a missing value cannot pass for a zero.
      linhas << c.join('|');
    }
    // Valor follows the year: note 201 shows its vNF of 100,00, while 202, from 2027, shows its
    // vNFTot of 102,50. The CF-e has 15,90 in both value columns and nothing in the five after
    // them.
    QCOMPARE(linhas,
             QStringList({"201|100,00|100,00|102,50|0,10|0,90|1,50|1",
                          "202|102,50|100,00|102,50|0,10|0,90|1,50|5", "301|15,90|15,90|||||"}));
  }

  void anomaliasNosAchados() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, reforma_.path());
    QVERIFY(Concluir(j));
    // There is one tree for a kind of finding, named with the number of its enum value.
    auto* anomalias =
        j.findChild<QTreeWidget*>(QStringLiteral("Achados_%1").arg(int(exportacao::taAnomalia)));
    QVERIFY(anomalias);
    QStringList linhas;  // Anomalia|Chave|Descrição|the file's name
    for (int i = 0; i < anomalias->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* x = anomalias->topLevelItem(i);
      linhas << x->text(0) + "|" + x->text(1) + "|" + x->text(2) + "|" +
                    QFileInfo(x->text(3)).fileName();
    }
    // The whole list is compared, so note 202 must be absent as well as the other two present.
    QCOMPARE(linhas,
             QStringList({"vNFTot diferente antes de 2027|" + QString::fromStdString(K201) +
                              "|vNFTot (102,50) difere de vNF (100,00) "
                              "num documento emitido antes de 2027, quando o IBS, a CBS e o IS "
                              "ainda não são cobrados|201.xml",
                          "CF-e-SAT de São Paulo após 2025|" + QString::fromStdString(KSP) +
                              "|CF-e-SAT de São Paulo emitido em 2026-01-05: o "
                              "SAT de São Paulo terminou em 2025-12-31|sp.xml"}));
    auto* titulo =
        j.findChild<QLabel*>(QStringLiteral("TituloAchados_%1").arg(int(exportacao::taAnomalia)));
    QCOMPARE(titulo->text(), QStringLiteral("<b>Anomalias</b> (2)"));
    auto* pelaVnf = j.findChild<QTreeWidget*>(
        QStringLiteral("Achados_%1").arg(int(exportacao::taLancadaPeloVnf)));
    QCOMPARE(pelaVnf->topLevelItemCount(), 0);  // no books
  }

  void pastaAntigaSemAsColunasDaReforma() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, antiga_.path());
    QVERIFY(Concluir(j));
    const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
    // The count shows that no column was added; the header check after it would also catch one
    // that had taken another's place.
    QCOMPARE(m->columnCount(), int(exportacao::kColunasAuditoria) + 1);  // and Emissão
    QVERIFY(!Cabecalhos(m).contains("vNFTot"));
  }
};

// Supplies main with a QApplication and runs the private slots in the order declared, initTestCase
// first. The moc output is included below because the Q_OBJECT class lives in this source.
QTEST_MAIN(TesteJanelaAuditoriaReforma)
#include "auditoria_reforma_janela_test.moc"
