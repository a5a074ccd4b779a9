#pragma once
// "Sobre" in a control's context menu: a box saying which version runs, which
// settings file it reads and which Firebird client library it loaded. No
// visible control: the entry is reached with the right button.
#include <functional>
#include <string>

#include "app/Dialogos.h"

class QWidget;

// Adds the entry (object name "AcaoSobre") to `controle`'s context menu;
// `texto` gives the box's UTF-8 text when it is asked for.
void AcrescentarSobre(QWidget* controle, TDialogos& dialogos, std::function<std::string()> texto);
