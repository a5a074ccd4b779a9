#pragma once
// "Sobre" in the context menus: a box saying which version runs, which
// settings file it reads and which Firebird client library it loaded. No
// visible control: the entry is reached with the right button.
#include <functional>
#include <string>

#include "app/Dialogos.h"

class QAction;
class QWidget;

// The entry (object name "AcaoSobre"), owned by `janela`; `texto` gives the
// box's UTF-8 text when it is asked for.
QAction* CriarAcaoSobre(QWidget* janela, TDialogos& dialogos, std::function<std::string()> texto);
