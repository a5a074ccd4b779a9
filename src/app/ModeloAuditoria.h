#pragma once
// The audit's documents for the window: a table model over the rows the
// exports write, and the filter by result and text that the tab applies.
#include <array>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>
#include <QString>

#include "exportacao/TabelaAuditoria.h"

// The colours of each result (background, text).
QColor CorResultado(exportacao::TResultadoLinha resultado);
QColor CorTextoResultado(exportacao::TResultadoLinha resultado);

class TModeloDocumentosAuditoria : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Qt::UserRole: a value that sorts as the column means (numbers as numbers,
  // absent values first); kPapelResultado: the row's TResultadoLinha.
  static constexpr int kPapelResultado = Qt::UserRole + 1;

  using QAbstractTableModel::QAbstractTableModel;

  // The reform's columns (vNF .. Finalidade) only `comReforma`
  // (exportacao::ComDadosDaReforma).
  void Definir(std::vector<exportacao::TLinhaAuditoria> linhas, bool comReforma = false);
  const std::vector<exportacao::TLinhaAuditoria>& Linhas() const { return linhas_; }

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao,
                      int papel = Qt::DisplayRole) const override;

 private:
  std::vector<exportacao::TColuna> colunas_ = ColunasSemReforma();
  static std::vector<exportacao::TColuna> ColunasSemReforma() {
    auto c = exportacao::ColunasDaAuditoria();
    c.resize(exportacao::kColunasAuditoria);
    return c;
  }
  std::vector<exportacao::TLinhaAuditoria> linhas_;
};

// Shows the rows whose result is switched on and whose number, key or file
// holds the searched text (without regard to case).
class TFiltroAuditoria : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TFiltroAuditoria(QObject* pai = nullptr);

  void MostrarResultado(exportacao::TResultadoLinha resultado, bool mostrar);
  void Pesquisar(const QString& texto);

  // The rows shown, in the order shown.
  std::vector<exportacao::TLinhaAuditoria> LinhasMostradas() const;

 protected:
  bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

 private:
  std::array<bool, exportacao::kResultadosLinha> mostrar_{};
  QString pesquisa_;
};
