// The exit statuses of tessarin-cli and what it leaves behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "apoio/Cli.h"

namespace {

using namespace cli_teste;

// Runs tessarin-cli on sample and scratch folders and checks its exit status, standard output and
// standard error: 0 for a finished run, 1 when a file fails, 2 for bad arguments, 3 when the
// database refuses or cannot be reached, 4 when there is no xml file. Tests go through Cli, or
// call Rodar directly when they choose the password variables or the executable themselves.
// GoogleTest owns the Livros object registered here and sets it up before the first test, so its
// static ini and pasta can be read inside tests but not during static initialization.
const auto* const kLivros = ::testing::AddGlobalTestEnvironment(new Livros);

TEST(Status, BadArgumentsGive2AndTheUsage) {
  // Each entry is a complete argument list: {} lacks the folder, and two folders are one too many.
  // A missing --ini file counts as a bad argument (2), not as a database failure (3).
  const std::vector<std::string> casos[] = {
      {"--tipo", "nfe", Pasta("nfce")},
      {"--tipo"},
      {"--formato", "xml", Pasta("nfce")},
      {"--desconhecida", Pasta("nfce")},
      {},
      {Pasta("nfce"), Pasta("sat")},
      {Pasta("nao-existe")},
      {Pasta("nfce/101_confere.xml")},  // a file, not a folder
      {"--ini", "/nao/existe/quorvel.ini", Pasta("nfce")},
  };
  for (const auto& argumentos : casos) {
    Saida s = Cli(argumentos, "C", false);
    EXPECT_EQ(s.status, 2) << testing::PrintToString(argumentos);
    EXPECT_NE(s.erros.find("uso: tessarin-cli"), std::string::npos);
    EXPECT_EQ(s.saida, "");
  }
}

TEST(Status, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  Saida s =
      Cli({"--formato=csv", "--tipo=sat-vendas", "--ini=" + Livros::ini.string(), Pasta("sat")},
          "C", false);
  EXPECT_EQ(s.status, 0) << s.erros;
  // The 8 characters are the start of the CSV header, which shows that --formato=csv took effect.
  // With empty output substr gives "" and the check fails without throwing.
  EXPECT_EQ(s.saida.substr(0, 8), "arquivo;");
}

TEST(Status, FolderWithoutXmlFilesGives4) {
  fixturas::PastaTemporaria vazia, soTexto;
  soTexto.Escrever("leia-me.txt", "x");
  for (const auto& pasta : {vazia.Caminho(), soTexto.Caminho()}) {
    Saida s = Cli({"--formato", "json", pasta.string()});
    EXPECT_EQ(s.status, 4);
    EXPECT_EQ(s.erros, "Não foi encontrado nenhum arquivo xml!!!\n");
    EXPECT_EQ(s.saida, "");
  }
}

TEST(Status, UnreachableDatabaseGives3) {
  fixturas::PastaTemporaria pasta;
  Livros::EscreverIni(pasta.Caminho() / "quorvel.ini",
                      teste::Servidor() + "/1");  // nothing listens there
  // The empty string stands for a run without --lote; the test on *lote below keeps it from being
  // passed as an empty argument. --continuar is present both times, so it must not hide a failed
  // connection.
  for (const char* lote : {"", "--lote"}) {
    std::vector<std::string> args = {"--ini",       (pasta.Caminho() / "quorvel.ini").string(),
                                     "--continuar", Pasta("sat"),
                                     "--tipo",      "sat-vendas"};
    if (*lote) args.push_back(lote);
    Saida s = Cli(args, "C", false);
    EXPECT_EQ(s.status, 3) << lote;
    EXPECT_TRUE(s.erros.starts_with("Falha na conexão!!!\n"))
        << s.erros;  // at start, as the window's message
    EXPECT_NE(s.erros.find("tessarin-cli: "), std::string::npos);
  }
}

TEST(Status, RefusedPasswordsGive3) {
  Saida s =
      Rodar(TESSARIN_CLI, {"--ini", Livros::ini.string(), "--tipo", "sat-vendas", Pasta("sat")},
            {{"QUORVEL_SENHA", "errada"}, {"QUORVEL_SENHA_ALTERNATIVA", "errada-tambem"}});
  EXPECT_EQ(s.status, 3) << s.erros;
  // Both wrong passwords contain "errada", so one search covers the two.
  EXPECT_EQ(s.erros.find("errada"), std::string::npos);  // no password in any message
}

TEST(Status, FallbackPasswordIsEnough) {
  Saida s =
      Rodar(TESSARIN_CLI, {"--ini", Livros::ini.string(), "--tipo", "sat-vendas", Pasta("sat")},
            {{"QUORVEL_SENHA", "errada"}, {"QUORVEL_SENHA_ALTERNATIVA", teste::SenhaSysdba()}});
  EXPECT_EQ(s.status, 0);
  // The refusal of the first password must leave no message once the second one works.
  EXPECT_EQ(s.erros, "");
}

TEST(Status, FailingFileGives1WithOrWithoutContinuing) {
  fixturas::PastaTemporaria pasta;
  pasta.Copiar("sat/venda_1.xml", "a.xml");
  pasta.Copiar("sat_falhas/data_invalida.xml", "b.xml");
  const std::string args[] = {"--tipo", "sat-vendas", "--formato", "csv", pasta.Caminho().string()};
  Saida parada = Cli({std::begin(args), std::end(args)});
  EXPECT_EQ(parada.status, 1);
  EXPECT_TRUE(parada.erros.starts_with("tessarin-cli: b.xml: ")) << parada.erros;
  // Same folder, now continuing: b.xml becomes an ERRO row with zeros instead of a message on
  // standard error, yet the status stays 1. The leading "\n" in the searches ties each name to the
  // start of a row.
  Saida seguiu = Cli({"--continuar", args[0], args[1], args[2], args[3], args[4]});
  EXPECT_EQ(seguiu.status, 1);
  EXPECT_NE(seguiu.saida.find("\nb.xml;0;0;;0.0000;0.0000;ERRO;"), std::string::npos)
      << seguiu.saida;
  EXPECT_NE(seguiu.saida.find("\na.xml;1001;"), std::string::npos);
  EXPECT_EQ(seguiu.erros, "");
}

TEST(Status, SettingsFileBesideTheExecutableIsTheDefault) {
  fixturas::PastaTemporaria bin;
  fs::copy_file(TESSARIN_CLI, bin.Caminho() / "tessarin-cli");
  Livros::EscreverIni(bin.Caminho() / "quorvel.ini", teste::ServidorComPorta());
  Saida s = Rodar(bin.Caminho() / "tessarin-cli",
                  {"--formato", "csv", "--tipo", "sat-vendas", Pasta("sat")},
                  {{"QUORVEL_SENHA", teste::SenhaSysdba()}});
  EXPECT_EQ(s.status, 0) << s.erros;
  EXPECT_NE(s.saida.find("venda_1.xml;1001;"), std::string::npos);
}

// Names, sizes and times of everything under a folder.
std::map<std::string, std::string> Retrato(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  // A created or deleted file changes the keys, and a rewrite of the same size still changes the
  // time after the "@". Folders are recorded with size 0 because file_size is not meant for them.
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    r[e.path().string()] = std::to_string(e.is_regular_file() ? e.file_size() : 0) + "@" +
                           std::to_string(e.last_write_time().time_since_epoch().count());
  return r;
}

TEST(Status, WritesNoFile) {
  fixturas::PastaTemporaria pasta;
  pasta.Copiar("nfce/101_confere.xml", "a.xml");
  pasta.Copiar("nfce_falhas/sem_documento.xml", "b.xml");
  // Taken after the copies, so that only changes made by the runs can differ. One good and one
  // failing file take each format through both outcomes.
  auto antes = Retrato(pasta.Caminho()), iniAntes = Retrato(Livros::pasta->Caminho());
  for (const char* formato : {"tabela", "csv", "json"})
    Cli({"--formato", formato, "--continuar", pasta.Caminho().string()});
  EXPECT_EQ(Retrato(pasta.Caminho()), antes);
  EXPECT_EQ(Retrato(Livros::pasta->Caminho()), iniAntes);
}

}  // namespace
