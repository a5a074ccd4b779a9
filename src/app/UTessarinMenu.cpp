// The grid's context menu: copying rows, the exports and the way to the
// folder audit. No control is added to the window: everything is in menus
// and shortcuts.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QTableView>

#include "app/JanelaAuditoria.h"
#include "app/MenuSobre.h"
#include "app/ModeloTabelaXML.h"
#include "app/TextosJanela.h"
#include "app/UTessarin.h"
#include "exportacao/Csv.h"
#include "exportacao/TabelaApuracao.h"
#include "exportacao/Xlsx.h"
#include "relatorio_qt/RelatorioPdf.h"

namespace {

QAction* Acao(QObject* dono, const char* nome, const QString& texto) {
  auto* a = new QAction(texto, dono);
  a->setObjectName(QString::fromLatin1(nome));
  return a;
}

// What one export format needs for the save dialog; `extensao` has no dot and also decides the
// suffix check in Exportar.
struct TDescricaoFormato {
  QString titulo, filtro, extensao;
};

}  // namespace

// One QAction serves the menus and the shortcut alike, so both end in the same method. Runs after
// the grid and the file list exist, as it hangs an action and event filters on them.
void TFrmTessarin::CriarMenus() {
  acaoCopiar_ = Acao(this, "acaoCopiar", QStringLiteral("Copiar"));
  acaoCopiar_->setShortcut(QKeySequence::Copy);
  // Ctrl+C triggers this action only while the grid or a child of it has the focus, leaving the
  // keys to other controls elsewhere.
  acaoCopiar_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  DBGrid1->addAction(acaoCopiar_);
  acaoExportarCsv_ = Acao(this, "acaoExportarCsv", QStringLiteral("Exportar CSV…"));
  acaoExportarExcel_ = Acao(this, "acaoExportarExcel", QStringLiteral("Exportar Excel…"));
  acaoExportarPdf_ = Acao(this, "acaoExportarPdf", QStringLiteral("Exportar PDF…"));
  acaoAuditoria_ = Acao(this, "acaoAuditoria", QStringLiteral("Auditoria da pasta…"));
  acaoAuditoria_->setShortcut(Qt::Key_F6);
  acaoAuditoria_->setShortcutContext(Qt::WindowShortcut);
  // A shortcut works only for an action that belongs to a widget; on the window itself F6 needs no
  // menu to be open.
  addAction(acaoAuditoria_);

  menuGrid_ = new QMenu(this);
  menuGrid_->setObjectName(QStringLiteral("MenuGrid"));
  menuGrid_->addAction(acaoCopiar_);
  menuGrid_->addSeparator();
  menuGrid_->addActions({acaoExportarCsv_, acaoExportarExcel_, acaoExportarPdf_});
  menuGrid_->addSeparator();
  menuGrid_->addAction(acaoAuditoria_);
  menuLista_ = new QMenu(this);
  menuLista_->setObjectName(QStringLiteral("MenuLista"));
  menuLista_->addAction(acaoAuditoria_);
  QAction* sobre = CriarAcaoSobre(this, dialogos_, [this] { return componentes_.TextoSobre(); });
  for (QMenu* m : {menuGrid_, menuLista_}) {
    m->addSeparator();
    m->addAction(sobre);
  }

  connect(acaoCopiar_, &QAction::triggered, this, &TFrmTessarin::Copiar);
  connect(acaoExportarCsv_, &QAction::triggered, this, &TFrmTessarin::ExportarCsv);
  connect(acaoExportarExcel_, &QAction::triggered, this, &TFrmTessarin::ExportarExcel);
  connect(acaoExportarPdf_, &QAction::triggered, this, &TFrmTessarin::ExportarPdf);
  connect(acaoAuditoria_, &QAction::triggered, this, &TFrmTessarin::AuditoriaDaPasta);
  // Mouse requests reach the viewports, keyboard ones the views.
  for (QObject* o :
       {static_cast<QObject*>(DBGrid1), static_cast<QObject*>(DBGrid1->viewport()),
        static_cast<QObject*>(FileListBox1), static_cast<QObject*>(FileListBox1->viewport())})
    o->installEventFilter(this);
}

// Sees the events of both views and their viewports before they do. Returning true ends the event
// there, so the view does not handle the menu request again; everything else goes to the base
// class.
bool TFrmTessarin::eventFilter(QObject* objeto, QEvent* evento) {
  const bool grid = objeto == DBGrid1 || objeto == DBGrid1->viewport();
  const bool lista = objeto == FileListBox1 || objeto == FileListBox1->viewport();
  if (!grid && !lista) return QWidget::eventFilter(objeto, evento);
  QAbstractItemView* visao = grid ? static_cast<QAbstractItemView*>(DBGrid1) : FileListBox1;
  QMenu* menu = grid ? menuGrid_ : menuLista_;
  if (evento->type() == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(evento);
    if (e->reason() == QContextMenuEvent::Mouse) {
      MostrarMenu(menu, visao, e->globalPos());
      return true;
    }
    MostrarMenu(menu, visao, {});
    return true;
  }
  if (evento->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(evento);
    // With F10 the modifiers must be exactly Shift: Ctrl+Shift+F10 passes through to the view.
    if (e->key() == Qt::Key_Menu ||
        (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
      MostrarMenu(menu, visao, {});
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// From the keyboard (no position): at the current row, or the view's corner.
void TFrmTessarin::MostrarMenu(QMenu* menu, QWidget* alvo, const QPoint& posicaoGlobal) {
  // One key press can come both as a KeyPress and as a ContextMenu event; the second finds the
  // menu open and leaves it alone.
  if (menu->isVisible()) return;
  const bool temLinhas = TBXML_.Quantidade() > 0;
  acaoCopiar_->setEnabled(temLinhas);
  acaoExportarCsv_->setEnabled(temLinhas);
  acaoExportarExcel_->setEnabled(temLinhas);
  acaoExportarPdf_->setEnabled(temLinhas);
  QPoint onde = posicaoGlobal;
  if (onde.isNull()) {
    // Without a current row the rectangle is invalid and the menu opens 4 pixels inside the
    // viewport's corner.
    auto* visao = static_cast<QAbstractItemView*>(alvo);
    const QRect r = visao->visualRect(visao->currentIndex());
    onde = visao->viewport()->mapToGlobal(r.isValid() ? r.center() : QPoint(4, 4));
  }
  // popup returns at once; exec would hold the caller in a nested event loop.
  menu->popup(onde);
}

// Builds the text from the model's display data, one line per row and each ended by a newline.
// With no full row selected, the current row is taken instead.
void TFrmTessarin::Copiar() {
  QItemSelectionModel* selecao = DBGrid1->selectionModel();
  QList<QModelIndex> linhas = selecao->selectedRows();
  if (linhas.isEmpty() && DBGrid1->currentIndex().isValid()) linhas = {DBGrid1->currentIndex()};
  // The selection may list rows in the order they were picked: clicking row 5 and then
  // Ctrl-clicking row 2 must still copy 2 before 5.
  std::sort(linhas.begin(), linhas.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QString texto;
  for (const QModelIndex& l : linhas) {
    QStringList celulas;
    for (int c = 0; c < DSXML->columnCount(); ++c)
      celulas << DSXML->index(l.row(), c).data().toString();
    texto += celulas.join(u'\t') + u'\n';
  }
  // With no row to copy, the clipboard keeps what it held.
  if (!texto.isEmpty()) QGuiApplication::clipboard()->setText(texto);
}

void TFrmTessarin::ExportarCsv() {
  Exportar(TFormatoExportacao::Csv);
}

void TFrmTessarin::ExportarExcel() {
  Exportar(TFormatoExportacao::Excel);
}

void TFrmTessarin::ExportarPdf() {
  Exportar(TFormatoExportacao::Pdf);
}

void TFrmTessarin::AuditoriaDaPasta() {
  if (!pastaListada_) return;
  // Made absolute so that the window and the signal name the same folder even if the working
  // directory changes later.
  const QString pasta = QDir(*pastaListada_).absolutePath();
  // A window of its own, closed with this one; it deletes itself when closed.
  auto* janela = new TJanelaAuditoria(componentes_, dialogos_, pasta, this);
  janela->setAttribute(Qt::WA_DeleteOnClose);
  janela->show();
  emit AuditoriaDaPastaPedida(pasta);
}

// Uses the type and time stored with the rows, not the present state of the controls, so changing
// a choice after a run does not relabel the export.
exportacao::TTabelaExportavel TFrmTessarin::TabelaExportavel() const {
  return exportacao::TabelaDaApuracao(TBXML_.Linhas(), lista_.Pasta, tipoApurado_, dataApuracao_);
}

// The guard repeats the menu's check for rows because the export methods are public, and it also
// refuses while a run is in progress.
void TFrmTessarin::Exportar(TFormatoExportacao formato) {
  if (apurando_ || TBXML_.Quantidade() == 0) return;
  const TDescricaoFormato d =
      formato == TFormatoExportacao::Csv
          ? TDescricaoFormato{QStringLiteral("Exportar CSV"), QStringLiteral("CSV (*.csv)"),
                              QStringLiteral("csv")}
      : formato == TFormatoExportacao::Excel
          ? TDescricaoFormato{QStringLiteral("Exportar Excel"),
                              QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"),
                              QStringLiteral("xlsx")}
          : TDescricaoFormato{QStringLiteral("Exportar PDF"), QStringLiteral("PDF (*.pdf)"),
                              QStringLiteral("pdf")};
  const QString nome = QString::fromStdString(
      exportacao::NomeArquivoProposto(lista_.Pasta, dataApuracao_, d.extensao.toStdString()));
  QString pastaInicial = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (pastaInicial.isEmpty()) pastaInicial = QDir::homePath();
  const std::optional<QString> escolhido = dialogos_.EscolherArquivoParaSalvar(
      this, d.titulo, QDir(pastaInicial).filePath(nome), d.filtro);
  if (!escolhido) return;
  QString arquivo = *escolhido;
  // Compares what follows the last dot: for CSV, "abril" and "abril.v2" become "abril.csv" and
  // "abril.v2.csv", while "abril.CSV" stays.
  if (QFileInfo(arquivo).suffix().compare(d.extensao, Qt::CaseInsensitive) != 0)
    arquivo += u'.' + d.extensao;
  // Building the table is inside the try as well, so its errors reach MostrarErro just as those of
  // the writers do.
  try {
    const exportacao::TTabelaExportavel tabela = TabelaExportavel();
    const std::filesystem::path caminho = ParaCaminho(arquivo);
    // A new format needs a case here and its own branch above, where the last branch takes every
    // value that is not Csv or Excel.
    switch (formato) {
      case TFormatoExportacao::Csv:
        exportacao::GravarCsv(caminho, tabela);
        break;
      case TFormatoExportacao::Excel:
        exportacao::GravarXlsx(caminho, tabela);
        break;
      case TFormatoExportacao::Pdf:
        relatorio::GravarPdf(caminho, tabela);
        break;
    }
  } catch (const std::exception& e) {
    MostrarErro(e, {});
  }
}
