// The window's controls as designed: places, sizes, captions, fonts, tab
// order and start state.
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>

#include "app/Gauge.h"
#include "app/LayoutTessarin.h"
#include "app/ModeloTabelaXML.h"
#include "app/UTessarin.h"

namespace {

// The file list's fixed item height.
class TDelegadoAltura : public QStyledItemDelegate {
 public:
  TDelegadoAltura(int altura, QObject* parent) : QStyledItemDelegate(parent), altura_(altura) {}
  QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    // The width still follows the item's text; the height alone is fixed.
    return {QStyledItemDelegate::sizeHint(opcao, indice).width(), altura_};
  }

 private:
  int altura_;
};

// Makes a control owned by `pai`, which is why the class can keep plain pointers to its controls.
// The place is absolute: no layout moves the control later.
template <typename W>
W* Criar(QWidget* pai, const char* nome, const QRect& lugar) {
  auto* w = new W(pai);
  w->setObjectName(QString::fromLatin1(nome));
  w->setGeometry(lugar);
  return w;
}

QLabel* CriarLabel(QWidget* pai, const char* nome, const QRect& lugar, Qt::Alignment alinhamento) {
  auto* l = Criar<QLabel>(pai, nome, lugar);
  l->setFont(Fonte(u"Tahoma", -21, true));
  l->setAlignment(alinhamento | Qt::AlignTop);
  return l;
}

}  // namespace

// CriarGrid has to come before the tab order and CriarMenus, which both use DBGrid1; CriarMenus
// also needs FileListBox1. The size is fixed early because Centralizar measures it at the end.
void TFrmTessarin::CriarControles() {
  setObjectName(QStringLiteral("FrmTessarin"));
  setWindowTitle(QStringLiteral("Contabilização de Arquivos XML"));
  // Single border and a system menu: no minimise or maximise box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kTamanhoCliente);
  SubstituirFontesAusentes();
  setFont(Fonte(u"Tahoma", -11, false));

  Button1 = Criar<QPushButton>(this, "Button1", kLugarButton1);
  Button1->setText(QStringLiteral("Selecionar Pasta"));
  FileListBox1 = Criar<QListWidget>(this, "FileListBox1", kLugarLista);
  // setItemDelegate takes no ownership, so the list is made the delegate's parent and deletes it.
  FileListBox1->setItemDelegate(new TDelegadoAltura(kAlturaItemLista, FileListBox1));
  FileListBox1->setUniformItemSizes(true);
  Button2 = Criar<QPushButton>(this, "Button2", kLugarButton2);
  Button2->setText(QStringLiteral("Apurar Valor"));
  CriarGrid();

  RadioButton1 = Criar<QRadioButton>(this, "RadioButton1", kLugarRadioButton1);
  RadioButton1->setText(QStringLiteral("SAT"));
  RadioButton1->setFont(Fonte(u"Tahoma", -16, true));
  RadioButton2 = Criar<QRadioButton>(this, "RadioButton2", kLugarRadioButton2);
  RadioButton2->setText(QStringLiteral("NFC-e"));
  RadioButton2->setFont(Fonte(u"Tahoma", -16, true));
  // Radio buttons under one parent exclude each other, so SAT starts unchecked without a button
  // group.
  RadioButton2->setChecked(true);

  CbxTipoXML = Criar<QComboBox>(this, "CbxTipoXML", kLugarCbxTipoXML);
  CbxTipoXML->addItems({QStringLiteral("VENDAS"), QStringLiteral("CANCELAMENTOS")});
  CbxTipoXML->setCurrentIndex(0);
  CbxTipoXML->setFont(Fonte(u"Arial", -13, true));

  Gauge1 = Criar<TGauge>(this, "Gauge1", kLugarGauge1);
  Label1 = CriarLabel(this, "Label1", kLugarLabel1, Qt::AlignLeft);
  Label2 = CriarLabel(this, "Label2", kLugarLabel2, Qt::AlignRight);
  EscreverLabel(Label1, QStringLiteral("Total de Arquivos: 0"), kLugarLabel1, false);
  EscreverLabel(Label2, QStringLiteral("Valor Total: R$ 0,00"), kLugarLabel2, true);

  // Each call places its second control right after its first, so the pairs are set from the start
  // of the chain to its end.
  setTabOrder(Button1, FileListBox1);
  setTabOrder(FileListBox1, Button2);
  setTabOrder(Button2, DBGrid1);
  setTabOrder(DBGrid1, RadioButton1);
  setTabOrder(RadioButton1, RadioButton2);
  setTabOrder(RadioButton2, CbxTipoXML);

  connect(Button1, &QPushButton::clicked, this, &TFrmTessarin::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFrmTessarin::Button2Click);
  CriarMenus();
  Centralizar();
}

// Shares kLugarLista with the file list, so the two cover each other. `colunas_` must be filled
// before this runs, as the loop sizes one column per entry.
void TFrmTessarin::CriarGrid() {
  DBGrid1 = Criar<QTableView>(this, "DBGrid1", kLugarLista);
  DBGrid1->setFont(Fonte(u"Tahoma", -11, false));
  const QFont fonteTitulo = Fonte(u"Tahoma", kAlturaFonteTitulo, true);
  DSXML = new TModeloTabelaXML(TBXML_, colunas_, fonteTitulo, this);
  DSXML->setObjectName(QStringLiteral("DSXML"));
  // Needed before the widths are set: a header without a model has no sections to resize.
  DBGrid1->setModel(DSXML);
  // Whole rows, several at a time: what "Copiar" takes.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
  QHeaderView* titulos = DBGrid1->horizontalHeader();
  titulos->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  titulos->setHighlightSections(false);
  // sectionClicked, which drives DBGrid1TitleClick, is emitted just for clickable sections.
  titulos->setSectionsClickable(true);
  titulos->setTextElideMode(Qt::ElideNone);
  const int digito = DBGrid1->fontMetrics().horizontalAdvance(u'0');
  for (std::size_t i = 0; i < colunas_.size(); ++i) {
    const TColunaGrid& c = colunas_[i];
    // A width of 0 comes from the field's display width, as for "Valor".
    const int largura = c.Largura > 0
                            ? c.Largura
                            : std::max(c.LarguraExibicao * digito,
                                       QFontMetrics(fonteTitulo).horizontalAdvance(c.Titulo)) +
                                  4;
    DBGrid1->setColumnWidth(static_cast<int>(i), largura);
  }
  connect(titulos, &QHeaderView::sectionClicked, this, &TFrmTessarin::DBGrid1TitleClick);
}

// Centres the client area, without the frame: a 1920x1080 screen at the origin has its centre at
// (959, 539) and an 800x600 window its own at (399, 299), so it moves to (560, 240). With no
// screen the position is left alone.
void TFrmTessarin::Centralizar() {
  if (const QScreen* tela = QGuiApplication::primaryScreen())
    move(tela->geometry().center() - rect().center());
}

void TFrmTessarin::EscreverLabel(QLabel* label, const QString& texto, const QRect& projeto,
                                 bool ancoraDireita) {
  label->setText(texto);
  // Grows with its text (as an auto-sized label does), never below its design width.
  const int largura = std::max(projeto.width(), label->fontMetrics().horizontalAdvance(texto) + 2);
  QRect r = projeto;
  // QRect::right() is left + width - 1, hence the + 1. A design place at 100 with width 200 ends
  // at 299; a text needing 252 starts at 48 and still ends at 299.
  if (ancoraDireita)
    r.setLeft(projeto.right() + 1 - largura);
  else
    r.setWidth(largura);
  label->setGeometry(r);
}
