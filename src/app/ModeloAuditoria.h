#pragma once
// The audit's documents for the window: a table model over the rows the
// exports write, in the order a person reads them (amounts before the key
// and the file), and the filter by result, period and text that the tab applies.
#include <array>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QSortFilterProxyModel>
#include <QString>

#include "auditoria/ResultadoAuditoria.h"
#include "exportacao/TabelaAuditoria.h"

// The colours of each result (background, text).
QColor CorResultado(exportacao::TResultadoLinha resultado);
QColor CorTextoResultado(exportacao::TResultadoLinha resultado);

// The situation in words ("sem protocolo").
QString SituacaoEmPalavras(auditoria::TSituacao situacao);
// What the EFD column holds, in words: COD_SIT with its meaning ("02 cancelado").
QString EfdEmPalavras(const QString& codigo);

// A TDateTime's day as a QDate, and back (both count days from 30/12/1899).
QDate DataQt(TDateTime dia);
TDateTime DiaDe(const QDate& data);

// Days from `inicio` to `fim`, both included; an open end is unbounded.
struct TPeriodo {
  std::optional<TDateTime> Inicio, Fim;
  bool Todos() const { return !Inicio && !Fim; }
  // A dated day inside; a document without a date is only in the whole period.
  bool Contem(const std::optional<TDateTime>& dia) const {
    if (Todos()) return true;
    if (!dia) return false;
    return (!Inicio || *dia >= *Inicio) && (!Fim || *dia <= *Fim);
  }
};

class TModeloDocumentosAuditoria : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Qt::UserRole: a value that sorts as the column means (numbers as numbers,
  // dates as dates, absent values first); kPapelResultado: the row's
  // TResultadoLinha; kPapelEmissao: the emission day (a double), none without one.
  static constexpr int kPapelResultado = Qt::UserRole + 1;
  static constexpr int kPapelEmissao = Qt::UserRole + 2;
  // The grid's columns: Número, Série, Emissão, Situação, Valor, Valor lançado,
  // Diferença, Conciliação, Chave, Arquivo (the file's name; its path in the
  // tooltip), Mensagem, EFD, then the reform's six when shown.
  static constexpr int kColunaEmissao = 2;
  // The grid's column of an export column.
  static int Coluna(exportacao::TColunaAuditoria coluna);

  using QAbstractTableModel::QAbstractTableModel;

  // The reform's columns (vNF .. Finalidade) only when some document carries
  // them (exportacao::ComDadosDaReforma).
  void Definir(const auditoria::TResultadoAuditoria& resultado);
  const std::vector<exportacao::TLinhaAuditoria>& Linhas() const { return linhas_; }
  const std::optional<TDateTime>& Emissao(std::size_t linha) const { return emissoes_[linha]; }

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao,
                      int papel = Qt::DisplayRole) const override;

 private:
  QVariant Exibido(std::size_t linha, int coluna) const;
  QVariant Ordenavel(std::size_t linha, int coluna) const;

  std::vector<exportacao::TColuna> colunas_ = exportacao::ColunasDaAuditoria();
  bool comReforma_ = false;
  std::vector<exportacao::TLinhaAuditoria> linhas_;
  std::vector<std::optional<TDateTime>> emissoes_;
  std::vector<QString> situacoes_;  // in words
};

// Shows the rows whose result is switched on, whose emission falls in the
// period (an unreadable file, which has no date, always) and whose number,
// key or file holds the searched text (without regard to case).
class TFiltroAuditoria : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TFiltroAuditoria(QObject* pai = nullptr);

  void MostrarResultado(exportacao::TResultadoLinha resultado, bool mostrar);
  bool Mostrando(exportacao::TResultadoLinha resultado) const { return mostrar_[resultado]; }
  void Pesquisar(const QString& texto);
  const QString& Pesquisa() const { return pesquisa_; }
  void DefinirPeriodo(TPeriodo periodo);
  const TPeriodo& Periodo() const { return periodo_; }

  // The rows shown, in the order shown.
  std::vector<exportacao::TLinhaAuditoria> LinhasMostradas() const;

 protected:
  bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

 private:
  std::array<bool, exportacao::kResultadosLinha> mostrar_{};
  QString pesquisa_;
  TPeriodo periodo_;
};
