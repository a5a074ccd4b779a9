#pragma once
// One front end's use of the management database: the settings file found
// (or named), the passwords read from the environment, the connection with
// its time limit, and the lookup of a run or the connection of an audit's
// books. Every front end starts its work through one.
//
//   db::Sessao sessao({.Ini = ini, .TempoLimite = limite});
//   sessao.Conectar();                        // EFalhaConexao: report, go on
//   apuracao(sessao.Consulta());              // attaches again if the start failed
//   if (db::FalhaDoBanco(falha)) ...          // exit 3, or the audit without the books
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "db/Conexao.h"
#include "db/Configuracao.h"
#include "db/ConsultaTotal.h"
#include "db/Senhas.h"

namespace db {

struct OpcoesSessao {
  // The settings file; none: ArquivoConfiguracaoPadrao(). Defaults that
  // depend on a folder are the executable's either way.
  std::optional<std::filesystem::path> Ini = std::nullopt;
  // Overrides the TempoLimite setting.
  std::optional<std::chrono::seconds> TempoLimite = std::nullopt;
  // The batch lookup whatever the ConsultaEmLote setting.
  bool Lote = false;
  // A run follows the start-up at once: both attaches share one limit.
  Conexao::TSeguimento Seguimento = Conexao::sgMaisTarde;
};

// The settings of `ini`, or of the first file found in the usual places.
Configuracao LerAjustes(const std::optional<std::filesystem::path>& ini);

class Sessao {
 public:
  // Reads the settings and the passwords; connects nothing.
  explicit Sessao(const OpcoesSessao& opcoes = {});
  // Closes the connection; the passwords are wiped with their holder.
  ~Sessao();
  Sessao(const Sessao&) = delete;
  Sessao& operator=(const Sessao&) = delete;

  const Configuracao& Ajustes() const { return ajustes_; }
  // The time limit in force: the option's, else the setting's.
  std::chrono::seconds TempoLimite() const { return conexao_->TempoLimite(); }

  // The start-up attempts (both passwords, one limit): EFalhaConexao when
  // both fail, EClienteFirebirdAusente without the client library.
  void Conectar();
  // The lookup of every run on this connection, per-file or batch; after a
  // failed start its first use attaches again (Conexao::GarantirConexao).
  ConsultaTotal& Consulta() { return *consulta_; }
  db::Conexao& Conexao() { return *conexao_; }

 private:
  OpcoesSessao opcoes_;
  Configuracao ajustes_;
  Senhas senhas_;
  std::unique_ptr<db::Conexao> conexao_;
  std::unique_ptr<ConsultaTotal> consulta_;  // on conexao_
};

// Whether a failure is the database's: it could not be reached at start
// (the client library missing included), could not be attached again, was
// lost, or stopped answering. Not a file's, nor a column that cannot be read.
bool FalhaDoBanco(const std::exception_ptr& falha);

}  // namespace db
