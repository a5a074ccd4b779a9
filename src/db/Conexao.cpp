#include "db/Conexao.h"

#include <ibase.h>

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

std::vector<unsigned char> ParametrosAnexo(const std::string& senha, bool embutido) {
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
  const unsigned char* bytes = dpb->getBuffer(st.w());
  std::vector<unsigned char> copia(bytes, bytes + dpb->getBufferLength(st.w()));
  dpb->dispose();
  return copia;
}

// The client hands text parameters of CHAR columns as fixed-length CHAR, whose
// padding would change what CONTAINING finds: ask for VARCHAR instead.
Firebird::IMessageMetadata* EntradaVariavel(Firebird::IMessageMetadata* descrita) {
  StatusFirebird st;
  Firebird::IMetadataBuilder* b = descrita->getBuilder(st.w());
  for (unsigned i = 0; i < descrita->getCount(st.w()); ++i)
    if (descrita->getType(st.w(), i) == SQL_TEXT) b->setType(st.w(), i, SQL_VARYING);
  Firebird::IMessageMetadata* entrada = b->getMetadata(st.w());
  b->release();
  return entrada;
}

void Apagar(std::vector<unsigned char>& bytes) {
  volatile unsigned char* p = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) p[i] = 0;
}

}  // namespace

Conexao::Conexao(Texto servidor, Texto caminho)
    : servidor_(std::move(servidor)), caminho_(std::move(caminho)) {}

Conexao::~Conexao() {
  Desconectar();
  db::Apagar(senha_);
}

std::string Conexao::TextoDeConexao() const {
  return TextoToUtf8(servidor_.empty() ? caminho_ : servidor_ + u":" + caminho_);
}

void Conexao::Anexar() {
  bool embutido = servidor_.empty();
  if (embutido) plataforma::PrepararAcessoEmbutido();
  ChamarFirebird([&] {
    std::vector<unsigned char> dpb = ParametrosAnexo(senha_, embutido);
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

void Conexao::ConectarNaPartida(const Senhas& senhas) {
  MasterFirebird();  // a missing client library is its own error
  for (const std::string* senha : {&senhas.Primaria, &senhas.Alternativa}) {
    Desconectar();
    senha_ = *senha;
    try {
      Anexar();
      return;
    } catch (const EBancoDados&) {
      // The reason of a refused attempt is never shown.
    }
  }
  throw EFalhaConexao();
}

void Conexao::GarantirConexao() {
  if (Conectada()) return;
  MasterFirebird();
  try {
    Anexar();
  } catch (const EBancoDados&) {
    throw EFalhaConexao();
  }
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
    Liberar<Firebird::IMessageMetadata> entrada{EntradaVariavel(descrita.p)};
    Liberar<Firebird::IMessageMetadata> saida{instrucao.p->getOutputMetadata(st.w())};
    Comando c{instrucao.Entregar(), entrada.Entregar(), saida.Entregar()};
    return comandos_.emplace(sql, c).first->second;
  });
}

void Conexao::Desconectar() noexcept {
  if (!anexo_) return;  // statements and transaction live only on an attachment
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

void Conexao::DescartarSeInativa() noexcept {
  if (!anexo_) return;
  Firebird::IStatus* status = MasterFirebird()->getStatus();
  Firebird::CheckStatusWrapper st(status);
  anexo_->ping(&st);
  bool inativa = st.getState() & Firebird::IStatus::STATE_ERRORS;
  status->dispose();
  if (inativa) Desconectar();
}

}  // namespace db
