/*
 * Runs the main window: it lists a folder's XML files, processes them and shows the results in a
 * grid. The run works on the window's own thread and calls back into Iniciada, ArquivoSelecionado
 * and ArquivoConcluido, which move the gauge and the list. Repintar processes events between
 * files, so clicks and closing can arrive in mid-run; `apurando_` and `fechando_` keep them from
 * disturbing it.
 */
#include "app/UTessarin.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>

#include "app/Gauge.h"
#include "app/LayoutTessarin.h"
#include "app/LimiteQuadros.h"
#include "app/ModeloTabelaXML.h"
#include "app/TextosJanela.h"
#include "db/ErrosBanco.h"
#include "run/TextosApuracao.h"

namespace {

// Closing the window during a run stops it after the current file.
struct EApuracaoInterrompida {};

QString TituloAplicacao() {
  return QCoreApplication::applicationName();
}

}  // namespace

TFrmTessarin::TFrmTessarin(TComponentesJanela& componentes, TDialogos& dialogos, QWidget* parent)
    : QWidget(parent), componentes_(componentes), dialogos_(dialogos), colunas_(ColunasIniciais()) {
  // The controls must exist before FormCreate, which shows, hides and fills them.
  CriarControles();
  quadros_ = new TLimiteQuadros(this);
  FormCreate();
}

TFrmTessarin::~TFrmTessarin() {
  // The model observes TBXML_, which dies before the QObject children do.
  delete DSXML;
}

// Listing and connecting are tried separately, so a folder that cannot be read does not prevent
// the connection, and a failure of either leaves the window usable for a message.
void TFrmTessarin::FormCreate() {
  TBXML_.SetIndexFieldNames(std::string(run::kIndiceInicial));
  MostrarGrid(false);
  try {
    ListarPasta(QDir::currentPath());
  } catch (const std::exception& e) {
    MostrarErro(e, {});
  }
  try {
    componentes_.Conectar();
  } catch (const db::EFalhaConexao& e) {
    dialogos_.Mensagem(this, TituloAplicacao(), QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    MostrarErro(e, {});
  }
}

void TFrmTessarin::Button1Click() {
  if (apurando_) return;  // the list stays the run's until it ends
  const std::optional<QString> pasta =
      dialogos_.EscolherPasta(this, QStringLiteral("Selecione o diretório"));
  if (!pasta) return;
  try {
    ListarPasta(*pasta);
    MostrarGrid(false);
    // The old results belong to the former list.
    TBXML_.Esvaziar();
  } catch (const std::exception& e) {
    MostrarErro(e, {});
  }
}

void TFrmTessarin::ListarPasta(const QString& pasta) {
  // Compared as files, not as text, so another spelling of the listed folder also keeps the list
  // as it is.
  if (pastaListada_ && QFileInfo(*pastaListada_) == QFileInfo(pasta)) return;
  run::TListaArquivos lista = run::ListarArquivosXml(ParaCaminho(QDir(pasta).absolutePath()));
  QStringList nomes;
  for (const auto& nome : lista.Nomes) nomes << NomeQString(nome);
  // Members change only after the listing and the names have succeeded; an exception before this
  // leaves the former list whole. Both lists are filled in the same order, so one position serves
  // for both.
  lista_ = std::move(lista);
  pastaListada_ = pasta;
  FileListBox1->clear();
  FileListBox1->addItems(nomes);
}

void TFrmTessarin::MostrarGrid(bool grid) {
  DBGrid1->setVisible(grid);
  FileListBox1->setVisible(!grid);
}

void TFrmTessarin::Button2Click() {
  // A click during a run: that run goes on undisturbed.
  if (apurando_) return;
  // Set before the run, as events processed during it can call this method again.
  apurando_ = true;
  fechando_ = false;
  arquivoAtual_.reset();
  try {
    // Before any message: the last state painted, the list at the current file.
    struct Encerramento {
      TFrmTessarin& frm;
      // Leaving the try block runs this destructor before any catch body, and so before a dialog
      // opens.
      ~Encerramento() { frm.EncerrarQuadros(); }
    } encerramento{*this};
    const run::TTipoApuracao tipo =
        run::EscolherTipo(RadioButton2->isChecked(), CbxTipoXML->currentIndex());
    tipoApurado_ = tipo;
    dataApuracao_ = exportacao::AgoraLocal();
    run::TApuracao apuracao(TBXML_, componentes_.Leitores(), componentes_.Consulta());
    apuracao.LerEmParalelo(componentes_.ThreadsLeitura(), componentes_.FabricaLeitores());
    const run::TResultadoApuracao r = apuracao.Executar(lista_, tipo, this);
    MostrarGrid(true);
    EscreverLabel(Label1, ParaQString(run::TextoTotalArquivos(r.TotalArquivos)), kLugarLabel1,
                  false);
    EscreverLabel(Label2, TextoValorTotalLocal(r.ValorTotal, QLocale()), kLugarLabel2, true);
  } catch (const run::ENenhumArquivoXml& e) {
    dialogos_.Mensagem(this, TituloAplicacao(), QString::fromUtf8(e.what()));
  } catch (const EApuracaoInterrompida&) {
  } catch (const std::exception& e) {
    // Names the file last selected by the run, or none if it failed before the first.
    MostrarErro(e, ArquivoAtual());
  }
  apurando_ = false;
}

void TFrmTessarin::DBGrid1TitleClick(int coluna) {
  if (coluna < 0 || static_cast<std::size_t>(coluna) >= colunas_.size()) return;
  // The click may change the columns as well as the table, so titles and cells are both refreshed
  // afterwards.
  ClicarTitulo(colunas_, static_cast<std::size_t>(coluna), TBXML_);
  DSXML->ColunasAlteradas();
}

void TFrmTessarin::MostrarErro(const std::exception& erro, const QString& arquivo) {
  dialogos_.Erro(this, TituloAplicacao(), MensagemErro(QString::fromUtf8(erro.what())), arquivo);
}

QString TFrmTessarin::ArquivoAtual() const {
  // Empty before the first file, and for a position outside the list.
  if (!arquivoAtual_ || *arquivoAtual_ >= lista_.Nomes.size()) return {};
  return NomeQString(lista_.Nomes[*arquivoAtual_]);
}

// Events are processed after every file; repaints, the list's scrolling and
// the grid's new rows happen at most once per frame.
void TFrmTessarin::Repintar() {
  if (quadros_->NovoQuadro()) {
    DSXML->AnunciarInclusoes();
    FileListBox1->scrollToItem(FileListBox1->currentItem());
  }
  // This can run closeEvent, hence the test of `fechando_` right after it. The exception unwinds
  // the run back to Button2Click, which ends it without a message.
  QCoreApplication::processEvents();
  if (fechando_) throw EApuracaoInterrompida{};
}

void TFrmTessarin::EncerrarQuadros() {
  // False when the run ended before Iniciada: nothing was held back, so nothing needs restoring.
  if (!quadros_->Terminar()) return;
  // Also announces the rows still waiting, so the grid is complete when shown.
  DSXML->AdiarInclusoes(false);
  FileListBox1->setAutoScroll(true);
  if (FileListBox1->currentItem()) FileListBox1->scrollToItem(FileListBox1->currentItem());
}

void TFrmTessarin::Iniciada(std::size_t totalArquivos) {
  quadros_->Iniciar();
  DSXML->AdiarInclusoes(true);
  FileListBox1->setAutoScroll(false);  // scrolled once per frame instead
  Gauge1->setMaximum(static_cast<int>(totalArquivos));
  Gauge1->setValue(0);
  // The clock has just started, so this normally opens no new frame; the one opened by Iniciar
  // paints the gauge at zero.
  Repintar();
}

void TFrmTessarin::ArquivoSelecionado(std::size_t posicao) {
  arquivoAtual_ = posicao;
  FileListBox1->setCurrentRow(static_cast<int>(posicao));
}

void TFrmTessarin::ArquivoConcluido(std::size_t) {
  Gauge1->setValue(Gauge1->value() + 1);
  Repintar();
}

void TFrmTessarin::closeEvent(QCloseEvent* evento) {
  // The window closes at once, but the run stops only at its next Repintar. Outside a run the flag
  // is left alone.
  if (apurando_) fechando_ = true;
  evento->accept();
}
