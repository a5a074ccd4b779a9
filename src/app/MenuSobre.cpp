#include "app/MenuSobre.h"

#include <QAction>
#include <QWidget>

void AcrescentarSobre(QWidget* controle, TDialogos& dialogos, std::function<std::string()> texto) {
  auto* sobre = new QAction(QStringLiteral("Sobre"), controle);
  sobre->setObjectName(QStringLiteral("AcaoSobre"));
  controle->setContextMenuPolicy(Qt::ActionsContextMenu);
  controle->addAction(sobre);
  QObject::connect(sobre, &QAction::triggered, controle, [controle, &dialogos, texto] {
    dialogos.Mensagem(controle->window(), QStringLiteral("Sobre"),
                      QString::fromStdString(texto()).trimmed());
  });
}
