/*
 * Turns an audit result into table rows and decides which of them a view shows and in what order.
 * Definir loads the model's rows plus two lists parallel to them, emission and situation, and the
 * later reads use only these. A grid column is translated through kOrdem into the cell it comes
 * from, so the texts, sort values, alignment and headers agree on the layout. The filter asks the
 * model for the result and emission by role, sorts by Qt::UserRole, and maps its rows back to the
 * model's when they are collected for output.
 */
#include "app/ModeloAuditoria.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "exportacao/FormatoValor.h"

using exportacao::TResultadoLinha;

// rlSemBanco, and a value outside the cases, leaves the switch and gets white.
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

// Dark red is the one background too dark for black text.
QColor CorTextoResultado(TResultadoLinha resultado) {
  return resultado == exportacao::rlErro ? QColor(Qt::white) : QColor(Qt::black);
}

// The floor drops the time of day: 2.75 becomes 2, which is 1 January 1900.
QDate DataQt(TDateTime dia) {
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dia)));
}

// Gives a whole number, with no time of day. An invalid QDate counts as 0 days, the same as the
// base day itself.
TDateTime DiaDe(const QDate& data) {
  return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(data));
}

QString SituacaoEmPalavras(auditoria::TSituacao situacao) {
  switch (situacao) {
    case auditoria::stAutorizada:
      return QStringLiteral("autorizada");
    case auditoria::stCancelada:
      return QStringLiteral("cancelada");
    case auditoria::stDenegada:
      return QStringLiteral("denegada");
    case auditoria::stSemProtocolo:
      return QStringLiteral("sem protocolo");
    case auditoria::stOutra:
      break;
  }
  return QStringLiteral("outra");
}

QString EfdEmPalavras(const QString& codigo) {
  // COD_SIT of the EFD ICMS/IPI (its table 4.1.2).
  static const char* const significados[] = {
      "regular",        "regular extemporâneo",  "cancelado",    "cancelado extemporâneo",
      "denegado",       "numeração inutilizada", "complementar", "complementar extemporâneo",
      "regime especial"};
  bool numero = false;
  const int n = codigo.toInt(&numero);
  // Two characters are required, so "2" stays as it is while "02" gains its meaning. "-1" also has
  // two characters and parses as a number, so the lower bound is what keeps it from indexing
  // before the table.
  if (codigo.size() == 2 && numero && n >= 0 && n <= 8)
    return codigo + u' ' + QString::fromUtf8(significados[n]);
  if (codigo == QStringLiteral("C860")) return QStringLiteral("C860 resumo do SAT");
  return codigo;
}

namespace {

// The window's column order; -1 is the emission day, which the export leaves out.
constexpr int kOrdem[] = {
    exportacao::caNumero,    exportacao::caSerie,      -1,
    exportacao::caSituacao,  exportacao::caValor,      exportacao::caValorBanco,
    exportacao::caDiferenca, exportacao::caResultado,  exportacao::caChave,
    exportacao::caArquivo,   exportacao::caMensagem,   exportacao::caEfd,
    exportacao::caValorNF,   exportacao::caValorTotal, exportacao::caIBS,
    exportacao::caCBS,       exportacao::caIS,         exportacao::caFinalidade};
// The extra one is the emission column. Hiding the reform's columns is just a shorter count, which
// works because they are the last entries of kOrdem.
constexpr int kColunasSemReforma = static_cast<int>(exportacao::kColunasAuditoria) + 1;
// Checks the count only: moving the -1 entry also means changing kColunaEmissao, which repeats its
// position.
static_assert(std::size(kOrdem) == exportacao::kColunasAuditoria + exportacao::kColunasReforma + 1);

QString TextoCelula(const exportacao::TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return QString::fromStdString(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return QString::number(*n);
  if (const auto* v = std::get_if<Currency>(&c))
    return QString::fromStdString(exportacao::TextoDecimalAgrupado(*v));
  return {};
}

// Amounts sort by their raw integer, exact and in one scale (12.34 is 123400). A cell with no
// value takes the smallest integer, so it comes before the numbers in ascending order.
QVariant OrdenavelCelula(const exportacao::TCelula& c) {
  if (const auto* s = std::get_if<std::string>(&c)) return QString::fromStdString(*s);
  if (const auto* n = std::get_if<std::int64_t>(&c)) return qlonglong{*n};
  if (const auto* v = std::get_if<Currency>(&c)) return qlonglong{v->Raw()};
  return qlonglong{std::numeric_limits<qlonglong>::min()};
}

QString NomeDoArquivo(const QString& caminho) {
  const qsizetype barra = caminho.lastIndexOf(u'/');
  return barra < 0 ? caminho : caminho.mid(barra + 1);
}

}  // namespace

// Searches the full order, whether or not the reform's columns are shown, so the position of one
// of those can lie beyond columnCount.
int TModeloDocumentosAuditoria::Coluna(exportacao::TColunaAuditoria coluna) {
  for (int i = 0; i < static_cast<int>(std::size(kOrdem)); ++i)
    if (kOrdem[i] == coluna) return i;
  return -1;
}

void TModeloDocumentosAuditoria::Definir(const auditoria::TResultadoAuditoria& resultado) {
  beginResetModel();
  linhas_ = exportacao::LinhasDaAuditoria(resultado);
  comReforma_ = exportacao::ComDadosDaReforma(resultado);
  emissoes_.clear();
  situacoes_.clear();
  emissoes_.reserve(linhas_.size());
  situacoes_.reserve(linhas_.size());
  for (const exportacao::TLinhaAuditoria& l : linhas_) {
    // A row either points at its document by index or has none. Both branches push one entry to
    // each list, since row i is read at position i of all three vectors.
    if (l.Documento) {
      const auditoria::TDocumentoAuditado& d = resultado.Documentos[*l.Documento];
      emissoes_.push_back(d.emissao);
      situacoes_.push_back(SituacaoEmPalavras(d.situacao));
    } else {
      emissoes_.push_back(std::nullopt);
      situacoes_.push_back(QStringLiteral("erro"));
    }
  }
  endResetModel();
}

// A valid parent is a cell, and cells of a table have no children.
int TModeloDocumentosAuditoria::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloDocumentosAuditoria::columnCount(const QModelIndex& pai) const {
  if (pai.isValid()) return 0;
  return comReforma_ ? static_cast<int>(std::size(kOrdem)) : kColunasSemReforma;
}

// Expects a row and column already in range: nothing here checks them before indexing.
QVariant TModeloDocumentosAuditoria::Exibido(std::size_t linha, int coluna) const {
  const int origem = kOrdem[coluna];
  if (origem < 0)
    return emissoes_[linha] ? QString::fromStdString(DataDiaMesAno(*emissoes_[linha])) : QString();
  const exportacao::TCelula& c = linhas_[linha].Celulas[static_cast<std::size_t>(origem)];
  switch (origem) {
    case exportacao::caSituacao:
      return situacoes_[linha];
    case exportacao::caArquivo:
      return NomeDoArquivo(TextoCelula(c));
    case exportacao::caEfd:
      return EfdEmPalavras(TextoCelula(c));
    default:
      return TextoCelula(c);
  }
}

// Undated rows get minus infinity, below any real day. Situation and file sort by what is shown,
// so files go by name and not by folder; EFD sorts by its bare code, without the added words.
QVariant TModeloDocumentosAuditoria::Ordenavel(std::size_t linha, int coluna) const {
  const int origem = kOrdem[coluna];
  if (origem < 0)
    return emissoes_[linha] ? QVariant(*emissoes_[linha])
                            : QVariant(-std::numeric_limits<double>::infinity());
  if (origem == exportacao::caSituacao || origem == exportacao::caArquivo)
    return Exibido(linha, coluna);
  return OrdenavelCelula(linhas_[linha].Celulas[static_cast<std::size_t>(origem)]);
}

QVariant TModeloDocumentosAuditoria::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid()) return {};
  const auto linha = static_cast<std::size_t>(indice.row());
  const int coluna = indice.column();
  const exportacao::TLinhaAuditoria& l = linhas_[linha];
  switch (papel) {
    case Qt::DisplayRole:
      return Exibido(linha, coluna);
    case Qt::ToolTipRole:
      if (kOrdem[coluna] == exportacao::caArquivo)
        return TextoCelula(l.Celulas[exportacao::caArquivo]);
      return {};
    case Qt::UserRole:
      return Ordenavel(linha, coluna);
    case kPapelResultado:
      return static_cast<int>(l.Resultado);
    case kPapelEmissao:
      // The empty variant is how the filter learns that the row has no date.
      return emissoes_[linha] ? QVariant(*emissoes_[linha]) : QVariant();
    case Qt::BackgroundRole:
      return CorResultado(l.Resultado);
    case Qt::ForegroundRole:
      return CorTextoResultado(l.Resultado);
    case Qt::TextAlignmentRole:
      // The emission column has no entry in colunas_, so its -1 must be ruled out before the cast,
      // which would turn it into a huge index.
      if (kOrdem[coluna] >= 0 &&
          colunas_[static_cast<std::size_t>(kOrdem[coluna])].Tipo != exportacao::TTipoColuna::Texto)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant TModeloDocumentosAuditoria::headerData(int secao, Qt::Orientation orientacao,
                                                int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
  if (kOrdem[secao] < 0) return QStringLiteral("Emissão");
  return QString::fromStdString(colunas_[static_cast<std::size_t>(kOrdem[secao])].Titulo);
}

TFiltroAuditoria::TFiltroAuditoria(QObject* pai) : QSortFilterProxyModel(pai) {
  // The array starts all false, which would hide every row until each result was switched on.
  mostrar_.fill(true);
  // Sorting by the displayed text would put "10" before "9".
  setSortRole(Qt::UserRole);
}

void TFiltroAuditoria::MostrarResultado(TResultadoLinha resultado, bool mostrar) {
  if (mostrar_[resultado] == mostrar) return;
  mostrar_[resultado] = mostrar;
  invalidateRowsFilter();
}

// Outer spaces are dropped first, so typing one neither changes the search nor filters the rows
// again.
void TFiltroAuditoria::Pesquisar(const QString& texto) {
  const QString t = texto.trimmed();
  if (t == pesquisa_) return;
  pesquisa_ = t;
  invalidateRowsFilter();
}

void TFiltroAuditoria::DefinirPeriodo(TPeriodo periodo) {
  periodo_ = periodo;
  invalidateRowsFilter();
}

// The row number is the source model's, not the filter's. The three tests run in turn, and the
// first one that fails hides the row.
bool TFiltroAuditoria::filterAcceptsRow(int linha, const QModelIndex& pai) const {
  using M = TModeloDocumentosAuditoria;
  const QAbstractItemModel* m = sourceModel();
  const QModelIndex primeira = m->index(linha, 0, pai);
  const int resultado = primeira.data(M::kPapelResultado).toInt();
  if (!mostrar_[static_cast<std::size_t>(resultado)]) return false;
  // Error rows skip the period alone: their switch and the searched text still apply to them.
  if (resultado != exportacao::rlErro && !periodo_.Todos()) {
    const QVariant dia = primeira.data(M::kPapelEmissao);
    if (!periodo_.Contem(dia.isValid() ? std::optional<TDateTime>(dia.toDouble()) : std::nullopt))
      return false;
  }
  if (pesquisa_.isEmpty()) return true;
  const int arquivo = M::Coluna(exportacao::caArquivo);
  // The file is read from its tooltip because that holds the whole path, so a folder's name
  // matches too. These three columns come before the reform's, so their indexes are valid in
  // either layout.
  const QString textos[] = {m->index(linha, M::Coluna(exportacao::caNumero), pai).data().toString(),
                            m->index(linha, M::Coluna(exportacao::caChave), pai).data().toString(),
                            m->index(linha, arquivo, pai).data(Qt::ToolTipRole).toString()};
  for (const QString& t : textos)
    if (t.contains(pesquisa_, Qt::CaseInsensitive)) return true;
  return false;
}

// Needs a TModeloDocumentosAuditoria as source, as the cast is not checked. Each shown position is
// mapped to its source row before Linhas() is indexed: after sorting, shown row 0 may be source
// row 7. The rows are copied, so the result does not follow later changes of the filter or the
// model.
std::vector<exportacao::TLinhaAuditoria> TFiltroAuditoria::LinhasMostradas() const {
  const auto* modelo = static_cast<const TModeloDocumentosAuditoria*>(sourceModel());
  std::vector<exportacao::TLinhaAuditoria> r;
  r.reserve(static_cast<std::size_t>(rowCount()));
  for (int i = 0; i < rowCount(); ++i)
    r.push_back(modelo->Linhas()[static_cast<std::size_t>(mapToSource(index(i, 0)).row())]);
  return r;
}
