#pragma once
// The folder browser: an instruction above a tree of the file system's
// folders, without any way to create, rename or delete one.
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class TDlgPasta : public QDialog {
  Q_OBJECT

 public:
  TDlgPasta(const QString& instrucao, QWidget* parent = nullptr);

  // The selected folder; empty while none is.
  QString PastaEscolhida() const;
  // Selects `pasta` in the tree (for keyboard users and tests).
  void Selecionar(const QString& pasta);

 private:
  void SelecaoAlterada();

  QLabel* instrucao_;
  QFileSystemModel* modelo_;
  QTreeView* arvore_;
  QPushButton* ok_;
};
