#pragma once
// The Firebird test server of scripts/firebird-server.sh (same variables and
// defaults) and a quorvel.ini naming one of its fixture databases.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace teste {

inline QString Ambiente(const char* nome, const char* padrao) {
  const QString v = qEnvironmentVariable(nome);
  return v.isEmpty() ? QString::fromUtf8(padrao) : v;
}

inline QString SenhaServidor() {
  return Ambiente("TESSARIN_FB_SENHA", "tessarin-teste");
}

// Rows of fixture_numeric184 (keys and totals as booked), see the script.
inline QString CaminhoFixture(const char* nome = "numeric184") {
  return Ambiente("TESSARIN_FB_DADOS", "/var/lib/firebird/3.0/data/tessarin") + "/fixture_" +
         QString::fromUtf8(nome) + ".fdb";
}

// Writes quorvel.ini into `pasta` for the test server; returns its path.
inline QString EscreverIni(const QTemporaryDir& pasta, const QString& caminhoBanco) {
  const QString ini = pasta.filePath("quorvel.ini");
  QFile f(ini);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(ini));
  const QString servidor =
      Ambiente("TESSARIN_FB_SERVIDOR", "127.0.0.1") + "/" + Ambiente("TESSARIN_FB_PORTA", "3050");
  f.write(("[Quorvel]\nServidor=" + servidor + "\nCaminho=" + caminhoBanco + "\n").toUtf8());
  return ini;
}

inline void DefinirSenhas(const QString& primaria, const QString& alternativa) {
  qputenv("QUORVEL_SENHA", primaria.toUtf8());
  qputenv("QUORVEL_SENHA_ALTERNATIVA", alternativa.toUtf8());
}

}  // namespace teste
