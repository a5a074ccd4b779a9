#pragma once
// The attachment to the management database as SYSDBA, character set
// ISO8859_1, dialect 3, with its one transaction (read committed, read-only,
// started on first use and never committed) and the statements prepared on it.
#include <firebird/Interface.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

#include "db/ErrosBanco.h"
#include "db/Senhas.h"
#include "db/Vigia.h"
#include "xml/Texto.h"

namespace db {

// Bytes of a text BLOB bound or read as VARCHAR: the longest VARCHAR there is.
inline constexpr unsigned kComprimentoTextoBlob = 32765;

// A statement prepared once per attachment, with the layout of its messages.
struct Comando {
  Firebird::IStatement* instrucao = nullptr;
  Firebird::IMessageMetadata* entrada = nullptr;  // text and BLOB parameters as VARCHAR
  Firebird::IMessageMetadata* saida = nullptr;    // CHAR kept; BLOB columns as VARCHAR
};

// How long a wait on the database may last unless the settings say otherwise.
inline constexpr std::chrono::seconds kTempoLimitePadrao{60};

class Conexao {
 public:
  // An empty `servidor` attaches to `caminho` on this machine without a server.
  // Every wait on the server ends within `tempoLimite`.
  Conexao(Texto servidor, Texto caminho, std::chrono::seconds tempoLimite = kTempoLimitePadrao);
  ~Conexao();
  Conexao(const Conexao&) = delete;
  Conexao& operator=(const Conexao&) = delete;

  // What follows the start-up.
  enum TSeguimento {
    sgMaisTarde,         // the first run comes later (the window): it waits its own limit
    sgApuracaoEmSeguida  // a run starts at once (the command line): one limit for both
  };
  // Start-up: an attempt with the primary password, then one with the fallback,
  // both within the time limit. Throws EFalhaConexao when both fail (the
  // reasons are not kept) and EClienteFirebirdAusente when the client library
  // cannot be loaded. With sgApuracaoEmSeguida, a start-up that used up the
  // limit makes the next GarantirConexao fail at once, as a silent server's.
  void ConectarNaPartida(const Senhas& senhas, TSeguimento seguimento = sgMaisTarde);
  // When not connected, connects with the password set last (during a run):
  // EFalhaReconexao with the server's reason on failure, EBancoSemResposta
  // when the server did not answer within the limit.
  void GarantirConexao();
  bool Conectada() const { return anexo_ != nullptr; }
  // Releases statements, transaction and attachment; never throws.
  void Desconectar() noexcept;
  // Drops an attachment that no longer answers (the server restarted), so
  // that the next GarantirConexao attaches again; EBancoSemResposta when the
  // server let the check wait past the time limit.
  void DescartarSeInativa();

  // Runs client calls that wait on the server (connected only), bounded by
  // the time limit: past it the attachment is aborted and EBancoSemResposta
  // raised. A lost link (EConexaoPerdida) drops the attachment, so the next
  // run attaches again. Calls nested in one run under the outer limit.
  template <typename F>
  auto Aguardar(F&& bloco) -> decltype(bloco());
  // Inside Aguardar: the next wait gets a fresh limit (a row of a long read).
  void NovaEspera() { vigia_.Rearmar(); }
  std::chrono::seconds TempoLimite() const { return tempoLimite_; }

  // Connected only. Client failures throw EBancoDados.
  Firebird::IAttachment* Anexo() { return anexo_; }
  Firebird::ITransaction* Transacao();
  const Comando& Preparar(const std::string& sql);

 private:
  void Anexar(std::chrono::seconds limite);
  std::string TextoDeConexao() const;
  [[noreturn]] void AposFalhaNaEspera(const EBancoDados& erro);

  // The watchdog armed on this attachment for the life of the object.
  struct EsperaArmada {
    explicit EsperaArmada(Conexao& c) : c(c) {
      c.vigia_.Armar(c.anexo_);
      c.aguardando_ = true;
    }
    ~EsperaArmada() {
      c.vigia_.Desarmar();
      c.aguardando_ = false;
    }
    Conexao& c;
  };

  Texto servidor_;
  Texto caminho_;
  std::chrono::seconds tempoLimite_;
  Vigia vigia_;
  bool aguardando_ = false;
  bool partidaSemResposta_ = false;  // the start-up used up the limit of the run that follows
  std::string senha_;                // the password set last
  Firebird::IAttachment* anexo_ = nullptr;
  Firebird::ITransaction* transacao_ = nullptr;
  std::map<std::string, Comando> comandos_;
};

template <typename F>
auto Conexao::Aguardar(F&& bloco) -> decltype(bloco()) {
  if (aguardando_) return std::forward<F>(bloco)();
  try {
    EsperaArmada espera(*this);
    return std::forward<F>(bloco)();
  } catch (const EBancoDados& erro) {
    AposFalhaNaEspera(erro);
  }
}

}  // namespace db
