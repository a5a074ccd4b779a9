// The end of the program: what was written reaches its reader and the status
// is the one given, after a real attachment to the test server, though the
// client's exit handler is left out.
#include "db/FimDoProcesso.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "apoio/BancoTeste.h"
#include "db/Conexao.h"

namespace {

struct CasoFim {
  const char* nome;
  int status;
  bool anexar;  // attach and detach before the end, as a run does
};

class FimDoProcessoTest : public ::testing::TestWithParam<CasoFim> {};

// Runs `corpo` in a child whose standard output is a pipe; its output and status.
template <typename F>
std::pair<std::string, int> NoFilho(F corpo) {
  int tubo[2];
  if (pipe(tubo) != 0) return {"", -1};
  pid_t pid = fork();
  if (pid == 0) {
    close(tubo[0]);
    dup2(tubo[1], 1);
    close(tubo[1]);
    // Fully buffered, whatever the test runner made of its standard output.
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    corpo();
    _exit(99);  // not reached
  }
  close(tubo[1]);
  std::string lido;
  char buf[4096];
  for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;)
    lido.append(buf, static_cast<std::size_t>(n));
  close(tubo[0]);
  int estado = 0;
  waitpid(pid, &estado, 0);
  return {lido, WIFEXITED(estado) ? WEXITSTATUS(estado) : -1};
}

TEST_P(FimDoProcessoTest, SaidaCompletaEStatus) {
  const CasoFim& caso = GetParam();
  // More than a stream buffer, left unflushed in both the C++ and the C streams.
  const std::string texto(100000, 'x');
  auto [lido, status] = NoFilho([&] {
    if (caso.anexar) {
      db::Conexao conexao(Utf8ToTexto(teste::ServidorComPorta()),
                          Utf8ToTexto(teste::Fixture("numeric152")));
      conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
      if (!conexao.Conectada()) _exit(98);
    }
    std::cout << texto;
    std::printf("fim");
    db::EncerrarProcesso(caso.status);
  });
  EXPECT_EQ(status, caso.status);
  EXPECT_EQ(lido, texto + "fim");
}

INSTANTIATE_TEST_SUITE_P(Casos, FimDoProcessoTest,
                         ::testing::Values(CasoFim{"ConcluidaSemBanco", 0, false},
                                           CasoFim{"ConcluidaAposAnexar", 0, true},
                                           CasoFim{"FalhaAposAnexar", 1, true},
                                           CasoFim{"SaidaAposAnexar", 5, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The engine plugin in the process is what keeps the ordinary exit; it is
// loaded in a child, so that the other cases end without it.
TEST(MotorEmbutidoTest, SoQuandoCarregado) {
  EXPECT_FALSE(db::MotorEmbutidoCarregado());
  const char* plugin = "/usr/lib/x86_64-linux-gnu/firebird/3.0/plugins/libEngine12.so";
  if (access(plugin, R_OK) != 0) GTEST_SKIP() << "sem o motor embutido em " << plugin;
  auto [lido, status] = NoFilho([&] {
    if (!dlopen(plugin, RTLD_LAZY | RTLD_LOCAL)) _exit(2);
    _exit(db::MotorEmbutidoCarregado() ? 0 : 1);
  });
  EXPECT_EQ(status, 0) << "2: o motor não carregou; 1: não foi visto";
}

}  // namespace
#endif
