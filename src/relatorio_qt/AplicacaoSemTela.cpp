#include "relatorio_qt/AplicacaoSemTela.h"

#include <cstdio>

#include <QGuiApplication>

namespace {

// QGuiApplication keeps references to argc and argv for its whole life.
int argc = 3;
char programa[] = "tessarin-cli";
char opcao[] = "-platform";
char plataforma[] = "offscreen";
char* argv[] = {programa, opcao, plataforma, nullptr};

// Qt's notes about its environment (XDG_RUNTIME_DIR and the like) are not
// the program's messages: only errors get through.
void SoErros(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem) {
  if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contexto, mensagem)));
}

}  // namespace

TAplicacaoSemTela::TAplicacaoSemTela() {
  if (QCoreApplication::instance()) return;
  anterior_ = qInstallMessageHandler(SoErros);
  aplicacao_ = std::make_unique<QGuiApplication>(argc, argv);
}

TAplicacaoSemTela::~TAplicacaoSemTela() {
  if (!aplicacao_) return;
  aplicacao_.reset();
  qInstallMessageHandler(anterior_);
}
