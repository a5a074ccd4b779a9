/*
 * Runs modal Qt dialogs and turns their outcome into plain values: a cancelled folder or save
 * dialog becomes nullopt, a cancelled file selection an empty list. Each call blocks until the
 * user closes the dialog, and nothing is kept between calls.
 */
#include "app/Dialogos.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/DlgPasta.h"

void TDialogosQt::Mensagem(QWidget* dono, const QString& titulo, const QString& texto) {
  QMessageBox caixa(QMessageBox::NoIcon, titulo, texto, QMessageBox::Ok, dono);
  caixa.exec();
}

void TDialogosQt::Erro(QWidget* dono, const QString& titulo, const QString& texto,
                       const QString& detalhe) {
  QMessageBox caixa(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, dono);
  caixa.setInformativeText(detalhe);
  caixa.exec();
}

std::optional<QString> TDialogosQt::EscolherPasta(QWidget* dono, const QString& instrucao,
                                                  const QString& inicial, const QString& titulo) {
  TDlgPasta dialogo(instrucao, dono);
  // Set only when given, so an empty title leaves the dialog with its own.
  if (!titulo.isEmpty()) dialogo.setWindowTitle(titulo);
  if (!inicial.isEmpty()) dialogo.Selecionar(inicial);
  // Accepting with no folder selected counts as a cancel, so a returned value is not an empty
  // path.
  if (dialogo.exec() != QDialog::Accepted || dialogo.PastaEscolhida().isEmpty())
    return std::nullopt;
  return dialogo.PastaEscolhida();
}

std::optional<QString> TDialogosQt::EscolherArquivoParaSalvar(QWidget* dono, const QString& titulo,
                                                              const QString& proposto,
                                                              const QString& filtro) {
  // The dialog asks before replacing an existing file.
  const QString arquivo = QFileDialog::getSaveFileName(dono, titulo, proposto, filtro);
  // Qt reports a cancelled save dialog as a null string, which isEmpty also catches.
  if (arquivo.isEmpty()) return std::nullopt;
  return arquivo;
}

QStringList TDialogosQt::EscolherArquivos(QWidget* dono, const QString& titulo,
                                          const QString& filtro, const QString& pasta) {
  return QFileDialog::getOpenFileNames(dono, titulo, pasta, filtro);
}
