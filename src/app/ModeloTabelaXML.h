#pragma once
// The results table TBXML as a Qt table model for DBGrid1: posted rows in
// the table's order, then the row being inserted, if any.
#include <vector>

#include <QAbstractTableModel>
#include <QFont>

#include "app/ColunasGrid.h"
#include "run/TabelaXML.h"

class TModeloTabelaXML : public QAbstractTableModel, private run::TObservadorTabela {
  Q_OBJECT

 public:
  // Observes `tabela` for its whole life; `colunas` gives titles, fonts and
  // cell colours. Both must outlive the model.
  TModeloTabelaXML(run::TTabelaXML& tabela, const std::vector<TColunaGrid>& colunas,
                   const QFont& fonteTitulo, QObject* parent = nullptr);
  ~TModeloTabelaXML() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The columns' titles, fonts or colours changed.
  void ColunasAlteradas();

  // While on, rows that a run adds after the rows the views know of are
  // announced together by AnunciarInclusoes (once per frame) instead of one
  // by one; any other change announces them first. Turning it off announces them.
  void AdiarInclusoes(bool adiar);
  void AnunciarInclusoes();

 private:
  // Each change becomes the model signals of that change alone, so a run
  // adding rows costs the views one inserted row per file, not a reset.
  void AntesDeAlterar(const run::TAlteracaoTabela& alteracao) override;
  void Alterada(const run::TAlteracaoTabela& alteracao) override;
  void LinhaAlterada(int linha);
  int LinhasNaTabela() const;
  bool Adiavel(const run::TAlteracaoTabela& alteracao) const;

  const run::TLinhaXML& LinhaNa(int linha) const;
  QVariant Texto(const run::TLinhaXML& l, int coluna) const;
  QVariant Cor(int coluna) const;

  run::TTabelaXML& tabela_;
  const std::vector<TColunaGrid>& colunas_;
  QFont fonteTitulo_;
  // Rows the views know of: the table's first rows (posted, then the one
  // being inserted); changes of the rows after them wait to be announced.
  int anunciadas_ = 0;
  bool adiar_ = false;
  bool alteracaoAdiada_ = false;  // the change being made waits
};
