#pragma once
// The folder audit window: audits one or more folders on a thread of its own
// (the main window stays usable), shows the documents, the findings and the
// totals in tabs, and exports what the current tab shows.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/ComponentesJanela.h"
#include "app/Dialogos.h"
#include "app/ModeloAuditoria.h"
#include "auditoria/ResultadoAuditoria.h"
#include "exportacao/TabelaAuditoria.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TJanelaAuditoria : public QWidget {
  Q_OBJECT

 public:
  // Opens a folder in the desktop's file manager, or a file with its program.
  using TAbridorPasta = std::function<void(const QString& caminho)>;

  // A window of its own (also when `pai` is given: it then closes with it).
  // Starts auditing `pasta` at once. `componentes` and `dialogos` must outlive it.
  TJanelaAuditoria(TComponentesJanela& componentes, TDialogos& dialogos, const QString& pasta,
                   QWidget* pai = nullptr);
  ~TJanelaAuditoria() override;

  QStringList Pastas() const { return pastas_; }
  QStringList Efds() const { return efds_; }
  bool Auditando() const { return trabalho_.joinable(); }
  const auditoria::TResultadoAuditoria& Resultado() const { return resultado_; }
  void DefinirAbridorPasta(TAbridorPasta abridor) { abridor_ = std::move(abridor); }

  // "Adicionar pasta…": asks for a folder and audits every folder again.
  void AdicionarPasta();
  // "Adicionar EFD…": asks for EFD ICMS/IPI files and audits again comparing with them.
  void AdicionarEfd();
  // "Cancelar": stops after the current file and shows what was read.
  void Cancelar();
  // "Exportar…": what the current tab (and, on "Documentos", the filter) shows.
  void Exportar();
  // The grid's menu: "Copiar" (also Ctrl+C) puts the selected rows, with the
  // titles, on the clipboard as tab-separated text; "Abrir arquivo" and
  // "Abrir pasta" open the current row's file or its folder; "Exportar
  // seleção" exports the selected rows.
  void CopiarSelecao();
  void AbrirArquivoAtual();
  void AbrirPastaAtual();
  void ExportarSelecao();
  // What the Documentos filter leaves out, in words ("período de 01/06/2024 a
  // 30/06/2024; sem: conferida; pesquisa: 105"); empty when it shows everything.
  QString TextoDoFiltro() const;
  // The period the totals, the chart and the exports hold, in words.
  QString TextoDoPeriodo() const;
  // "Relatório do mês…": asks for a .pdf or .xlsx and writes the month-closing
  // report of the whole audit there.
  void RelatorioDoMes();

 signals:
  void AuditoriaConcluida();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  struct TConclusao;
  void CriarControles();
  QWidget* CriarAbaDocumentos();
  QWidget* CriarAbaAchados();
  QWidget* CriarAbaTotais();
  QWidget* CriarAbaEfd();
  void Iniciar();
  void Trabalhar(std::vector<std::filesystem::path> pastas,
                 std::vector<std::filesystem::path> efds);
  void MostrarProgresso();
  void Concluir(std::shared_ptr<TConclusao> conclusao);
  void Esperar();
  void MostrarDocumentos();
  void AtualizarStatusDocumentos();
  void AtualizarContagens();
  void PreencherPeriodos();
  void PeriodoAlterado();
  TPeriodo PeriodoEscolhido() const;
  auditoria::TResultadoAuditoria ResultadoDoPeriodo() const;
  void MostrarListaTotais();
  QMenu* CriarMenuGrade();
  std::vector<exportacao::TLinhaAuditoria> LinhasSelecionadas() const;
  const exportacao::TLinhaAuditoria* LinhaAtual() const;
  // Where the person last was for `chave` (remembered per user); `padrao` the first time.
  QString PastaLembrada(const QString& chave, const QString& padrao) const;
  void LembrarPasta(const QString& chave, const QString& pasta) const;
  void MostrarAchados();
  void MostrarTotais();
  void MostrarEfd();
  void AbrirPastaDoAchado(QTreeWidgetItem* item);
  exportacao::TTabelaExportavel TabelaDaAba() const;

  TComponentesJanela& componentes_;
  TDialogos& dialogos_;
  QStringList pastas_;
  QStringList efds_;  // EFD files, as chosen
  TAbridorPasta abridor_;
  auditoria::TResultadoAuditoria resultado_;
  std::vector<exportacao::TAchado> achados_;
  exportacao::TDataHora dataAuditoria_;
  QString avisoBanco_;                               // why the audit ran without the books
  auditoria::TResultadoAuditoria resultadoPeriodo_;  // the documents of the period chosen
  std::optional<std::vector<exportacao::TLinhaAuditoria>> selecaoExportada_;
  QHash<QString, int> larguras_;  // of the grid's columns, by title, kept across audits

  std::thread trabalho_;
  std::atomic<bool> cancelar_{false};
  std::atomic<std::size_t> feitos_{0}, total_{0};

  QPushButton* botaoAdicionar_ = nullptr;
  QPushButton* botaoAdicionarEfd_ = nullptr;
  QPushButton* botaoCancelar_ = nullptr;
  QPushButton* botaoExportar_ = nullptr;
  QPushButton* botaoRelatorio_ = nullptr;
  QProgressBar* barra_ = nullptr;
  QTimer* relogio_ = nullptr;
  QTabWidget* abas_ = nullptr;
  QLabel* status_ = nullptr;
  // Documentos
  TModeloDocumentosAuditoria* modelo_ = nullptr;
  TFiltroAuditoria* filtro_ = nullptr;
  QTableView* grade_ = nullptr;
  QLineEdit* pesquisa_ = nullptr;
  std::vector<QToolButton*> botoesFiltro_;
  QLabel* statusDocumentos_ = nullptr;
  QComboBox* periodo_ = nullptr;
  QDateEdit* de_ = nullptr;
  QDateEdit* ate_ = nullptr;
  QMenu* menuGrade_ = nullptr;
  // Achados
  std::vector<QTreeWidget*> listasAchados_;
  // Totais
  QTreeWidget* totais_ = nullptr;
  QLabel* periodoTotais_ = nullptr;
  QLabel* avisoHomologacao_ = nullptr;
  QVBoxLayout* lugarGrafico_ = nullptr;
  QWidget* grafico_ = nullptr;
  // EFD
  std::vector<QTreeWidget*> listasEfd_;
};
