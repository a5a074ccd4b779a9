#pragma once
// Runs the built tessarin-cli as a child process, with the settings file of
// a fixture database of booked invoices on the Firebird test server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../run/apoio/Fixturas.h"

extern char** environ;

namespace cli_teste {

namespace fs = std::filesystem;

struct Saida {
  int status = -1;
  std::string saida, erros;
};

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The environment of this process with `trocas` applied (an empty value removes the variable).
inline std::vector<std::string> Ambiente(const std::map<std::string, std::string>& trocas) {
  std::vector<std::string> r;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (!trocas.count(v.substr(0, v.find('=')))) r.push_back(v);
  }
  for (const auto& [nome, valor] : trocas)
    if (!valor.empty()) r.push_back(nome + "=" + valor);
  return r;
}

// Where the child's standard output goes.
enum TSaidaPadrao {
  spArquivo,  // a file, read back into Saida::saida
  spCheia,    // /dev/full: every write fails with ENOSPC
  spFechada,  // closed
};

// Runs `programa` with `argumentos`; standard output and error go to files, not a terminal.
inline Saida Rodar(const fs::path& programa, const std::vector<std::string>& argumentos,
                   const std::map<std::string, std::string>& ambiente,
                   TSaidaPadrao destino = spArquivo) {
  fixturas::PastaTemporaria capturas;
  fs::path out = capturas.Caminho() / "saida", err = capturas.Caminho() / "erros";
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  if (destino == spArquivo)
    posix_spawn_file_actions_addopen(&acoes, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  else if (destino == spCheia)
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/full", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addclose(&acoes, 1);
  posix_spawn_file_actions_addopen(&acoes, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {programa.string()};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> amb = Ambiente(ambiente);
  for (auto& a : amb) envp.push_back(a.data());
  envp.push_back(nullptr);
  pid_t pid;
  Saida s;
  if (posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv.data(), envp.data()) == 0) {
    int st = 0;
    waitpid(pid, &st, 0);
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
  posix_spawn_file_actions_destroy(&acoes);
  s.saida = Ler(out);
  s.erros = Ler(err);
  return s;
}

// The books of the run tests in a database of its own, and a quorvel.ini pointing at it.
class Livros : public ::testing::Environment {
 public:
  void SetUp() override {
    base = std::make_unique<teste::BaseTemporaria>();
    base->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    base->Admin().Executar(fixturas::Lancamentos());
    pasta = std::make_unique<fixturas::PastaTemporaria>();
    ini = pasta->Caminho() / "quorvel.ini";
    EscreverIni(ini, teste::ServidorComPorta());
  }
  void TearDown() override {
    pasta.reset();
    base.reset();
  }
  static void EscreverIni(const fs::path& arquivo, const std::string& servidor) {
    std::ofstream(arquivo) << "[Quorvel]\nServidor=" << servidor << "\nCaminho=" << base->Caminho()
                           << "\n";
  }
  static inline std::unique_ptr<teste::BaseTemporaria> base;
  static inline std::unique_ptr<fixturas::PastaTemporaria> pasta;
  static inline fs::path ini;
};

// The books of one test program in a database of their own, booked in the
// order given (a key of none books a row without a key), and a quorvel.ini
// pointing at them.
class LivrosDoPrograma : public ::testing::Environment {
 public:
  using TNotas = std::vector<std::pair<std::optional<std::string>, std::string>>;
  explicit LivrosDoPrograma(TNotas notas) : notas_(std::move(notas)) {}
  void SetUp() override {
    base = std::make_unique<teste::BaseTemporaria>();
    base->Admin().Executar(teste::CriarTabelaNotas("NUMERIC(18,4)"));
    std::vector<std::string> sql;
    int seq = 0;
    for (const auto& [chave, total] : notas_)
      sql.push_back(teste::InserirNota(++seq, chave ? &*chave : nullptr, total));
    base->Admin().Executar(sql);
    pasta = std::make_unique<fixturas::PastaTemporaria>();
    ini = pasta->Caminho() / "quorvel.ini";
    std::ofstream(ini) << "[Quorvel]\nServidor=" << teste::ServidorComPorta()
                       << "\nCaminho=" << base->Caminho() << "\n";
  }
  void TearDown() override {
    pasta.reset();
    base.reset();
  }
  static inline std::unique_ptr<teste::BaseTemporaria> base;
  static inline std::unique_ptr<fixturas::PastaTemporaria> pasta;
  static inline fs::path ini;

 private:
  TNotas notas_;
};

// tessarin-cli with the fixture settings, the test server's password and a locale.
inline Saida Cli(std::vector<std::string> argumentos, const std::string& local = "pt_BR.UTF-8",
                 bool comIni = true, TSaidaPadrao destino = spArquivo) {
  if (comIni) argumentos.insert(argumentos.begin(), {"--ini", Livros::ini.string()});
  return Rodar(TESSARIN_CLI, argumentos,
               {{"QUORVEL_SENHA", teste::SenhaSysdba()},
                {"QUORVEL_SENHA_ALTERNATIVA", ""},
                {"LC_ALL", local},
                {"LANG", local}},
               destino);
}

inline std::string Pasta(const std::string& nome) {
  return fixturas::Pasta(nome).string();
}

// Standard output of a shell command (empty when it fails).
inline std::string Comando(const std::string& comando) {
  std::string r;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return r;
  for (int c; (c = std::fgetc(p)) != EOF;) r += static_cast<char>(c);
  return pclose(p) == 0 ? r : std::string();
}

inline bool Contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

}  // namespace cli_teste
