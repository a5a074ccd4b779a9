/*
 * Builds a menu action that fetches its text anew at each trigger and shows it in a message box.
 */
#include "app/MenuSobre.h"

#include <QAction>
#include <QWidget>

QAction* CriarAcaoSobre(QWidget* janela, TDialogos& dialogos, std::function<std::string()> texto) {
  auto* sobre = new QAction(QStringLiteral("Sobre"), janela);
  sobre->setObjectName(QStringLiteral("AcaoSobre"));
  // `dialogos` is captured by reference and must outlive this connection.
  QObject::connect(sobre, &QAction::triggered, janela, [janela, &dialogos, texto] {
    dialogos.Mensagem(janela, QStringLiteral("Sobre"), QString::fromStdString(texto()).trimmed());
  });
  return sobre;
}
