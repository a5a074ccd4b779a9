#include "db/Conexao.h"

#include <ibase.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "db/ClienteFirebird.h"
#include "db/ErrosBanco.h"
#include "db/Parametro.h"
#include "db/Plataforma.h"

namespace db {

namespace {

using Firebird::IXpbBuilder;

// A client object released unless handed over; for the failure paths.
template <typename T>
struct Liberar {
  T* p;
  ~Liberar() {
    if (p) p->release();
  }
  T* Entregar() { return std::exchange(p, nullptr); }
};

std::vector<unsigned char> ParametrosAnexo(const std::string& senha, bool embutido,
                                           std::chrono::seconds limite) {
  StatusFirebird st;
  IXpbBuilder* dpb =
      MasterFirebird()->getUtilInterface()->getXpbBuilder(st.w(), IXpbBuilder::DPB, nullptr, 0);
  dpb->insertTag(st.w(), isc_dpb_utf8_filename);
  dpb->insertString(st.w(), isc_dpb_user_name, "SYSDBA");
  dpb->insertString(st.w(), isc_dpb_password, senha.c_str());
  dpb->insertString(st.w(), isc_dpb_lc_ctype, "ISO8859_1");
  dpb->insertInt(st.w(), isc_dpb_sql_dialect, 3);
  // Embedded: the engine of this process, even when a local server runs.
  if (embutido) dpb->insertString(st.w(), isc_dpb_config, "Providers=Engine12");
  // Bounds the wait for the server's first answer (a listener that never answers).
  dpb->insertInt(st.w(), isc_dpb_connect_timeout, static_cast<int>(limite.count()));
  const unsigned char* bytes = dpb->getBuffer(st.w());
  std::vector<unsigned char> copia(bytes, bytes + dpb->getBufferLength(st.w()));
  dpb->dispose();
  return copia;
}

// The client hands text parameters of CHAR columns as fixed-length CHAR, whose
// padding would change what CONTAINING finds: parameters ask for VARCHAR
// instead. BLOBs are exchanged as VARCHAR too (the server converts both
// ways), so a key kept in a text BLOB is bound and read as any other text.
Firebird::IMessageMetadata* ComTextoVariavel(Firebird::IMessageMetadata* descrita,
                                             bool parametros) {
  StatusFirebird st;
  Firebird::IMetadataBuilder* b = descrita->getBuilder(st.w());
  for (unsigned i = 0; i < descrita->getCount(st.w()); ++i) {
    unsigned tipo = descrita->getType(st.w(), i) & ~1u;
    if (tipo == SQL_TEXT && parametros) b->setType(st.w(), i, SQL_VARYING);
    if (tipo == SQL_BLOB) {
      b->setType(st.w(), i, SQL_VARYING);
      b->setLength(st.w(), i, kComprimentoTextoBlob);
    }
  }
  Firebird::IMessageMetadata* entrada = b->getMetadata(st.w());
  b->release();
  return entrada;
}

void Apagar(std::vector<unsigned char>& bytes) {
  volatile unsigned char* p = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

}  // namespace

Conexao::Conexao(Texto servidor, Texto caminho, std::chrono::seconds tempoLimite)
    : servidor_(std::move(servidor)),
      caminho_(std::move(caminho)),
      tempoLimite_(std::max(tempoLimite, std::chrono::seconds(1))),
      vigia_(tempoLimite_) {}

Conexao::~Conexao() {
  Desconectar();
  db::Apagar(senha_);
}

std::string Conexao::TextoDeConexao() const {
  return TextoToUtf8(servidor_.empty() ? caminho_ : servidor_ + u":" + caminho_);
}

void Conexao::Anexar(std::chrono::seconds limite) {
  bool embutido = servidor_.empty();
  if (embutido) plataforma::PrepararAcessoEmbutido();
  ChamarFirebird([&] {
    std::vector<unsigned char> dpb = ParametrosAnexo(senha_, embutido, limite);
    StatusFirebird st;
    Liberar<Firebird::IProvider> provedor{MasterFirebird()->getDispatcher()};
    plataforma::SinaisPreservados sinais;
    try {
      anexo_ = provedor.p->attachDatabase(st.w(), TextoDeConexao().c_str(),
                                          static_cast<unsigned>(dpb.size()), dpb.data());
    } catch (...) {
      Apagar(dpb);
      throw;
    }
    Apagar(dpb);
  });
}

void Conexao::ConectarNaPartida(const Senhas& senhas, TSeguimento seguimento) {
  partidaSemResposta_ = false;
  MasterFirebird();  // a missing client library is its own error
  // Both attempts share one limit.
  const auto prazo = std::chrono::steady_clock::now() + tempoLimite_;
  for (const std::string* senha : {&senhas.Primaria, &senhas.Alternativa}) {
    Desconectar();
    senha_ = *senha;
    auto resta = std::chrono::ceil<std::chrono::seconds>(prazo - std::chrono::steady_clock::now());
    if (resta <= std::chrono::seconds(0)) break;
    try {
      Anexar(resta);
      return;
    } catch (const EBancoDados&) {
      // The reason of a refused attempt is never shown.
    }
  }
  // Attaching again at once would only wait the whole limit a second time.
  partidaSemResposta_ =
      seguimento == sgApuracaoEmSeguida && std::chrono::steady_clock::now() >= prazo;
  throw EFalhaConexao();
}

void Conexao::GarantirConexao() {
  if (Conectada()) return;
  MasterFirebird();
  if (std::exchange(partidaSemResposta_, false)) throw EBancoSemResposta(tempoLimite_.count());
  const auto inicio = std::chrono::steady_clock::now();
  try {
    Anexar(tempoLimite_);
  } catch (const EBancoDados& e) {
    if (std::chrono::steady_clock::now() - inicio >= tempoLimite_)
      throw EBancoSemResposta(tempoLimite_.count());
    throw EFalhaReconexao(e.what());
  }
}

void Conexao::AposFalhaNaEspera(const EBancoDados& erro) {
  if (vigia_.Expirou()) {
    Desconectar();
    throw EBancoSemResposta(tempoLimite_.count());
  }
  if (dynamic_cast<const EConexaoPerdida*>(&erro)) Desconectar();
  throw;
}

Firebird::ITransaction* Conexao::Transacao() {
  if (!transacao_) {
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_wait};
    transacao_ = ChamarFirebird([&] {
      StatusFirebird st;
      return anexo_->startTransaction(st.w(), sizeof tpb, tpb);
    });
  }
  return transacao_;
}

const Comando& Conexao::Preparar(const std::string& sql) {
  auto existente = comandos_.find(sql);
  if (existente != comandos_.end()) return existente->second;
  Firebird::ITransaction* transacao = Transacao();
  return ChamarFirebird([&]() -> const Comando& {
    StatusFirebird st;
    Liberar<Firebird::IStatement> instrucao{
        anexo_->prepare(st.w(), transacao, 0, SqlPosicional(sql).c_str(), 3,
                        Firebird::IStatement::PREPARE_PREFETCH_METADATA)};
    Liberar<Firebird::IMessageMetadata> descrita{instrucao.p->getInputMetadata(st.w())};
    Liberar<Firebird::IMessageMetadata> entrada{ComTextoVariavel(descrita.p, true)};
    Liberar<Firebird::IMessageMetadata> descritaSaida{instrucao.p->getOutputMetadata(st.w())};
    Liberar<Firebird::IMessageMetadata> saida{ComTextoVariavel(descritaSaida.p, false)};
    Comando c{instrucao.Entregar(), entrada.Entregar(), saida.Entregar()};
    return comandos_.emplace(sql, c).first->second;
  });
}

void Conexao::Desconectar() noexcept {
  if (!anexo_) return;  // statements and transaction live only on an attachment
  // A frozen link would hold the detach forever: it gets the limit too.
  std::optional<EsperaArmada> espera;
  try {
    espera.emplace(*this);
  } catch (const std::exception&) {
    // No watchdog thread: release without a bound rather than not at all.
  }
  Firebird::IStatus* status = MasterFirebird()->getStatus();
  Firebird::CheckStatusWrapper st(status);
  // Each call below releases its object on success; a dead link needs release().
  auto falhou = [&] {
    bool erro = st.getState() & Firebird::IStatus::STATE_ERRORS;
    st.init();
    return erro;
  };
  for (auto& [sql, c] : comandos_) {
    c.entrada->release();
    c.saida->release();
    c.instrucao->free(&st);
    if (falhou()) c.instrucao->release();
  }
  comandos_.clear();
  if (transacao_) {
    transacao_->rollback(&st);
    if (falhou()) transacao_->release();
    transacao_ = nullptr;
  }
  anexo_->detach(&st);
  if (falhou()) anexo_->release();
  anexo_ = nullptr;
  status->dispose();
}

void Conexao::DescartarSeInativa() {
  if (!anexo_) return;
  bool inativa = true;
  try {
    EsperaArmada espera(*this);
    Firebird::IStatus* status = MasterFirebird()->getStatus();
    Firebird::CheckStatusWrapper st(status);
    anexo_->ping(&st);
    inativa = st.getState() & Firebird::IStatus::STATE_ERRORS;
    status->dispose();
  } catch (const std::exception&) {
    // No watchdog thread: treated as not answering.
  }
  bool semResposta = vigia_.Expirou();
  if (inativa) Desconectar();
  // Attaching again would only wait once more for a server that is silent.
  if (semResposta) throw EBancoSemResposta(tempoLimite_.count());
}

}  // namespace db
