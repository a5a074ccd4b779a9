#pragma once
// The reconciliation window: folder choice, the run over the listed XML
// files and the results grid. It only renders what the run computes.
#include <cstddef>
#include <optional>
#include <vector>

#include <QRect>
#include <QString>
#include <QWidget>

#include "app/ColunasGrid.h"
#include "app/ComponentesJanela.h"
#include "app/Dialogos.h"
#include "exportacao/TabelaExportavel.h"
#include "run/Apuracao.h"
#include "run/ListaArquivos.h"
#include "run/TabelaXML.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;
class TGauge;
class TLimiteQuadros;
class TModeloTabelaXML;

class TFrmTessarin : public QWidget, private run::TObservadorApuracao {
  Q_OBJECT

 public:
  // Builds the controls, then runs FormCreate (lists the working directory
  // and connects). `componentes` and `dialogos` must outlive the window.
  TFrmTessarin(TComponentesJanela& componentes, TDialogos& dialogos, QWidget* parent = nullptr);
  ~TFrmTessarin() override;

  // The results table, as the grid shows it.
  const run::TTabelaXML& TBXML() const { return TBXML_; }

  void Button1Click();
  void Button2Click();
  void DBGrid1TitleClick(int coluna);

  // The grid's context menu (right click, the Menu key, Shift+F10).
  // The selected rows as the grid shows them, tab-separated (also Ctrl+C).
  void Copiar();
  // What the grid shows, in its order, with the booked total and the
  // difference, to the file the save dialog gives.
  void ExportarCsv();
  void ExportarExcel();
  void ExportarPdf();
  // "Auditoria da pasta…" (also F6 and the file list's menu): opens the audit
  // window (TJanelaAuditoria) on the listed folder and emits AuditoriaDaPastaPedida.
  void AuditoriaDaPasta();

 signals:
  void AuditoriaDaPastaPedida(const QString& pasta);

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void CriarControles();
  void CriarGrid();
  void Centralizar();
  static void EscreverLabel(QLabel* label, const QString& texto, const QRect& projeto,
                            bool ancoraDireita);
  void FormCreate();
  void ListarPasta(const QString& pasta);
  void MostrarGrid(bool grid);
  void MostrarErro(const std::exception& erro, const QString& arquivo);
  QString ArquivoAtual() const;
  void Repintar();
  void CriarMenus();
  void MostrarMenu(QMenu* menu, QWidget* alvo, const QPoint& posicaoGlobal);
  enum class TFormatoExportacao { Csv, Excel, Pdf };
  void Exportar(TFormatoExportacao formato);
  exportacao::TTabelaExportavel TabelaExportavel() const;
  void EncerrarQuadros();

  void Iniciada(std::size_t totalArquivos) override;
  void ArquivoSelecionado(std::size_t posicao) override;
  void ArquivoConcluido(std::size_t posicao) override;

  TComponentesJanela& componentes_;
  TDialogos& dialogos_;
  run::TTabelaXML TBXML_;
  std::vector<TColunaGrid> colunas_;
  run::TListaArquivos lista_;
  std::optional<QString> pastaListada_;
  std::optional<std::size_t> arquivoAtual_;  // the file the run is reading
  bool apurando_ = false;
  bool fechando_ = false;                        // closed during a run: stop after the current file
  run::TTipoApuracao tipoApurado_ = run::taNFe;  // of the rows in TBXML_
  exportacao::TDataHora dataApuracao_;           // when they were computed

  QMenu* menuGrid_ = nullptr;
  QMenu* menuLista_ = nullptr;
  QAction* acaoCopiar_ = nullptr;
  QAction* acaoExportarCsv_ = nullptr;
  QAction* acaoExportarExcel_ = nullptr;
  QAction* acaoExportarPdf_ = nullptr;
  QAction* acaoAuditoria_ = nullptr;

  QPushButton* Button1 = nullptr;
  QListWidget* FileListBox1 = nullptr;
  QPushButton* Button2 = nullptr;
  QTableView* DBGrid1 = nullptr;
  TModeloTabelaXML* DSXML = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QComboBox* CbxTipoXML = nullptr;
  TGauge* Gauge1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  TLimiteQuadros* quadros_ = nullptr;  // repaints during a run
};
