#pragma once
// What the window drives besides its controls: the document readers of the
// three kinds and the management database.
#include <memory>
#include <string>

#include "auditoria/Auditoria.h"
#include "db/ConsultaTotal.h"
#include "run/Apuracao.h"

class TComponentesJanela {
 public:
  virtual ~TComponentesJanela() = default;
  // Reads the settings and connects, trying both passwords; throws
  // db::EFalhaConexao when both attempts fail.
  virtual void Conectar() = 0;
  virtual run::TLeitoresDocumento Leitores() = 0;
  // The lookup of every run; it connects again when the start-up connection failed.
  virtual db::ConsultaTotal& Consulta() = 0;
  // The "Sobre" box's text: version, settings file read, client library loaded.
  virtual std::string TextoSobre() = 0;
  // Threads reading the files (0: one per core) and their readers; 1 or no
  // factory reads with Leitores() on the window's thread.
  virtual unsigned ThreadsLeitura() const { return 1; }
  virtual run::TFabricaLeitores FabricaLeitores() const { return {}; }
  // The books of a folder audit on a connection of their own, made and used
  // on the audit's thread; none when there is no database to ask. Throws
  // db::EFalhaConexao when it cannot connect.
  virtual std::unique_ptr<auditoria::TLivrosAuditoria> AbrirLivrosAuditoria() { return nullptr; }
};
