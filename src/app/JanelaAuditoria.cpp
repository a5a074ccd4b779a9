// The audit window's frame, its worker thread and the "Documentos" tab.
#include "app/JanelaAuditoria.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ModeloAuditoria.h"
#include "app/TextosJanela.h"
#include "auditoria/ExecucaoAuditoria.h"
#include "exportacao/FormatoValor.h"

namespace fs = std::filesystem;

struct TJanelaAuditoria::TConclusao {
  auditoria::TResultadoAuditoria Resultado;
  QString AvisoBanco;    // set when the audit ran without the books
  QString Erro;          // the audit could not run
  QStringList ErrosEfd;  // EFD files that could not be read (the audit went on without them)
};

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString Valor(Currency v) {
  return Q(exportacao::TextoDecimalAgrupado(v));
}

const QString kSemBanco =
    QStringLiteral("Sem conexão com o banco de dados: auditoria feita sem os lançamentos");

}  // namespace

TJanelaAuditoria::TJanelaAuditoria(TComponentesJanela& componentes, TDialogos& dialogos,
                                   const QString& pasta, QWidget* pai)
    : QWidget(pai, Qt::Window),
      componentes_(componentes),
      dialogos_(dialogos),
      pastas_{QDir(pasta).absolutePath()},
      abridor_([](const QString& p) { QDesktopServices::openUrl(QUrl::fromLocalFile(p)); }) {
  setObjectName(QStringLiteral("JanelaAuditoria"));
  setWindowTitle(QStringLiteral("Auditoria da pasta"));
  CriarControles();
  resize(1000, 640);
  Iniciar();
}

TJanelaAuditoria::~TJanelaAuditoria() {
  Esperar();
}

void TJanelaAuditoria::closeEvent(QCloseEvent* evento) {
  Esperar();  // stops after the current file
  evento->accept();
}

void TJanelaAuditoria::Esperar() {
  cancelar_ = true;
  if (trabalho_.joinable()) trabalho_.join();
}

void TJanelaAuditoria::CriarControles() {
  auto* layout = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  botaoAdicionar_ = new QPushButton(QStringLiteral("Adicionar pasta…"), this);
  botaoAdicionar_->setObjectName(QStringLiteral("BotaoAdicionarPasta"));
  botaoAdicionarEfd_ = new QPushButton(QStringLiteral("Adicionar EFD…"), this);
  botaoAdicionarEfd_->setObjectName(QStringLiteral("BotaoAdicionarEfd"));
  botaoAdicionarEfd_->setToolTip(
      QStringLiteral("Comparar com arquivos da EFD ICMS/IPI (SPED Fiscal)"));
  botaoExportar_ = new QPushButton(QStringLiteral("Exportar…"), this);
  botaoExportar_->setObjectName(QStringLiteral("BotaoExportar"));
  botaoRelatorio_ = new QPushButton(QStringLiteral("Relatório do mês…"), this);
  botaoRelatorio_->setObjectName(QStringLiteral("BotaoRelatorioMes"));
  barra_ = new QProgressBar(this);
  barra_->setObjectName(QStringLiteral("BarraProgresso"));
  botaoCancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
  botaoCancelar_->setObjectName(QStringLiteral("BotaoCancelar"));
  topo->addWidget(botaoAdicionar_);
  topo->addWidget(botaoAdicionarEfd_);
  topo->addWidget(botaoExportar_);
  topo->addWidget(botaoRelatorio_);
  topo->addWidget(barra_, 1);
  topo->addWidget(botaoCancelar_);
  layout->addLayout(topo);
  abas_ = new QTabWidget(this);
  abas_->setObjectName(QStringLiteral("Abas"));
  abas_->addTab(CriarAbaDocumentos(), QStringLiteral("Documentos"));
  abas_->addTab(CriarAbaAchados(), QStringLiteral("Achados"));
  abas_->addTab(CriarAbaTotais(), QStringLiteral("Totais"));
  abas_->addTab(CriarAbaEfd(), QStringLiteral("EFD"));
  layout->addWidget(abas_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusAuditoria"));
  status_->setWordWrap(true);
  layout->addWidget(status_);
  relogio_ = new QTimer(this);
  relogio_->setInterval(100);
  connect(relogio_, &QTimer::timeout, this, &TJanelaAuditoria::MostrarProgresso);
  connect(botaoAdicionar_, &QPushButton::clicked, this, &TJanelaAuditoria::AdicionarPasta);
  connect(botaoAdicionarEfd_, &QPushButton::clicked, this, &TJanelaAuditoria::AdicionarEfd);
  connect(botaoCancelar_, &QPushButton::clicked, this, &TJanelaAuditoria::Cancelar);
  connect(botaoExportar_, &QPushButton::clicked, this, &TJanelaAuditoria::Exportar);
  connect(botaoRelatorio_, &QPushButton::clicked, this, &TJanelaAuditoria::RelatorioDoMes);
}

QWidget* TJanelaAuditoria::CriarAbaDocumentos() {
  auto* aba = new QWidget;
  auto* layout = new QVBoxLayout(aba);
  auto* filtros = new QHBoxLayout;
  for (std::size_t i = 0; i < exportacao::kResultadosLinha; ++i) {
    const auto resultado = static_cast<exportacao::TResultadoLinha>(i);
    auto* b = new QToolButton(aba);
    b->setObjectName(QStringLiteral("Filtro_%1").arg(i));
    b->setText(QString::fromUtf8(exportacao::TextoResultado(resultado)));
    b->setCheckable(true);
    b->setChecked(true);
    b->setToolTip(QStringLiteral("Mostrar ou esconder as linhas com este resultado"));
    b->setStyleSheet(QStringLiteral("QToolButton{border:1px solid #888;padding:2px 6px;}"
                                    "QToolButton:checked{background:%1;color:%2;}")
                         .arg(CorResultado(resultado).name(), CorTextoResultado(resultado).name()));
    connect(b, &QToolButton::toggled, this, [this, resultado](bool ligado) {
      filtro_->MostrarResultado(resultado, ligado);
      AtualizarStatusDocumentos();
    });
    filtros->addWidget(b);
    botoesFiltro_.push_back(b);
  }
  filtros->addStretch(1);
  pesquisa_ = new QLineEdit(aba);
  pesquisa_->setObjectName(QStringLiteral("Pesquisa"));
  pesquisa_->setPlaceholderText(QStringLiteral("Pesquisar número, chave ou arquivo"));
  pesquisa_->setClearButtonEnabled(true);
  pesquisa_->setMinimumWidth(260);
  filtros->addWidget(pesquisa_);
  layout->addLayout(filtros);
  modelo_ = new TModeloDocumentosAuditoria(this);
  filtro_ = new TFiltroAuditoria(this);
  filtro_->setSourceModel(modelo_);
  grade_ = new QTableView(aba);
  grade_->setObjectName(QStringLiteral("GradeDocumentos"));
  grade_->setModel(filtro_);
  grade_->setSortingEnabled(true);
  grade_->sortByColumn(-1, Qt::AscendingOrder);  // reading order until a title is clicked
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->verticalHeader()->setDefaultSectionSize(20);
  grade_->verticalHeader()->hide();
  layout->addWidget(grade_, 1);
  statusDocumentos_ = new QLabel(aba);
  statusDocumentos_->setObjectName(QStringLiteral("StatusDocumentos"));
  layout->addWidget(statusDocumentos_);
  connect(pesquisa_, &QLineEdit::textChanged, this, [this](const QString& texto) {
    filtro_->Pesquisar(texto);
    AtualizarStatusDocumentos();
  });
  return aba;
}

void TJanelaAuditoria::Iniciar() {
  Esperar();
  cancelar_ = false;
  feitos_ = 0;
  total_ = 0;
  barra_->setRange(0, 0);
  botaoAdicionar_->setEnabled(false);
  botaoAdicionarEfd_->setEnabled(false);
  botaoExportar_->setEnabled(false);
  botaoRelatorio_->setEnabled(false);
  botaoCancelar_->setEnabled(true);
  status_->setText(QStringLiteral("Auditando %1…").arg(pastas_.join(QStringLiteral("; "))));
  dataAuditoria_ = exportacao::AgoraLocal();
  std::vector<fs::path> pastas;
  for (const QString& p : pastas_) pastas.push_back(ParaCaminho(p));
  std::vector<fs::path> efds;
  for (const QString& e : efds_) efds.push_back(ParaCaminho(e));
  relogio_->start();
  trabalho_ = std::thread([this, pastas = std::move(pastas), efds = std::move(efds)]() mutable {
    Trabalhar(std::move(pastas), std::move(efds));
  });
}

// On the worker thread: nothing here touches a widget.
void TJanelaAuditoria::Trabalhar(std::vector<fs::path> pastas, std::vector<fs::path> efds) {
  auto conclusao = std::make_shared<TConclusao>();
  try {
    auditoria::TPedidoAuditoria pedido;
    pedido.Pastas = std::move(pastas);
    pedido.Efd = std::move(efds);
    pedido.AbrirLivros = [this] { return componentes_.AbrirLivrosAuditoria(); };
    pedido.SeBancoFalhar = auditoria::sbSemLivros;
    pedido.SeEfdIlegivel = auditoria::seSeguir;
    pedido.Threads = componentes_.ThreadsLeitura();
    pedido.Progresso = [this](std::size_t feitos, std::size_t total) {
      feitos_ = feitos;
      total_ = total;
    };
    pedido.Cancelar = &cancelar_;
    auditoria::TAuditoriaExecutada feita = auditoria::ExecutarAuditoria(pedido);
    conclusao->Resultado = std::move(feita.Resultado);
    if (feita.SemLivros) conclusao->AvisoBanco = kSemBanco;
    for (const std::string& erro : feita.ErrosEfd)
      conclusao->ErrosEfd << QString::fromStdString(erro);
  } catch (const std::exception& e) {
    conclusao->Erro = QString::fromUtf8(e.what());
  }
  QMetaObject::invokeMethod(
      this, [this, conclusao] { Concluir(conclusao); }, Qt::QueuedConnection);
}

void TJanelaAuditoria::MostrarProgresso() {
  const std::size_t total = total_, feitos = feitos_;
  if (total == 0) return;
  barra_->setRange(0, static_cast<int>(total));
  barra_->setValue(static_cast<int>(feitos));
}

void TJanelaAuditoria::Cancelar() {
  cancelar_ = true;
  botaoCancelar_->setEnabled(false);
}

void TJanelaAuditoria::Concluir(std::shared_ptr<TConclusao> conclusao) {
  if (trabalho_.joinable()) trabalho_.join();
  relogio_->stop();
  MostrarProgresso();
  if (barra_->maximum() == 0) barra_->setRange(0, 1);
  botaoCancelar_->setEnabled(false);
  botaoAdicionar_->setEnabled(true);
  botaoAdicionarEfd_->setEnabled(true);
  if (!conclusao->Erro.isEmpty()) {
    resultado_ = {};
    status_->setText(conclusao->Erro);
  } else {
    resultado_ = std::move(conclusao->Resultado);
    avisoBanco_ = conclusao->AvisoBanco;
    QStringList partes;
    partes << QStringLiteral("%1: %2 arquivos, %3 documentos")
                  .arg(pastas_.join(QStringLiteral("; ")))
                  .arg(resultado_.Arquivos.size())
                  .arg(resultado_.Documentos.size());
    if (resultado_.Cancelada)
      partes << QStringLiteral("auditoria cancelada: só o que foi lido até ali");
    if (resultado_.Efd)
      partes << QStringLiteral("%1 arquivos EFD").arg(resultado_.Efd->Arquivos.size());
    if (!avisoBanco_.isEmpty()) partes << avisoBanco_;
    partes << conclusao->ErrosEfd;
    status_->setText(partes.join(QStringLiteral(" — ")));
  }
  achados_ = exportacao::AchadosDaAuditoria(resultado_);
  MostrarDocumentos();
  MostrarAchados();
  MostrarTotais();
  MostrarEfd();
  botaoExportar_->setEnabled(conclusao->Erro.isEmpty());
  botaoRelatorio_->setEnabled(conclusao->Erro.isEmpty());
  emit AuditoriaConcluida();
}

void TJanelaAuditoria::MostrarDocumentos() {
  modelo_->Definir(exportacao::LinhasDaAuditoria(resultado_),
                   exportacao::ComDadosDaReforma(resultado_));
  // Only the results that can occur: with the books, no "sem banco"; without, no reconciliation.
  for (std::size_t i = 0; i < botoesFiltro_.size(); ++i) {
    const bool semBanco = i == exportacao::rlSemBanco;
    const bool conciliacao = i <= exportacao::rlCanceladaLancada && i != exportacao::rlCancelada;
    botoesFiltro_[i]->setVisible(resultado_.ComBanco ? !semBanco : !conciliacao);
  }
  grade_->resizeColumnsToContents();
  AtualizarStatusDocumentos();
}

void TJanelaAuditoria::AtualizarStatusDocumentos() {
  std::size_t documentos = 0, erros = 0;
  Currency valor, banco, diferenca;
  for (int i = 0; i < filtro_->rowCount(); ++i) {
    const auto& l =
        modelo_
            ->Linhas()[static_cast<std::size_t>(filtro_->mapToSource(filtro_->index(i, 0)).row())];
    if (!l.Documento) {
      ++erros;
      continue;
    }
    ++documentos;
    const auditoria::TDocumentoAuditado& d = resultado_.Documentos[*l.Documento];
    valor += d.valor;
    if (d.valor_banco) banco += *d.valor_banco;
    if (d.diferenca) diferenca += *d.diferenca;
  }
  QString texto = QStringLiteral("%1 documentos, %2 arquivos com erro — Valor: %3")
                      .arg(documentos)
                      .arg(erros)
                      .arg(Valor(valor));
  if (resultado_.ComBanco)
    texto +=
        QStringLiteral(" — Valor lançado: %1 — Diferença: %2").arg(Valor(banco), Valor(diferenca));
  statusDocumentos_->setText(texto);
}
