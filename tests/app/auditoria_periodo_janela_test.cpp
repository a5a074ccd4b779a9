// The audit window as a clerk closing a month uses it, without a database:
// the grid's columns, the emission day and the period filter that the
// counts, the totals and the exports follow, copying and the grid's menu,
// and the folders the dialogs remember.
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "ConfiguracoesTeste.h"
#include "DialogosTeste.h"
#include "ExportacoesTeste.h"
#include "app/GraficoBarras.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;
using teste::TComponentesSemBanco;

// One note to be written as XML. The emission time is text with its own offset, and that matters
// for the month: 501 leaves at 23:00-03:00 on 31 May, which is already 1 June in UTC, and the
// tests still expect it under 31/05/2024 and month 05/2024.
struct TNota {
  long numero;
  const char* dhEmi;
  const char* vNF;
  // Empty gives a note the grid shows as "sem protocolo" and the totals leave out of the
  // authorized days.
  std::optional<int> cStat;
  int tpAmb;
};

// May to July, one without its protocol, one of the test environment.
const TNota kNotas[] = {
    {501, "2024-05-31T23:00:00-03:00", "5.00", 100, 1},
    {502, "2024-06-10T10:00:00-03:00", "10.00", 100, 1},
    {503, "2024-06-30T10:00:00-03:00", "20.00", std::nullopt, 1},
    {504, "2024-07-01T00:10:00-03:00", "40.00", 100, 1},
    {505, "2024-06-15T10:00:00-03:00", "80.00", 100, 2},
};

// The grid has its own order of columns, so an export column can't be used as a grid index. In the
// exported CSV "Arquivo" is the first title, while in the grid it is the tenth.
int Col(exportacao::TColunaAuditoria coluna) {
  return TModeloDocumentosAuditoria::Coluna(coluna);
}

// "Número|Emissão|Situação" of each row shown (the file's name for an error).
QStringList Mostradas(TJanelaAuditoria& j) {
  // Reads the model the view holds, so rows come back as the grid has them at that moment, with
  // the period filter applied.
  const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
  QStringList r;
  for (int i = 0; i < m->rowCount(); ++i) {
    const QString numero = m->index(i, Col(exportacao::caNumero)).data().toString();
    // An unreadable file has no number, so its name stands in for it; "ruim.xml||erro" also shows
    // that its emission day is blank.
    r << (numero.isEmpty() ? m->index(i, Col(exportacao::caArquivo)).data().toString() : numero) +
             "|" + m->index(i, TModeloDocumentosAuditoria::kColunaEmissao).data().toString() + "|" +
             m->index(i, Col(exportacao::caSituacao)).data().toString();
  }
  return r;
}

// Entries in the order the list offers them, so a test checks their order as well as their
// presence.
QStringList Opcoes(QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

// "Grupo: item=quantidade/valor, ..." of the Totais list.
QStringList Totais(TJanelaAuditoria& j) {
  // The list has two levels: groups on top and their items below, with name, quantity and value in
  // columns 0, 1 and 2. Each group becomes one string, so a single comparison covers names,
  // figures and order.
  auto* lista = j.findChild<QTreeWidget*>("ListaTotais");
  QStringList grupos;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) {
    QStringList filhos;
    for (int f = 0; f < lista->topLevelItem(i)->childCount(); ++f) {
      const QTreeWidgetItem* x = lista->topLevelItem(i)->child(f);
      filhos << x->text(0) + "=" + x->text(1) + "/" + x->text(2);
    }
    grupos << lista->topLevelItem(i)->text(0) + ": " + filhos.join(", ");
  }
  return grupos;
}

// The filter buttons are found by object name, which ends in the integer value of the result, as
// in "Filtro_" followed by that number.
QString Botao(TJanelaAuditoria& j, exportacao::TResultadoLinha r) {
  return j.findChild<QToolButton*>(QStringLiteral("Filtro_%1").arg(int(r)))->text();
}

// Selects by the visible text, so the call changes the filter through the same control a person
// uses.
void EscolherPeriodo(TJanelaAuditoria& j, const QString& texto) {
  auto* periodo = j.findChild<QComboBox*>("Periodo");
  const int i = periodo->findText(texto);
  // findText gives -1 for a missing entry. Stopping the whole run is deliberate: a QVERIFY here
  // would only leave this helper, and the test would go on with the old period.
  if (i < 0) qFatal("no period %s", qPrintable(texto));
  periodo->setCurrentIndex(i);
}

}  // namespace

// The slots run in the order they are declared, after initTestCase has written the files. Each
// test builds its own dialogs and window, while the folders, the components and the temporary
// settings are shared by the whole run, so what a window remembers can reach the tests after it.
class TesteJanelaAuditoriaPeriodo : public QObject {
  Q_OBJECT

  teste::ConfiguracoesTemporarias configuracoes_;  // before any window
  // pasta_ is the folder audited by nearly every test, outra_ holds a single extra note to be
  // added later, and destino_ receives the exports, so that no exported file lands among the
  // audited ones. All three are deleted with the object.
  QTemporaryDir pasta_, outra_, destino_;
  TComponentesSemBanco componentes_;

  // Files are named by the number alone, so numbers must not repeat within the folder.
  QString Arquivo(long numero) const {
    return pasta_.filePath(QStringLiteral("%1.xml").arg(numero));
  }

 private slots:
  void initTestCase() {
    // The expected texts are in Brazilian form, such as "10,00" and "R$ 1.000". The default only
    // reaches QLocale objects created afterwards, so it is set before any window exists.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const TNota& n : kNotas) {
      docs::NFe nota = docs::Nota(docs::Chave(65, 1, n.numero), 65, 1, n.numero, n.cStat);
      nota.dhEmi = n.dhEmi;
      nota.vNF = n.vNF;
      nota.tpAmb = n.tpAmb;
      Escrever(Arquivo(n.numero), docs::TextoNFe(nota));
    }
    // Gives one row that is an error, with neither number nor day. The period tests expect it to
    // stay in whatever range is chosen.
    Escrever(pasta_.filePath("ruim.xml"), "não é XML");
    // Series 3 and number 900 keep this note's key apart from those in pasta_, so adding outra_
    // brings exactly one more row.
    docs::NFe nota = docs::Nota(docs::Chave(65, 3, 900), 65, 3, 900);
    Escrever(outra_.filePath("900.xml"), docs::TextoNFe(nota));
  }

  // Number, series and the emission day first; the file's name near the end,
  // its path in the tooltip; situations in words.
  void colunasEmOrdemDeLeitura() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
      titulos << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titulos,
             QStringList({"Número", "Série", "Emissão", "Situação", "Valor", "Valor lançado",
                          "Diferença", "Conciliação", "Chave", "Arquivo", "Mensagem", "EFD"}));
    QCOMPARE(Mostradas(j), QStringList({"501|31/05/2024|autorizada", "502|10/06/2024|autorizada",
                                        "503|30/06/2024|sem protocolo", "504|01/07/2024|autorizada",
                                        "505|15/06/2024|autorizada", "ruim.xml||erro"}));
    const QModelIndex arquivo = m->index(0, Col(exportacao::caArquivo));
    QCOMPARE(arquivo.data().toString(), QString("501.xml"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, and then two different texts name the same file.
    QCOMPARE(QFileInfo(arquivo.data(Qt::ToolTipRole).toString()).canonicalFilePath(),
             QFileInfo(Arquivo(501)).canonicalFilePath());
    // Sorted by the day as a date, the file without one first.
    auto* grade = j.findChild<QTableView*>("GradeDocumentos");
    // Sorting tells dates from text: as text, "01/07/2024" would put 504 ahead of 501, while as
    // dates it comes last.
    grade->sortByColumn(TModeloDocumentosAuditoria::kColunaEmissao, Qt::AscendingOrder);
    QStringList numeros;
    for (int i = 0; i < m->rowCount(); ++i)
      numeros << m->index(i, Col(exportacao::caNumero)).data().toString();
    QCOMPARE(numeros, QStringList({"", "501", "502", "505", "503", "504"}));
    // The result buttons count their rows.
    QCOMPARE(Botao(j, exportacao::rlSemBanco), QString("sem banco (5)"));
    QCOMPARE(Botao(j, exportacao::rlErro), QString("erro (1)"));
  }

  // A month: the grid, the counts, the totals (test-environment documents
  // left out, and said so) and the Totais export hold that month only.
  void umMes() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    auto* periodo = j.findChild<QComboBox*>("Periodo");
    // The months come from the notes' own emission days, in order, between the two fixed entries.
    QCOMPARE(Opcoes(periodo),
             QStringList({"Todo o período", "05/2024", "06/2024", "07/2024", "De… a…"}));
    QCOMPARE(j.findChild<QLabel*>("PeriodoTotais")->text(),
             QString("Período: todos os documentos"));
    EscolherPeriodo(j, "06/2024");
    QCOMPARE(Mostradas(j), QStringList({"502|10/06/2024|autorizada", "503|30/06/2024|sem protocolo",
                                        "505|15/06/2024|autorizada", "ruim.xml||erro"}));
    // 502, 503 and 505 are counted here, so the buttons include the test-environment note that the
    // totals below leave out.
    QCOMPARE(Botao(j, exportacao::rlSemBanco), QString("sem banco (3)"));
    QCOMPARE(j.TextoDoFiltro(), QString("período de 01/06/2024 a 30/06/2024"));
    QCOMPARE(j.findChild<QLabel*>("PeriodoTotais")->text(),
             QString("Período: 01/06/2024 a 30/06/2024"));
    auto* homologacao = j.findChild<QLabel*>("AvisoHomologacao");
    QVERIFY(!homologacao->isHidden());
    // The one document is 505, of 15 June with environment 2.
    QCOMPARE(homologacao->text(), QString("1 documento de homologação fora dos totais"));
    // Worked from the notes: 502 (10.00) and 503 (20.00) give 30,00, and the 80.00 of 505 is left
    // out. The unreadable file adds one to the quantity and nothing to the value, hence
    // Total=3/30,00. Only 502 has a protocol, so it alone makes up the authorized days.
    QCOMPARE(Totais(j), QStringList({"Resultado: erro=1/0,00, sem banco=2/30,00, Total=3/30,00",
                                     "Situação: autorizada=1/10,00, sem protocolo=1/20,00",
                                     "Modelo e série: modelo 65, série 1=2/30,00",
                                     "Autorizado por dia: 10/06/2024=1/10,00"}));
    // The Totais export: its documents are the month's.
    j.findChild<QTabWidget*>("Abas")->setCurrentIndex(2);
    const QString csv = destino_.filePath("totais-junho.csv");
    // The answer has to be queued before Exportar, which asks for the file name while it runs.
    // What is exported follows the current tab.
    dialogos.respostasSalvar << csv;
    j.Exportar();
    const teste::Csv lido = teste::LerCsv(csv);
    double quantidade = 0;
    // The exported rows carry their group in the first cell and the quantity in the third; summing
    // the group gives 502 and 503.
    for (const QStringList& l : lido.linhas)
      if (l.value(0) == "Modelo e série") quantidade += teste::Numero(l.value(2));
    QCOMPARE(quantidade, 2.0);
    // The Documentos export: the month's rows (and the unreadable file).
    j.findChild<QTabWidget*>("Abas")->setCurrentIndex(0);
    const QString documentos = destino_.filePath("documentos-junho.csv");
    dialogos.respostasSalvar << documentos;
    j.Exportar();
    QStringList numeros;
    // Lines precede the table's titles in the file, so rows count only once the one starting with
    // "Arquivo" has gone by. The flag is updated after the append, which keeps the title row
    // itself out of the list.
    bool depoisDoCabecalho = false;
    for (const QStringList& l : teste::LerCsv(documentos).linhas) {
      if (depoisDoCabecalho) numeros << l.value(exportacao::caNumero);
      depoisDoCabecalho = depoisDoCabecalho || l.value(0) == "Arquivo";
    }
    // The rows keep the grid's order, by file and not by day: 503 of 30 June comes before 505 of
    // 15 June. The empty entry is ruim.xml.
    QCOMPARE(numeros, QStringList({"502", "503", "505", ""}));
    // Back to the whole period: everything again.
    EscolherPeriodo(j, "Todo o período");
    QCOMPARE(Mostradas(j).size(), 6);
    QVERIFY(j.TextoDoFiltro().isEmpty());
  }

  // From–to, both days included.
  void deAte() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    EscolherPeriodo(j, "De… a…");
    auto* de = j.findChild<QDateEdit*>("PeriodoDe");
    auto* ate = j.findChild<QDateEdit*>("PeriodoAte");
    QVERIFY(!de->isHidden() && !ate->isHidden());
    // It starts at the first and last days issued.
    QCOMPARE(de->date(), QDate(2024, 5, 31));
    QCOMPARE(ate->date(), QDate(2024, 7, 1));
    QCOMPARE(Mostradas(j).size(), 6);
    // 502 was issued at 10:00 on this very day, so it stays only if the end covers the whole day
    // and not just its midnight.
    ate->setDate(QDate(2024, 6, 10));
    QCOMPARE(Mostradas(j), QStringList({"501|31/05/2024|autorizada", "502|10/06/2024|autorizada",
                                        "ruim.xml||erro"}));
    QCOMPARE(j.TextoDoFiltro(), QString("período de 31/05/2024 a 10/06/2024"));
    // 505, the only test-environment note, is of 15 June and now outside the range, so there is
    // nothing left to warn about.
    QVERIFY(j.findChild<QLabel*>("AvisoHomologacao")->isHidden());
  }

  // Ctrl+C copies the selected rows with their titles, tab-separated.
  void copiar() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    // The key press below needs a window that is on screen and can hold the focus.
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    auto* grade = j.findChild<QTableView*>("GradeDocumentos");
    // Clearing first makes sure the text read afterwards was put there by this copy.
    QApplication::clipboard()->clear();
    grade->selectRow(1);
    // Adds row 2 to the selection; a second selectRow could replace the first one.
    grade->selectionModel()->select(grade->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_C, Qt::ControlModifier);
    const QStringList linhas = QApplication::clipboard()->text().split('\n');
    QCOMPARE(linhas.size(), 4);  // titles, two rows, the final line end
    QCOMPARE(linhas[0],
             QString("Número\tSérie\tEmissão\tSituação\tValor\tValor lançado\tDiferença\t"
                     "Conciliação\tChave\tArquivo\tMensagem\tEFD"));
    const QString chave = QString::fromStdString(docs::Chave(65, 1, 502));
    // Empty cells keep their tabs, so every row has the twelve columns of the titles: two blanks
    // between the value and "sem banco", two more after the file's name.
    QCOMPARE(linhas[1],
             "502\t1\t10/06/2024\tautorizada\t10,00\t\t\tsem banco\t" + chave + "\t502.xml\t\t");
    QVERIFY(linhas[2].startsWith("503\t1\t30/06/2024\tsem protocolo\t20,00"));
  }

  // The grid's menu opens the row's file and its folder, and exports the selection.
  void menuDaGrade() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    QStringList abertos;
    // Replaces what opens files and folders with a recorder, so the test sees the paths and no
    // outside program is started. Both menu actions go through it.
    j.DefinirAbridorPasta([&](const QString& p) { abertos << p; });
    auto* grade = j.findChild<QTableView*>("GradeDocumentos");
    auto* menu = j.findChild<QMenu*>("MenuGrade");
    QVERIFY(menu);
    QStringList textos;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) textos << a->text();
    QCOMPARE(textos, QStringList({"Copiar", "Abrir arquivo", "Abrir pasta", "Exportar seleção…"}));
    grade->selectRow(2);
    menu->findChild<QAction*>("AcaoAbrirArquivo")->trigger();
    menu->findChild<QAction*>("AcaoAbrirPasta")->trigger();
    QCOMPARE(abertos.size(), 2);
    QCOMPARE(QFileInfo(abertos[0]).canonicalFilePath(),
             QFileInfo(Arquivo(503)).canonicalFilePath());
    QCOMPARE(QFileInfo(abertos[1]).canonicalFilePath(),
             QFileInfo(pasta_.path()).canonicalFilePath());

    // Row 0 joins row 2, which is still selected. The export lists 501 before 503, in the grid's
    // order and not in the order of selection.
    grade->selectionModel()->select(grade->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QString csv = destino_.filePath("selecao.csv");
    dialogos.respostasSalvar << csv;
    menu->findChild<QAction*>("AcaoExportarSelecao")->trigger();
    QVERIFY(QFileInfo(dialogos.propostasSalvar.value(0))
                .fileName()
                .startsWith("auditoria-documentos-"));
    const teste::Csv lido = teste::LerCsv(csv);
    QStringList numeros;
    bool depoisDoCabecalho = false;
    for (const QStringList& l : lido.linhas) {
      if (depoisDoCabecalho) numeros << l.value(exportacao::caNumero);
      depoisDoCabecalho = depoisDoCabecalho || l.value(0) == "Arquivo";
    }
    QCOMPARE(numeros, QStringList({"501", "503"}));
    // The confirmation names the file.
    QCOMPARE(dialogos.caixas.size(), std::size_t{1});
    QVERIFY2(dialogos.caixas[0].texto.startsWith("Exportado: selecao.csv"),
             qPrintable(dialogos.caixas[0].texto));
  }

  // The dialogs open where the person last was, remembered in the user's
  // settings (here the test's own folder); the widths the person gave the
  // grid stay when the audit runs again.
  void pastasLembradasELarguras() {
    TDialogosTeste dialogos;
    {
      // The inner block destroys this window before the next one is built, so the second can only
      // know the folders through the settings. The dialogs live outside it and keep recording,
      // which is why the later checks read index 1.
      TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
      QVERIFY(Concluir(j));
      auto* grade = j.findChild<QTableView*>("GradeDocumentos");
      const int chave = Col(exportacao::caChave);
      // An odd width, unlikely to be chosen by the grid itself, so finding it after the second
      // audit means it was kept.
      grade->setColumnWidth(chave, 77);
      dialogos.respostas << outra_.path();
      j.AdicionarPasta();
      QVERIFY(Concluir(j));
      // The six rows of pasta_ and the note 900 of outra_.
      QCOMPARE(Mostradas(j).size(), 7);
      QCOMPARE(grade->columnWidth(chave), 77);
      QCOMPARE(dialogos.titulosPasta.value(0), QString("Adicionar pasta"));
      // With no folder added before, the dialog starts at the one being audited.
      QCOMPARE(dialogos.iniciais.value(0), QDir(pasta_.path()).absolutePath());
      dialogos.respostasSalvar << destino_.filePath("documentos.csv");
      j.Exportar();
    }
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    // An empty name is what Qt's file dialogs return when the person cancels. The dialog is still
    // opened, so its starting folder is recorded.
    dialogos.respostas << QString();  // cancelled
    j.AdicionarPasta();
    QCOMPARE(dialogos.iniciais.value(1), QDir(outra_.path()).absolutePath());
    dialogos.respostasSalvar << QString();
    j.Exportar();
    QCOMPARE(QFileInfo(dialogos.propostasSalvar.value(1)).absolutePath(),
             QDir(destino_.path()).absolutePath());
    // Shows that the settings were written to the test's temporary folder.
    QVERIFY(!QDir(configuracoes_.Pasta()).isEmpty());
  }
  // A folder that exists but takes no file is not "a pasta não existe"; a
  // missing one is.
  void pastaQueNaoAceitaArquivos() {
    // On Linux, /proc refuses new files even to root, whereas a folder made read-only by its
    // permissions would still accept them from root.
    if (!QFileInfo(QStringLiteral("/proc/self")).isDir()) QSKIP("no /proc here");
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    // The two answers are used in order, one for each Exportar: first the folder that exists but
    // refuses the file, then the one that was never created.
    dialogos.respostasSalvar << "/proc/tessarin-auditoria.csv"
                             << destino_.filePath("nao-existe/documentos.csv");
    j.Exportar();
    j.Exportar();
    QCOMPARE(dialogos.caixas.size(), std::size_t{2});
    QVERIFY(dialogos.caixas[0].erro);
    QVERIFY2(dialogos.caixas[0].texto.endsWith("a pasta não aceita arquivos novos"),
             qPrintable(dialogos.caixas[0].texto));
    QVERIFY2(dialogos.caixas[1].texto.endsWith("a pasta não existe"),
             qPrintable(dialogos.caixas[1].texto));
  }
  // Pictures of a range of days on Documentos and Totais, for people to look at.
  void capturasDeTela() {
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta_.path());
    QVERIFY(Concluir(j));
    j.resize(1240, 600);
    EscolherPeriodo(j, "De… a…");
    // Only the end is moved; the start stays at 31/05/2024, the first day issued, so 504 is the
    // one note left out.
    j.findChild<QDateEdit*>("PeriodoAte")->setDate(QDate(2024, 6, 30));
    for (int i : {0, 2}) {
      j.findChild<QTabWidget*>("Abas")->setCurrentIndex(i);
      // Lets the pending layout and paint events of the newly chosen tab run before the picture is
      // taken.
      QApplication::processEvents();
      const QString imagem =
          QStringLiteral(TESSARIN_APP_BUILD_DIR "/auditoria-periodo-%1.png").arg(i);
      // Removes the picture of an earlier run, so the size check can't pass on an old file.
      QFile::remove(imagem);
      QVERIFY(j.grab().save(imagem));
      QCOMPARE(QImage(imagem).size(), j.size());
    }
  }

  // Days in two years: the chart's days carry their year and its axis reads
  // in R$; a picture of Totais for people to look at.
  void graficoEmDoisAnos() {
    // A folder of its own keeps the shared notes of 2024 out of the chart.
    QTemporaryDir pasta;
    const TNota notas[] = {{601, "2023-12-30T10:00:00-03:00", "1250.00", 100, 1},
                           {602, "2024-01-02T10:00:00-03:00", "830.40", 100, 1},
                           {603, "2024-01-03T10:00:00-03:00", "2100.00", 100, 1}};
    for (const TNota& n : notas) {
      docs::NFe nota = docs::Nota(docs::Chave(65, 1, n.numero), 65, 1, n.numero, n.cStat);
      nota.dhEmi = n.dhEmi;
      nota.vNF = n.vNF;
      Escrever(pasta.filePath(QStringLiteral("%1.xml").arg(n.numero)), docs::TextoNFe(nota));
    }
    TDialogosTeste dialogos;
    TJanelaAuditoria j(componentes_, dialogos, pasta.path());
    QVERIFY(Concluir(j));
    j.resize(1240, 600);
    j.findChild<QTabWidget*>("Abas")->setCurrentIndex(2);
    QApplication::processEvents();
    auto* grafico = j.findChild<TGraficoBarras*>("GraficoDias");
    QVERIFY(grafico);
    // Only days with notes get a bar: 31/12 and 01/01 do not appear between the first two.
    QCOMPARE(grafico->Categorias(), QStringList({"30/12/2023", "02/01/2024", "03/01/2024"}));
    // The highest day is 2100.00, above the 2.000 mark, so the axis goes one step of 500 further,
    // to 2.500.
    QCOMPARE(grafico->TextosEixo(),
             QStringList({"R$ 0", "R$ 500", "R$ 1.000", "R$ 1.500", "R$ 2.000", "R$ 2.500"}));
    const QString imagem = QStringLiteral(TESSARIN_APP_BUILD_DIR "/auditoria-dois-anos.png");
    QFile::remove(imagem);
    QVERIFY(j.grab().save(imagem));
    QCOMPARE(QImage(imagem).size(), j.size());
  }
};

// Creates the QApplication that the windows need and runs the slots. The .moc is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TesteJanelaAuditoriaPeriodo)
#include "auditoria_periodo_janela_test.moc"
