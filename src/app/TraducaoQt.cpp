#include "app/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool CarregarTraducaoQt(QCoreApplication& aplicacao) {
  auto* traducao = new QTranslator(&aplicacao);
  // "qtbase" holds the widgets' texts; Windows builds ship it beside the program.
  const QString pastas[] = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
  for (const QString& pasta : pastas)
    if (traducao->load(QStringLiteral("qtbase_pt_BR"), pasta))
      return QCoreApplication::installTranslator(traducao);
  delete traducao;
  return false;
}
