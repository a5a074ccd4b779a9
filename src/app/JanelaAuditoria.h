#pragma once
// The folder audit window: audits one or more folders on a thread of its own
// (the main window stays usable), shows the documents, the findings and the
// totals in tabs, and exports what the current tab shows.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/ComponentesJanela.h"
#include "app/Dialogos.h"
#include "auditoria/ResultadoAuditoria.h"
#include "exportacao/TabelaAuditoria.h"

class QLabel;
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
class TFiltroAuditoria;
class TModeloDocumentosAuditoria;

class TJanelaAuditoria : public QWidget {
  Q_OBJECT

 public:
  // Opens the folder's folder in the desktop's file manager.
  using TAbridorPasta = std::function<void(const QString& pasta)>;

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
  // "Relatório do mês…": asks for a .pdf or .xlsx and writes the month-closing
  // report of the whole audit there.
  void RelatorioDoMes();

 signals:
  void AuditoriaConcluida();

 protected:
  void closeEvent(QCloseEvent* evento) override;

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
  QString avisoBanco_;  // why the audit ran without the books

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
  // Achados
  std::vector<QTreeWidget*> listasAchados_;
  // Totais
  QTreeWidget* totais_ = nullptr;
  QVBoxLayout* lugarGrafico_ = nullptr;
  QWidget* grafico_ = nullptr;
  // EFD
  std::vector<QTreeWidget*> listasEfd_;
};
