// The folder audit window on a folder of our own, against books in a
// database of its own on the Firebird test server: opened from the main
// window, the filters and counts, the findings, the totals and the chart,
// each tab's export read back, adding a folder, cancelling, no database.
#include <future>
#include <thread>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "../auditoria/apoio/Documentos.h"
#include "AuditoriaJanelaTeste.h"
#include "ConfiguracoesTeste.h"
#include "ExportacoesTeste.h"
#include "JanelaTeste.h"
#include "LivrosTeste.h"
#include "ServidorTeste.h"
#include "app/GraficoBarras.h"
#include "app/JanelaAuditoria.h"

namespace {

using teste::Concluir;
using teste::Escrever;

const std::string K101 = docs::Chave(65, 1, 101);  // booked 10.00: conferida (and a copy)
const std::string K102 = docs::Chave(65, 1, 102);  // booked 20.01: divergente
const std::string K103 = docs::Chave(65, 1, 103);  // cancelled by event, booked 30.00
const std::string K104 = docs::Chave(65, 1, 104);  // cStat 101, not booked: cancelada
const std::string K105 = docs::Chave(65, 1, 105);  // not booked: não lançada
const std::string K108 = docs::Chave(65, 1, 108);  // booked 1234.50: conferida; 106-107 missing
const std::string K120 = docs::Chave(65, 1, 120);  // booked, no file
const std::string K130 = docs::Chave(65, 1, 130);  // only its cancellation event

std::string NFe(const std::string& chave, long numero, const std::string& vNF,
                std::optional<int> cStat = 100) {
  docs::NFe n = docs::Nota(chave, 65, 1, numero, cStat);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// The grid's column of an export column.
int Col(exportacao::TColunaAuditoria coluna) {
  return TModeloDocumentosAuditoria::Coluna(coluna);
}

// The rows the documents' grid shows, "Número|Conciliação" (file name for an error).
QStringList Mostradas(TJanelaAuditoria& j) {
  const QAbstractItemModel* m = j.findChild<QTableView*>("GradeDocumentos")->model();
  QStringList r;
  for (int i = 0; i < m->rowCount(); ++i) {
    const QString numero = m->index(i, Col(exportacao::caNumero)).data().toString();
    r << (numero.isEmpty() ? m->index(i, Col(exportacao::caArquivo)).data().toString() : numero) +
             "|" + m->index(i, Col(exportacao::caResultado)).data().toString();
  }
  return r;
}

QString Status(TJanelaAuditoria& j, const char* nome) {
  return j.findChild<QLabel*>(nome)->text();
}

QTreeWidget* Achados(TJanelaAuditoria& j, exportacao::TTipoAchado tipo) {
  return j.findChild<QTreeWidget*>(QStringLiteral("Achados_%1").arg(int(tipo)));
}

QStringList Itens(QTreeWidget* lista) {
  QStringList r;
  for (int i = 0; i < lista->topLevelItemCount(); ++i) {
    QStringList celulas;
    for (int c = 0; c < lista->columnCount(); ++c) celulas << lista->topLevelItem(i)->text(c);
    r << celulas.join('|');
  }
  return r;
}

// The real components, whose books the audit's thread opens only when the
// test lets it, noting on which thread it asked.
class TComponentesRetidos : public TComponentesQuorvel {
 public:
  using TComponentesQuorvel::TComponentesQuorvel;
  std::unique_ptr<auditoria::TLivrosAuditoria> AbrirLivrosAuditoria() override {
    thread_ = std::this_thread::get_id();
    pedido_.set_value();
    liberado_.wait_for(std::chrono::seconds(60));  // a failed test does not hang
    return TComponentesQuorvel::AbrirLivrosAuditoria();
  }
  bool Pedido() {
    return pedidoFuturo_.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  }
  void Liberar() { liberar_.set_value(); }
  std::thread::id Thread() const { return thread_; }

 private:
  std::promise<void> pedido_, liberar_;
  std::future<void> pedidoFuturo_ = pedido_.get_future();
  std::shared_future<void> liberado_ = liberar_.get_future().share();
  std::thread::id thread_;
};

}  // namespace

class TesteJanelaAuditoria : public QObject {
  Q_OBJECT

  teste::ConfiguracoesTemporarias configuracoes_;  // before any window
  std::unique_ptr<teste::LivrosTemporarios> base_;
  QTemporaryDir pastaIni_, pasta_, destino_;
  QString ini_;
  QString pastaOriginal_ = QDir::currentPath();

  QString Arquivo(const char* nome) const { return pasta_.filePath(QString::fromUtf8(nome)); }

  // The audit window opened with F6 on the main window listing the folder.
  TJanelaAuditoria* AbrirComF6(teste::Janela& j) {
    QTest::keyClick(&j.frm, Qt::Key_F6);
    auto* a = j.frm.findChild<TJanelaAuditoria*>("JanelaAuditoria");
    if (!a) qFatal("no audit window");
    if (!Concluir(*a)) qFatal("the audit did not end");
    return a;
  }

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    base_ = std::make_unique<teste::LivrosTemporarios>(
        std::vector<std::pair<std::string, std::string>>{{K101, "10.00"},
                                                         {"NFe" + K102, "20.01"},
                                                         {K103, "30.00"},
                                                         {K108, "1234.50"},
                                                         {K120, "12.34"}});
    ini_ = teste::EscreverIni(pastaIni_, QString::fromStdString(base_->Caminho()));
    teste::DefinirSenhas(teste::SenhaServidor(), QString());

    Escrever(Arquivo("101.xml"), NFe(K101, 101, "10.00"));
    Escrever(Arquivo("101_copia.xml"), NFe(K101, 101, "10.00"));
    Escrever(Arquivo("102.xml"), NFe(K102, 102, "20.00"));
    Escrever(Arquivo("103.xml"), NFe(K103, 103, "30.00"));
    Escrever(Arquivo("103_canc.xml"), docs::ProcEvento(K103, "110111", 135));
    Escrever(Arquivo("104.xml"), NFe(K104, 104, "40.00", 101));
    Escrever(Arquivo("105.xml"), NFe(K105, 105, "45.00"));
    Escrever(Arquivo("108.xml"), NFe(K108, 108, "1234.50"));
    Escrever(Arquivo("130_canc.xml"), docs::ProcEvento(K130, "110111", 135));
    Escrever(Arquivo("ruim.xml"), "não é XML");
  }

  void cleanup() { QDir::setCurrent(pastaOriginal_); }

  void cleanupTestCase() { base_.reset(); }

  // F6 and the menu's action open a window of its own on the listed folder;
  // the main window keeps its controls and stays usable.
  void abreDaJanelaPrincipal() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    QVERIFY(a->isWindow());
    QVERIFY(a->isVisible());
    QCOMPARE(a->windowTitle(), QString("Auditoria da pasta"));
    QCOMPARE(a->Pastas(), QStringList(QDir(pasta_.path()).absolutePath()));
    QVERIFY(a->Resultado().ComBanco);
    QVERIFY2(!Status(*a, "StatusAuditoria").contains("Sem conexão"),
             qPrintable(Status(*a, "StatusAuditoria")));
    auto* barra = a->findChild<QProgressBar*>("BarraProgresso");
    QCOMPARE(barra->value(), barra->maximum());
    QVERIFY(!a->findChild<QPushButton*>("BotaoCancelar")->isEnabled());
    // The main window's list is untouched.
    QCOMPARE(j->Arquivos().size(), 10);
    QAction* acao = j->frm.findChild<QAction*>("acaoAuditoria");
    acao->trigger();
    QCOMPARE(j->frm.findChildren<TJanelaAuditoria*>().size(), 2);
    for (TJanelaAuditoria* w : j->frm.findChildren<TJanelaAuditoria*>()) QVERIFY(Concluir(*w));
    // Closed, it goes away (the main window's own controls stay as they were).
    a->close();
    QTRY_COMPARE(j->frm.findChildren<TJanelaAuditoria*>().size(), 1);
  }

  // Every document and the unreadable file, coloured by result; the filter
  // buttons, the search and the status line over what is shown.
  void documentosFiltrosEContagens() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    QCOMPARE(Mostradas(*a),
             QStringList({"101|conferida", "102|divergente", "103|cancelada mas lançada",
                          "104|cancelada", "105|não lançada", "108|conferida", "ruim.xml|erro"}));
    QCOMPARE(Status(*a, "StatusDocumentos"),
             QString("6 documentos, 1 arquivos com erro — Valor: 1.379,50 — Valor lançado: "
                     "1.264,51 — Diferença (nas lançadas): -0,01 — Não lançadas: 1 (45,00) — "
                     "Canceladas: 2 (70,00)"));
    // Colours: green, yellow, orange, grey, red, green, dark red with white text.
    auto* grade = a->findChild<QTableView*>("GradeDocumentos");
    auto Cor = [&](int linha) {
      return grade->model()->index(linha, 0).data(Qt::BackgroundRole).value<QColor>();
    };
    auto Verde = [](QColor c) { return c.green() > c.red() + 20 && c.green() > c.blue() + 20; };
    QVERIFY(Verde(Cor(0)) && Verde(Cor(5)));
    QVERIFY(Cor(1).red() > 200 && Cor(1).green() > 200 && Cor(1).blue() < 150);  // yellow
    QVERIFY(Cor(2).red() > 200 && Cor(2).green() > 120 && Cor(2).green() < 210 &&
            Cor(2).blue() < 120);                                                // orange
    QVERIFY(Cor(3).red() == Cor(3).green() && Cor(3).green() == Cor(3).blue());  // grey
    QVERIFY(Cor(4).red() > 200 && Cor(4).green() < 170 && Cor(4).blue() < 170);  // red
    QVERIFY(Cor(6).red() > 100 && Cor(6).green() < 40 && Cor(6).blue() < 40);    // dark red
    QCOMPARE(grade->model()->index(6, 0).data(Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::white));
    QCOMPARE(grade->model()->index(6, Col(exportacao::caMensagem)).data().toString(),
             QString("O conteúdo não é XML"));

    // Without "conferida" and "erro".
    auto Filtro = [&](exportacao::TResultadoLinha r) {
      return a->findChild<QToolButton*>(QStringLiteral("Filtro_%1").arg(int(r)));
    };
    QVERIFY(Filtro(exportacao::rlSemBanco)->isHidden());
    QTest::mouseClick(Filtro(exportacao::rlConferida), Qt::LeftButton);
    QTest::mouseClick(Filtro(exportacao::rlErro), Qt::LeftButton);
    QCOMPARE(Mostradas(*a), QStringList({"102|divergente", "103|cancelada mas lançada",
                                         "104|cancelada", "105|não lançada"}));
    QCOMPARE(Status(*a, "StatusDocumentos"),
             QString("4 documentos, 0 arquivos com erro — Valor: 135,00 — Valor lançado: 20,01 — "
                     "Diferença (nas lançadas): -0,01 — Não lançadas: 1 (45,00) — Canceladas: 2 "
                     "(70,00)"));
    // The search looks at the number, the key and the file, without regard to case.
    auto* pesquisa = a->findChild<QLineEdit*>("Pesquisa");
    QTest::keyClicks(pesquisa, QString::fromStdString(K105));
    QCOMPARE(Mostradas(*a), QStringList("105|não lançada"));
    pesquisa->clear();
    QTest::mouseClick(Filtro(exportacao::rlErro), Qt::LeftButton);
    QTest::keyClicks(pesquisa, "RUIM");
    QCOMPARE(Mostradas(*a), QStringList("ruim.xml|erro"));
    QCOMPARE(Status(*a, "StatusDocumentos"),
             QString("0 documentos, 1 arquivos com erro — Valor: 0,00 — Valor lançado: 0,00 — "
                     "Diferença (nas lançadas): 0,00 — Não lançadas: 0 (0,00) — Canceladas: 0 "
                     "(0,00)"));
    pesquisa->clear();
    QTest::keyClicks(pesquisa, "104");  // the number (and no other key holds it)
    QCOMPARE(Mostradas(*a), QStringList("104|cancelada"));
    pesquisa->clear();
    QTest::mouseClick(Filtro(exportacao::rlConferida), Qt::LeftButton);

    // Sorted by value as numbers ("1.234,50" after "45,00"), the absent value first.
    QHeaderView* h = grade->horizontalHeader();
    QTest::mouseClick(
        h->viewport(), Qt::LeftButton, {},
        QPoint(h->sectionViewportPosition(Col(exportacao::caValor)) + 5, h->height() / 2));
    QStringList valores;
    for (int i = 0; i < grade->model()->rowCount(); ++i)
      valores << grade->model()->index(i, Col(exportacao::caValor)).data().toString();
    QCOMPARE(valores, QStringList({"", "10,00", "20,00", "30,00", "40,00", "45,00", "1.234,50"}));
  }

  // Each finding in its list, naming its files; a double click opens the
  // file's folder (through the opener the test gives).
  void achados() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    QStringList abertas;
    a->DefinirAbridorPasta([&](const QString& p) { abertas << p; });
    const QString d = QDir(pasta_.path()).absolutePath() + "/";
    // Each list with the columns of what it lists, the CNPJ formatted, codes in words.
    auto Titulos = [](QTreeWidget* lista) {
      QStringList t;
      for (int c = 0; c < lista->columnCount(); ++c) t << lista->headerItem()->text(c);
      return t.join('|');
    };
    QCOMPARE(Titulos(Achados(*a, exportacao::taDuplicada)), QString("Chave|Arquivos|Cópias"));
    QCOMPARE(
        Itens(Achados(*a, exportacao::taDuplicada)),
        QStringList(QString::fromStdString(K101) + "|" + d + "101.xml | " + d + "101_copia.xml|2"));
    QCOMPARE(Titulos(Achados(*a, exportacao::taLacunaFaltando)),
             QString("Emitente|Modelo|Série|Números|Ambiente"));
    QCOMPARE(Itens(Achados(*a, exportacao::taLacunaFaltando)),
             QStringList("11.222.333/0001-81|65|1|106 a 107|produção"));
    QCOMPARE(Titulos(Achados(*a, exportacao::taLancadaSemXml)), QString("Chave|Valor lançado"));
    QCOMPARE(Itens(Achados(*a, exportacao::taLancadaSemXml)),
             QStringList(QString::fromStdString(K120) + "|12,34"));
    QCOMPARE(Titulos(Achados(*a, exportacao::taEventoSemDocumento)),
             QString("Chave|Cancelamento|Arquivo"));
    QCOMPARE(Itens(Achados(*a, exportacao::taEventoSemDocumento)),
             QStringList(QString::fromStdString(K130) + "|evento 110111 (Cancelamento)|" + d +
                         "130_canc.xml"));
    QCOMPARE(Titulos(Achados(*a, exportacao::taArquivoIlegivel)), QString("Arquivo|Motivo"));
    QCOMPARE(Itens(Achados(*a, exportacao::taArquivoIlegivel)),
             QStringList(d + "ruim.xml|O conteúdo não é XML"));
    QCOMPARE(Achados(*a, exportacao::taConflitoNumeracao)->topLevelItemCount(), 0);
    QCOMPARE(Achados(*a, exportacao::taLacunaInutilizada)->topLevelItemCount(), 0);
    QCOMPARE(a->findChild<QLabel*>("TituloAchados_0")->text(), QString("<b>Duplicadas</b> (1)"));

    a->findChild<QTabWidget*>("Abas")->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(a));
    QTreeWidget* lista = Achados(*a, exportacao::taEventoSemDocumento);
    QTRY_VERIFY(lista->isVisible() && lista->visualItemRect(lista->topLevelItem(0)).isValid());
    const QRect r = lista->visualItemRect(lista->topLevelItem(0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      r.center());  // the press a double click follows
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(abertas, QStringList(QDir(pasta_.path()).absolutePath()));
    // A finding of no file opens nothing.
    lista = Achados(*a, exportacao::taLancadaSemXml);
    const QPoint p = lista->visualItemRect(lista->topLevelItem(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    QCOMPARE(abertas.size(), 1);
  }

  // Totals per result, situation, model and series; the chart's bars per day.
  void totais() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    auto* lista = a->findChild<QTreeWidget*>("ListaTotais");
    QStringList grupos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
      QStringList filhos;
      for (int f = 0; f < lista->topLevelItem(i)->childCount(); ++f) {
        const QTreeWidgetItem* x = lista->topLevelItem(i)->child(f);
        filhos << x->text(0) + "=" + x->text(1) + "/" + x->text(2);
      }
      grupos << lista->topLevelItem(i)->text(0) + ": " + filhos.join(", ");
    }
    QCOMPARE(
        grupos,
        QStringList({"Resultado: conferida=2/1.244,50, divergente=1/20,00, não lançada=1/45,00, "
                     "cancelada=1/40,00, cancelada mas lançada=1/30,00, erro=1/0,00, "
                     "Total=7/1.379,50",
                     "Situação: autorizada=4/1.309,50, cancelada=2/70,00",
                     "Modelo e série: modelo 65, série 1=6/1.379,50",
                     "Autorizado por dia: 10/06/2024=4/1.309,50"}));
    // Per result, the booked value and the difference, the positive and the negative apart.
    QStringList lancados;
    const QTreeWidgetItem* resultado = lista->topLevelItem(0);
    for (int f = 0; f < resultado->childCount(); ++f) {
      const QTreeWidgetItem* x = resultado->child(f);
      lancados << x->text(0) + "=" + x->text(3) + "/" + x->text(4) + "/" + x->text(5) + "/" +
                      x->text(6);
    }
    QCOMPARE(lancados,
             QStringList({"conferida=1.244,50/0,00/0,00/0,00", "divergente=20,01/-0,01/0,00/-0,01",
                          "não lançada=0,00/0,00/0,00/0,00", "cancelada=0,00/0,00/0,00/0,00",
                          "cancelada mas lançada=30,00/0,00/0,00/0,00", "erro=0,00/0,00/0,00/0,00",
                          "Total=1.294,51/-0,01/0,00/-0,01"}));
    QVERIFY(a->findChild<QLabel*>("AvisoHomologacao")->isHidden());
    auto* grafico = a->findChild<TGraficoBarras*>("GraficoDias");
    QVERIFY(grafico);
    QCOMPARE(grafico->Titulo(), QString("Valor por dia de emissão"));
    QCOMPARE(grafico->Categorias(), QStringList{"10/06"});
    const QVector<TSerieBarras>& series = grafico->Series();
    QCOMPARE(series.size(), 2);
    QCOMPARE(series[0].Nome, QString("Autorizado"));
    QCOMPARE(series[0].Valores, QVector<double>{1309.5});
    QCOMPARE(series[1].Nome, QString("Cancelado"));
    QCOMPARE(series[1].Valores, QVector<double>{70.0});
  }

  // "Exportar…" writes what the current tab (and filter) shows, in the
  // format of the extension; each read back with a real reader.
  void exportar() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    // Documentos, filtered to what is wrong, sorted by number descending.
    for (auto r : {exportacao::rlConferida, exportacao::rlCancelada, exportacao::rlErro})
      QTest::mouseClick(a->findChild<QToolButton*>(QStringLiteral("Filtro_%1").arg(int(r))),
                        Qt::LeftButton);
    a->findChild<QTableView*>("GradeDocumentos")
        ->sortByColumn(Col(exportacao::caNumero), Qt::DescendingOrder);
    const QString csv = destino_.filePath("documentos.csv");
    j->dialogos.respostasSalvar << csv;
    QTest::mouseClick(a->findChild<QPushButton*>("BotaoExportar"), Qt::LeftButton);
    QVERIFY(j->dialogos.propostasSalvar.last().endsWith(
        "auditoria-documentos-" + QDir(pasta_.path()).dirName() + "-" +
        QDate::currentDate().toString(Qt::ISODate) + ".csv"));
    const teste::Csv lido = teste::LerCsv(csv);
    QVERIFY(lido.bom);
    QCOMPARE(lido.linhas.size(), 4);
    QCOMPARE(lido.linhas[0].join(';'), QString("Arquivo;Número;Série;Chave;Situação;Valor;Valor "
                                               "lançado;Diferença;Conciliação;Mensagem"));
    QStringList linhas;
    for (int i = 1; i < lido.linhas.size(); ++i) linhas << lido.linhas[i].mid(1).join(';');
    QCOMPARE(linhas, QStringList({"105;1;" + QString::fromStdString(K105) +
                                      ";autorizada;45,00;;;não lançada;",
                                  "103;1;" + QString::fromStdString(K103) +
                                      ";cancelada;30,00;30,00;0,00;cancelada mas lançada;",
                                  "102;1;" + QString::fromStdString(K102) +
                                      ";autorizada;20,00;20,01;-0,01;divergente;"}));
    QCOMPARE(teste::Numero(lido.linhas[3][7]), -0.01);

    // Achados as a workbook.
    a->findChild<QTabWidget*>("Abas")->setCurrentIndex(1);
    const QString xlsx = destino_.filePath("achados.xlsx");
    j->dialogos.respostasSalvar << xlsx;
    a->Exportar();
    const QString celulas = teste::Rodar("/usr/bin/python3", {TESSARIN_LER_XLSX, xlsx});
    for (const QString& parte :
         {QString("celula|Auditoria da pasta|A1|s|Achado"), QString("|s|Duplicadas|"),
          QString("|s|Lacunas faltando|"), QString("|s|Lançadas sem XML|"), QString("|n|12.34|"),
          QString("|s|Arquivos ilegíveis|")})
      QVERIFY2(celulas.contains(parte), qPrintable(parte + "\n" + celulas));

    // Totais as a PDF.
    a->findChild<QTabWidget*>("Abas")->setCurrentIndex(2);
    const QString pdf = destino_.filePath("totais");
    j->dialogos.respostasSalvar << pdf + ".pdf";
    a->Exportar();
    const QString texto = teste::Rodar("pdftotext", {"-layout", pdf + ".pdf", "-"});
    for (const QString& parte :
         {QString("Auditoria da pasta"), QString("Totais"), QString("cancelada mas lançada"),
          QString("modelo 65, série 1"), QString("1.379,50"), QString("Página 1 de 1")})
      QVERIFY2(texto.contains(parte), qPrintable(parte + "\n" + texto));
    // Its groups count the same documents again: no grand total.
    QVERIFY2(!texto.contains(QRegularExpression("^ *Total ", QRegularExpression::MultilineOption)),
             qPrintable(texto));
    // Its first page as an image, for people to look at: not blank.
    const QString pagina = QStringLiteral(TESSARIN_APP_BUILD_DIR "/auditoria-totais-pdf");
    QFile::remove(pagina + ".png");
    teste::Rodar("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf + ".pdf", pagina});
    const QImage imagem(pagina + ".png");
    QVERIFY(imagem.width() > imagem.height());  // A4 landscape
    int escuros = 0;
    for (int y = 0; y < imagem.height(); y += 2)
      for (int x = 0; x < imagem.width(); x += 2) escuros += qGray(imagem.pixel(x, y)) < 128;
    QVERIFY(escuros > 200);
    // Each export confirmed in a short box naming its file.
    QStringList confirmacoes;
    for (const TCaixaMostrada& c : j->dialogos.caixas)
      confirmacoes << (c.erro ? "erro: " : "") + c.titulo + ": " + c.texto.section('\n', 0, 0);
    QCOMPARE(confirmacoes,
             QStringList({"Exportar: Exportado: documentos.csv",
                          "Exportar: Exportado: achados.xlsx", "Exportar: Exportado: totais.pdf"}));
  }

  // A SAT folder added to the audit: both read together, the books asked again.
  void adicionarPasta() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    j->dialogos.respostas << teste::Fixture("sat");
    QTest::mouseClick(a->findChild<QPushButton*>("BotaoAdicionarPasta"), Qt::LeftButton);
    QVERIFY(Concluir(*a));
    QCOMPARE(a->Pastas().size(), 2);
    QCOMPARE(a->Resultado().Pastas.size(), std::size_t{2});
    QCOMPARE(Mostradas(*a).size(), 8);
    QVERIFY2(Mostradas(*a).contains("457|não lançada"), qPrintable(Mostradas(*a).join(',')));
    QVERIFY(Status(*a, "StatusAuditoria").contains("; "));
  }

  // "Cancelar" stops the audit of a large folder: what was read is shown.
  void cancelar() {
    QTemporaryDir grande;
    for (int i = 0; i < 20000; ++i)
      Escrever(grande.filePath(QStringLiteral("%1.xml").arg(i)),
               NFe(docs::Chave(65, 2, 1000 + i), 1000 + i, "1.00"));
    teste::Janela j(ini_);
    TJanelaAuditoria a(j.componentes, j.dialogos, grande.path());
    a.show();
    QVERIFY(a.Auditando());
    QTest::mouseClick(a.findChild<QPushButton*>("BotaoCancelar"), Qt::LeftButton);
    QVERIFY(Concluir(a));
    QVERIFY(a.Resultado().Cancelada);
    QVERIFY(a.Resultado().Documentos.size() < 20000);
    QVERIFY2(Status(a, "StatusAuditoria").contains("auditoria cancelada"),
             qPrintable(Status(a, "StatusAuditoria")));
    QCOMPARE(Mostradas(a).size(), int(a.Resultado().Documentos.size()));
  }

  // The audit runs on a thread of its own: while it waits for the books the
  // main window answers and the audit window shows a busy bar; "Cancelar"
  // then stops it before its first file.
  void emOutraThread() {
    QDir::setCurrent(pasta_.path());
    TComponentesRetidos componentes(ParaCaminho(ini_));
    TDialogosTeste dialogos;
    TFrmTessarin frm(componentes, dialogos);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QTest::keyClick(&frm, Qt::Key_F6);
    auto* a = frm.findChild<TJanelaAuditoria*>("JanelaAuditoria");
    QVERIFY(a);
    QVERIFY(componentes.Pedido());
    QVERIFY(componentes.Thread() != std::this_thread::get_id());
    QVERIFY(a->Auditando());
    auto* barra = a->findChild<QProgressBar*>("BarraProgresso");
    QCOMPARE(barra->maximum(), 0);  // busy
    QVERIFY(!a->findChild<QPushButton*>("BotaoExportar")->isEnabled());
    QVERIFY(!a->findChild<QPushButton*>("BotaoAdicionarPasta")->isEnabled());
    // The main window's event loop runs: its own folder dialog opens and is answered.
    dialogos.respostas << QString();
    QTest::mouseClick(frm.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(dialogos.instrucoes.size(), 1);
    QTest::mouseClick(a->findChild<QPushButton*>("BotaoCancelar"), Qt::LeftButton);
    QVERIFY(!a->findChild<QPushButton*>("BotaoCancelar")->isEnabled());
    componentes.Liberar();
    QVERIFY(Concluir(*a));
    QVERIFY(a->Resultado().Cancelada);
    QVERIFY(a->Resultado().ComBanco);
    QCOMPARE(a->Resultado().Documentos.size(), std::size_t{0});
    QVERIFY(Status(*a, "StatusAuditoria").contains("auditoria cancelada"));
  }

  // No database: audited without the books, and the status line says so.
  void semBanco() {
    QTemporaryDir outroIni;
    const QString ini = teste::EscreverIni(outroIni, pasta_.filePath("nao-existe.fdb"));
    teste::Janela j(ini);
    TJanelaAuditoria a(j.componentes, j.dialogos, pasta_.path());
    QVERIFY(Concluir(a));
    QVERIFY(!a.Resultado().ComBanco);
    QVERIFY2(Status(a, "StatusAuditoria").contains("Sem conexão com o banco de dados"),
             qPrintable(Status(a, "StatusAuditoria")));
    QCOMPARE(Mostradas(a),
             QStringList({"101|sem banco", "102|sem banco", "103|cancelada", "104|cancelada",
                          "105|sem banco", "108|sem banco", "ruim.xml|erro"}));
    QVERIFY(!a.findChild<QToolButton*>("Filtro_0")->isVisibleTo(&a));
    QVERIFY(a.findChild<QToolButton*>("Filtro_6")->isVisibleTo(&a));
    QCOMPARE(
        Status(a, "StatusDocumentos"),
        QString("6 documentos, 1 arquivos com erro — Valor: 1.379,50 — Canceladas: 2 (70,00)"));
  }

  // Pictures of the three tabs, for people to look at.
  void capturasDeTela() {
    auto j = teste::Abrir(ini_, pasta_.path());
    auto* a = AbrirComF6(*j);
    a->resize(1240, 600);
    const char* nomes[] = {"documentos", "achados", "totais"};
    for (int i = 0; i < 3; ++i) {
      a->findChild<QTabWidget*>("Abas")->setCurrentIndex(i);
      QApplication::processEvents();
      const QString imagem =
          QStringLiteral(TESSARIN_APP_BUILD_DIR "/auditoria-%1.png").arg(nomes[i]);
      QFile::remove(imagem);
      QVERIFY(a->grab().save(imagem));
      QCOMPARE(QImage(imagem).size(), a->size());
    }
  }
};

QTEST_MAIN(TesteJanelaAuditoria)
#include "auditoria_janela_test.moc"
