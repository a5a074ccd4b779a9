// The window over the real components and the Firebird test server: start
// state, folder choice, runs, failures and the grid's ordering.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include "JanelaTeste.h"
#include "ServidorTeste.h"

using teste::Fixture;
using teste::Janela;

namespace {

// Drives the whole window as a user would and reads the outcome from its controls, its table and
// the dialogs recorded by teste::Janela. Opening a window fills the file list from a folder;
// Button1 takes a new folder from the queued answers, and Button2 runs over the list, filling
// TBXML and showing the grid in place of the list. Each test opens its own window, using the ini
// file and passwords that initTestCase prepares once. Tests about failures and cancelling compare
// Estado snapshots to prove what stayed unchanged.
const QString kAcima = QStringLiteral(" \u25B2");
const QString kAbaixo = QStringLiteral(" \u25BC");

// The rows of fixtures/nfce in number order, under the C locale.
const QStringList kLinhasNFCe = {
    "1|3|NFe35240112345678000190650010000000021000000028|20.24|NÃO",
    "2|1|NFe35240112345678000190650010000009991000009999|30.00|NÃO",
    "3|2|NFe35240112345678000190650010000000011000000019|10.50|SIM",
};

// QFile::copy refuses to overwrite, so the target is removed first; one test relies on this to
// replace a file that is already listed. A failed copy ends the program, since the checks after it
// would mean nothing.
void Copiar(const QString& de, const QString& para) {
  QFile::remove(para);
  if (!QFile::copy(de, para)) qFatal("cannot copy %s", qPrintable(de));
}

// The visible outcome of a run or folder choice, gathered so that one comparison covers all of it.
// A test can copy a snapshot, change the few fields that should differ and compare the rest
// unchanged.
struct Estado {
  bool gradeVisivel, listaVisivel;
  QString label1, label2, gauge;
  int gaugeValor, gaugeMaximo;
  bool operator==(const Estado&) const = default;
};

// The values follow the order in which Estado declares its members, so the two must be changed
// together.
Estado EstadoDe(Janela& j) {
  auto* g = j.Controle<QProgressBar>("Gauge1");
  return {j.Controle<QTableView>("DBGrid1")->isVisible(),
          j.Controle<QListWidget>("FileListBox1")->isVisible(),
          j.Controle<QLabel>("Label1")->text(),
          j.Controle<QLabel>("Label2")->text(),
          g->text(),
          g->value(),
          g->maximum()};
}

// The text is copied with qstrdup because Qt Test frees the result of toString with delete[].
char* Descrever(const Estado& e) {
  return qstrdup(QString("grid %1 list %2 [%3] [%4] gauge %5 (%6/%7)")
                     .arg(e.gradeVisivel)
                     .arg(e.listaVisivel)
                     .arg(e.label1, e.label2, e.gauge)
                     .arg(e.gaugeValor)
                     .arg(e.gaugeMaximo)
                     .toUtf8()
                     .constData());
}

}  // namespace

namespace QTest {
// Lets QCOMPARE print both snapshots when they differ. It has to be declared before the first
// comparison of two Estado values.
template <>
char* toString(const Estado& e) {
  return Descrever(e);
}
}  // namespace QTest

// The ini folder is a member so that its file outlives the individual tests; it is removed when
// this object is destroyed.
class TesteJanela : public QObject {
  Q_OBJECT

  QTemporaryDir pastaIni_;
  QString ini_;
  // Read at construction, before a test can change the working directory, and restored by
  // cleanup() after each one.
  QString pastaOriginal_ = QDir::currentPath();

  // A plain literal picks this overload and is resolved as a fixture name; a QString goes to the
  // next one and is taken as a complete path.
  std::unique_ptr<Janela> Abrir(const char* fixture) { return Abrir(Fixture(fixture)); }
  std::unique_ptr<Janela> Abrir(const QString& pasta) { return teste::Abrir(ini_, pasta); }

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName("Tessarin");
    // Windows come and go inside one process, so closing the last one must not ask the application
    // to quit.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ini_ = teste::EscreverIni(pastaIni_, teste::CaminhoFixture());
    // The first password is the right one, so the wrong alternative goes unnoticed and no message
    // appears at start.
    teste::DefinirSenhas(teste::SenhaServidor(), "errada");
  }
  // Expected texts such as "20.24" assume the C locale. Resetting it before each test also undoes
  // what an earlier one set, even if that one failed halfway.
  void init() { QLocale::setDefault(QLocale::c()); }
  void cleanup() { QDir::setCurrent(pastaOriginal_); }

  void janela() {
    auto j = Abrir("nfce");
    QCOMPARE(j->frm.objectName(), QString("FrmTessarin"));
    QCOMPARE(j->frm.windowTitle(), QString("Contabilização de Arquivos XML"));
    QCOMPARE(j->frm.size(), QSize(780, 430));
    // Minimum and maximum both equal the size, which is what keeps the window from being resized.
    QCOMPARE(j->frm.minimumSize(), QSize(780, 430));
    QCOMPARE(j->frm.maximumSize(), QSize(780, 430));
    const Qt::WindowFlags f = j->frm.windowFlags();
    QVERIFY(!(f & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
    QVERIFY(f & Qt::WindowCloseButtonHint);
    QCOMPARE(j->frm.font().family(), QString("Tahoma"));
    QCOMPARE(j->frm.font().pixelSize(), 11);
    QVERIFY(j->dialogos.caixas.empty());  // connected: no message
  }

  void controles_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("classe");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("negrito");
    QTest::addColumn<bool>("visivel");
    auto linha = [](const char* n, const char* c, QRect r, const char* t, const char* f, int a,
                    bool b, bool v) {
      QTest::newRow(n) << QString(n) << QString(c) << r << QString::fromUtf8(t) << QString(f) << a
                       << b << v;
    };
    linha("Button1", "QPushButton", {8, 8, 169, 25}, "Selecionar Pasta", "Tahoma", 11, false, true);
    linha("FileListBox1", "QListWidget", {8, 39, 764, 303}, "", "Tahoma", 11, false, true);
    linha("Button2", "QPushButton", {183, 8, 169, 25}, "Apurar Valor", "Tahoma", 11, false, true);
    // Same rectangle as FileListBox1: the two share one place, and at start only the list is
    // visible.
    linha("DBGrid1", "QTableView", {8, 39, 764, 303}, "", "Tahoma", 11, false, false);
    linha("RadioButton1", "QRadioButton", {384, 10, 113, 17}, "SAT", "Tahoma", 16, true, true);
    linha("RadioButton2", "QRadioButton", {503, 10, 90, 17}, "NFC-e", "Tahoma", 16, true, true);
    linha("CbxTipoXML", "QComboBox", {616, 8, 156, 24}, "VENDAS", "Arial", 13, true, true);
    linha("Gauge1", "QProgressBar", {8, 348, 764, 41}, "0%", "Tahoma", 11, false, true);
  }
  void controles() {
    QFETCH(QString, nome);
    QFETCH(QString, classe);
    QFETCH(QRect, lugar);
    QFETCH(QString, texto);
    QFETCH(QString, fonte);
    QFETCH(int, altura);
    QFETCH(bool, negrito);
    QFETCH(bool, visivel);
    auto j = Abrir("nfce");
    QWidget* w = j->Controle<QWidget>(nome.toLatin1().constData());
    QVERIFY(w->inherits(classe.toLatin1().constData()));
    QCOMPARE(w->geometry(), lugar);
    // A combo box exposes its text as "currentText". The list and the grid have no such property,
    // so their invalid value is compared as an empty text.
    const QVariant t = w->property(qobject_cast<QComboBox*>(w) ? "currentText" : "text");
    QCOMPARE(t.isValid() ? t.toString() : QString(), texto);
    QCOMPARE(w->font().family(), fonte);
    QCOMPARE(w->font().pixelSize(), altura);
    QCOMPARE(w->font().bold(), negrito);
    QCOMPARE(w->isVisible(), visivel);
  }

  // The labels keep their design place, growing from their anchored edge
  // only when a font wider than Tahoma needs it.
  void rotulos_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QRect>("lugar");
    QTest::addColumn<bool>("direita");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Label1") << "Label1" << QRect(11, 396, 209, 25) << false
                            << "Total de Arquivos: 0";
    // The starting text has a comma even under the C locale; the total written by a run follows
    // the locale instead.
    QTest::newRow("Label2") << "Label2" << QRect(473, 396, 209, 25) << true
                            << "Valor Total: R$ 0,00";
  }
  void rotulos() {
    QFETCH(QString, nome);
    QFETCH(QRect, lugar);
    QFETCH(bool, direita);
    QFETCH(QString, texto);
    auto j = Abrir("nfce");
    auto* l = j->Controle<QLabel>(nome.toLatin1().constData());
    QCOMPARE(l->text(), texto);
    QCOMPARE(l->font().family(), QString("Tahoma"));
    QCOMPARE(l->font().pixelSize(), 21);
    QVERIFY(l->font().bold());
    QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, direita ? Qt::AlignRight : Qt::AlignLeft);
    const QRect g = l->geometry();
    QCOMPARE(g.top(), lugar.top());
    QCOMPARE(g.height(), lugar.height());
    // Only the anchored edge is fixed. For Label2 that is the right one, at 473 + 209 - 1 = 681,
    // so a wider font moves its left edge.
    QCOMPARE(direita ? g.right() : g.left(), direita ? lugar.right() : lugar.left());
    QVERIFY(g.width() >= lugar.width());
    QVERIFY(l->fontMetrics().horizontalAdvance(texto) <= g.width());
  }

  void estadoInicial() {
    auto j = Abrir("nfce");
    QVERIFY(!j->Controle<QRadioButton>("RadioButton1")->isChecked());
    QVERIFY(j->Controle<QRadioButton>("RadioButton2")->isChecked());
    auto* cbx = j->Controle<QComboBox>("CbxTipoXML");
    QVERIFY(!cbx->isEditable());
    QCOMPARE(cbx->count(), 2);
    QCOMPARE(cbx->itemText(1), QString("CANCELAMENTOS"));
    QCOMPARE(j->Controle<QProgressBar>("Gauge1")->value(), 0);
    QVERIFY(j->frm.TBXML().Vazia());
    // The capitals matter: they differ from the column's "NumeroNota", so the first click on that
    // title marks it ascending instead of descending.
    QCOMPARE(j->frm.TBXML().IndexFieldNames(), std::string("NUMERONOTA"));
    // The working directory's "*.xml" files, nothing else.
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml", "b_nota.xml", "c_nota.xml"}));
    auto* lista = j->Controle<QListWidget>("FileListBox1");
    QCOMPARE(lista->visualItemRect(lista->item(0)).height(), 13);
  }

  void ordemDeTabulacao() {
    auto j = Abrir("nfce");
    const QStringList ordem = {"Button1",      "FileListBox1", "Button2",   "DBGrid1",
                               "RadioButton1", "RadioButton2", "CbxTipoXML"};
    QStringList vistos;
    QWidget* w = j->Controle<QWidget>("Button1");
    // The focus chain is a ring that also holds widgets outside this list, so those are skipped,
    // repeats are ignored and 200 steps bound the search. The walk starts at Button1 because a
    // ring has no first element.
    for (int i = 0; i < 200 && vistos.size() < ordem.size(); ++i, w = w->nextInFocusChain())
      if (ordem.contains(w->objectName()) && !vistos.contains(w->objectName()))
        vistos << w->objectName();
    QCOMPARE(vistos, ordem);
  }

  void colunasDaGrade() {
    auto j = Abrir("nfce");
    auto* grade = j->Controle<QTableView>("DBGrid1");
    QCOMPARE(j->Titulos(), QStringList({"Número", "Série", "Chave", "Valor", "OK"}));
    // The -1 marks Valor, whose width depends on the font and is checked separately below.
    const int larguras[] = {59, 45, 481, -1, 45};
    for (int c = 0; c < 5; ++c)
      if (larguras[c] > 0) QCOMPARE(grade->columnWidth(c), larguras[c]);
    // Valor: 14 characters of the cell font.
    QVERIFY(grade->columnWidth(3) >= 14 * grade->fontMetrics().horizontalAdvance(u'0'));
    const QFont titulo = grade->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    QCOMPARE(titulo.family(), QString("Tahoma"));
    QCOMPARE(titulo.pixelSize(), 13);
    QVERIFY(titulo.bold());
  }

  void apuracao() {
    auto j = Abrir("nfce");
    auto* lista = j->Controle<QListWidget>("FileListBox1");
    auto* gauge = j->Controle<QProgressBar>("Gauge1");
    // The spies are attached before the click, as the run is over by the time Clicar returns.
    QSignalSpy linhaAtual(lista, &QListWidget::currentRowChanged);
    QSignalSpy progresso(gauge, &QProgressBar::valueChanged);
    // Posted before the click: it runs only if the run lets the window process events.
    std::optional<std::size_t> linhasQuandoRepintou;
    QTimer::singleShot(0, &j->frm, [&] { linhasQuandoRepintou = j->frm.TBXML().Quantidade(); });
    j->Clicar("Button2");

    QVERIFY(j->dialogos.caixas.empty());
    // An empty optional would mean that the window never handled events during the run. Zero means
    // that it did, and before the first row was posted.
    QCOMPARE(linhasQuandoRepintou, std::optional<std::size_t>(0));
    QCOMPARE(j->Linhas(), kLinhasNFCe);
    // The total is the sum of the three rows: 20.24 + 30.00 + 10.50 = 60.74.
    QCOMPARE(EstadoDe(*j),
             (Estado{true, false, "Total de Arquivos: 3", "Valor Total: R$ 60.74", "100%", 3, 3}));
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml", "b_nota.xml", "c_nota.xml"}));
    QList<int> linhas, valores;
    for (const auto& a : linhaAtual) linhas << a.at(0).toInt();
    for (const auto& a : progresso) valores << a.at(0).toInt();
    // Each file is selected in turn, and the gauge advances by one per file. The gauge was already
    // at 0, so its first signal carries 1.
    QCOMPARE(linhas, QList<int>({0, 1, 2}));
    QCOMPARE(valores, QList<int>({1, 2, 3}));

    // A second run over the same list rebuilds the table.
    j->Clicar("Button2");
    // Three rows again, not six, because a run starts from an empty table.
    QCOMPARE(j->Linhas(), kLinhasNFCe);
    QVERIFY(!j->frm.TBXML().Inserindo());
  }

  void tiposDeDocumento_data() {
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<bool>("sat");
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("total");
    QTest::newRow("NFC-e") << "nfce" << false << 0 << kLinhasNFCe << "Valor Total: R$ 60.74";
    // Item 1 is CANCELAMENTOS; with NFC-e selected, the choice must make no difference to the rows
    // or the total.
    QTest::newRow("NFC-e whatever the list shows")
        << "nfce" << false << 1 << kLinhasNFCe << "Valor Total: R$ 60.74";
    QTest::newRow("SAT sales")
        << "sat" << true << 0
        << QStringList{"457|900004019|35240112345678000190650010000000031000000037|30.00|SIM"}
        << "Valor Total: R$ 30.00";
    // The cancellation's own key is shown; the cancelled sale's is looked up.
    QTest::newRow("SAT cancellations")
        << "canc" << true << 1
        << QStringList{"458|900004019|35240112345678000190599000040190004581618030|50.05|SIM"}
        << "Valor Total: R$ 50.05";
  }
  void tiposDeDocumento() {
    QFETCH(QString, pasta);
    QFETCH(bool, sat);
    QFETCH(int, item);
    QFETCH(QStringList, linhas);
    QFETCH(QString, total);
    auto j = Abrir("nfce");
    // The answer is queued before the click because the folder is asked for while Button1 is being
    // handled.
    j->dialogos.respostas.push_back(Fixture(pasta.toUtf8().constData()));
    j->Clicar("Button1");
    auto* radio = j->Controle<QRadioButton>(sat ? "RadioButton1" : "RadioButton2");
    // A radio button reacts only around its indicator and text, so a click in the middle of such a
    // wide control could miss.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));  // on its circle
    QVERIFY(radio->isChecked());
    j->Controle<QComboBox>("CbxTipoXML")->setCurrentIndex(item);
    j->Clicar("Button2");
    QVERIFY(j->dialogos.caixas.empty());
    QCOMPARE(j->Linhas(), linhas);
    QCOMPARE(j->Controle<QLabel>("Label2")->text(), total);
  }

  // A Button1 click with no queued answer counts as a cancelled dialog. The first half checks that
  // cancelling leaves the results in place, the second that a new folder empties the table and
  // brings the list back.
  void escolhaDePasta() {
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    const Estado depoisDaApuracao = EstadoDe(*j);

    j->Clicar("Button1");  // cancelled: nothing changes
    QCOMPARE(j->dialogos.instrucoes, QStringList({"Selecione o diretório"}));
    QCOMPARE(EstadoDe(*j), depoisDaApuracao);
    QCOMPARE(j->Linhas(), kLinhasNFCe);
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml", "b_nota.xml", "c_nota.xml"}));

    j->dialogos.respostas.push_back(Fixture("falha"));
    j->Clicar("Button1");
    QCOMPARE(j->Arquivos(), QStringList({"1_boa.xml", "2_sem_documento.xml", "3_boa.xml"}));
    QVERIFY(j->frm.TBXML().Vazia());
    Estado esperado = depoisDaApuracao;  // labels and gauge stay
    esperado.gradeVisivel = false;
    esperado.listaVisivel = true;
    QCOMPARE(EstadoDe(*j), esperado);
    QVERIFY(j->dialogos.caixas.empty());
  }

  // A folder that cannot be read: an error box naming it, and nothing changes.
  void pastaIlegivel() {
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    const Estado antes = EstadoDe(*j);
    const QString ausente = QDir(Fixture("nfce")).filePath("ausente");
    j->dialogos.respostas.push_back(ausente);
    j->Clicar("Button1");
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    QVERIFY(j->dialogos.caixas[0].erro);
    QVERIFY(j->dialogos.caixas[0].texto.contains("ausente"));
    QCOMPARE(EstadoDe(*j), antes);
    QCOMPARE(j->Linhas(), kLinhasNFCe);
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml", "b_nota.xml", "c_nota.xml"}));
  }

  // Choosing the folder already in use keeps the list as it was, so the file added meanwhile does
  // not appear. The trailing slash checks that another spelling of the path still counts as the
  // same folder. The table is emptied and the list shown again all the same.
  void mesmaPastaNaoERelida() {
    QTemporaryDir pasta;
    Copiar(Fixture("nfce/a_nota.xml"), pasta.filePath("a_nota.xml"));
    auto j = Abrir("nfce");
    j->dialogos.respostas.push_back(pasta.path());
    j->Clicar("Button1");
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml"}));
    j->Clicar("Button2");
    QCOMPARE(j->Linhas().size(), 1);
    Copiar(Fixture("nfce/b_nota.xml"), pasta.filePath("b_nota.xml"));
    j->dialogos.respostas.push_back(pasta.path() + "/");
    j->Clicar("Button1");
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml"}));
    QVERIFY(j->frm.TBXML().Vazia());
    QVERIFY(!j->Controle<QTableView>("DBGrid1")->isVisible());
    QVERIFY(j->Controle<QListWidget>("FileListBox1")->isVisible());
  }

  // The text file keeps the folder from being literally empty: what counts is that no xml file is
  // in it. The earlier run leaves totals on the labels, so the snapshot can show that the refused
  // run does not reset them.
  void listaVazia() {
    QTemporaryDir vazia;
    QFile outro(vazia.filePath("nota.txt"));
    QVERIFY(outro.open(QIODevice::WriteOnly));
    outro.close();
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    j->dialogos.respostas.push_back(vazia.path());
    j->Clicar("Button1");
    QVERIFY(j->Arquivos().isEmpty());
    const Estado antes = EstadoDe(*j);
    QCOMPARE(antes.label1, QString("Total de Arquivos: 3"));

    j->Clicar("Button2");
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    const TCaixaMostrada& c = j->dialogos.caixas[0];
    // Having nothing to process is a notice, not an error.
    QVERIFY(!c.erro);
    QCOMPARE(c.titulo, QString("Tessarin"));
    QCOMPARE(c.texto, QString("Não foi encontrado nenhum arquivo xml!!!"));
    QCOMPARE(EstadoDe(*j), antes);
    QVERIFY(j->frm.TBXML().Vazia());
  }

  void arquivoComFalha() {
    auto j = Abrir("falha");
    const Estado antes = EstadoDe(*j);
    j->Clicar("Button2");
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    const TCaixaMostrada& c = j->dialogos.caixas[0];
    QVERIFY(c.erro);
    QCOMPARE(c.titulo, QString("Tessarin"));
    QCOMPARE(c.texto, QString("Argument out of range."));
    QCOMPARE(c.detalhe, QString("2_sem_documento.xml"));
    // Visibility and labels as before; the gauge where it stopped.
    Estado esperado = antes;
    // One of three files was finished before the failure: 1/3 is shown as 33%.
    esperado.gauge = "33%";
    esperado.gaugeValor = 1;
    esperado.gaugeMaximo = 3;
    QCOMPARE(EstadoDe(*j), esperado);
    QCOMPARE(j->Controle<QListWidget>("FileListBox1")->currentRow(), 1);
    // The posted row and the row still being inserted for the failing file.
    QCOMPARE(j->frm.TBXML().Quantidade(), std::size_t(1));
    // The second file failed after its row was appended but before a field was set, so that row
    // shows zeros and empty texts after the posted one.
    QVERIFY(j->frm.TBXML().Inserindo());
    QCOMPARE(j->Linhas(),
             QStringList(
                 {"3|2|NFe35240112345678000190650010000000011000000019|10.50|SIM", "0|0||0.00|"}));

    // The next run empties the table before failing again at the same file.
    j->Clicar("Button2");
    // Without emptying first, the good file would now be posted twice and the count would be 2.
    QCOMPARE(j->frm.TBXML().Quantidade(), std::size_t(1));
    QCOMPARE(j->Linhas().size(), 2);
  }

  // Unlike arquivoComFalha, the failure comes after a good run, so the grid is already showing. It
  // must stay visible, and the labels must keep the first run's total, 20.24 + 10.50 = 30.74,
  // although the table now holds only the failed run's rows.
  void falhaComAGradeVisivel() {
    QTemporaryDir pasta;
    Copiar(Fixture("nfce/a_nota.xml"), pasta.filePath("1.xml"));
    Copiar(Fixture("nfce/b_nota.xml"), pasta.filePath("2.xml"));
    auto j = Abrir(pasta.path());
    j->Clicar("Button2");
    const Estado depois = EstadoDe(*j);
    QCOMPARE(depois,
             (Estado{true, false, "Total de Arquivos: 2", "Valor Total: R$ 30.74", "100%", 2, 2}));
    // Only the content changes; the list still holds the name 2.xml, so the folder need not be
    // chosen again.
    Copiar(Fixture("falha/2_sem_documento.xml"), pasta.filePath("2.xml"));
    j->Clicar("Button2");
    QCOMPARE(j->dialogos.caixas.size(), std::size_t(1));
    QCOMPARE(j->dialogos.caixas[0].detalhe, QString("2.xml"));
    Estado esperado = depois;
    // One of two files was done. The maximum stays 2, so only the text and the value differ from
    // the first run.
    esperado.gauge = "50%";
    esperado.gaugeValor = 1;
    QCOMPARE(EstadoDe(*j), esperado);
    QCOMPARE(j->Linhas().size(), 2);
  }

  void ordenacaoPorTitulos() {
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    const QAbstractItemModel* m = j->Controle<QTableView>("DBGrid1")->model();
    auto fonte = [&](int c) {
      return m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().pixelSize();
    };
    auto cor = [&](int c) { return m->index(0, c).data(Qt::BackgroundRole); };
    const QColor dica = QToolTip::palette().color(QPalette::ToolTipBase);
    QVERIFY(!cor(0).isValid());

    j->ClicarTitulo(0);
    QCOMPARE(j->Titulos(), QStringList({"Número" + kAcima, "Série", "Chave", "Valor", "OK"}));
    QCOMPARE(fonte(0), 12);
    QCOMPARE(cor(0).value<QColor>(), dica);
    QCOMPARE(cor(1).value<QColor>(), QColor(Qt::white));
    QCOMPARE(j->Linhas(), kLinhasNFCe);

    // The second click turns the arrow, and the third must leave everything as the second did.
    for (int clique = 2; clique <= 3; ++clique) {
      j->ClicarTitulo(0);
      QCOMPARE(j->Titulos().at(0), "Número" + kAbaixo);
      QCOMPARE(fonte(0), 12);
      QCOMPARE(j->Linhas(), kLinhasNFCe);  // still ascending
    }

    j->ClicarTitulo(1);
    QCOMPARE(j->Titulos(), QStringList({"Número", "Série" + kAcima, "Chave", "Valor", "OK"}));
    QCOMPARE(fonte(0), 13);
    QCOMPARE(fonte(1), 12);
    QCOMPARE(cor(0).value<QColor>(), QColor(Qt::white));
    QCOMPARE(cor(1).value<QColor>(), dica);
    // Series 1, 2 and 3 belong to notes 2, 3 and 1, which are entries 1, 2 and 0 of the
    // number-ordered list.
    const QStringList porSerie = {kLinhasNFCe[1], kLinhasNFCe[2], kLinhasNFCe[0]};
    QCOMPARE(j->Linhas(), porSerie);

    // A run keeps the order and the markers.
    j->Clicar("Button2");
    QCOMPARE(j->Linhas(), porSerie);
    QCOMPARE(j->Titulos(), QStringList({"Número", "Série" + kAcima, "Chave", "Valor", "OK"}));
    QCOMPARE(cor(1).value<QColor>(), dica);
  }

  void cliqueComATabelaVazia() {
    auto j = Abrir("nfce");
    // The slot is called directly because the grid is hidden until a run succeeds, so its header
    // cannot be clicked yet.
    j->frm.DBGrid1TitleClick(3);
    QCOMPARE(j->Titulos(), QStringList({"Número", "Série", "Chave", "Valor" + kAcima, "OK"}));
    QCOMPARE(j->frm.TBXML().IndexFieldNames(), std::string("Valor"));
    j->Clicar("Button2");
    // The order chosen beforehand applies to rows added later: 10.50, 20.24, 30.00.
    QCOMPARE(j->Linhas(), QStringList({kLinhasNFCe[2], kLinhasNFCe[0], kLinhasNFCe[1]}));
  }

  // The label and the grid treat the locale differently. The label keeps "R$" and takes only the
  // decimal separator from the locale, while the cell takes the currency symbol and its position
  // too. In German the label reads "R$ 60,74" and the cell ends in the euro sign.
  void rotulosNoLocalDoUsuario_data() {
    QTest::addColumn<QLocale>("local");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("valor");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil)
                           << "Valor Total: R$ 60,74"
                           << "R$\u00A020,24";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "Valor Total: R$ 60,74"
                           << "20,24\u00A0€";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates)
                           << "Valor Total: R$ 60.74"
                           << "$20.24";
  }
  void rotulosNoLocalDoUsuario() {
    QFETCH(QLocale, local);
    QFETCH(QString, total);
    QFETCH(QString, valor);
    // Set before the window opens; init() returns to the C locale before the next test.
    QLocale::setDefault(local);
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    QCOMPARE(j->Controle<QLabel>("Label2")->text(), total);
    QCOMPARE(j->Controle<QTableView>("DBGrid1")->model()->index(0, 3).data().toString(), valor);
  }

  // A picture of the window after a run, for people to look at.
  void capturaDeTela() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto j = Abrir("nfce");
    j->Clicar("Button2");
    j->ClicarTitulo(0);
    const QString imagem = QStringLiteral(TESSARIN_APP_BUILD_DIR "/tessarin-janela.png");
    // The old picture is deleted first, so the size check below cannot pass on one left by an
    // earlier run.
    QFile::remove(imagem);
    QVERIFY(j->frm.grab().save(imagem));
    QCOMPARE(QImage(imagem).size(), QSize(780, 430));
  }

  // Closing the window during a run ends the run after the current file.
  void fecharDuranteAApuracao() {
    auto j = Abrir("nfce");
    // The close request is queued and takes effect when the run first lets the window handle
    // events. The run must then end quietly: no message, an empty table and the label still at its
    // starting total.
    QTimer::singleShot(0, &j->frm, [&] { j->frm.close(); });
    j->Clicar("Button2");
    QVERIFY(!j->frm.isVisible());
    QVERIFY(j->dialogos.caixas.empty());
    QVERIFY(j->frm.TBXML().Vazia());
    QCOMPARE(j->Controle<QLabel>("Label1")->text(), QString("Total de Arquivos: 0"));
  }

  // Clicks on the buttons while a run is in progress leave that run alone.
  void cliquesDuranteAApuracao() {
    auto j = Abrir("nfce");
    // The queued answer is bait: if Button1 were obeyed during the run, the dialog's instruction
    // would be recorded and the list would change to the other folder.
    j->dialogos.respostas.push_back(Fixture("sat"));
    bool clicou = false;
    QTimer::singleShot(0, &j->frm, [&] {
      j->Controle<QPushButton>("Button2")->click();
      j->Controle<QPushButton>("Button1")->click();
      clicou = true;
    });
    j->Clicar("Button2");
    // Without this, the checks below would also pass if the clicks had never been made.
    QVERIFY(clicou);
    QCOMPARE(j->Linhas(), kLinhasNFCe);
    QVERIFY(j->dialogos.instrucoes.empty());
    QCOMPARE(j->Arquivos(), QStringList({"a_nota.xml", "b_nota.xml", "c_nota.xml"}));
  }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it.
QTEST_MAIN(TesteJanela)
#include "janela_test.moc"
