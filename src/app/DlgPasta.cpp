/*
 * Shows a dialog with a folder tree in which OK stays disabled until a folder is current. A change
 * of current item runs SelecaoAlterada(), which asks PastaEscolhida() whether there is a path and
 * sets OK accordingly. Selecionar() moves the tree's current item, so a selection made from code
 * takes the same route as a click. The caller reads PastaEscolhida() once the dialog is accepted.
 */
#include "app/DlgPasta.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TDlgPasta::TDlgPasta(const QString& instrucao, QWidget* parent)
    : QDialog(parent),
      instrucao_(new QLabel(instrucao, this)),
      modelo_(new QFileSystemModel(this)),
      arvore_(new QTreeView(this)) {
  setObjectName(QStringLiteral("DlgPasta"));
  setWindowTitle(instrucao);
  // Folders (and drives) only; the program writes nothing, not even a folder.
  modelo_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  modelo_->setReadOnly(true);
  modelo_->setRootPath(QString());  // no root restriction
  arvore_->setObjectName(QStringLiteral("ArvorePastas"));
  arvore_->setModel(modelo_);
  arvore_->setHeaderHidden(true);
  // Column 0 holds the name; the other file columns say little about folders.
  for (int c = 1; c < modelo_->columnCount(); ++c) arvore_->hideColumn(c);
  arvore_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = botoes->button(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("OK"));
  botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  ok_->setEnabled(false);  // no folder preselected
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Must follow setModel(), which gives the view a new selection model; connected to an earlier
  // one, OK would stay disabled.
  connect(arvore_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TDlgPasta::SelecaoAlterada);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instrucao_);
  layout->addWidget(arvore_);
  layout->addWidget(botoes);
  resize(360, 420);
}

QString TDlgPasta::PastaEscolhida() const {
  const QModelIndex atual = arvore_->currentIndex();
  return atual.isValid() ? modelo_->filePath(atual) : QString();
}

void TDlgPasta::Selecionar(const QString& pasta) {
  const QModelIndex i = modelo_->index(pasta);
  // A path the model cannot find leaves the current selection and the OK button as they were.
  if (!i.isValid()) return;
  arvore_->setCurrentIndex(i);
  arvore_->scrollTo(i);
}

void TDlgPasta::SelecaoAlterada() {
  ok_->setEnabled(!PastaEscolhida().isEmpty());
}
