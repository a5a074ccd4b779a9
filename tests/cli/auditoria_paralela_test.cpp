// The audit read on several threads writes, byte for byte, the JSON of the
// audit read on one: a folder with a failing file in the middle, a zip
// archive (with a failing member), cancellation events, a duplicate and a
// voiding, without the books and against books on the Firebird test server.
// The steps after the reading, split into runs of a few items, write the
// JSON, CSV and table of one run: against books of their own (booked keys
// without XML, repeated, under a voiding, with letters, a total too large)
// and compared with an EFD file.
#include <gtest/gtest.h>

#ifdef TESSARIN_ZIP
#include <zip.h>
#endif

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "../auditoria/apoio/Documentos.h"
#include "../db/apoio/BancoTeste.h"
#include "auditoria/Auditoria.h"
#include "auditoria/EfdAuditoria.h"
#include "auditoria/ExecucaoAuditoria.h"
#include "auditoria/LivrosEmLote.h"
#include "auditoria/efd/LeitorEfd.h"
#include "cli/Auditoria.h"
#include "db/Conexao.h"
#include "db/ErrosBanco.h"
#include "xml/Erros.h"

namespace {

namespace fs = std::filesystem;

#ifdef TESSARIN_ZIP
void CriarZip(const fs::path& caminho,
              const std::vector<std::pair<std::string, std::string>>& membros) {
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, conteudo] : membros) {
    zip_source_t* s = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}
#endif

std::string Nfce(long numero, const std::string& vNF) {
  docs::NFe n = docs::Nota(docs::Chave(65, 1, numero), 65, 1, numero);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// NFC-e 1..80 of series 1 with 30 and 31 voided and 40-42 missing; every
// 9th cancelled by an event file; number 5 copied again without protocol;
// a cut file in the middle; numbers 90-99 and an event inside an archive,
// with a cut member among them.
class PastaMista {
 public:
  PastaMista() {
    for (long n = 1; n <= 80; ++n) {
      if (n == 30 || n == 31 || (n >= 40 && n <= 42)) continue;
      const std::string vNF = std::to_string(n) + "." + std::to_string(n % 10) + "0";
      pasta_.Escrever("NFCe-" + std::to_string(1000 + n) + ".xml", Nfce(n, vNF));
      if (n % 9 == 0)
        pasta_.Escrever("Canc-" + std::to_string(1000 + n) + ".xml",
                        docs::ProcEvento(docs::Chave(65, 1, n), "110111", 135));
    }
    docs::NFe copia = docs::Nota(docs::Chave(65, 1, 5), 65, 1, 5, std::nullopt);
    pasta_.Escrever("Copia-5.xml", docs::TextoNFe(copia));
    pasta_.Escrever("Inut-30.xml", docs::Inutilizacao(65, 1, 30, 31));
    pasta_.Escrever("NFCe-1040.xml", Nfce(40, "1.00").substr(0, 200));  // cut short
#ifdef TESSARIN_ZIP
    std::vector<std::pair<std::string, std::string>> membros;
    for (long n = 90; n <= 99; ++n)
      membros.emplace_back("lote/NFCe-" + std::to_string(n) + ".xml", Nfce(n, "9.99"));
    membros.emplace_back("lote/Canc-93.xml",
                         docs::ProcEvento(docs::Chave(65, 1, 93), "110111", 135));
    membros.emplace_back("lote/NFCe-cortada.xml", Nfce(100, "1.00").substr(0, 150));
    CriarZip(pasta_.Caminho() / "Lote.zip", membros);
#endif
  }
  const fs::path& Caminho() const {
    return pasta_.Caminho();
  }

 private:
  docs::Pasta pasta_;
};

struct CasoParalelo {
  const char* nome;
  bool comLivros;
  std::size_t cancelarApos = 0;  // files done when the progress sets the cancel flag; 0: never
};

class AuditoriaParalelaTest : public ::testing::TestWithParam<CasoParalelo> {};

TEST_P(AuditoriaParalelaTest, MesmoJsonComQualquerNumeroDeThreads) {
  PastaMista pasta;
  const auditoria::TListaAuditoria lista = auditoria::ListarFontes({pasta.Caminho()}, false);
  std::unique_ptr<db::Conexao> conexao;
  std::unique_ptr<auditoria::TLivrosEmLote> livros;
  if (GetParam().comLivros) {
    conexao = std::make_unique<db::Conexao>(Utf8ToTexto(teste::ServidorComPorta()),
                                            Utf8ToTexto(teste::Fixture("numeric152")));
    conexao->ConectarNaPartida({teste::SenhaSysdba(), ""});
    livros = std::make_unique<auditoria::TLivrosEmLote>(*conexao);
  }
  const std::size_t cancelarApos = GetParam().cancelarApos;
  auto json = [&](std::size_t threads, std::vector<std::size_t>* progresso) {
    std::atomic<bool> cancelar{false};
    auditoria::TOpcoesAuditoria opcoes;
    opcoes.Livros = livros.get();
    opcoes.Threads = threads;
    opcoes.Cancelar = &cancelar;
    opcoes.Progresso = [&, progresso](std::size_t feitos, std::size_t) {
      progresso->push_back(feitos);
      if (feitos == cancelarApos) cancelar = true;
    };
    const auditoria::TResultadoAuditoria r = auditoria::Auditar(lista, opcoes);
    EXPECT_EQ(r.Cancelada, cancelarApos != 0);
    std::ostringstream s;
    cli::EscreverAuditoriaJson(s, r);
    return s.str();
  };
  std::vector<std::size_t> progressoUm;
  const std::string um = json(1, &progressoUm);
  if (cancelarApos) {
    EXPECT_EQ(progressoUm.size(), cancelarApos);  // stopped where it was told
  } else {
    // The folder holds what it is meant to hold.
    EXPECT_NE(um.find("NFCe-1040.xml"), std::string::npos);
    EXPECT_NE(um.find("\"cancelada\""), std::string::npos);
    EXPECT_NE(um.find("inutilizada"), std::string::npos);
#ifdef TESSARIN_ZIP
    EXPECT_NE(um.find("Lote.zip/lote/NFCe-cortada.xml"), std::string::npos) << um.substr(0, 2000);
#endif
  }
  for (std::size_t threads : {2, 8, 0}) {
    SCOPED_TRACE("threads " + std::to_string(threads));
    std::vector<std::size_t> progresso;
    EXPECT_EQ(json(threads, &progresso), um);
    EXPECT_EQ(progresso, progressoUm);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, AuditoriaParalelaTest,
                         ::testing::Values(CasoParalelo{"SemLivros", false},
                                           CasoParalelo{"ComLivros", true},
                                           CasoParalelo{"CanceladaNoMeio", false, 40}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The first documents of the folder under an emitter whose CNPJ holds
// letters: their keys take the lookup's other table.
const std::string kCnpjLetras = "AB222333000181";

std::string ChaveDoNumero(long n) {
  return n <= 3 ? docs::Chave(65, 1, n, kCnpjLetras) : docs::Chave(65, 1, n);
}

std::string Valor(long n) {
  return std::to_string(n) + "." + std::to_string(n % 10) + "0";
}

// NFC-e 1..60 of series 1 (1-3 of kCnpjLetras), 30 and 31 voided, every 9th
// cancelled by an event, number 5 copied again without protocol; events
// for 61..64, which the folder lacks, and a CFeCanc of a sale it lacks.
class PastaConciliada {
 public:
  PastaConciliada() {
    for (long n = 1; n <= 60; ++n) {
      if (n == 30 || n == 31) continue;
      docs::NFe nota = docs::Nota(ChaveDoNumero(n), 65, 1, n);
      if (n <= 3) nota.cnpj = kCnpjLetras;
      nota.vNF = Valor(n);
      pasta_.Escrever("NFCe-" + std::to_string(1000 + n) + ".xml", docs::TextoNFe(nota));
      if (n % 9 == 0)
        pasta_.Escrever("Canc-" + std::to_string(1000 + n) + ".xml",
                        docs::ProcEvento(ChaveDoNumero(n), "110111", 135));
    }
    pasta_.Escrever("Copia-5.xml",
                    docs::TextoNFe(docs::Nota(docs::Chave(65, 1, 5), 65, 1, 5, std::nullopt)));
    pasta_.Escrever("Inut-30.xml", docs::Inutilizacao(65, 1, 30, 31));
    for (long n = 61; n <= 64; ++n)
      pasta_.Escrever("Canc-" + std::to_string(1000 + n) + ".xml",
                      docs::ProcEvento(ChaveDoNumero(n), "110111", 135));
    pasta_.Escrever("CFeCanc.xml", docs::CFeCanc(std::string(44, '3'), std::string(44, '4')));
  }
  const fs::path& Caminho() const { return pasta_.Caminho(); }

 private:
  docs::Pasta pasta_;
};

// Books for PastaConciliada: most documents booked (at their total, at
// another, behind "NFe", cancelled ones too), and booked keys of the same
// series without XML: some twice with other totals, one with text after
// its digits, one under the voiding, one whose total does not fit.
class LivrosConciliados {
 public:
  // `totaisIlegiveis`: totals as text, three documents' ones not numbers.
  explicit LivrosConciliados(bool totaisIlegiveis = false) {
    base_.Admin().Executar(
        teste::CriarTabelaNotas(totaisIlegiveis ? "VARCHAR(30)" : "DOUBLE PRECISION"));
    std::vector<std::string> linhas;
    int sequencial = 0;
    auto inserir = [&](const std::string& chave, const std::string& total) {
      linhas.push_back(teste::InserirNota(++sequencial, &chave,
                                          totaisIlegiveis ? teste::Literal(total) : total));
    };
    for (long n = 1; n <= 60; ++n) {
      if (n % 4 == 3) continue;  // not booked
      const std::string chave = ChaveDoNumero(n);
      inserir(n % 4 == 2 ? "NFe" + chave : chave, n % 4 == 1 ? "1.25" : Valor(n));
    }
    if (totaisIlegiveis) {  // documents not booked otherwise: their lookups land here
      inserir(ChaveDoNumero(7), "sete");
      inserir(ChaveDoNumero(11), "onze");
      inserir(ChaveDoNumero(15), "quinze");
    }
    for (long n = 100; n <= 140; ++n) inserir(docs::Chave(65, 1, n), std::to_string(n) + ".5");
    for (long n = 100; n <= 140; n += 3) inserir(docs::Chave(65, 1, n), "7.77");  // again
    inserir(docs::Chave(65, 1, 150) + " cancelada", "15");
    inserir(docs::Chave(65, 1, 31), "31");      // voided
    inserir(docs::Chave(65, 1, 160), "1e300");  // does not fit
    inserir(docs::Chave(65, 1, 170, kCnpjLetras), "17");
    inserir(docs::Chave(65, 2, 180), "18");  // a series the folder lacks
    base_.Admin().Executar(linhas);
    conexao_.ConectarNaPartida({teste::SenhaSysdba(), ""});
    livros_ = std::make_unique<auditoria::TLivrosEmLote>(conexao_);
  }
  auditoria::TLivrosEmLote& Livros() { return *livros_; }

 private:
  teste::BaseTemporaria base_;
  db::Conexao conexao_{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base_.Caminho())};
  std::unique_ptr<auditoria::TLivrosEmLote> livros_;
};

std::string C100(const std::string& situacao, long numero, const std::string& chave,
                 const std::string& valor) {
  return "|C100|1|0||65|" + situacao + "|1|" + std::to_string(numero) + "|" + chave +
         "|10062024|10062024|" + valor + "|0|0,00|0,00|" + valor +
         "|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|\r\n";
}

// June 2024 of the folder's emitter: most documents at their total, some at
// another or cancelled, some booked keys without XML, own records no XML has.
efd::TArquivoEfd EfdDaPasta() {
  std::string efd = "|0000|018|0|01062024|30062024|LOJA EXEMPLO LTDA|" + docs::kCnpj +
                    "||SP|111222333444|3550308|||A|1|\r\n";
  long linhas = 1;
  for (long n = 4; n <= 60; ++n, ++linhas) {
    if (n % 5 == 0) continue;  // missing
    std::string valor = Valor(n);
    valor[valor.find('.')] = ',';
    efd += C100(n % 7 == 0 ? "02" : "00", n, ChaveDoNumero(n), n % 6 == 0 ? "1,00" : valor);
  }
  for (long n = 100; n <= 120; ++n, ++linhas) efd += C100("00", n, docs::Chave(65, 1, n), "1,00");
  for (long n = 300; n <= 305; ++n, ++linhas) efd += C100("00", n, docs::Chave(65, 1, n), "3,00");
  efd += "|9999|" + std::to_string(linhas + 1) + "|\r\n";
  return efd::LerEfdDeBytes(efd, "junho.txt");
}

struct CasoConciliado {
  const char* nome;
  std::size_t threads;
  std::size_t itensPorThread;
};

class ConciliacaoParalelaTest : public ::testing::TestWithParam<CasoConciliado> {
 public:
  static std::string Saidas(const auditoria::TResultadoAuditoria& r) {
    std::ostringstream json, csv, tabela;
    cli::EscreverAuditoriaJson(json, r);
    cli::EscreverAuditoriaCsv(csv, r);
    cli::EscreverAuditoriaTabela(tabela, r, ',');
    return json.str() + "\n--- csv\n" + csv.str() + "\n--- tabela\n" + tabela.str();
  }
};

TEST_P(ConciliacaoParalelaTest, MesmasSaidasQueNumaSoThread) {
  PastaConciliada pasta;
  LivrosConciliados livros;
  const auditoria::TListaAuditoria lista = auditoria::ListarFontes({pasta.Caminho()}, false);
  auto saidas = [&](std::size_t threads, std::size_t itens, bool comEfd) {
    auditoria::TOpcoesAuditoria opcoes;
    opcoes.Livros = &livros.Livros();
    opcoes.Threads = threads;
    opcoes.ItensPorThread = itens;
    auditoria::TResultadoAuditoria r = auditoria::Auditar(lista, opcoes);
    if (comEfd) auditoria::CompararComEfd(r, {EfdDaPasta()}, {threads, itens});
    return Saidas(r);
  };
  const std::string um = saidas(1, 4096, false);
  // The books hold what they are meant to hold.
  EXPECT_NE(um.find("\"lancadas_sem_xml\""), std::string::npos);
  EXPECT_NE(um.find(docs::Chave(65, 1, 150)), std::string::npos);
  EXPECT_NE(um.find(docs::Chave(65, 1, 170, kCnpjLetras)), std::string::npos);
  EXPECT_EQ(um.find(docs::Chave(65, 1, 31)), std::string::npos);
  EXPECT_EQ(um.find(docs::Chave(65, 2, 180)), std::string::npos);
  EXPECT_NE(um.find("\"divergente\""), std::string::npos);
  EXPECT_NE(um.find("\"conferida\""), std::string::npos);
  EXPECT_EQ(um.find("7.77"), std::string::npos);             // the first of a repeated key is kept
  EXPECT_NE(um.find(ChaveDoNumero(64)), std::string::npos);  // an event without document
  EXPECT_EQ(saidas(GetParam().threads, GetParam().itensPorThread, false), um);

  const std::string umComEfd = saidas(1, 4096, true);
  EXPECT_NE(umComEfd.find("\"xml_sem_escrituracao\""), std::string::npos);
  EXPECT_EQ(saidas(GetParam().threads, GetParam().itensPorThread, true), umComEfd);
}

INSTANTIATE_TEST_SUITE_P(Casos, ConciliacaoParalelaTest,
                         ::testing::Values(CasoConciliado{"DuasThreads", 2, 3},
                                           CasoConciliado{"OitoThreads", 8, 3},
                                           CasoConciliado{"UmaPorNucleo", 0, 1},
                                           CasoConciliado{"UmItemPorThread", 64, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

// What auditing the list with these books throws as a database failure, or
// "nenhuma falha".
std::string FalhaDoBanco(const auditoria::TListaAuditoria& lista,
                         auditoria::TLivrosAuditoria& livros, std::size_t threads,
                         std::size_t itensPorThread) {
  auditoria::TOpcoesAuditoria opcoes;
  opcoes.Livros = &livros;
  opcoes.Threads = threads;
  opcoes.ItensPorThread = itensPorThread;
  try {
    auditoria::Auditar(lista, opcoes);
  } catch (const db::EBancoDados& e) {
    return std::string(e.what());
  }
  return std::string("nenhuma falha");
}

// Documents whose booked totals cannot be read stop the audit as on one
// thread: with the failure of the first of them.
TEST(ConciliacaoParalela, FalhaDaConsultaComoNumaSoThread) {
  PastaConciliada pasta;
  LivrosConciliados livros(true);
  const auditoria::TListaAuditoria lista = auditoria::ListarFontes({pasta.Caminho()}, false);
  auto falha = [&](std::size_t threads) {
    return FalhaDoBanco(lista, livros.Livros(), threads, 1);
  };
  const std::string uma = falha(1);
  EXPECT_NE(uma.find("'sete'"), std::string::npos) << uma;
  for (std::size_t threads : {2, 8, 0}) EXPECT_EQ(falha(threads), uma) << threads;
}

// Books that cannot be read (a database without the invoices' table), loaded
// on a thread of their own while the files are taken: the audit fails as on
// one thread, with the load's failure, and the same books audited again on
// one thread still fail that way.
TEST(ConciliacaoParalela, FalhaAoLerOsLivrosComoNumaSoThread) {
  PastaConciliada pasta;
  teste::BaseTemporaria base;
  db::Conexao conexao{Utf8ToTexto(teste::ServidorComPorta()), Utf8ToTexto(base.Caminho())};
  conexao.ConectarNaPartida({teste::SenhaSysdba(), ""});
  const auditoria::TListaAuditoria lista = auditoria::ListarFontes({pasta.Caminho()}, false);
  auto falha = [&](std::size_t threads) {
    auditoria::TLivrosEmLote livros(conexao);
    return FalhaDoBanco(lista, livros, threads, auditoria::TOpcoesAuditoria{}.ItensPorThread);
  };
  const std::string uma = falha(1);
  EXPECT_NE(uma, "nenhuma falha");
  for (std::size_t threads : {2, 8, 0}) EXPECT_EQ(falha(threads), uma) << threads;
  EXPECT_EQ(falha(1), uma);
}

// The EFD files are read beside the folders on several threads: one that
// cannot be opened still stops the audit before an empty folder or books
// that cannot be opened would; with seSeguir its message is kept and the
// others compared, as on one thread.
class ExecucaoComEfdTest : public ::testing::TestWithParam<CasoConciliado> {};

TEST_P(ExecucaoComEfdTest, ComoNumaSoThread) {
  PastaConciliada pasta;
  docs::Pasta vazia, efds;
  efds.Escrever("junho.txt", [] {
    std::ostringstream s;
    s << "|0000|018|0|01062024|30062024|LOJA EXEMPLO LTDA|" << docs::kCnpj
      << "||SP|111222333444|3550308|||A|1|\r\n"
      << C100("00", 4, ChaveDoNumero(4), "4,40") << "|9999|3|\r\n";
    return s.str();
  }());
  auto falha = [&](std::size_t threads, const fs::path& pastaAuditada, bool livros) {
    auditoria::TPedidoAuditoria p;
    p.Pastas = {pastaAuditada};
    p.Efd = {efds.Caminho() / "junho.txt", efds.Caminho() / "nao-existe.txt"};
    p.Threads = threads;
    if (livros)
      p.AbrirLivros = []() -> std::unique_ptr<auditoria::TLivrosAuditoria> {
        throw db::EFalhaConexao();
      };
    try {
      auditoria::ExecutarAuditoria(p);
    } catch (const EFOpenError& e) {
      return "EFOpenError " + std::string(e.what());
    } catch (const std::exception& e) {
      return "outra " + std::string(e.what());
    }
    return std::string("nenhuma falha");
  };
  auto seguindo = [&](std::size_t threads) {
    auditoria::TPedidoAuditoria p;
    p.Pastas = {pasta.Caminho()};
    p.Efd = {efds.Caminho() / "nao-existe.txt", efds.Caminho() / "junho.txt"};
    p.SeEfdIlegivel = auditoria::seSeguir;
    p.Threads = threads;
    auditoria::TAuditoriaExecutada r = auditoria::ExecutarAuditoria(p);
    std::string erros;
    for (const std::string& e : r.ErrosEfd) erros += e + "\n";
    return erros + "--- saidas\n" + ConciliacaoParalelaTest::Saidas(r.Resultado);
  };
  const std::size_t threads = GetParam().threads;
  for (bool livros : {false, true}) {
    SCOPED_TRACE(livros ? "livros que falham" : "sem livros");
    const std::string vazia1 = falha(1, vazia.Caminho(), livros);
    EXPECT_EQ(vazia1.rfind("EFOpenError ", 0), 0u) << vazia1;
    EXPECT_NE(vazia1.find("nao-existe.txt"), std::string::npos) << vazia1;
    EXPECT_EQ(falha(threads, vazia.Caminho(), livros), vazia1);
    EXPECT_EQ(falha(threads, pasta.Caminho(), livros), falha(1, pasta.Caminho(), livros));
  }
  const std::string um = seguindo(1);
  EXPECT_NE(um.find("nao-existe.txt"), std::string::npos);
  EXPECT_NE(um.find("junho.txt"), std::string::npos);
  EXPECT_EQ(seguindo(threads), um);
}

INSTANTIATE_TEST_SUITE_P(Casos, ExecucaoComEfdTest,
                         ::testing::Values(CasoConciliado{"DuasThreads", 2, 3},
                                           CasoConciliado{"UmaPorNucleo", 0, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
