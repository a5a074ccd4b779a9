// The audit window's frame, its worker thread and the "Documentos" tab.
#include "app/JanelaAuditoria.h"

#include <map>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

// Runs an audit on a worker thread and shows its documents in a grid that can be filtered by
// result, period and text. Iniciar starts Trabalhar with its own copies of the folder and EFD
// lists; Trabalhar fills a TConclusao and queues Concluir, so widgets and resultado_ change on the
// window's thread alone. Progress and the cancel request cross between the threads as atomics.
// Concluir joins the thread, stores the result and refills the tabs. A change of period then
// passes through PeriodoAlterado, which updates the filter, the counts, the status line and the
// totals, in that order.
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

// The folder is kept as an absolute path because AdicionarPasta compares that same form to avoid
// listing a folder twice.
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
  // Comes last: Iniciar writes to the bar, the buttons, the status label and the timer that
  // CriarControles makes.
  Iniciar();
}

// The join has to happen here: destroying a std::thread that is still joinable terminates the
// program, and the worker uses members of this object until it ends. A Concluir still queued is
// dropped by Qt together with the window.
TJanelaAuditoria::~TJanelaAuditoria() {
  Esperar();
}

// Blocks the window until the worker has ended. If the window object outlives its closing, the
// Concluir queued by that run still arrives and finds the thread already joined.
void TJanelaAuditoria::closeEvent(QCloseEvent* evento) {
  Esperar();  // stops after the current file
  evento->accept();
}

// The flag goes up before the join, or the wait would last for the whole audit. The join cannot
// deadlock with the worker, which only queues its result and never waits for this thread. Calling
// it again is harmless, but cancelar_ stays true until Iniciar lowers it.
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
  // The order of the tabs is a contract: Exportar and TabelaDaAba choose by index, 0 for
  // Documentos, 1 for Achados, 2 for Totais and 3 for EFD.
  abas_->addTab(CriarAbaDocumentos(), QStringLiteral("Documentos"));
  abas_->addTab(CriarAbaAchados(), QStringLiteral("Achados"));
  abas_->addTab(CriarAbaTotais(), QStringLiteral("Totais"));
  abas_->addTab(CriarAbaEfd(), QStringLiteral("EFD"));
  layout->addWidget(abas_, 1);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusAuditoria"));
  status_->setWordWrap(true);
  layout->addWidget(status_);
  // The worker only stores its progress, so the bar is refreshed by polling from this thread, ten
  // times a second.
  relogio_ = new QTimer(this);
  relogio_->setInterval(100);
  connect(relogio_, &QTimer::timeout, this, &TJanelaAuditoria::MostrarProgresso);
  connect(botaoAdicionar_, &QPushButton::clicked, this, &TJanelaAuditoria::AdicionarPasta);
  connect(botaoAdicionarEfd_, &QPushButton::clicked, this, &TJanelaAuditoria::AdicionarEfd);
  connect(botaoCancelar_, &QPushButton::clicked, this, &TJanelaAuditoria::Cancelar);
  connect(botaoExportar_, &QPushButton::clicked, this, &TJanelaAuditoria::Exportar);
  connect(botaoRelatorio_, &QPushButton::clicked, this, &TJanelaAuditoria::RelatorioDoMes);
}

// Several connections made here reach filtro_ and modelo_, which are created further down. Until
// then nothing may change a connected button, the period box or a date, or a slot would run on
// null pointers.
QWidget* TJanelaAuditoria::CriarAbaDocumentos() {
  auto* aba = new QWidget;
  auto* layout = new QVBoxLayout(aba);
  auto* filtros = new QHBoxLayout;
  // One button for each TResultadoLinha value, in order, so botoesFiltro_[i] stands for result i.
  // MostrarDocumentos, AtualizarContagens and TabelaDaAba index by that rule.
  for (std::size_t i = 0; i < exportacao::kResultadosLinha; ++i) {
    const auto resultado = static_cast<exportacao::TResultadoLinha>(i);
    auto* b = new QToolButton(aba);
    b->setObjectName(QStringLiteral("Filtro_%1").arg(i));
    b->setText(QString::fromUtf8(exportacao::TextoResultado(resultado)));
    b->setCheckable(true);
    // Checked before the signal is connected, so that this first change does not call the slot
    // below.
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
  periodo_ = new QComboBox(aba);
  periodo_->setObjectName(QStringLiteral("Periodo"));
  periodo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  periodo_->setToolTip(
      QStringLiteral("Período de emissão: os totais, o gráfico e as exportações o seguem"));
  de_ = new QDateEdit(aba);
  de_->setObjectName(QStringLiteral("PeriodoDe"));
  ate_ = new QDateEdit(aba);
  ate_->setObjectName(QStringLiteral("PeriodoAte"));
  for (QDateEdit* d : {de_, ate_}) {
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setVisible(false);
  }
  auto* a = new QLabel(QStringLiteral("a"), aba);
  a->setObjectName(QStringLiteral("PeriodoA"));
  a->setVisible(false);
  filtros->addWidget(periodo_);
  filtros->addWidget(de_);
  filtros->addWidget(a);
  filtros->addWidget(ate_);
  // Shows the two dates only for the "De… a…" entry. PreencherPeriodos blocks this signal while it
  // refills the box and calls PeriodoAlterado itself.
  connect(periodo_, &QComboBox::currentIndexChanged, this, [this, a] {
    const bool intervalo = periodo_->currentData().toString() == QStringLiteral("intervalo");
    de_->setVisible(intervalo);
    a->setVisible(intervalo);
    ate_->setVisible(intervalo);
    PeriodoAlterado();
  });
  connect(de_, &QDateEdit::dateChanged, this, &TJanelaAuditoria::PeriodoAlterado);
  connect(ate_, &QDateEdit::dateChanged, this, &TJanelaAuditoria::PeriodoAlterado);
  pesquisa_ = new QLineEdit(aba);
  pesquisa_->setObjectName(QStringLiteral("Pesquisa"));
  pesquisa_->setPlaceholderText(QStringLiteral("Pesquisar número, chave ou arquivo"));
  pesquisa_->setClearButtonEnabled(true);
  pesquisa_->setMinimumWidth(260);
  filtros->addWidget(pesquisa_);
  layout->addLayout(filtros);
  modelo_ = new TModeloDocumentosAuditoria(this);
  // The grid sees the model through this filter, so a row number in the grid is not one in the
  // model; mapToSource converts it.
  filtro_ = new TFiltroAuditoria(this);
  filtro_->setSourceModel(modelo_);
  grade_ = new QTableView(aba);
  grade_->setObjectName(QStringLiteral("GradeDocumentos"));
  grade_->setModel(filtro_);
  // Enabling sorting sorts at once by the header's current section, which is why the reset to
  // column -1 has to follow.
  grade_->setSortingEnabled(true);
  grade_->sortByColumn(-1, Qt::AscendingOrder);  // reading order until a title is clicked
  grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade_->verticalHeader()->setDefaultSectionSize(20);
  grade_->verticalHeader()->hide();
  grade_->setContextMenuPolicy(Qt::CustomContextMenu);
  grade_->installEventFilter(this);
  menuGrade_ = CriarMenuGrade();
  // For a scrolling view the position comes in viewport coordinates, so the viewport and not the
  // grid maps it to the screen.
  connect(grade_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { menuGrade_->popup(grade_->viewport()->mapToGlobal(p)); });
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
  // Assigning to a std::thread that is still joinable terminates the program, so an earlier run is
  // stopped and joined first.
  Esperar();
  // Has to come after Esperar, which leaves the flag raised; otherwise the new run would start
  // with a request to stop.
  cancelar_ = false;
  feitos_ = 0;
  total_ = 0;
  // A range of 0 to 0 makes the bar show a busy state until the worker reports a total.
  barra_->setRange(0, 0);
  botaoAdicionar_->setEnabled(false);
  botaoAdicionarEfd_->setEnabled(false);
  botaoExportar_->setEnabled(false);
  botaoRelatorio_->setEnabled(false);
  botaoCancelar_->setEnabled(true);
  status_->setText(QStringLiteral("Auditando %1…").arg(pastas_.join(QStringLiteral("; "))));
  // Taken at the start of the run and reused by the exports, so files exported later carry the
  // time of the audit and not of the export.
  dataAuditoria_ = exportacao::AgoraLocal();
  // The lists are converted here so that the worker owns its paths and never reads pastas_ or
  // efds_.
  std::vector<fs::path> pastas;
  for (const QString& p : pastas_) pastas.push_back(ParaCaminho(p));
  std::vector<fs::path> efds;
  for (const QString& e : efds_) efds.push_back(ParaCaminho(e));
  relogio_->start();
  // Started last, once the flag and the counters are reset. The lambda is mutable because it moves
  // its captured lists on to Trabalhar.
  trabalho_ = std::thread([this, pastas = std::move(pastas), efds = std::move(efds)]() mutable {
    Trabalhar(std::move(pastas), std::move(efds));
  });
}

// On the worker thread: nothing here touches a widget.
void TJanelaAuditoria::Trabalhar(std::vector<fs::path> pastas, std::vector<fs::path> efds) {
  // Shared, so that the queued call keeps the outcome alive after this function has returned.
  auto conclusao = std::make_shared<TConclusao>();
  // An exception leaving a thread's function would terminate the program, so a std::exception
  // becomes the text in Erro that Concluir shows.
  try {
    auditoria::TPedidoAuditoria pedido;
    pedido.Pastas = std::move(pastas);
    pedido.Efd = std::move(efds);
    pedido.AbrirLivros = [this] { return componentes_.AbrirLivrosAuditoria(); };
    pedido.SeBancoFalhar = auditoria::sbSemLivros;
    pedido.SeEfdIlegivel = auditoria::seSeguir;
    pedido.Threads = componentes_.ThreadsLeitura();
    // The two stores are separate, so MostrarProgresso may pair a new count with the previous
    // total; nothing but the bar depends on them.
    pedido.Progresso = [this](std::size_t feitos, std::size_t total) {
      feitos_ = feitos;
      total_ = total;
    };
    // A pointer to the member, so that Cancelar and Esperar reach the audit while it runs. It
    // stays valid because the destructor joins the thread first.
    pedido.Cancelar = &cancelar_;
    auditoria::TAuditoriaExecutada feita = auditoria::ExecutarAuditoria(pedido);
    conclusao->Resultado = std::move(feita.Resultado);
    if (feita.SemLivros) conclusao->AvisoBanco = kSemBanco;
    for (const std::string& erro : feita.ErrosEfd)
      conclusao->ErrosEfd << QString::fromStdString(erro);
  } catch (const std::exception& e) {
    conclusao->Erro = QString::fromUtf8(e.what());
  }
  // Reached after success and after a caught error alike, so that Concluir can restore the buttons
  // in both cases. The call must be queued: waiting for the window's thread here would deadlock
  // with the join in Esperar.
  QMetaObject::invokeMethod(
      this, [this, conclusao] { Concluir(conclusao); }, Qt::QueuedConnection);
}

void TJanelaAuditoria::MostrarProgresso() {
  // Read once into locals, so that the test for zero and the range use the same total.
  const std::size_t total = total_, feitos = feitos_;
  // No total yet: the bar keeps its busy state. With 40 of 250 done, the lines below set the range
  // to 0–250 and the value to 40.
  if (total == 0) return;
  barra_->setRange(0, static_cast<int>(total));
  barra_->setValue(static_cast<int>(feitos));
}

// Only raises the flag and does not join, so the window stays responsive. The partial result
// arrives through Concluir like any other.
void TJanelaAuditoria::Cancelar() {
  cancelar_ = true;
  botaoCancelar_->setEnabled(false);
}

void TJanelaAuditoria::Concluir(std::shared_ptr<TConclusao> conclusao) {
  // Auditando() is true while the thread is joinable, so without this join AdicionarPasta and
  // Exportar would keep returning at once. The worker queued this call as its last step, so the
  // wait is short.
  if (trabalho_.joinable()) trabalho_.join();
  relogio_->stop();
  // One more reading, because the counts may have moved since the timer's last tick.
  MostrarProgresso();
  // If no total was ever reported the range is still 0 to 0, and the bar would go on looking busy.
  if (barra_->maximum() == 0) barra_->setRange(0, 1);
  botaoCancelar_->setEnabled(false);
  botaoAdicionar_->setEnabled(true);
  botaoAdicionarEfd_->setEnabled(true);
  if (!conclusao->Erro.isEmpty()) {
    // An empty result clears the tabs below, so nothing of an earlier audit remains beside the
    // error.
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
  // Computed from the new resultado_ before MostrarAchados and the findings export use it.
  achados_ = exportacao::AchadosDaAuditoria(resultado_);
  MostrarDocumentos();  // and the totals of the period
  MostrarAchados();
  MostrarEfd();
  botaoExportar_->setEnabled(conclusao->Erro.isEmpty());
  botaoRelatorio_->setEnabled(conclusao->Erro.isEmpty());
  // Emitted last, so that listeners find the tabs filled and the buttons in their final state.
  emit AuditoriaConcluida();
}

void TJanelaAuditoria::MostrarDocumentos() {
  QHeaderView* cabecalho = grade_->horizontalHeader();
  // Widths are saved before Definir replaces the contents, and by title so that each follows its
  // column. An empty grid is skipped, or its default widths would be remembered and the fit to
  // contents below would never happen.
  if (modelo_->rowCount() > 0)  // an audit shown: the widths are the person's (or its contents')
    for (int c = 0; c < modelo_->columnCount(); ++c)
      larguras_[modelo_->headerData(c, Qt::Horizontal).toString()] = cabecalho->sectionSize(c);
  modelo_->Definir(resultado_);
  // Only the results that can occur: with the books, no "sem banco"; without, no reconciliation.
  for (std::size_t i = 0; i < botoesFiltro_.size(); ++i) {
    // These tests rely on the order of TResultadoLinha: the results that need the books are those
    // up to rlCanceladaLancada, except rlCancelada. A new value has to be placed with that in
    // mind.
    const bool semBanco = i == exportacao::rlSemBanco;
    const bool conciliacao = i <= exportacao::rlCanceladaLancada && i != exportacao::rlCancelada;
    botoesFiltro_[i]->setVisible(resultado_.ComBanco ? !semBanco : !conciliacao);
  }
  // The widths the person left stay when the audit runs again.
  for (int c = 0; c < modelo_->columnCount(); ++c) {
    const auto largura = larguras_.constFind(modelo_->headerData(c, Qt::Horizontal).toString());
    if (largura != larguras_.constEnd())
      grade_->setColumnWidth(c, *largura);
    else
      grade_->resizeColumnToContents(c);
  }
  PreencherPeriodos();
  AtualizarContagens();
  AtualizarStatusDocumentos();
}

// The months the documents were issued in, then a range of days.
void TJanelaAuditoria::PreencherPeriodos() {
  // Remembered so that the chosen period survives another audit, since the box is emptied below.
  const QVariant anterior = periodo_->currentData();
  // Keyed by year and then month, so the months come out in time order and once each: (2023, 12)
  // before (2024, 1). Documents without an emission date add none.
  std::map<std::pair<int, int>, bool> meses;
  std::optional<TDateTime> primeiro, ultimo;
  for (const auditoria::TDocumentoAuditado& d : resultado_.Documentos) {
    if (!d.emissao) continue;
    const QDate dia = DataQt(*d.emissao);
    meses[{dia.year(), dia.month()}] = true;
    if (!primeiro || *d.emissao < *primeiro) primeiro = d.emissao;
    if (!ultimo || *d.emissao > *ultimo) ultimo = d.emissao;
  }
  // Clearing, filling and selecting would each emit currentIndexChanged; blocked, they lead to the
  // single PeriodoAlterado at the end.
  const QSignalBlocker bloqueio(periodo_);
  periodo_->clear();
  periodo_->addItem(QStringLiteral("Todo o período"));
  // The key (2024, 6) is shown as "06/2024" and carries 2024-06-01 as its data, which
  // PeriodoEscolhido expands to the whole month.
  for (const auto& [mes, _] : meses)
    periodo_->addItem(QStringLiteral("%1/%2").arg(mes.second, 2, 10, QChar(u'0')).arg(mes.first),
                      QDate(mes.first, mes.second, 1));
  periodo_->addItem(QStringLiteral("De… a…"), QStringLiteral("intervalo"));
  const int volta = anterior.isValid() ? periodo_->findData(anterior) : 0;
  periodo_->setCurrentIndex(std::max(volta, 0));
  const bool intervalo = periodo_->currentData().toString() == QStringLiteral("intervalo");
  // The dates are preset to the span of the documents unless the person is using a range, which is
  // kept. They are blocked because each setDate would otherwise recompute the period. ultimo is
  // set whenever primeiro is.
  if (!intervalo && primeiro) {
    const QSignalBlocker b1(de_), b2(ate_);
    de_->setDate(DataQt(*primeiro));
    ate_->setDate(DataQt(*ultimo));
  }
  PeriodoAlterado();
}

TPeriodo TJanelaAuditoria::PeriodoEscolhido() const {
  const QVariant dado = periodo_->currentData();
  if (dado.toString() == QStringLiteral("intervalo"))
    return {DiaDe(de_->date()), DiaDe(ate_->date())};
  if (dado.typeId() == QMetaType::QDate) {
    const QDate inicio = dado.toDate();
    // The last day is the one before the next month's first: 2024-02-01 becomes 2024-03-01 and
    // then 2024-02-29.
    return {DiaDe(inicio), DiaDe(inicio.addMonths(1).addDays(-1))};
  }
  return {};
}

// The order matters: AtualizarContagens reads the period from the filter, and MostrarTotais reads
// resultadoPeriodo_.
void TJanelaAuditoria::PeriodoAlterado() {
  filtro_->DefinirPeriodo(PeriodoEscolhido());
  resultadoPeriodo_ = ResultadoDoPeriodo();
  AtualizarContagens();
  AtualizarStatusDocumentos();
  MostrarTotais();
}

// "divergente (1000)": the rows of each result in the period, whatever else is hidden.
void TJanelaAuditoria::AtualizarContagens() {
  std::vector<std::size_t> quantos(exportacao::kResultadosLinha, 0);
  const TPeriodo& periodo = filtro_->Periodo();
  for (std::size_t i = 0; i < modelo_->Linhas().size(); ++i) {
    const exportacao::TLinhaAuditoria& l = modelo_->Linhas()[i];
    // Rows of files with errors count in whatever period is chosen.
    if (l.Resultado == exportacao::rlErro || periodo.Contem(modelo_->Emissao(i)))
      ++quantos[l.Resultado];
  }
  for (std::size_t i = 0; i < botoesFiltro_.size(); ++i)
    botoesFiltro_[i]->setText(QStringLiteral("%1 (%2)")
                                  .arg(QString::fromUtf8(exportacao::TextoResultado(
                                      static_cast<exportacao::TResultadoLinha>(i))))
                                  .arg(quantos[i]));
}

// Booked documents apart from those not booked and the cancelled ones, so
// that the line adds up: Valor = Valor lançado + Diferença + Não lançadas + Canceladas.
void TJanelaAuditoria::AtualizarStatusDocumentos() {
  std::size_t documentos = 0, erros = 0;
  auditoria::TSoma naoLancadas, canceladas;
  Currency valor, banco, diferenca;
  // Walks the filter's rows, so the sums follow the result buttons, the period and the search.
  // Each row is mapped back because sorting and filtering change its position.
  for (int i = 0; i < filtro_->rowCount(); ++i) {
    const auto& l =
        modelo_
            ->Linhas()[static_cast<std::size_t>(filtro_->mapToSource(filtro_->index(i, 0)).row())];
    if (!l.Documento) {
      ++erros;
      continue;
    }
    ++documentos;
    // l.Documento is a position in resultado_.Documentos, so the model must have been filled from
    // the current resultado_; MostrarDocumentos does that before any sum.
    const auditoria::TDocumentoAuditado& d = resultado_.Documentos[*l.Documento];
    valor += d.valor;
    // Example: 100.00 booked as 90.00, 50.00 not booked and 30.00 cancelled give Valor 180.00 =
    // 90.00 + 10.00 + 50.00 + 30.00.
    if (l.Resultado == exportacao::rlConferida || l.Resultado == exportacao::rlDivergente) {
      if (d.valor_banco) banco += *d.valor_banco;
      if (d.diferenca) diferenca += *d.diferenca;
    } else if (l.Resultado == exportacao::rlNaoLancada) {
      ++naoLancadas.quantidade;
      naoLancadas.valor += d.valor;
    } else if (l.Resultado == exportacao::rlCancelada ||
               l.Resultado == exportacao::rlCanceladaLancada) {
      ++canceladas.quantidade;
      canceladas.valor += d.valor;
    }
  }
  QString texto = QStringLiteral("%1 documentos, %2 arquivos com erro — Valor: %3")
                      .arg(documentos)
                      .arg(erros)
                      .arg(Valor(valor));
  if (resultado_.ComBanco)
    texto += QStringLiteral(
                 " — Valor lançado: %1 — Diferença (nas lançadas): %2 — Não lançadas: "
                 "%3 (%4)")
                 .arg(Valor(banco), Valor(diferenca))
                 .arg(naoLancadas.quantidade)
                 .arg(Valor(naoLancadas.valor));
  texto += QStringLiteral(" — Canceladas: %1 (%2)")
               .arg(canceladas.quantidade)
               .arg(Valor(canceladas.valor));
  statusDocumentos_->setText(texto);
}

// Qt sends ShortcutOverride before a shortcut can take the key; accepting it makes Ctrl+C arrive
// at the grid as a KeyPress. Only the KeyPress copies, so one keystroke copies once, and returning
// true keeps the table's own copy of a single cell from running. The event type is tested before
// the cast because only key events may be cast.
bool TJanelaAuditoria::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == grade_ &&
      (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent*>(evento)->matches(QKeySequence::Copy)) {
    if (evento->type() == QEvent::KeyPress) CopiarSelecao();
    evento->accept();
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}
