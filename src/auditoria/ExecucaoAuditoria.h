#pragma once
// An audit as the front ends ask for it: the EFD files read, the folders
// listed, the books opened, the audit, and the comparison with the EFD files.
// The command line and the audit window differ only in the policies below.
//
//   TPedidoAuditoria p;
//   p.Pastas = {pasta};
//   p.AbrirLivros = [] { return AbrirLivros({}); };
//   TAuditoriaExecutada r = ExecutarAuditoria(p);
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "auditoria/Auditoria.h"
#include "db/Sessao.h"

namespace auditoria {

// When the database fails (db::FalhaDoBanco) opening or reading the books.
enum TSeBancoFalhar {
  sbParar,      // the failure goes to the caller (the command line: exit 3)
  sbSemLivros,  // the audit is done without the books, and says so (the window)
};

// When an EFD file cannot be read.
enum TSeEfdIlegivel {
  // Its EFOpenError goes to the caller instead of the audit and before any
  // other failure (the command line). With several threads the files are
  // read beside the folders, so the audit may have started meanwhile.
  seParar,
  seSeguir,  // its message is kept and the comparison goes on without it (the window)
};

struct TPedidoAuditoria {
  std::vector<std::filesystem::path> Pastas;
  bool Recursivo = false;
  std::vector<std::filesystem::path> Efd;  // none: no comparison
  // Opens the books on the calling thread; empty: the folders alone.
  std::function<std::unique_ptr<TLivrosAuditoria>()> AbrirLivros;
  TSeBancoFalhar SeBancoFalhar = sbParar;
  TSeEfdIlegivel SeEfdIlegivel = seParar;
  std::size_t Threads = 1;
  // Files done and files in all: once with 0 when the folders are listed,
  // then after each file, on the calling thread.
  std::function<void(std::size_t feitos, std::size_t total)> Progresso;
  const std::atomic<bool>* Cancelar = nullptr;
};

struct TAuditoriaExecutada {
  TResultadoAuditoria Resultado;
  // sbSemLivros: the books were asked for and the database failed.
  bool SemLivros = false;
  // seSeguir: the message of each EFD file that could not be read.
  std::vector<std::string> ErrosEfd;
};

// Throws run::ENenhumArquivoXml when the folders hold nothing to audit,
// EFOpenError for a folder (with seParar, an EFD file) that cannot be read,
// the database's failures with sbParar, and what Auditar throws otherwise.
TAuditoriaExecutada ExecutarAuditoria(const TPedidoAuditoria& pedido);

// The books through the batch lookup on a session of their own, connected
// here (db::EFalhaConexao, db::EClienteFirebirdAusente); its connection is
// closed once the books are read, so that a server that stops answering
// afterwards holds nothing up.
std::unique_ptr<TLivrosAuditoria> AbrirLivros(const db::OpcoesSessao& opcoes);

}  // namespace auditoria
