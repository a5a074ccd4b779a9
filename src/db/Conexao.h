#pragma once
// The attachment to the management database as SYSDBA, character set
// ISO8859_1, dialect 3, with its one transaction (read committed, read-only,
// started on first use and never committed) and the statements prepared on it.
#include <firebird/Interface.h>

#include <map>
#include <string>

#include "db/Senhas.h"
#include "xml/Texto.h"

namespace db {

// A statement prepared once per attachment, with the layout of its messages.
struct Comando {
  Firebird::IStatement* instrucao = nullptr;
  Firebird::IMessageMetadata* entrada = nullptr;  // text parameters as VARCHAR
  Firebird::IMessageMetadata* saida = nullptr;
};

class Conexao {
 public:
  // An empty `servidor` attaches to `caminho` on this machine without a server.
  Conexao(Texto servidor, Texto caminho);
  ~Conexao();
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  // Start-up: an attempt with the primary password, then one with the fallback.
  // Throws EFalhaConexao when both fail (the reasons are not kept) and
  // EClienteFirebirdAusente when the client library cannot be loaded.
  void ConectarNaPartida(const Senhas& senhas);
  // When not connected, connects with the password set last; EFalhaConexao on failure.
  void GarantirConexao();
  bool Conectada() const { return anexo_ != nullptr; }
  // Releases statements, transaction and attachment; never throws.
  void Desconectar() noexcept;
  // Drops an attachment that no longer answers (the server restarted), so
  // that the next GarantirConexao attaches again.
  void DescartarSeInativa() noexcept;

  // Connected only. Client failures throw EBancoDados.
  Firebird::IAttachment* Anexo() { return anexo_; }
  Firebird::ITransaction* Transacao();
  const Comando& Preparar(const std::string& sql);

 private:
  void Anexar();
  std::string TextoDeConexao() const;

  Texto servidor_;
  Texto caminho_;
  std::string senha_;  // the password set last
  Firebird::IAttachment* anexo_ = nullptr;
  Firebird::ITransaction* transacao_ = nullptr;
  std::map<std::string, Comando> comandos_;
};

}  // namespace db
