#pragma once
// Qt's own texts (the buttons and dialogs it draws: "Cancelar", "Salvar")
// in Brazilian Portuguese, as the rest of the window.
class QCoreApplication;

// Installs Qt's pt_BR catalogue on `aplicacao`; false when it is not
// installed (Debian: qt6-translations-l10n), and Qt's texts stay in English.
bool CarregarTraducaoQt(QCoreApplication& aplicacao);
