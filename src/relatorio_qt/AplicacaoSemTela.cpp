#include "relatorio_qt/AplicacaoSemTela.h"

#include <cstdio>

#include <QGuiApplication>

namespace {

char programa[] = "tessarin-cli";
char opcao[] = "-platform";
#ifdef _WIN32
// Every Windows session has a desktop, and the Windows platform is the one
// shipped beside the program; no window is opened on it.
char plataforma[] = "windows";
#else
char plataforma[] = "offscreen";
#endif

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
  // Set again each time: the application takes the options it reads out of argv.
  argc_ = 3;
  argv_[0] = programa, argv_[1] = opcao, argv_[2] = plataforma, argv_[3] = nullptr;
  aplicacao_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

TAplicacaoSemTela::~TAplicacaoSemTela() {
  if (!aplicacao_) return;
  aplicacao_.reset();
  qInstallMessageHandler(anterior_);
}
