#pragma once
// The window's remembered folders (QSettings, per user) in a folder of the
// test's own: a test never reads or writes the person's settings.
#include <QSettings>
#include <QTemporaryDir>

namespace teste {

class ConfiguracoesTemporarias {
 public:
  ConfiguracoesTemporarias() {
    for (auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(formato, QSettings::UserScope, pasta_.path());
  }
  QString Pasta() const { return pasta_.path(); }

 private:
  QTemporaryDir pasta_;
};

}  // namespace teste
