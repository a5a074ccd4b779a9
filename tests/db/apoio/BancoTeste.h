#pragma once
// The Firebird test server of scripts/firebird-server.sh as the database
// tests and benchmarks see it, and scratch databases created on it.
#include <firebird/Interface.h>
#include <ibase.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "db/ClienteFirebird.h"

namespace teste {

inline std::string Ambiente(const char* nome, const char* padrao) {
  const char* v = std::getenv(nome);
  return v && *v ? v : padrao;
}

// The same variables and defaults as scripts/firebird-server.sh.
inline std::string Servidor() {
  return Ambiente("TESSARIN_FB_SERVIDOR", "127.0.0.1");
}
inline std::string Porta() {
  return Ambiente("TESSARIN_FB_PORTA", "3050");
}
inline std::string SenhaSysdba() {
  return Ambiente("TESSARIN_FB_SENHA", "tessarin-teste");
}
inline std::string PastaDados() {
  return Ambiente("TESSARIN_FB_DADOS", "/var/lib/firebird/3.0/data/tessarin");
}
inline std::string ServidorComPorta() {
  return Servidor() + "/" + Porta();
}
// fixture_<nome>.fdb: see the fixture rows in scripts/firebird-server.sh.
inline std::string Fixture(const std::string& nome) {
  return PastaDados() + "/fixture_" + nome + ".fdb";
}

inline std::vector<unsigned char> Dpb(bool criar) {
  db::StatusFirebird st;
  auto* b = db::MasterFirebird()->getUtilInterface()->getXpbBuilder(
      st.w(), Firebird::IXpbBuilder::DPB, nullptr, 0);
  b->insertString(st.w(), isc_dpb_user_name, "SYSDBA");
  b->insertString(st.w(), isc_dpb_password, SenhaSysdba().c_str());
  b->insertString(st.w(), isc_dpb_lc_ctype, "ISO8859_1");
  if (criar) {
    b->insertString(st.w(), isc_dpb_set_db_charset, "ISO8859_1");
    b->insertInt(st.w(), isc_dpb_page_size, 8192);
    b->insertInt(st.w(), isc_dpb_force_write, 0);
  }
  const unsigned char* p = b->getBuffer(st.w());
  std::vector<unsigned char> dpb(p, p + b->getBufferLength(st.w()));
  b->dispose();
  return dpb;
}

// A read-write attachment as SYSDBA for setting up data; `local` attaches
// without a server (embedded), otherwise through the test server.
class Administrador {
 public:
  Administrador(const std::string& caminho, bool criar, bool local = false) {
    std::string alvo = local ? caminho : ServidorComPorta() + ":" + caminho;
    std::vector<unsigned char> dpb = Dpb(criar);
    db::ChamarFirebird([&] {
      db::StatusFirebird st;
      Firebird::IProvider* p = db::MasterFirebird()->getDispatcher();
      anexo_ = criar ? p->createDatabase(st.w(), alvo.c_str(), dpb.size(), dpb.data())
                     : p->attachDatabase(st.w(), alvo.c_str(), dpb.size(), dpb.data());
      p->release();
    });
  }
  ~Administrador() {
    if (!anexo_) return;
    db::StatusFirebird st;
    try {
      if (apagar_)
        anexo_->dropDatabase(st.w());
      else
        anexo_->detach(st.w());
    } catch (const Firebird::FbException&) {
      anexo_->release();
    }
  }
  Administrador(const Administrador&) = delete;
  Administrador& operator=(const Administrador&) = delete;

  void ApagarAoFim() { apagar_ = true; }

  // Runs the statements in one transaction and commits it.
  void Executar(const std::vector<std::string>& comandos) {
    db::ChamarFirebird([&] {
      db::StatusFirebird st;
      Firebird::ITransaction* t = anexo_->startTransaction(st.w(), 0, nullptr);
      try {
        for (const auto& sql : comandos)
          anexo_->execute(st.w(), t, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
        t->commit(st.w());
      } catch (...) {
        t->release();
        throw;
      }
    });
  }
  void Executar(const std::string& sql) { Executar(std::vector<std::string>{sql}); }

 private:
  Firebird::IAttachment* anexo_ = nullptr;
  bool apagar_ = false;
};

// A database of its own on the test server for one test, dropped at its end.
class BaseTemporaria {
 public:
  BaseTemporaria()
      : caminho_(PastaDados() + "/tmp_" + std::to_string(getpid()) + "_" +
                 std::to_string(contador_++) + "_" + Aleatorio() + ".fdb"),
        admin_(caminho_, true) {
    admin_.ApagarAoFim();
  }
  const std::string& Caminho() const { return caminho_; }
  Administrador& Admin() { return admin_; }

 private:
  // A test that aborts leaves its file behind, and process ids come round
  // again: the name also carries a random part.
  static std::string Aleatorio() {
    std::random_device r;
    char s[17];
    std::snprintf(s, sizeof s, "%08x%08x", r(), r());
    return s;
  }

  static inline std::atomic<int> contador_{0};
  std::string caminho_;
  Administrador admin_;
};

// SQL text literal.
inline std::string Literal(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
  return r + "'";
}

// CREATE TABLE NOTASENTRADASESAIDAS with the given key and total types.
inline std::string CriarTabelaNotas(const std::string& tipoTotal,
                                    const std::string& tipoChave = "VARCHAR(60)") {
  return "CREATE TABLE NOTASENTRADASESAIDAS (SEQUENCIAL INTEGER NOT NULL, DATA DATE, "
         "NUMERONOTAFISCAL INTEGER, CHAVENFE " +
         tipoChave + ", TOTALGERALNOTA " + tipoTotal + ")";
}

// INSERT of one row; an empty optional text stands for NULL.
inline std::string InserirNota(int sequencial, const std::string* chave, const std::string& total) {
  return "INSERT INTO NOTASENTRADASESAIDAS VALUES (" + std::to_string(sequencial) +
         ", CURRENT_DATE, " + std::to_string(sequencial) + ", " +
         (chave ? Literal(*chave) : std::string("NULL")) + ", " + total + ")";
}

}  // namespace teste
