// The documents grid's menu (copy, open the file or its folder, export the
// selection) and the folders the dialogs remember.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QTableView>

#include "app/JanelaAuditoria.h"
#include "exportacao/GravacaoArquivo.h"

// Gives the documents grid its menu, turns the selection or the current cell into audit rows, and
// remembers folders in a settings file. Rows of the grid are rows of the filter, so
// LinhasSelecionadas and LinhaAtual map them through filtro_ before indexing modelo_->Linhas().
// CopiarSelecao reads the grid's own model instead, to copy what is shown. The two opening actions
// work on the current row, copying and exporting on the selection; the export passes its rows to
// Exportar through selecaoExportada_.
QMenu* TJanelaAuditoria::CriarMenuGrade() {
  auto* menu = new QMenu(grade_);
  menu->setObjectName(QStringLiteral("MenuGrade"));
  // Returns the action so that a shortcut can be added to it; the name given here decides below
  // when the action is enabled.
  auto Acao = [&](const char* nome, const QString& texto, void (TJanelaAuditoria::*fazer)()) {
    QAction* a = menu->addAction(texto);
    a->setObjectName(QString::fromUtf8(nome));
    connect(a, &QAction::triggered, this, fazer);
    return a;
  };
  Acao("AcaoCopiar", QStringLiteral("Copiar"), &TJanelaAuditoria::CopiarSelecao)
      ->setShortcut(QKeySequence::Copy);
  Acao("AcaoAbrirArquivo", QStringLiteral("Abrir arquivo"), &TJanelaAuditoria::AbrirArquivoAtual);
  Acao("AcaoAbrirPasta", QStringLiteral("Abrir pasta"), &TJanelaAuditoria::AbrirPastaAtual);
  menu->addSeparator();
  Acao("AcaoExportarSelecao", QStringLiteral("Exportar seleção…"),
       &TJanelaAuditoria::ExportarSelecao);
  // Worked out each time the menu opens, because the current row, the selection and a running
  // audit all change in between.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    const bool comLinha = LinhaAtual() != nullptr;
    const bool comSelecao = grade_->selectionModel()->hasSelection();
    // The name prefix decides: actions starting with "AcaoAbrir" need a current row, the others a
    // selection. A new action has to be named accordingly.
    for (QAction* a : menu->actions())
      if (!a->isSeparator())
        a->setEnabled(a->objectName().startsWith(QStringLiteral("AcaoAbrir")) ? comLinha
                                                                              : comSelecao);
    // Comes after the loop, which would otherwise enable the export on a selection alone, even
    // during an audit.
    menu->findChild<QAction*>(QStringLiteral("AcaoExportarSelecao"))
        ->setEnabled(comSelecao && !Auditando());
  });
  return menu;
}

// The selected rows of the grid (their source rows), in the order shown.
std::vector<exportacao::TLinhaAuditoria> TJanelaAuditoria::LinhasSelecionadas() const {
  // The selection model promises no order, hence the sort by shown row. Only rows selected across
  // all columns are returned.
  QModelIndexList linhas = grade_->selectionModel()->selectedRows();
  std::sort(linhas.begin(), linhas.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  std::vector<exportacao::TLinhaAuditoria> r;
  // The rows are copied, so the result does not depend on the model staying unchanged.
  for (const QModelIndex& i : linhas)
    r.push_back(modelo_->Linhas()[static_cast<std::size_t>(filtro_->mapToSource(i).row())]);
  return r;
}

const exportacao::TLinhaAuditoria* TJanelaAuditoria::LinhaAtual() const {
  const QModelIndex atual = grade_->currentIndex();
  if (!atual.isValid()) return nullptr;
  // Points into the model's rows: use it at once and do not keep it while the model may be
  // refilled.
  return &modelo_->Linhas()[static_cast<std::size_t>(filtro_->mapToSource(atual).row())];
}

void TJanelaAuditoria::CopiarSelecao() {
  QModelIndexList linhas = grade_->selectionModel()->selectedRows();
  // Without this, copying with nothing selected would replace the clipboard with a bare line of
  // titles.
  if (linhas.isEmpty()) return;
  std::sort(linhas.begin(), linhas.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  const QAbstractItemModel* m = grade_->model();
  QStringList titulos;
  // Titles and cells skip hidden columns by the same test, which keeps them aligned when pasted.
  for (int c = 0; c < m->columnCount(); ++c)
    if (!grade_->isColumnHidden(c)) titulos << m->headerData(c, Qt::Horizontal).toString();
  QStringList texto{titulos.join(u'\t')};
  for (const QModelIndex& l : linhas) {
    QStringList celulas;
    // A tab inside a cell becomes a space, since it would otherwise split the cell in two.
    for (int c = 0; c < m->columnCount(); ++c)
      if (!grade_->isColumnHidden(c))
        celulas << m->index(l.row(), c).data().toString().replace(u'\t', u' ');
    texto << celulas.join(u'\t');
  }
  QApplication::clipboard()->setText(texto.join(u'\n') + u'\n');
}

// The file on disk (the archive, for a member of one).
void TJanelaAuditoria::AbrirArquivoAtual() {
  const exportacao::TLinhaAuditoria* l = LinhaAtual();
  // Needs both a current row and a file index that exists in the result now held.
  if (!l || l->Arquivo >= resultado_.Arquivos.size()) return;
  abridor_(QString::fromStdString(
      exportacao::CaminhoUtf8(resultado_.Arquivos[l->Arquivo].Fonte.Caminho)));
}

void TJanelaAuditoria::AbrirPastaAtual() {
  const exportacao::TLinhaAuditoria* l = LinhaAtual();
  if (!l || l->Arquivo >= resultado_.Arquivos.size()) return;
  const QString arquivo = QString::fromStdString(
      exportacao::CaminhoUtf8(resultado_.Arquivos[l->Arquivo].Fonte.Caminho));
  abridor_(QFileInfo(arquivo).absolutePath());
}

void TJanelaAuditoria::ExportarSelecao() {
  // The menu disables the action in the same cases; this covers a call that does not come through
  // the menu.
  if (Auditando() || !grade_->selectionModel()->hasSelection()) return;
  selecaoExportada_ = LinhasSelecionadas();
  Exportar();
  // Cleared right after the export, so that the selection does not carry over to a later one.
  selecaoExportada_.reset();
}

namespace {

// A file per user on every system (on Windows under %APPDATA%, not the
// registry), so that its place can be moved, as the tests move it.
QSettings Configuracoes() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tessarin"),
                   QStringLiteral("Tessarin"));
}

}  // namespace

QString TJanelaAuditoria::PastaLembrada(const QString& chave, const QString& padrao) const {
  const QString pasta = Configuracoes().value(QStringLiteral("auditoria/") + chave).toString();
  // A folder that has since been deleted, or was never stored, gives way to padrao.
  return !pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : padrao;
}

void TJanelaAuditoria::LembrarPasta(const QString& chave, const QString& pasta) const {
  // The settings object lives only for this statement, and its destructor writes the change to the
  // file.
  Configuracoes().setValue(QStringLiteral("auditoria/") + chave, pasta);
}
