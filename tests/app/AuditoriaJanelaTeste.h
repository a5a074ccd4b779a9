#pragma once
// What the audit window's tests share: components without a database, a
// file written whole, and the wait for an audit to end.
#include <stdexcept>
#include <string>

#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "app/JanelaAuditoria.h"

namespace teste {

// No database: the audit runs on the folders alone (AbrirLivrosAuditoria gives none).
class TComponentesSemBanco : public TComponentesJanela {
 public:
  void Conectar() override { throw std::logic_error("sem banco"); }
  run::TLeitoresDocumento Leitores() override { throw std::logic_error("sem leitores"); }
  db::ConsultaTotal& Consulta() override { throw std::logic_error("sem banco"); }
  std::string TextoSobre() override { return {}; }
};

inline void Escrever(const QString& arquivo, const std::string& conteudo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(arquivo));
  f.write(conteudo.data(), static_cast<qint64>(conteudo.size()));
}

// Whether the audit ended within a minute, `botao` enabled again.
inline bool Concluir(TJanelaAuditoria& j, const char* botao = "BotaoExportar") {
  return QTest::qWaitFor(
      [&] { return !j.Auditando() && j.findChild<QPushButton*>(botao)->isEnabled(); }, 60000);
}

}  // namespace teste
