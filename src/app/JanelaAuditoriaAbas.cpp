// The audit window's "Achados" and "Totais" tabs, adding folders and the export.
#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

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

constexpr int kPapelArquivo = Qt::UserRole;  // index of the finding's first file, or -1

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString Valor(Currency v) {
  return Q(exportacao::TextoDecimalAgrupado(v));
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

QWidget* TJanelaAuditoria::CriarAbaAchados() {
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  auto* layout = new QVBoxLayout(conteudo);
  for (std::size_t i = 0; i < exportacao::kTiposAchado; ++i) {
    const auto tipo = static_cast<exportacao::TTipoAchado>(i);
    auto* titulo = new QLabel(conteudo);
    titulo->setObjectName(QStringLiteral("TituloAchados_%1").arg(i));
    titulo->setText(
        QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(exportacao::TituloAchado(tipo))));
    auto* lista = Lista(conteudo, QStringLiteral("Achados_%1").arg(i),
                        {QStringLiteral("Arquivos"), QStringLiteral("Chave"),
                         QStringLiteral("Descrição"), QStringLiteral("Valor")});
    lista->setMinimumHeight(70);
    connect(lista, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { AbrirPastaDoAchado(item); });
    layout->addWidget(titulo);
    layout->addWidget(lista);
    listasAchados_.push_back(lista);
  }
  area->setWidget(conteudo);
  return area;
}

void TJanelaAuditoria::MostrarAchados() {
  std::vector<int> quantos(exportacao::kTiposAchado, 0);
  for (QTreeWidget* l : listasAchados_) l->clear();
  for (const exportacao::TAchado& a : achados_) {
    QStringList arquivos;
    for (std::size_t f : a.Arquivos) arquivos << Q(resultado_.Arquivos[f].Fonte.Nome);
    auto* item = new QTreeWidgetItem({arquivos.join(QStringLiteral(" | ")), Q(a.Chave),
                                      Q(a.Descricao), a.Valor ? Valor(*a.Valor) : QString()});
    item->setData(0, kPapelArquivo, a.Arquivos.empty() ? -1 : static_cast<int>(a.Arquivos[0]));
    item->setToolTip(0, arquivos.join(u'\n'));
    listasAchados_[a.Tipo]->addTopLevelItem(item);
    ++quantos[a.Tipo];
  }
  for (std::size_t i = 0; i < listasAchados_.size(); ++i) {
    auto* titulo = findChild<QLabel*>(QStringLiteral("TituloAchados_%1").arg(i));
    titulo->setText(QStringLiteral("<b>%1</b> (%2)")
                        .arg(QString::fromUtf8(
                            exportacao::TituloAchado(static_cast<exportacao::TTipoAchado>(i))))
                        .arg(quantos[i]));
    for (int c = 0; c < 4; ++c) listasAchados_[i]->resizeColumnToContents(c);
    listasAchados_[i]->setVisible(quantos[i] > 0);  // an empty list is only its title
  }
}

// The folder holding the file (the archive, for a member).
void TJanelaAuditoria::AbrirPastaDoAchado(QTreeWidgetItem* item) {
  const int arquivo = item->data(0, kPapelArquivo).toInt();
  if (arquivo < 0 || static_cast<std::size_t>(arquivo) >= resultado_.Arquivos.size()) return;
  const std::filesystem::path& caminho =
      resultado_.Arquivos[static_cast<std::size_t>(arquivo)].Fonte.Caminho;
  abridor_(QFileInfo(Q(exportacao::CaminhoUtf8(caminho))).absolutePath());
}

QWidget* TJanelaAuditoria::CriarAbaTotais() {
  auto* divisor = new QSplitter(Qt::Vertical);
  totais_ = Lista(divisor, QStringLiteral("ListaTotais"),
                  {QStringLiteral("Total"), QStringLiteral("Quantidade"), QStringLiteral("Valor")});
  auto* lugar = new QWidget(divisor);
  lugarGrafico_ = new QVBoxLayout(lugar);
  lugarGrafico_->setContentsMargins(0, 0, 0, 0);
  divisor->addWidget(totais_);
  divisor->addWidget(lugar);
  divisor->setStretchFactor(0, 1);
  divisor->setStretchFactor(1, 1);
  return divisor;
}

void TJanelaAuditoria::MostrarTotais() {
  totais_->clear();
  const exportacao::TTabelaExportavel t = TabelaDeTotais(resultado_, dataAuditoria_);
  QTreeWidgetItem* grupo = nullptr;
  for (const exportacao::TLinha& l : t.Linhas) {
    const QString nome = Q(std::get<std::string>(l[0]));
    if (!grupo || grupo->text(0) != nome) {
      grupo = new QTreeWidgetItem(totais_, {nome});
      grupo->setFirstColumnSpanned(true);
      grupo->setExpanded(true);
    }
    const auto quantidade = std::get<std::int64_t>(l[2]);
    auto* item =
        new QTreeWidgetItem(grupo, {Q(std::get<std::string>(l[1])), QString::number(quantidade),
                                    Valor(std::get<Currency>(l[3]))});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  totais_->setRootIsDecorated(true);
  totais_->expandAll();
  for (int c = 0; c < 3; ++c) totais_->resizeColumnToContents(c);

  // Authorised and cancelled value per emission day, stacked.
  delete grafico_;
  auto* autorizado = new QBarSet(QStringLiteral("Autorizado"));
  auto* cancelado = new QBarSet(QStringLiteral("Cancelado"));
  autorizado->setColor(CorResultado(exportacao::rlConferida).darker(130));
  cancelado->setColor(CorResultado(exportacao::rlCancelada).darker(140));
  QStringList dias;
  double maximo = 0;
  for (const auto& [dia, v] : exportacao::ValoresPorDia(resultado_)) {
    dias << (dia.empty() ? QStringLiteral("sem data")
                         : Q(dia.substr(8, 2) + "/" + dia.substr(5, 2)));
    *autorizado << v.Autorizado.ToDouble();
    *cancelado << v.Cancelado.ToDouble();
    maximo = std::max(maximo, v.Autorizado.ToDouble() + v.Cancelado.ToDouble());
  }
  auto* serie = new QStackedBarSeries;
  serie->append(autorizado);
  serie->append(cancelado);
  auto* grafico = new QChart;
  grafico->addSeries(serie);
  grafico->setTitle(QStringLiteral("Valor por dia de emissão"));
  auto* eixoX = new QBarCategoryAxis;
  eixoX->append(dias);
  grafico->addAxis(eixoX, Qt::AlignBottom);
  serie->attachAxis(eixoX);
  auto* eixoY = new QValueAxis;
  eixoY->setRange(0, maximo > 0 ? maximo * 1.05 : 1);
  eixoY->setLabelFormat(QStringLiteral("%.0f"));
  grafico->addAxis(eixoY, Qt::AlignLeft);
  serie->attachAxis(eixoY);
  grafico->legend()->setAlignment(Qt::AlignBottom);
  auto* visao = new QChartView(grafico);
  visao->setObjectName(QStringLiteral("GraficoDias"));
  visao->setRenderHint(QPainter::Antialiasing);
  visao->setMinimumHeight(220);
  grafico_ = visao;
  lugarGrafico_->addWidget(visao);
}

void TJanelaAuditoria::AdicionarPasta() {
  if (Auditando()) return;
  const std::optional<QString> pasta =
      dialogos_.EscolherPasta(this, QStringLiteral("Escolha mais uma pasta para a auditoria"));
  if (!pasta) return;
  const QString absoluta = QDir(*pasta).absolutePath();
  if (!pastas_.contains(absoluta)) pastas_ << absoluta;
  Iniciar();
}

exportacao::TTabelaExportavel TJanelaAuditoria::TabelaDaAba() const {
  switch (abas_->currentIndex()) {
    case 1:
      return exportacao::TabelaDeAchados(resultado_, achados_, dataAuditoria_);
    case 2:
      return exportacao::TabelaDeTotais(resultado_, dataAuditoria_);
    case 3:
      return exportacao::TabelaDaEfd(resultado_, dataAuditoria_);
    default: {
      // The header says what the result buttons and the search left out.
      exportacao::TFiltroDocumentos filtro;
      filtro.Busca = pesquisa_->text().toStdString();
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
  const std::string aba = nomes[std::clamp(abas_->currentIndex(), 0, 3)];
  // "conciliacao-<pasta>-<data>.csv" becomes "auditoria-<aba>-<pasta>-<data>.csv".
  const std::string conciliacao =
      exportacao::NomeArquivoProposto(ParaCaminho(pastas_.value(0)), dataAuditoria_, "csv");
  const QString nome = Q("auditoria-" + aba + conciliacao.substr(conciliacao.find('-')));
  QString pastaInicial = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (pastaInicial.isEmpty()) pastaInicial = QDir::homePath();
  const std::optional<QString> escolhido = dialogos_.EscolherArquivoParaSalvar(
      this, QStringLiteral("Exportar"), QDir(pastaInicial).filePath(nome),
      QStringLiteral("CSV (*.csv);;Pasta de trabalho do Excel (*.xlsx);;PDF (*.pdf)"));
  if (!escolhido) return;
  QString arquivo = *escolhido;
  QString extensao = QFileInfo(arquivo).suffix().toLower();
  if (extensao != QStringLiteral("csv") && extensao != QStringLiteral("xlsx") &&
      extensao != QStringLiteral("pdf")) {
    arquivo += QStringLiteral(".csv");
    extensao = QStringLiteral("csv");
  }
  try {
    const exportacao::TTabelaExportavel tabela = TabelaDaAba();
    const std::filesystem::path caminho = ParaCaminho(arquivo);
    if (extensao == QStringLiteral("csv"))
      exportacao::GravarCsv(caminho, tabela);
    else if (extensao == QStringLiteral("xlsx"))
      exportacao::GravarXlsx(caminho, tabela);
    else
      relatorio::GravarPdf(caminho, tabela);
    status_->setText(QStringLiteral("Exportado para %1").arg(arquivo));
  } catch (const std::exception& e) {
    dialogos_.Erro(this, QStringLiteral("Exportar"), QString::fromUtf8(e.what()), {});
  }
}
