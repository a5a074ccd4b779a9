#include "app/ModeloAuditoria.h"

#include <limits>

#include "exportacao/FormatoValor.h"

using exportacao::TResultadoLinha;

QColor CorResultado(TResultadoLinha resultado) {
  switch (resultado) {
    case exportacao::rlConferida:
      return QColor(0xc8, 0xe6, 0xc9);  // green
    case exportacao::rlDivergente:
      return QColor(0xff, 0xf1, 0x76);  // yellow
    case exportacao::rlNaoLancada:
      return QColor(0xef, 0x9a, 0x9a);  // red
    case exportacao::rlCancelada:
      return QColor(0xd6, 0xd6, 0xd6);  // grey
    case exportacao::rlCanceladaLancada:
      return QColor(0xff, 0xb7, 0x4d);  // orange
    case exportacao::rlErro:
      return QColor(0x8b, 0x00, 0x00);  // dark red
    case exportacao::rlSemBanco:
      break;
  }
  return QColor(Qt::white);
}

QColor CorTextoResultado(TResultadoLinha resultado) {
  return resultado == exportacao::rlErro ? QColor(Qt::white) : QColor(Qt::black);
}

namespace {

QString Exibido(const exportacao::TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return QString::fromStdString(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return QString::number(*n);
  if (const auto* v = std::get_if<Currency>(&c))
    return QString::fromStdString(exportacao::TextoDecimalAgrupado(*v));
  return {};
}

QVariant Ordenavel(const exportacao::TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return QString::fromStdString(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return qlonglong{*n};
  if (const auto* v = std::get_if<Currency>(&c)) return qlonglong{v->Raw()};
  return qlonglong{std::numeric_limits<qlonglong>::min()};
}

}  // namespace

void TModeloDocumentosAuditoria::Definir(std::vector<exportacao::TLinhaAuditoria> linhas,
                                         bool comReforma) {
  beginResetModel();
  linhas_ = std::move(linhas);
  colunas_ = exportacao::ColunasDaAuditoria();
  if (!comReforma) colunas_.resize(exportacao::kColunasAuditoria);
  endResetModel();
}

int TModeloDocumentosAuditoria::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloDocumentosAuditoria::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(colunas_.size());
}

QVariant TModeloDocumentosAuditoria::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid()) return {};
  const exportacao::TLinhaAuditoria& l = linhas_[static_cast<std::size_t>(indice.row())];
  const exportacao::TCelula& c = l.Celulas[static_cast<std::size_t>(indice.column())];
  switch (papel) {
    case Qt::DisplayRole:
      return Exibido(c);
    case Qt::UserRole:
      return Ordenavel(c);
    case kPapelResultado:
      return static_cast<int>(l.Resultado);
    case Qt::BackgroundRole:
      return CorResultado(l.Resultado);
    case Qt::ForegroundRole:
      return CorTextoResultado(l.Resultado);
    case Qt::TextAlignmentRole:
      if (colunas_[static_cast<std::size_t>(indice.column())].Tipo !=
          exportacao::TTipoColuna::Texto)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant TModeloDocumentosAuditoria::headerData(int secao, Qt::Orientation orientacao,
                                                int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
  return QString::fromStdString(colunas_[static_cast<std::size_t>(secao)].Titulo);
}

TFiltroAuditoria::TFiltroAuditoria(QObject* pai) : QSortFilterProxyModel(pai) {
  mostrar_.fill(true);
  setSortRole(Qt::UserRole);
}

void TFiltroAuditoria::MostrarResultado(TResultadoLinha resultado, bool mostrar) {
  if (mostrar_[resultado] == mostrar) return;
  mostrar_[resultado] = mostrar;
  invalidateRowsFilter();
}

void TFiltroAuditoria::Pesquisar(const QString& texto) {
  const QString t = texto.trimmed();
  if (t == pesquisa_) return;
  pesquisa_ = t;
  invalidateRowsFilter();
}

bool TFiltroAuditoria::filterAcceptsRow(int linha, const QModelIndex& pai) const {
  const QAbstractItemModel* m = sourceModel();
  const int resultado =
      m->index(linha, 0, pai).data(TModeloDocumentosAuditoria::kPapelResultado).toInt();
  if (!mostrar_[static_cast<std::size_t>(resultado)]) return false;
  if (pesquisa_.isEmpty()) return true;
  for (int coluna : {exportacao::caNumero, exportacao::caChave, exportacao::caArquivo})
    if (m->index(linha, coluna, pai).data().toString().contains(pesquisa_, Qt::CaseInsensitive))
      return true;
  return false;
}

std::vector<exportacao::TLinhaAuditoria> TFiltroAuditoria::LinhasMostradas() const {
  const auto* modelo = static_cast<const TModeloDocumentosAuditoria*>(sourceModel());
  std::vector<exportacao::TLinhaAuditoria> r;
  r.reserve(static_cast<std::size_t>(rowCount()));
  for (int i = 0; i < rowCount(); ++i)
    r.push_back(modelo->Linhas()[static_cast<std::size_t>(mapToSource(index(i, 0)).row())]);
  return r;
}
