#include "app/Dialogos.h"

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

std::optional<QString> TDialogosQt::EscolherPasta(QWidget* dono, const QString& instrucao) {
  TDlgPasta dialogo(instrucao, dono);
  if (dialogo.exec() != QDialog::Accepted || dialogo.PastaEscolhida().isEmpty())
    return std::nullopt;
  return dialogo.PastaEscolhida();
}
