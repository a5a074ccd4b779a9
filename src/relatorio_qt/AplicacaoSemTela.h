#pragma once
// Qt's painting for a program without a window (tessarin-cli writing a PDF):
// a QGuiApplication on the "offscreen" platform, which needs no display
// (on Windows the "windows" one, which opens no window), whatever
// QT_QPA_PLATFORM says.
#include <memory>

#include <QtGlobal>

class QGuiApplication;

class TAplicacaoSemTela {
 public:
  // Creates the application unless the process already has one.
  TAplicacaoSemTela();
  ~TAplicacaoSemTela();
  TAplicacaoSemTela(const TAplicacaoSemTela&) = delete;
  TAplicacaoSemTela& operator=(const TAplicacaoSemTela&) = delete;

 private:
  // QGuiApplication keeps references to argc and argv for its whole life.
  int argc_ = 0;
  char* argv_[4] = {};
  std::unique_ptr<QGuiApplication> aplicacao_;
  QtMessageHandler anterior_ = nullptr;
};
