// The grid's context menu on the real window against the Firebird test
// server: its actions, copying rows, each export read back with a real
// reader, the way to the folder audit, and the window's layout unchanged.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ExportacoesTeste.h"
#include "JanelaTeste.h"
#include "ServidorTeste.h"

using teste::Csv;
using teste::Fixture;
using teste::Janela;
using teste::LerCsv;
using teste::Numero;
using teste::Rodar;

namespace {

// Reads the topmost popup of the application right after an event was sent, which works because
// the menus open without blocking the sender. The result is null when no popup is open or the
// popup isn't a QMenu, so callers check it before use.
QMenu* MenuAberto() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Separators become "—", so one list comparison checks the texts, their order and how they are
// grouped.
QStringList Textos(const QMenu* menu) {
  QStringList r;
  for (const QAction* a : menu->actions())
    r << (a->isSeparator() ? QStringLiteral("—") : a->text());
  return r;
}

// The text must match whole, with the one-character "…" where the entry has it. The result is
// never null, so callers use it without a check.
QAction* AcaoDoMenu(QMenu* menu, const QString& texto) {
  for (QAction* a : menu->actions())
    if (a->text() == texto) return a;
  // qFatal ends the whole test program and doesn't return, so no return statement is needed after
  // the loop.
  qFatal("no action %s", qPrintable(texto));
}

}  // namespace

// Each test opens its own window and works it through its controls. Answers to dialogs are queued
// in the window's dialogos before the action that asks for them, and the same object records the
// titles, proposals and message boxes to check. The temporary folders live as long as the test
// object, so files exported by one test are still there for the next, and each test uses its own
// file name.
class TesteMenuJanela : public QObject {
  Q_OBJECT

  QTemporaryDir pastaIni_, destino_;
  // Set once in initTestCase; each window is opened with it.
  QString ini_;
  // Taken when the test object is built, before a window can have changed the current folder;
  // cleanup goes back to it after each test.
  QString pastaOriginal_ = QDir::currentPath();

  // The window after a run over fixtures/nfce.
  std::unique_ptr<Janela> Apurada() {
    // Abrir only lists the folder; the click on Button2 is what fills the grid.
    auto j = teste::Abrir(ini_, Fixture("nfce"));
    j->Clicar("Button2");
    // The tests rely on rows 0 to 2 being there. A wrong start ends the program here, rather than
    // failing later on an invalid index.
    if (j->Linhas().size() != 3) qFatal("the run did not give 3 rows");
    return j;
  }

  // Sends the context-menu event itself to the viewport, at the centre of column 1 of the row.
  // sendEvent returns once the event is handled, so the menu is already open when MenuAberto looks
  // for it. The result may be null, and callers check it.
  QMenu* AbrirMenuComMouse(Janela& j, int linha) {
    auto* grid = j.Controle<QTableView>("DBGrid1");
    // visualRect is in viewport coordinates, so the event goes to the viewport and carries the
    // same point mapped to the screen as its global position.
    const QPoint p = grid->visualRect(grid->model()->index(linha, 1)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, grid->viewport()->mapToGlobal(p));
    QApplication::sendEvent(grid->viewport(), &e);
    return MenuAberto();
  }

  // Exports through the grid's menu, answering the save dialog with `arquivo`.
  void Exportar(Janela& j, const QString& acao, const QString& arquivo) {
    // Queued before the trigger, because the save dialog is asked for while the action runs.
    j.dialogos.respostasSalvar << arquivo;
    QMenu* menu = AbrirMenuComMouse(j, 0);
    QVERIFY(menu);
    QAction* a = AcaoDoMenu(menu, acao);
    // The action is picked while the menu is open and triggered once it is closed, the order in
    // which a user's choice takes effect.
    menu->close();
    a->trigger();
  }

  // The date as yyyy-MM-dd, the form in which the proposed export names carry it.
  QString HojeIso() const { return QDate::currentDate().toString(Qt::ISODate); }

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName("Tessarin");
    // Each test destroys its window. Without this, closing the last one would ask the application
    // to quit while later tests still need it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ini_ = teste::EscreverIni(pastaIni_, teste::CaminhoFixture());
    teste::DefinirSenhas(teste::SenhaServidor(), "errada");
  }
  // Runs before each test, so a Brazilian locale set by one test doesn't reach the next. With the
  // C locale amounts read "20.24", not "20,24".
  void init() { QLocale::setDefault(QLocale::c()); }
  void cleanup() {
    // A popup still open here would be the one MenuAberto finds in the next test.
    if (QWidget* w = QApplication::activePopupWidget()) w->close();
    QDir::setCurrent(pastaOriginal_);
  }

  void menuComOBotaoDireito() {
    auto j = Apurada();
    QMenu* menu = AbrirMenuComMouse(*j, 1);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->objectName(), QString("MenuGrid"));
    // The whole list is compared, so an entry added, moved or renamed has to be changed here too.
    QCOMPARE(Textos(menu),
             QStringList({"Copiar", "—", "Exportar CSV…", "Exportar Excel…", "Exportar PDF…", "—",
                          "Auditoria da pasta…", "—", "Sobre"}));
    // The counterpart of semLinhasSoAAuditoria: with rows in the grid no entry is disabled.
    for (const QAction* a : menu->actions()) QVERIFY2(a->isEnabled(), qPrintable(a->text()));
  }

  void menuPeloTeclado_data() {
    QTest::addColumn<int>("tecla");
    // Key and modifiers travel as plain ints, for which QTest needs no metatype, and are cast back
    // at the key click.
    QTest::addColumn<int>("modificadores");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void menuPeloTeclado() {
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    auto j = Apurada();
    auto* grid = j->Controle<QTableView>("DBGrid1");
    grid->setFocus();
    // The last row is made current so that a menu placed at the top of the grid would fail the
    // position check below.
    grid->setCurrentIndex(grid->model()->index(2, 0));
    QTest::keyClick(grid, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    QMenu* menu = MenuAberto();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QString("MenuGrid"));
    // Beside the current row, not somewhere else on the screen.
    const QRect linha = grid->visualRect(grid->currentIndex());
    // The current cell's rectangle is moved to screen coordinates by mapping its top left corner
    // and keeping its size; the menu's own top left corner must fall inside it.
    QVERIFY(
        QRect(grid->viewport()->mapToGlobal(linha.topLeft()), linha.size()).contains(menu->pos()));
  }

  void copiarLinhasSelecionadas() {
    auto j = Apurada();
    auto* grid = j->Controle<QTableView>("DBGrid1");
    // Emptied first, so that text left from an earlier copy can't make the comparison pass.
    QGuiApplication::clipboard()->clear();
    grid->setFocus();
    // Row 2 is selected before row 0 on purpose: the copied text must follow the grid from top to
    // bottom, not the order of selection.
    grid->selectionModel()->select(grid->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    // Fields are separated by tabs and each row ends in a newline, the last one too. The first
    // line is grid row 0 and the second is row 2; row 1 isn't selected and must not appear.
    const QString esperado =
        "1\t3\tNFe35240112345678000190650010000000021000000028\t20.24\tNÃO\n"
        "3\t2\tNFe35240112345678000190650010000000011000000019\t10.50\tSIM\n";
    QCOMPARE(QGuiApplication::clipboard()->text(), esperado);
    // The same through the menu, after another order.
    j->ClicarTitulo(3);
    QGuiApplication::clipboard()->clear();
    grid->clearSelection();
    // Sorted by value, the 10.50 of note 3 is the smallest, so the note that was in row 2 is now
    // in row 0. Copying by the old position would give another note.
    grid->selectRow(0);
    QMenu* menu = AbrirMenuComMouse(*j, 0);
    QVERIFY(menu);
    AcaoDoMenu(menu, "Copiar")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("3\t2\tNFe35240112345678000190650010000000011000000019\t10.50\tSIM\n"));
  }

  // Clicks a title first: the export follows the grid's order.
  void exportarCsv() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto j = Apurada();
    j->ClicarTitulo(3);  // by Valor
    const QString arquivo = destino_.filePath("grade.csv");
    Exportar(*j, "Exportar CSV…", arquivo);
    QCOMPARE(j->dialogos.titulosSalvar, QStringList("Exportar CSV"));
    // value(0) yields an empty string when no dialog was shown, so a missing proposal fails the
    // comparison instead of crashing.
    QCOMPARE(QFileInfo(j->dialogos.propostasSalvar.value(0)).fileName(),
             "conciliacao-nfce-" + HojeIso() + ".csv");
    QCOMPARE(j->dialogos.filtrosSalvar, QStringList("CSV (*.csv)"));
    // A successful export shows no message box.
    QVERIFY(j->dialogos.caixas.empty());
    const Csv csv = LerCsv(arquivo);
    QVERIFY(csv.bom);
    // The titles and three rows. Checked before the lines below index into the list.
    QCOMPARE(csv.linhas.size(), 4);
    QCOMPARE(csv.linhas[0], QStringList({"Arquivo", "Número", "Série", "Chave", "Valor",
                                         "Valor lançado", "Diferença", "OK", "Conciliação"}));
    // The number is the first field of a grid line but the second column of the file, after the
    // file name.
    QStringList numerosDaGrade;
    for (const QString& l : j->Linhas()) numerosDaGrade << l.section('|', 0, 0);
    QStringList numeros;
    for (int i = 1; i < 4; ++i) numeros << csv.linhas[i][1];
    QCOMPARE(numeros, numerosDaGrade);
    // The comparison with the grid alone would pass if both were in the wrong order, so the order
    // by value is also spelled out: 10.50, 20.24 and 30.00 belong to notes 3, 1 and 2.
    QCOMPARE(numeros, QStringList({"3", "1", "2"}));
    // A note that isn't booked has empty fields for the booked value and the difference, not
    // zeros.
    QCOMPARE(csv.linhas[3],
             QStringList({"c_nota.xml", "2", "1", "NFe35240112345678000190650010000009991000009999",
                          "30,00", "", "", "NÃO", "não lançada"}));
    QCOMPARE(csv.linhas[2][8], QString("divergente"));
    QCOMPARE(Numero(csv.linhas[2][4]), 20.24);
    QCOMPARE(Numero(csv.linhas[2][5]), 20.25);
    QCOMPARE(Numero(csv.linhas[2][6]), -0.01);
    QCOMPARE(Numero(csv.linhas[1][4]) - Numero(csv.linhas[1][5]), Numero(csv.linhas[1][6]));
  }

  // The workbook is read back by a Python script that prints one line per cell, with sheet, cell,
  // type, value, number format and a flag that is 1 for the titles and totals checked here and 0
  // for the other cells.
  void exportarExcel() {
    auto j = Apurada();
    const QString arquivo = destino_.filePath("grade.xlsx");
    Exportar(*j, "Exportar Excel…", arquivo);
    QCOMPARE(QFileInfo(j->dialogos.propostasSalvar.value(0)).fileName(),
             "conciliacao-nfce-" + HojeIso() + ".xlsx");
    QVERIFY(j->dialogos.caixas.empty());
    const QStringList l =
        Rodar("/usr/bin/python3", {TESSARIN_LER_XLSX, arquivo}).split('\n', Qt::SkipEmptyParts);
    // f begins the expected lines of the main sheet and m is the money format between a value and
    // its flag, so f + "E2|n|20.24" + m + "0" is one whole line.
    const QString f = "celula|Conciliação de arquivos XML|";
    const QString m = "|\"R$ \"#,##0.00|";
    // Each expected line has to be present; the order and other lines are free. The total in E5
    // must be a formula, and SUBTOTAL with 109 skips hidden rows, so it follows a filter set in
    // the sheet. The summary's 60.74 is 20.24 + 30.00 + 10.50.
    for (const QString& e :
         {QString("planilha|Conciliação de arquivos XML|A2|A1:I4"), f + "A1|s|Arquivo|General|1",
          f + "A2|s|b_nota.xml|General|0", f + "B2|n|1|0|0", f + "E2|n|20.24" + m + "0",
          f + "F2|n|20.25" + m + "0", f + "G2|n|-0.01" + m + "0",
          f + "E5|f|=SUBTOTAL(109,E2:E4)" + m + "1", QString("celula|Resumo|B3|s|NFC-e|General|0"),
          QString("celula|Resumo|A7|s|conferida|General|0"),
          QString("celula|Resumo|A8|s|divergente|General|0"), QString("celula|Resumo|B8|n|1|0|0"),
          QString("celula|Resumo|A9|s|não lançada|General|0"),
          "celula|Resumo|C10|n|60.74" + m + "1",
          // The difference of what was booked only, not netted with the 30,00 not booked.
          "celula|Resumo|E10|n|-0.01" + m + "1"})
      QVERIFY2(l.contains(e), qPrintable(e + "\n" + l.join('\n')));
  }

  void exportarPdf() {
    // The amounts searched for below have a decimal comma, as in "60,74".
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto j = Apurada();
    const QString arquivo = destino_.filePath("grade");  // the extension is added
    Exportar(*j, "Exportar PDF…", arquivo);
    QCOMPARE(QFileInfo(j->dialogos.propostasSalvar.value(0)).fileName(),
             "conciliacao-nfce-" + HojeIso() + ".pdf");
    QVERIFY(j->dialogos.caixas.empty());
    QVERIFY(QFileInfo::exists(arquivo + ".pdf"));
    // -layout keeps the columns side by side as on the page, and the final "-" sends the text to
    // standard output, where Rodar picks it up.
    const QString texto = Rodar("pdftotext", {"-layout", arquivo + ".pdf", "-"});
    for (const QString& parte :
         {QString("Conciliação de arquivos XML"), QDir(Fixture("nfce")).absolutePath(),
          QString("NFC-e"), QString("Página 1 de 1"), QString("Valor lançado"),
          QString("b_nota.xml"), QString("NFe35240112345678000190650010000009991000009999"),
          QString("60,74"), QString("-0,01"), QString("não lançada")})
      QVERIFY2(texto.contains(parte), qPrintable(parte + "\n" + texto));
    // Rows in the grid's order.
    QVERIFY(texto.indexOf("b_nota.xml") < texto.indexOf("c_nota.xml"));
    // No title was clicked, so the notes run 1, 2, 3, which are the files b, c and a; sorting by
    // file name would fail here. A missing a_nota.xml fails too, since indexOf then gives -1.
    QVERIFY(texto.indexOf("c_nota.xml") < texto.indexOf("a_nota.xml"));

    // The first page as an image, for people to look at.
    const QString prefixo = QStringLiteral(TESSARIN_APP_BUILD_DIR "/tessarin-exportacao-pdf");
    // An image left by an earlier run would hide a failure of pdftoppm.
    QFile::remove(prefixo + ".png");
    // -singlefile makes pdftoppm write exactly prefix.png, with no page number in the name.
    Rodar("pdftoppm",
          {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", arquivo + ".pdf", prefixo});
    const QImage pagina(prefixo + ".png");
    QVERIFY(!pagina.isNull());
    QVERIFY(pagina.width() > pagina.height());  // A4 landscape at 100 dpi: 1169 x 827
    // A4 is 297 x 210 mm, and 297 / 25.4 x 100 gives 1169.3 and 210 / 25.4 x 100 gives 826.8; two
    // pixels are allowed for rounding.
    QVERIFY(qAbs(pagina.width() - 1169) <= 2 && qAbs(pagina.height() - 827) <= 2);
    // Every second pixel is sampled both ways, about 585 x 414 or 242,000 points. More than 500
    // dark ones, some 0.2 %, are enough to tell a printed page from a blank one.
    int escuros = 0;
    for (int y = 0; y < pagina.height(); y += 2)
      for (int x = 0; x < pagina.width(); x += 2) escuros += qGray(pagina.pixel(x, y)) < 128;
    QVERIFY2(escuros > 500, "the page is almost blank");
  }

  void exportacaoCanceladaNaoGravaNada() {
    auto j = Apurada();
    QTemporaryDir vazia;
    Exportar(*j, "Exportar CSV…", QString());  // a null answer cancels
    // The dialog was really shown, so the export stopped at the answer and not before; the missing
    // message box then shows that cancelling isn't treated as an error.
    QCOMPARE(j->dialogos.titulosSalvar.size(), 1);
    QVERIFY(j->dialogos.caixas.empty());
    QVERIFY(QDir(vazia.path()).isEmpty());
  }

  void falhaAoGravarMostraOErro_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("extensao");
    QTest::newRow("csv") << "Exportar CSV…"
                         << "csv";
    QTest::newRow("xlsx") << "Exportar Excel…"
                          << "xlsx";
    QTest::newRow("pdf") << "Exportar PDF…"
                         << "pdf";
  }
  void falhaAoGravarMostraOErro() {
    QFETCH(QString, acao);
    QFETCH(QString, extensao);
    auto j = Apurada();
    // The folder "não existe" is never created, so writing fails whatever rights the user running
    // the tests has.
    const QString arquivo = destino_.filePath("não existe/x." + extensao);
    Exportar(*j, acao, arquivo);
    // Exactly one box: the failure is reported once, for each of the three formats.
    QCOMPARE(j->dialogos.caixas.size(), std::size_t{1});
    QVERIFY(j->dialogos.caixas[0].erro);
    QCOMPARE(j->dialogos.caixas[0].titulo, QString("Tessarin"));
    QCOMPARE(j->dialogos.caixas[0].texto,
             "não foi possível gravar " + arquivo + ": a pasta não existe.");
    QVERIFY(!QFileInfo::exists(arquivo));
  }

  // Before any run there is nothing to copy or export; the audit is there.
  void semLinhasSoAAuditoria() {
    auto j = teste::Abrir(ini_, Fixture("nfce"));
    // The run comes first so that the table has held rows; the new folder then has to disable the
    // entries again.
    j->Clicar("Button2");
    j->dialogos.respostas << Fixture("sat");
    j->Clicar("Button1");  // a new folder empties the table; show the grid to reach its menu
    j->Controle<QTableView>("DBGrid1")->show();
    auto* grid = j->Controle<QTableView>("DBGrid1");
    // With no rows there is no cell to aim at, so the event goes to a fixed point of the empty
    // grid.
    QContextMenuEvent e(QContextMenuEvent::Mouse, {20, 20},
                        grid->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(grid->viewport(), &e);
    QMenu* menu = MenuAberto();
    QVERIFY(menu);
    // Comparing the two conditions checks both directions: the audit and "Sobre" must be enabled,
    // and every other entry disabled.
    for (const QAction* a : menu->actions())
      if (!a->isSeparator())
        QCOMPARE(a->isEnabled(),
                 a->text() == QString("Auditoria da pasta…") || a->text() == QString("Sobre"));
  }

  // The audit window is built apart; the window asks for it with the listed folder.
  void auditoriaDaPasta() {
    auto j = Apurada();
    // Records each emission with its arguments, so pedidos[i][0] is the folder sent with request
    // i.
    QSignalSpy pedidos(&j->frm, &TFrmTessarin::AuditoriaDaPastaPedida);
    const QString pasta = QDir(Fixture("nfce")).absolutePath();
    QMenu* menu = AbrirMenuComMouse(*j, 0);
    QVERIFY(menu);
    QAction* a = AcaoDoMenu(menu, "Auditoria da pasta…");
    menu->close();
    a->trigger();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos[0][0].toString(), pasta);
    // The key is sent to the form, not to the grid, and must ask for the same folder as the menu
    // did.
    QTest::keyClick(&j->frm, Qt::Key_F6);
    QCOMPARE(pedidos.size(), 2);
    QCOMPARE(pedidos[1][0].toString(), pasta);
    // The file list's menu holds it too.
    j->dialogos.respostas << Fixture("sat");
    // Picking another folder brings the file list back, and the third request must carry this
    // folder, not the one asked for before.
    j->Clicar("Button1");
    auto* lista = j->Controle<QListWidget>("FileListBox1");
    QContextMenuEvent e(QContextMenuEvent::Mouse, {10, 5},
                        lista->viewport()->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(lista->viewport(), &e);
    QMenu* menuLista = MenuAberto();
    QVERIFY(menuLista);
    QCOMPARE(Textos(menuLista), QStringList({"Auditoria da pasta…", "—", "Sobre"}));
    menuLista->close();
    // Index 0 is the audit entry, as the comparison of the texts has just established.
    menuLista->actions()[0]->trigger();
    QCOMPARE(pedidos.size(), 3);
    QCOMPARE(pedidos[2][0].toString(), QDir(Fixture("sat")).absolutePath());
  }

  // The menus add no control: the same controls in the same places, before
  // and after a run, with a menu open and after exporting.
  void layoutInalterado() {
    struct Lugar {
      const char* nome;
      QRect r;
    };
    // Each rectangle is x, y, width, height. The file list and the grid have the same one because
    // they take each other's place: the list shows before a run and the grid after it.
    const Lugar lugares[] = {
        {"Button1", {8, 8, 169, 25}},         {"FileListBox1", {8, 39, 764, 303}},
        {"Button2", {183, 8, 169, 25}},       {"DBGrid1", {8, 39, 764, 303}},
        {"RadioButton1", {384, 10, 113, 17}}, {"RadioButton2", {503, 10, 90, 17}},
        {"CbxTipoXML", {616, 8, 156, 24}},    {"Gauge1", {8, 348, 764, 41}},
    };
    auto j = teste::Abrir(ini_, Fixture("nfce"));
    // Checks the whole layout at one moment; quando goes into the failure message, and visiveis
    // must be sorted, as the names found are.
    auto verificar = [&](const char* quando, const QStringList& visiveis) {
      QCOMPARE(j->frm.size(), QSize(780, 430));
      for (const Lugar& l : lugares)
        QVERIFY2(j->frm.findChild<QWidget*>(l.nome)->geometry() == l.r,
                 qPrintable(QString("%1 at %2").arg(l.nome, quando)));
      // Only one corner of each label is fixed, the top left here and the bottom right of Label2,
      // so the labels may change size from that corner with their texts.
      QCOMPARE(j->Controle<QLabel>("Label1")->geometry().topLeft(), QPoint(11, 396));
      QCOMPARE(j->Controle<QLabel>("Label2")->geometry().bottomRight(), QPoint(681, 420));
      QStringList nomes;
      // Only direct children count, and isVisibleTo asks whether a child would show along with the
      // form. Windows are passed over because an open menu may be a child of the form without
      // being part of its layout.
      for (QWidget* w : j->frm.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisibleTo(&j->frm) && !w->isWindow()) nomes << w->objectName();
      nomes.sort();
      QCOMPARE(nomes, visiveis);
    };
    const QStringList antes = {"Button1", "Button2", "CbxTipoXML",   "FileListBox1", "Gauge1",
                               "Label1",  "Label2",  "RadioButton1", "RadioButton2"};
    QStringList depois = antes;
    // The one expected change after a run: the grid in place of the file list.
    depois.replace(depois.indexOf("FileListBox1"), "DBGrid1");
    depois.sort();
    verificar("start", antes);
    j->Clicar("Button2");
    verificar("after the run", depois);
    QMenu* menu = AbrirMenuComMouse(*j, 0);
    // isWindow is checked here because verificar leaves windows out; a menu embedded in the form
    // would be an added control.
    QVERIFY(menu && menu->isWindow());
    verificar("with the menu open", depois);
    menu->close();
    j->dialogos.respostasSalvar << destino_.filePath("layout.pdf");
    menu = AbrirMenuComMouse(*j, 0);
    QAction* a = AcaoDoMenu(menu, "Exportar PDF…");
    menu->close();
    a->trigger();
    QVERIFY(QFileInfo::exists(destino_.filePath("layout.pdf")));
    verificar("after exporting", depois);
  }
};

QTEST_MAIN(TesteMenuJanela)
#include "menu_janela_test.moc"
