// The audit window's "Relatório do mês…": the month-closing report of what the audit holds.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include "app/JanelaAuditoria.h"
#include "app/TextosJanela.h"
#include "exportacao/RelatorioMes.h"
#include "exportacao/TabelaApuracao.h"
#include "relatorio_qt/RelatorioMesPdf.h"

namespace {

// Asks where to save the monthly report, settles its format from the chosen name, builds it from
// resultado_ and dataAuditoria_ and writes a PDF or an Excel workbook. Success is told in the
// status line, while an exception from building or writing ends in an error dialog.
const QString kTitulo = QStringLiteral("Relatório do mês");

// "conciliacao-<pasta>-<data>.pdf" becomes "fechamento-<pasta>-<data>.pdf".
QString NomeProposto(const QString& pasta, const exportacao::TDataHora& data) {
  // Everything from the first hyphen on is kept: in "conciliacao-maio-…" it stands at position 11,
  // so "-maio-…" follows "fechamento". The name must contain a hyphen, because substr throws
  // without one.
  const std::string conciliacao = exportacao::NomeArquivoProposto(ParaCaminho(pasta), data, "pdf");
  return QString::fromStdString("fechamento" + conciliacao.substr(conciliacao.find('-')));
}

}  // namespace

void TJanelaAuditoria::RelatorioDoMes() {
  if (Auditando()) return;
  QString pastaInicial = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The home folder stands in where the system names no documents folder.
  if (pastaInicial.isEmpty()) pastaInicial = QDir::homePath();
  const std::optional<QString> escolhido = dialogos_.EscolherArquivoParaSalvar(
      this, kTitulo, QDir(pastaInicial).filePath(NomeProposto(pastas_.value(0), dataAuditoria_)),
      QStringLiteral("PDF (*.pdf);;Pasta de trabalho do Excel (*.xlsx)"));
  if (!escolhido) return;
  QString arquivo = *escolhido;
  std::optional<exportacao::TFormatoRelatorio> formato =
      exportacao::FormatoRelatorio(ParaCaminho(arquivo));
  // A name whose format is not recognised becomes a PDF: "maio" is saved as "maio.pdf".
  if (!formato) {
    arquivo += QStringLiteral(".pdf");
    formato = exportacao::TFormatoRelatorio::Pdf;
  }
  try {
    const exportacao::TRelatorioMes mes =
        exportacao::MontarRelatorioMes(resultado_, dataAuditoria_);
    if (*formato == exportacao::TFormatoRelatorio::Xlsx)
      exportacao::GravarRelatorioMesXlsx(ParaCaminho(arquivo), mes);
    else
      relatorio::GravarRelatorioMesPdf(ParaCaminho(arquivo), mes);
    status_->setText(QStringLiteral("Relatório do mês gravado em %1").arg(arquivo));
  } catch (const std::exception& e) {
    dialogos_.Erro(this, kTitulo, QString::fromUtf8(e.what()), {});
  }
}
