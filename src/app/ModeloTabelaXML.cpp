/*
 * Mirrors the results table into Qt's model signals. The table reports a change before and after
 * making it; the model opens the matching signal in AntesDeAlterar and closes it in Alterada.
 * Views see only the first `anunciadas_` rows, so rows added beyond them can wait and be announced
 * in one batch. Reading goes through LinhaNa, which also covers the row still being inserted.
 */
#include "app/ModeloTabelaXML.h"

#include <QColor>
#include <QLocale>
#include <QPalette>
#include <QToolTip>

#include "app/TextosJanela.h"

TModeloTabelaXML::TModeloTabelaXML(run::TTabelaXML& tabela, const std::vector<TColunaGrid>& colunas,
                                   const QFont& fonteTitulo, QObject* parent)
    : QAbstractTableModel(parent), tabela_(tabela), colunas_(colunas), fonteTitulo_(fonteTitulo) {
  // Rows already in the table need no signal, as no view can be attached yet.
  anunciadas_ = LinhasNaTabela();
  tabela_.Observar(this);
}

TModeloTabelaXML::~TModeloTabelaXML() {
  // Stops the table from calling a destroyed model; the table must still exist here.
  tabela_.Observar(nullptr);
}

int TModeloTabelaXML::LinhasNaTabela() const {
  return static_cast<int>(tabela_.Quantidade() + (tabela_.Inserindo() ? 1 : 0));
}

void TModeloTabelaXML::AdiarInclusoes(bool adiar) {
  adiar_ = adiar;
  if (!adiar) AnunciarInclusoes();
}

// Announces the rows the views do not know of yet. With 10 announced and 14 in the table, rows 10
// to 13 are inserted.
void TModeloTabelaXML::AnunciarInclusoes() {
  const int linhas = LinhasNaTabela();
  if (linhas <= anunciadas_) return;
  beginInsertRows({}, anunciadas_, linhas - 1);
  // Set between begin and end, because views ask rowCount() during endInsertRows().
  anunciadas_ = linhas;
  endInsertRows();
}

// A change wholly after the announced rows leaves the announced ones as they are.
bool TModeloTabelaXML::Adiavel(const run::TAlteracaoTabela& a) const {
  const auto anunciadas = static_cast<std::size_t>(anunciadas_);
  switch (a.Tipo) {
    case run::TAlteracaoTabela::Inclusao:
    case run::TAlteracaoTabela::Exclusao:
      return a.De >= anunciadas;
    case run::TAlteracaoTabela::Gravacao:
      // A row posted among the announced ones would push them down. With 10 announced, a post to
      // position 4 cannot wait, one to position 10 can.
      return a.Para >= anunciadas;
    default:
      return false;
  }
}

void TModeloTabelaXML::AntesDeAlterar(const run::TAlteracaoTabela& a) {
  // Kept for Alterada, which must not close a signal that was never opened.
  alteracaoAdiada_ = adiar_ && Adiavel(a);
  if (alteracaoAdiada_) return;
  // Rows held back come first, so that the positions in `a` are rows the views know.
  AnunciarInclusoes();
  const int de = static_cast<int>(a.De);
  switch (a.Tipo) {
    case run::TAlteracaoTabela::Inclusao:
      beginInsertRows({}, de, de);
      break;
    case run::TAlteracaoTabela::Gravacao:
      // Qt refuses to move a row onto its own place; Alterada repeats this test so that begin and
      // end stay paired.
      if (a.Para != a.De) beginMoveRows({}, de, de, {}, static_cast<int>(a.Para));
      break;
    case run::TAlteracaoTabela::Exclusao:
      beginRemoveRows({}, de, de);
      break;
    default:
      beginResetModel();
  }
}

void TModeloTabelaXML::Alterada(const run::TAlteracaoTabela& a) {
  if (alteracaoAdiada_) return;
  switch (a.Tipo) {
    case run::TAlteracaoTabela::Inclusao:
      ++anunciadas_;
      endInsertRows();
      break;
    case run::TAlteracaoTabela::Gravacao:
      if (a.Para != a.De) endMoveRows();
      // Its fields were set while it was being inserted, unannounced.
      LinhaAlterada(static_cast<int>(a.Para));
      break;
    case run::TAlteracaoTabela::Exclusao:
      --anunciadas_;
      endRemoveRows();
      break;
    default:
      // Another kind of change may leave any number of rows, so they are counted again.
      anunciadas_ = LinhasNaTabela();
      endResetModel();
  }
}

void TModeloTabelaXML::LinhaAlterada(int linha) {
  emit dataChanged(index(linha, 0), index(linha, columnCount() - 1), {Qt::DisplayRole});
}

int TModeloTabelaXML::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // The announced count, not the table's: views must not meet rows before their insertion is
  // signalled.
  return anunciadas_;
}

int TModeloTabelaXML::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(colunas_.size());
}

// The position just after the posted rows is the record being inserted.
const run::TLinhaXML& TModeloTabelaXML::LinhaNa(int linha) const {
  const auto posicao = static_cast<std::size_t>(linha);
  return posicao < tabela_.Quantidade() ? tabela_.Linha(posicao) : tabela_.Registro();
}

// Chosen by field name, so the columns may stand in any order; a name not tested here shows
// Consistente.
QVariant TModeloTabelaXML::Texto(const run::TLinhaXML& l, int coluna) const {
  const std::string& campo = colunas_[static_cast<std::size_t>(coluna)].NomeCampo;
  if (campo == run::kCampoNumeroNota) return QString::number(l.NumeroNota);
  if (campo == run::kCampoSerieNota) return QString::number(l.SerieNota);
  if (campo == run::kCampoChave) return ParaQString(l.Chave);
  if (campo == run::kCampoValor) return TextoMoeda(l.Valor, QLocale());
  return ParaQString(l.Consistente);
}

QVariant TModeloTabelaXML::Cor(int coluna) const {
  switch (colunas_[static_cast<std::size_t>(coluna)].Cor) {
    case TCorCelula::Branca:
      return QColor(Qt::white);
    case TCorCelula::Dica:
      return QToolTip::palette().color(QPalette::ToolTipBase);
    default:
      return {};
  }
}

QVariant TModeloTabelaXML::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const std::string& campo = colunas_[static_cast<std::size_t>(index.column())].NomeCampo;
  switch (role) {
    case Qt::DisplayRole:
      return Texto(LinhaNa(index.row()), index.column());
    case Qt::BackgroundRole:
      return Cor(index.column());
    case Qt::TextAlignmentRole:
      // Numbers line up on the right, as numeric fields do.
      if (campo == run::kCampoChave || campo == run::kCampoConsistente)
        return static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter);
      return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TModeloTabelaXML::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TColunaGrid& c = colunas_[static_cast<std::size_t>(section)];
  switch (role) {
    case Qt::DisplayRole:
      return c.Titulo;
    case Qt::FontRole: {
      QFont f = fonteTitulo_;
      // The height is a negative pixel count and Qt wants a positive one: -11 becomes 11.
      f.setPixelSize(-c.AlturaFonte);
      return f;
    }
    default:
      return {};
  }
}

Qt::ItemFlags TModeloTabelaXML::flags(const QModelIndex& index) const {
  // Read only: nothing reads edits, and the totals come from the run alone.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TModeloTabelaXML::ColunasAlteradas() {
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
  // Without a list of roles, views refresh text and colours alike. An empty table has no last row
  // to name.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
