// The audit window's "Relatório do mês…" without a database: the save dialog
// answered by the tests' fake, the report written where it says (a PDF read
// back by pdftotext, a workbook by openpyxl), a cancelled dialog writing
// nothing, and a file that cannot be written reported in an error box.
#include <stdexcept>

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "DialogosTeste.h"
#include "ExportacoesTeste.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;
using teste::TComponentesSemBanco;

// Drives the monthly report button from click to finished file. A small folder holding two stores'
// documents, one numbering gap and one unreadable file is written once; each test opens a new
// window on it, waits for Concluir, queues the save dialog's answers and clicks. The click returns
// with the work done, so the checks follow at once: the file's contents, the recorded dialogs, the
// message boxes and the status label. The output folder is shared by the tests, which is why each
// uses file names of its own.
const std::string kOutroCnpj = "99888777000166";
// The second CNPJ goes inside the key as well as into the document, so that the two agree on which
// store issued it.
const std::string KCFe = docs::ComDigito("352406" + kOutroCnpj + "59900004019000301000301");

}  // namespace

class TesteJanelaAuditoriaRelatorio : public QObject {
  Q_OBJECT

  QTemporaryDir pasta_, saidas_;
  TComponentesSemBanco componentes_;

 private slots:
  void initTestCase() {
    // Numbers 1 and 3 of the same model and series, with no number 2: this is the one gap the
    // report has to count.
    Escrever(pasta_.filePath("1.xml"), docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 1), 65, 1, 1)));
    Escrever(pasta_.filePath("3.xml"), docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 3), 65, 1, 3)));
    // The trailing CNPJ gives the folder its second store, so the report must carry two store
    // headings.
    Escrever(pasta_.filePath("cfe.xml"),
             docs::TextoCFe({KCFe, 301, "15.90", 1, 35, "20240611", kOutroCnpj}));
    // Text that no XML parser accepts, to fill the section of unreadable files.
    Escrever(pasta_.filePath("ruim.xml"), "não é XML");
  }

  void pdfComAsDuasLojas() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    // Names the report button, the control this test needs once the audit has ended.
    QVERIFY(Concluir(j, "BotaoRelatorioMes"));
    const QString pdf = saidas_.filePath("fechamento.pdf");
    // Queued before the click, because the fake dialog takes its answer while the click is being
    // handled.
    dialogos.respostasSalvar << pdf;
    QTest::mouseClick(j.findChild<QPushButton*>("BotaoRelatorioMes"), Qt::LeftButton);
    QCOMPARE(dialogos.titulosSalvar, QStringList({QStringLiteral("Relatório do mês")}));
    // The proposed name is checked by its start and its end; the part between them is left open.
    QVERIFY2(dialogos.propostasSalvar.value(0).endsWith(".pdf"),
             qPrintable(dialogos.propostasSalvar.value(0)));
    QVERIFY(QFileInfo(dialogos.propostasSalvar.value(0)).fileName().startsWith("fechamento-"));
    QCOMPARE(dialogos.filtrosSalvar.value(0),
             QStringLiteral("PDF (*.pdf);;Pasta de trabalho do Excel (*.xlsx)"));
    // Success is told in the status label, not in a box.
    QVERIFY(dialogos.caixas.empty());
    // The final "-" sends the text to standard output, and -layout keeps words of one line
    // together so that whole headings can be searched for.
    const QString t = teste::Rodar("pdftotext", {"-layout", pdf, "-"});
    // The counts of 1 tie the headings to the folder's contents: the missing number 2 and
    // ruim.xml.
    for (const char* e : {"Fechamento do mês", "Loja Exemplo — CNPJ 11.222.333/0001-81",
                          "Loja — CNPJ 99.888.777/0001-66", "Lacunas e inutilizações (1)",
                          "Arquivos ilegíveis (1)", "ruim.xml", "Observações"})
      QVERIFY2(t.contains(QString::fromUtf8(e)), qPrintable(QString::fromUtf8(e) + "\n" + t));
    QVERIFY(j.findChild<QLabel*>("StatusAuditoria")->text().contains(pdf));
  }

  void semExtensaoGravaPdfEPlanilhaComXlsx() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j, "BotaoRelatorioMes"));
    const QString semExtensao = saidas_.filePath("junho");
    const QString xlsx = saidas_.filePath("junho.xlsx");
    // The answers are used in order, one a click: first the bare name, then the workbook.
    dialogos.respostasSalvar << semExtensao << xlsx;
    auto* botao = j.findChild<QPushButton*>("BotaoRelatorioMes");
    QTest::mouseClick(botao, Qt::LeftButton);
    // The name typed was "junho", and what exists is "junho.pdf": a name without extension is
    // given that of the PDF.
    QVERIFY(QFileInfo::exists(semExtensao + ".pdf"));
    QTest::mouseClick(botao, Qt::LeftButton);
    const QString planilhas = teste::Rodar(
        "/usr/bin/python3", {"-c",
                             "import openpyxl,sys; l=openpyxl.load_workbook(sys.argv[1]); "
                             "print([w.title for w in l.worksheets])",
                             xlsx});
    // Python's own printing of a list, with its single quotes and the line break that print adds.
    // Comparing it whole fixes the sheets' number, order and accented titles.
    QCOMPARE(planilhas, QString::fromUtf8("['Cabeçalho', 'Resumo', 'Lacunas e inutilizações', "
                                          "'Arquivos ilegíveis']\n"));
    QVERIFY(dialogos.caixas.empty());
  }

  void canceladoNaoGravaNada() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j, "BotaoRelatorioMes"));
    // No answer was queued, which the fake treats as the user cancelling.
    QTest::mouseClick(j.findChild<QPushButton*>("BotaoRelatorioMes"), Qt::LeftButton);
    // Proves that the dialog was reached; without this the checks below would also pass if the
    // click had done nothing.
    QCOMPARE(dialogos.titulosSalvar.size(), 1);
    QVERIFY(dialogos.caixas.empty());
    // The proposed path is the place where a report would land if the cancellation were ignored.
    QVERIFY(!QFileInfo::exists(dialogos.propostasSalvar.value(0)));
    QVERIFY(!j.findChild<QLabel*>("StatusAuditoria")->text().contains("gravado"));
  }

  void falhaDitaNumaCaixa() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j, "BotaoRelatorioMes"));
    // A folder already bearing the report's name makes the write fail whatever the user's
    // permissions, even for an administrator.
    QVERIFY(QDir(saidas_.path()).mkdir("ocupado.pdf"));
    dialogos.respostasSalvar << saidas_.filePath("ocupado.pdf");
    QTest::mouseClick(j.findChild<QPushButton*>("BotaoRelatorioMes"), Qt::LeftButton);
    // Exactly one box: the failure is neither silent nor reported twice.
    QCOMPARE(dialogos.caixas.size(), std::size_t{1});
    QVERIFY(dialogos.caixas[0].erro);
    QCOMPARE(dialogos.caixas[0].titulo, QStringLiteral("Relatório do mês"));
    QVERIFY2(dialogos.caixas[0].texto.contains(QString::fromUtf8("é uma pasta")),
             qPrintable(dialogos.caixas[0].texto));
  }
};

// The window and the clicks need a QApplication, which this macro creates before running the
// slots.
QTEST_MAIN(TesteJanelaAuditoriaRelatorio)
#include "auditoria_relatorio_janela_test.moc"
