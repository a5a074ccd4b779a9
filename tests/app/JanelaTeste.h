#pragma once
// A real window over the real components and the test server, with its
// dialogs answered by the test, and ways to look at its controls.
#include <memory>

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "DialogosTeste.h"
#include "app/ComponentesQuorvel.h"
#include "app/TextosJanela.h"
#include "app/UTessarin.h"

namespace teste {

inline QString Fixture(const char* nome) {
  return QStringLiteral(TESSARIN_APP_FIXTURES "/") + QString::fromUtf8(nome);
}

struct Janela {
  TComponentesQuorvel componentes;
  TDialogosTeste dialogos;
  TFrmTessarin frm;

  explicit Janela(const QString& ini) : componentes(ParaCaminho(ini)), frm(componentes, dialogos) {}

  template <typename W>
  W* Controle(const char* nome) {
    W* w = frm.findChild<W*>(QString::fromLatin1(nome));
    if (!w) qFatal("no control %s", nome);
    return w;
  }

  void Clicar(const char* botao) {
    QTest::mouseClick(Controle<QPushButton>(botao), Qt::LeftButton);
  }

  // A click on a title of the grid, where the user would click.
  void ClicarTitulo(int coluna) {
    QHeaderView* h = Controle<QTableView>("DBGrid1")->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(coluna) + 5, h->height() / 2));
  }

  // The grid's rows as it shows them, cells joined by "|".
  QStringList Linhas() {
    const QAbstractItemModel* m = Controle<QTableView>("DBGrid1")->model();
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i) {
      QStringList celulas;
      for (int c = 0; c < m->columnCount(); ++c) celulas << m->index(i, c).data().toString();
      r << celulas.join('|');
    }
    return r;
  }

  QStringList Titulos() {
    const QAbstractItemModel* m = Controle<QTableView>("DBGrid1")->model();
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c) r << m->headerData(c, Qt::Horizontal).toString();
    return r;
  }

  QStringList Arquivos() {
    QStringList r;
    auto* lista = Controle<QListWidget>("FileListBox1");
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
  }
};

// Opens the window with `pastaInicial` as the working directory.
inline std::unique_ptr<Janela> Abrir(const QString& ini, const QString& pastaInicial) {
  QDir::setCurrent(pastaInicial);
  auto j = std::make_unique<Janela>(ini);
  j->frm.show();
  if (!QTest::qWaitForWindowExposed(&j->frm)) qFatal("window not exposed");
  return j;
}

}  // namespace teste
