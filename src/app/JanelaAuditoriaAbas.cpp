// The audit window's "Totais" tab, adding folders and the export.
#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/GraficoBarras.h"
#include "app/JanelaAuditoria.h"
#include "app/ModeloAuditoria.h"
#include "app/TextosJanela.h"
#include "exportacao/Csv.h"
#include "exportacao/FormatoValor.h"
#include "exportacao/GravacaoArquivo.h"
#include "exportacao/TabelaApuracao.h"
#include "exportacao/Xlsx.h"
#include "relatorio_qt/RelatorioPdf.h"

namespace {

// Builds and fills the totals tab, adds folders to the audit and exports what a tab shows.
// MostrarTotais works from resultadoPeriodo_, so it has to run after PeriodoAlterado has set it.
// AdicionarPasta extends pastas_ and starts the whole audit again through Iniciar. Exportar asks
// for a file, takes the table from TabelaDaAba and writes it in the format its extension names.
// When selecaoExportada_ is set, both of these export steps use the selected rows instead of the
// current tab.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QTreeWidget* Lista(QWidget* pai, const QString& nome, const QStringList& titulos) {
  auto* l = new QTreeWidget(pai);
  l->setObjectName(nome);
  l->setRootIsDecorated(false);
  l->setHeaderLabels(titulos);
  l->setAlternatingRowColors(true);
  return l;
}

}  // namespace

QWidget* TJanelaAuditoria::CriarAbaTotais() {
  // Made without a parent; the tab widget takes ownership when CriarControles adds it.
  auto* divisor = new QSplitter(Qt::Vertical);
  auto* topo = new QWidget(divisor);
  auto* layout = new QVBoxLayout(topo);
  layout->setContentsMargins(0, 0, 0, 0);
  periodoTotais_ = new QLabel(topo);
  periodoTotais_->setObjectName(QStringLiteral("PeriodoTotais"));
  avisoHomologacao_ = new QLabel(topo);
  avisoHomologacao_->setObjectName(QStringLiteral("AvisoHomologacao"));
  avisoHomologacao_->setVisible(false);
  totais_ = Lista(topo, QStringLiteral("ListaTotais"),
                  {QStringLiteral("Total"), QStringLiteral("Quantidade"), QStringLiteral("Valor"),
                   QStringLiteral("Valor lançado"), QStringLiteral("Diferença"),
                   QStringLiteral("Diferença positiva"), QStringLiteral("Diferença negativa")});
  totais_->header()->setStretchLastSection(false);  // the amounts stay by their titles
  layout->addWidget(periodoTotais_);
  layout->addWidget(avisoHomologacao_);
  layout->addWidget(totais_, 1);
  // Left empty here: MostrarTotais puts the chart in through lugarGrafico_.
  auto* lugar = new QWidget(divisor);
  lugarGrafico_ = new QVBoxLayout(lugar);
  lugarGrafico_->setContentsMargins(0, 0, 0, 0);
  divisor->addWidget(topo);
  divisor->addWidget(lugar);
  divisor->setStretchFactor(0, 1);
  divisor->setStretchFactor(1, 1);
  return divisor;
}

// The chart is built anew on each call. Deleting the old widget also takes it out of the layout,
// and on the first call grafico_ is null, which delete accepts.
void TJanelaAuditoria::MostrarTotais() {
  MostrarListaTotais();

  // Authorised and cancelled value per emission day, stacked.
  delete grafico_;
  TSerieBarras autorizado{
      QStringLiteral("Autorizado"), CorResultado(exportacao::rlConferida).darker(130), {}};
  TSerieBarras cancelado{
      QStringLiteral("Cancelado"), CorResultado(exportacao::rlCancelada).darker(140), {}};
  QStringList dias;
  // Each day appends one entry to all three lists, so position i is the same day in the labels and
  // in both series.
  for (const auto& [dia, v] : exportacao::ValoresPorDia(resultadoPeriodo_)) {
    dias << Q(dia);
    // The conversion to double serves only the drawing; the list of totals is filled separately.
    autorizado.Valores << v.Autorizado.ToDouble();
    cancelado.Valores << v.Cancelado.ToDouble();
  }
  auto* grafico = new TGraficoBarras;
  grafico->setObjectName(QStringLiteral("GraficoDias"));
  grafico->Definir(QStringLiteral("Valor por dia de emissão"), RotulosDias(dias),
                   {autorizado, cancelado});
  grafico->setMinimumHeight(220);
  grafico_ = grafico;
  lugarGrafico_->addWidget(grafico);
}

void TJanelaAuditoria::AdicionarPasta() {
  // Iniciar would stop a running audit, so the request is ignored until Concluir has joined the
  // thread.
  if (Auditando()) return;
  const std::optional<QString> pasta = dialogos_.EscolherPasta(
      this, QStringLiteral("Escolha mais uma pasta para a auditoria"),
      PastaLembrada(QStringLiteral("pasta"), pastas_.value(0)), QStringLiteral("Adicionar pasta"));
  if (!pasta) return;
  // The same absolute form the constructor stores, so the test for duplicates below compares like
  // with like.
  const QString absoluta = QDir(*pasta).absolutePath();
  LembrarPasta(QStringLiteral("pasta"), absoluta);
  // A folder already listed is not added twice, but the audit still runs again and rereads the
  // files.
  if (!pastas_.contains(absoluta)) pastas_ << absoluta;
  Iniciar();
}

exportacao::TTabelaExportavel TJanelaAuditoria::TabelaDaAba() const {
  // A selection wins over the current tab.
  if (selecaoExportada_)
    return exportacao::TabelaDaAuditoria(resultado_, *selecaoExportada_, dataAuditoria_);
  switch (abas_->currentIndex()) {
    case 1:
      return exportacao::TabelaDeAchados(resultado_, achados_, dataAuditoria_);
    case 2:
      // The totals hold only the chosen period, while the findings and the EFD tables come from
      // the whole audit.
      return exportacao::TabelaDeTotais(resultadoPeriodo_, dataAuditoria_);
    case 3:
      return exportacao::TabelaDaEfd(resultado_, dataAuditoria_);
    default: {
      // The header says what the result buttons and the search left out.
      exportacao::TFiltroDocumentos filtro;
      filtro.Busca = pesquisa_->text().toStdString();
      // Button i and Mostrar[i] stand for the same result, and the smaller size keeps the index
      // inside both. These values only describe the filter; the rows themselves come from
      // LinhasMostradas.
      for (std::size_t i = 0; i < std::min(botoesFiltro_.size(), filtro.Mostrar.size()); ++i)
        filtro.Mostrar[i] = botoesFiltro_[i]->isChecked();
      return exportacao::TabelaDaAuditoria(resultado_, filtro_->LinhasMostradas(), dataAuditoria_,
                                           filtro);
    }
  }
}

void TJanelaAuditoria::Exportar() {
  if (Auditando()) return;
  const char* nomes[] = {"documentos", "achados", "totais", "efd"};
  // A selection is always named as documents. The clamp covers currentIndex() being -1 when there
  // is no current tab.
  const std::string aba = nomes[selecaoExportada_ ? 0 : std::clamp(abas_->currentIndex(), 0, 3)];
  // "conciliacao-<pasta>-<data>.csv" becomes "auditoria-<aba>-<pasta>-<data>.csv".
  const std::string conciliacao =
      exportacao::NomeArquivoProposto(ParaCaminho(pastas_.value(0)), dataAuditoria_, "csv");
  // Keeps everything from the first hyphen on: "conciliacao-notas-2024.csv" on the totals tab
  // gives "auditoria-totais-notas-2024.csv". This relies on the proposed name having a hyphen.
  const QString nome = Q("auditoria-" + aba + conciliacao.substr(conciliacao.find('-')));
  // Documents is only the first proposal, with the home folder if the system names none; a folder
  // remembered from an earlier export replaces it.
  QString pastaInicial = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (pastaInicial.isEmpty()) pastaInicial = QDir::homePath();
  pastaInicial = PastaLembrada(QStringLiteral("exportacao"), pastaInicial);
  const std::optional<QString> escolhido = dialogos_.EscolherArquivoParaSalvar(
      this, QStringLiteral("Exportar"), QDir(pastaInicial).filePath(nome),
      QStringLiteral("CSV (*.csv);;Pasta de trabalho do Excel (*.xlsx);;PDF (*.pdf)"));
  if (!escolhido) return;
  QString arquivo = *escolhido;
  // The typed extension decides the format, in any case: "Totais.XLSX" is written as xlsx.
  QString extensao = QFileInfo(arquivo).suffix().toLower();
  if (extensao != QStringLiteral("csv") && extensao != QStringLiteral("xlsx") &&
      extensao != QStringLiteral("pdf")) {
    // Added and not substituted, since the text after the last dot may belong to the name:
    // "junho.2024" becomes "junho.2024.csv".
    arquivo += QStringLiteral(".csv");
    extensao = QStringLiteral("csv");
  }
  // Covers building the table as well as writing it, so a failure in either is shown in a dialog.
  try {
    const exportacao::TTabelaExportavel tabela = TabelaDaAba();
    const std::filesystem::path caminho = ParaCaminho(arquivo);
    if (extensao == QStringLiteral("csv"))
      exportacao::GravarCsv(caminho, tabela);
    else if (extensao == QStringLiteral("xlsx"))
      exportacao::GravarXlsx(caminho, tabela);
    else
      relatorio::GravarPdf(caminho, tabela);
    // Reached only after the file is written, so a failed export changes neither the remembered
    // folder nor the status line.
    LembrarPasta(QStringLiteral("exportacao"), QFileInfo(arquivo).absolutePath());
    status_->setText(QStringLiteral("Exportado para %1").arg(arquivo));
    dialogos_.Mensagem(this, QStringLiteral("Exportar"),
                       QStringLiteral("Exportado: %1\nna pasta %2")
                           .arg(QFileInfo(arquivo).fileName(), QFileInfo(arquivo).absolutePath()));
  } catch (const std::exception& e) {
    dialogos_.Erro(this, QStringLiteral("Exportar"), QString::fromUtf8(e.what()), {});
  }
}
