// A whole folder audited without the books: situations proved by every kind
// of cancellation evidence, duplicates, numbering conflicts, gaps with their
// voidings, cancellations without their document, totals, zip archives,
// subfolders, cancellation and progress.
#include <gtest/gtest.h>
#ifdef TESSARIN_ZIP
#include <zip.h>
#endif

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "apoio/Documentos.h"
#include "auditoria/Auditoria.h"
#include "comum/AmostrasCompartilhadas.h"
#include "xml/Erros.h"

namespace {

using namespace auditoria;

// These tests write small fiscal XML files into a temporary docs::Pasta, list them with
// ListarFontes, run Auditar over the list and check the TResultadoAuditoria; the last test reads
// the shared sample documents instead. The PastaAuditada tests share one set of files, written and
// audited again by SetUp before each of them, so one file more or less there changes numbers that
// several tests expect. The result points at files by index into r.Arquivos, which ArquivoDe turns
// back into names. The archive test and its helper are built only when TESSARIN_ZIP is defined.
const std::string K101 = docs::Chave(65, 1, 101);
const std::string K102 = docs::Chave(65, 1, 102);
const std::string K103 = docs::Chave(65, 1, 103);
const std::string K104 = docs::Chave(65, 1, 104);
const std::string K104b = docs::Chave(65, 1, 104, docs::kCnpj, "2407");  // same number, other key
const std::string K110 = docs::Chave(65, 1, 110);
const std::string KTeste = docs::Chave(65, 9, 1);
const std::string KFora = docs::Chave(65, 1, 999);  // cancelled, not in the folder
const std::string S1 = "35240611222333000181599000040190010010070079";
const std::string S2 = "35240611222333000181599000040190010020070144";
const std::string C1 = "35240611222333000181599000040190020010140074";

// Text of a model 65, series 1 note with the given number and total. cStat is the status in the
// note's protocol: 100 unless told otherwise, 101 for a cancelled one, and std::nullopt for a note
// without a protocol. Notes of another series, or with something after the protocol, are built
// from docs::Nota directly.
std::string NFe(const std::string& chave, long numero, const std::string& vNF,
                std::optional<int> cStat = 100) {
  docs::NFe n = docs::Nota(chave, 65, 1, numero, cStat);
  n.vNF = vNF;
  return docs::TextoNFe(n);
}

// The folder of the shapes, one file each.
class PastaAuditada : public ::testing::Test {
 protected:
  // The totals test counts every kind of file written here, so a new file means redoing its sums.
  // Auditar comes last because ListarFontes has to find the folder complete.
  void SetUp() override {
    p.Escrever("a101.xml", NFe(K101, 101, "10.00"));
    p.Escrever("a101_cce.xml", docs::ProcEvento(K101, "110110", 135));  // not a cancellation
    p.Escrever("a101_pedido.xml", docs::PedidoEvento(K101, "110111"));  // never registered
    p.Escrever("a102.xml", NFe(K102, 102, "20.00"));
    p.Escrever("a102_canc.xml", docs::ProcEvento(K102, "110111", 135));
    // The answer to the event is appended to the note's own file, after the protocol, so the
    // document and the proof of its cancellation both come from a103.xml.
    docs::NFe n103 = docs::Nota(K103, 65, 1, 103);
    n103.vNF = "30.00";
    n103.depoisDoProtocolo = docs::RetornoEvento(K103, "110111", 135);
    p.Escrever("a103.xml", docs::TextoNFe(n103));
    // Cancelled by its own protocol status, 101, with no event file at all. It shares number 104
    // with the next note, whose key differs.
    p.Escrever("a104.xml", NFe(K104, 104, "40.00", 101));
    p.Escrever("a104b.xml", NFe(K104b, 104, "41.00"));
    p.Escrever("a105_107_inut.xml", docs::Inutilizacao(65, 1, 105, 107));
    // Without a status this is only the request to void 108, so the number stays missing.
    p.Escrever("a108_inut_pedido.xml", docs::Inutilizacao(65, 1, 108, 108, std::nullopt));
    p.Escrever("a110.xml", NFe(K110, 110, "50.00"));
    p.Escrever("b101_copia.xml", NFe(K101, 101, "10.00"));
    p.Escrever("c_fora.xml", docs::ProcEvento(KFora, "110111", 135));
    p.Escrever("d_s1.xml", docs::TextoCFe({S1, 1, "15.90", 1}));
    p.Escrever("d_s2.xml", docs::TextoCFe({S2, 2, "7.00", 1}));
    // The cancellation has a key of its own, C1, and names the sale it cancels, S1. It counts as a
    // file but not as a document.
    p.Escrever("d_c1.xml", docs::CFeCanc(C1, S1));
    docs::NFe teste = docs::Nota(KTeste, 65, 9, 1);
    teste.tpAmb = 2;
    teste.vNF = "99.00";
    p.Escrever("e_teste.xml", docs::TextoNFe(teste));
    // Names K101 but is only a summary: it must not appear as a third copy of that note.
    p.Escrever("f_resumo.xml", docs::ResNFe(K101));
    p.Escrever("g_outro.xml", "<?xml version=\"1.0\"?><pedido/>");
    // Cut after 200 bytes, so the XML ends halfway. The file must be reported as an error while
    // the rest of the folder is still audited.
    p.Escrever("h_quebrado.xml", NFe(K101, 101, "10.00").substr(0, 200));
    p.Escrever("leiame.txt", "não é lido");
    r = Auditar(ListarFontes({p.Caminho()}, false));
  }

  // Throws when the key is absent, so a missing document fails the test with its key in the
  // message instead of reading past the end of the list. The reference points into r.
  const TDocumentoAuditado& Doc(const std::string& chave) const {
    auto it = std::find_if(r.Documentos.begin(), r.Documentos.end(),
                           [&](const auto& d) { return d.chave == chave; });
    if (it == r.Documentos.end()) throw std::runtime_error("sem documento " + chave);
    return *it;
  }
  std::string ArquivoDe(std::size_t i) const {
    return std::filesystem::path(r.Arquivos[i].Fonte.Nome).filename().string();
  }

  docs::Pasta p;
  TResultadoAuditoria r;
};

// 21 files are written and 20 are expected: leiame.txt is passed over, while the broken XML still
// has its entry, with the error text in it.
TEST_F(PastaAuditada, EveryXmlFileReadNothingElse) {
  EXPECT_EQ(r.Arquivos.size(), 20u);
  EXPECT_FALSE(r.Cancelada);
  EXPECT_FALSE(r.ComBanco);
  ASSERT_EQ(r.Erros.size(), 1u);
  EXPECT_EQ(ArquivoDe(r.Erros[0]), "h_quebrado.xml");
  EXPECT_EQ(r.Arquivos[r.Erros[0]].Erro, "Argument out of range");
}

TEST_F(PastaAuditada, SituationsAndTheirEvidence) {
  // One expected result: evidencia holds the file and the kind of proof that cancel the document,
  // or std::nullopt when nothing may count as proof.
  struct Esperado {
    std::string chave;
    TSituacao situacao;
    std::optional<std::pair<std::string, TProva>> evidencia;
  };
  const Esperado casos[] = {
      {K101, stAutorizada, std::nullopt},  // CC-e and an unanswered request prove nothing
      {K102, stCancelada, std::make_pair("a102_canc.xml", pvEvento)},
      {K103, stCancelada, std::make_pair("a103.xml", pvRetEvento)},
      {K104, stCancelada, std::make_pair("a104.xml", pvProtNFe)},
      {K104b, stAutorizada, std::nullopt},
      {S1, stCancelada, std::make_pair("d_c1.xml", pvCFeCanc)},
      {S2, stAutorizada, std::nullopt},
  };
  for (const Esperado& e : casos) {
    const TDocumentoAuditado& d = Doc(e.chave);
    // Compared as text, so a failure prints the names of the situations rather than enum values.
    EXPECT_EQ(Nome(d.situacao), std::string(Nome(e.situacao))) << e.chave;
    // An ASSERT, because the lines below dereference both optionals.
    ASSERT_EQ(d.evidencia.has_value(), e.evidencia.has_value()) << e.chave;
    if (!e.evidencia) continue;
    EXPECT_EQ(ArquivoDe(d.evidencia->Arquivo), e.evidencia->first) << e.chave;
    EXPECT_EQ(d.evidencia->Prova, e.evidencia->second) << e.chave;
    EXPECT_FALSE(d.valor_banco || d.diferenca || d.conciliacao);  // no books
  }
}

TEST_F(PastaAuditada, DuplicateCountedOnceWithBothFiles) {
  EXPECT_EQ(std::count_if(r.Documentos.begin(), r.Documentos.end(),
                          [](const auto& d) { return d.chave == K101; }),
            1);
  // Two entries, not more: the summary and the broken file were also made from K101, but neither
  // counts as a copy of the note.
  ASSERT_EQ(r.Duplicadas.size(), 1u);
  EXPECT_EQ(r.Duplicadas[0].chave, K101);
  ASSERT_EQ(r.Duplicadas[0].Arquivos.size(), 2u);
  EXPECT_EQ(ArquivoDe(r.Duplicadas[0].Arquivos[0]), "a101.xml");
  EXPECT_EQ(ArquivoDe(r.Duplicadas[0].Arquivos[1]), "b101_copia.xml");
}

// A contingency copy read first gives way to the copy with the protocol.
TEST(Duplicadas, TheCopyWithTheProtocolIsKept) {
  docs::Pasta p;
  p.Escrever("a_contingencia.xml", NFe(K101, 101, "10.00", std::nullopt));
  p.Escrever("b_autorizada.xml", NFe(K101, 101, "10.00", 100));
  p.Escrever("c_sem_protocolo_de_novo.xml", NFe(K101, 101, "10.00", std::nullopt));
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho()}, false));
  ASSERT_EQ(r.Documentos.size(), 1u);
  EXPECT_EQ(r.Documentos[0].situacao, stAutorizada);
  EXPECT_EQ(r.Documentos[0].cStat, 100);
  // File 1 is b_autorizada.xml: it replaces the copy read before it and is not replaced by the one
  // read after it, which again has no protocol.
  EXPECT_EQ(r.Documentos[0].Arquivo, 1u);
  ASSERT_EQ(r.Duplicadas.size(), 1u);
  // All the copies are listed in reading order, including the two that were not kept.
  EXPECT_EQ(r.Duplicadas[0].Arquivos, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(r.Totais.PorSituacao[stAutorizada].quantidade, 1u);
  EXPECT_EQ(r.Totais.ValorAutorizado.ToString4(), "10.0000");
}

TEST_F(PastaAuditada, NumberingConflict) {
  // A conflict needs different keys under the same issuer, model, series and number. The two
  // copies of 101 share one key, so they are not one, and 104 is reported even though one of its
  // two notes is cancelled.
  ASSERT_EQ(r.ConflitosNumeracao.size(), 1u);
  const TConflitoNumeracao& c = r.ConflitosNumeracao[0];
  EXPECT_EQ(c.cnpj_emitente, docs::kCnpj);
  EXPECT_EQ(c.modelo, 65);
  EXPECT_EQ(c.serie, 1);
  EXPECT_EQ(c.numero, 104);
  EXPECT_EQ(c.Chaves, (std::vector<std::string>{K104, K104b}));
}

// 101-104 and 110 present: 105-107 voided (homologated), 108 only asked
// for, so missing with 109.
TEST_F(PastaAuditada, GapsSplitByTheVoidingThatCoversThem) {
  std::vector<TLacuna> serie1;
  for (const TLacuna& l : r.Lacunas)
    if (l.modelo == 65 && l.serie == 1) serie1.push_back(l);
  // The hole between 104 and 110 is 105-109, split where the voiding ends: 105-107 and 108-109.
  // The cancelled 102, 103 and 104 still occupy their numbers, and the cancellation of the absent
  // 999 does not stretch the series, or 111-998 would show up as a third gap.
  ASSERT_EQ(serie1.size(), 2u);
  EXPECT_EQ(serie1[0].inicio, 105);
  EXPECT_EQ(serie1[0].fim, 107);
  EXPECT_TRUE(serie1[0].Inutilizada);
  ASSERT_TRUE(serie1[0].Arquivo);
  EXPECT_EQ(ArquivoDe(*serie1[0].Arquivo), "a105_107_inut.xml");
  EXPECT_EQ(serie1[1].inicio, 108);
  EXPECT_EQ(serie1[1].fim, 109);
  EXPECT_FALSE(serie1[1].Inutilizada);
  EXPECT_FALSE(serie1[1].Arquivo);
}

TEST_F(PastaAuditada, CancellationsWithoutTheirDocument) {
  // The other cancellations find their documents in the folder, and C1 is matched through S1, the
  // sale it names.
  ASSERT_EQ(r.EventosSemDocumento.size(), 1u);
  EXPECT_EQ(r.EventosSemDocumento[0].chave, KFora);
  EXPECT_EQ(r.EventosSemDocumento[0].tpEvento, "110111");
  EXPECT_EQ(r.EventosSemDocumento[0].cStat, 135);
  EXPECT_EQ(ArquivoDe(r.EventosSemDocumento[0].Arquivo), "c_fora.xml");
}

TEST_F(PastaAuditada, TotalsEachKeyOnceTestEnvironmentApart) {
  const TTotais& t = r.Totais;
  // The kinds add up to the files read: 8 + 2 + 1 + 3 + 1 + 2 + 1 + 1 + 1 = 20. The 8 include the
  // second copy of 101 and the test environment note.
  EXPECT_EQ(t.Arquivos[tqNFCe], 8u);
  EXPECT_EQ(t.Arquivos[tqCFe], 2u);
  EXPECT_EQ(t.Arquivos[tqCFeCancelamento], 1u);
  // a101_pedido.xml, a102_canc.xml and c_fora.xml: the kind follows the type of event, so the
  // unanswered request is counted here although it cancels nothing.
  EXPECT_EQ(t.Arquivos[tqEventoCancelamento], 3u);
  EXPECT_EQ(t.Arquivos[tqEvento], 1u);
  EXPECT_EQ(t.Arquivos[tqInutilizacao], 2u);
  EXPECT_EQ(t.Arquivos[tqResumo], 1u);
  EXPECT_EQ(t.Arquivos[tqDesconhecido], 1u);
  EXPECT_EQ(t.Arquivos[tqErro], 1u);
  // Keys, not files: 4 authorised, 4 cancelled and 1 from the test environment.
  EXPECT_EQ(t.Documentos, 9u);
  // Authorised: 101 (once), 104b, 110, S2.
  EXPECT_EQ(t.PorSituacao[stAutorizada].quantidade, 4u);
  // 10.00 + 41.00 + 50.00 + 7.00, with the copy of 101 left out.
  EXPECT_EQ(t.PorSituacao[stAutorizada].valor.ToString4(), "108.0000");
  EXPECT_EQ(t.ValorAutorizado.ToString4(), "108.0000");
  EXPECT_EQ(t.PorSituacao[stCancelada].quantidade, 4u);  // 102, 103, 104, S1
  // 20.00 + 30.00 + 40.00 + 15.90.
  EXPECT_EQ(t.PorSituacao[stCancelada].valor.ToString4(), "105.9000");
  EXPECT_EQ(t.Homologacao.quantidade, 1u);
  EXPECT_EQ(t.Homologacao.valor.ToString4(), "99.0000");
  // 101, 102, 103, 104, 104b and 110: cancelled notes are included, and both keys of number 104
  // count.
  EXPECT_EQ(t.PorModeloSerie.at({65, 1}).quantidade, 6u);
  EXPECT_FALSE(t.PorModeloSerie.count({65, 9}));  // test environment only
  // These six and the two CF-e. 104b is among them although its key was built with "2407", so the
  // day does not come from the key.
  EXPECT_EQ(t.PorDia.at(EncodeDate(2024, 6, 10)).quantidade, 8u);
  for (const TSoma& s : t.PorConciliacao) EXPECT_EQ(s.quantidade, 0u);
}

#ifdef TESSARIN_ZIP
// An archive with a subfolder: its ".xml" members are read, named after it.
void CriarZip(const std::filesystem::path& caminho,
              const std::vector<std::pair<std::string, std::string>>& membros) {
#ifdef _WIN32
  // On Windows the path is made of wide characters, which zip_open does not take, so the archive
  // is opened through a source made from the wide path. Start 0 and length -1 mean the whole file.
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_win32w_create(caminho.c_str(), 0, -1, &erro);
  ASSERT_NE(fonte, nullptr);
  zip_t* z = zip_open_from_source(fonte, ZIP_CREATE | ZIP_TRUNCATE, &erro);
#else
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
#endif
  ASSERT_NE(z, nullptr);
  for (const auto& [nome, conteudo] : membros) {
    // The last argument, 0, leaves the buffer with the caller: libzip reads it only when zip_close
    // writes the archive, so membros must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(z, conteudo.data(), conteudo.size(), 0);
    // Once the member is added, the archive owns the source, so it is not freed here.
    ASSERT_GE(zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

TEST(Zip, MembersOfAnArchiveWithASubfolder) {
  docs::Pasta p;
  std::string nfe = NFe(K101, 101, "10.00"), canc = docs::ProcEvento(K101, "110111", 135);
  CriarZip(
      p.Caminho() / "mes.zip",
      {{"junho/", ""}, {"junho/nota.xml", nfe}, {"junho/canc.XML", canc}, {"leiame.txt", "x"}});
  p.Escrever("quebrado.zip", "PK isto não é um zip");
  TListaAuditoria lista = ListarFontes({p.Caminho()}, false);
  TResultadoAuditoria r = Auditar(lista);
  std::string base = p.Caminho().generic_string();
  // One entry for the broken archive and two for the members of mes.zip; the "junho/" folder entry
  // and leiame.txt give none.
  ASSERT_EQ(r.Arquivos.size(), 3u);
  // It stands first although mes.zip precedes it by name.
  EXPECT_EQ(r.Arquivos[0].Tipo, tqErro);  // the archive that cannot be opened
  EXPECT_EQ(r.Arquivos[0].Fonte.Nome, base + "/quebrado.zip");
  EXPECT_NE(r.Arquivos[0].Erro->find("quebrado.zip"), std::string::npos);
  // Members keep the order of the archive: by name, canc.XML would come before nota.xml. Its
  // upper-case extension is accepted too.
  EXPECT_EQ(r.Arquivos[1].Fonte.Nome, base + "/mes.zip/junho/nota.xml");
  EXPECT_EQ(r.Arquivos[1].Tipo, tqNFCe);
  EXPECT_EQ(r.Arquivos[2].Fonte.Nome, base + "/mes.zip/junho/canc.XML");
  EXPECT_EQ(r.Arquivos[2].Tipo, tqEventoCancelamento);
  ASSERT_EQ(r.Documentos.size(), 1u);
  // The proof may sit in another member than the note it cancels.
  EXPECT_EQ(r.Documentos[0].situacao, stCancelada);
}

#endif

TEST(Pastas, SubfoldersOnlyWhenRecursiveAndSeveralFolders) {
  docs::Pasta p, q;
  p.Escrever("a.xml", NFe(K101, 101, "10.00"));
  p.Escrever("sub/b.xml", NFe(K102, 102, "20.00"));
  p.Escrever(".oculta/c.xml", NFe(K103, 103, "30.00"));
  q.Escrever("d.xml", NFe(K104, 104, "40.00"));
  // Only a.xml: without recursion, sub is not entered.
  EXPECT_EQ(Auditar(ListarFontes({p.Caminho()}, false)).Arquivos.size(), 1u);
  TResultadoAuditoria r = Auditar(ListarFontes({p.Caminho(), q.Caminho()}, true));
  // a.xml, sub/b.xml and d.xml: the folder whose name starts with a dot is skipped even when
  // recursive, and the folders are read in the order given.
  ASSERT_EQ(r.Arquivos.size(), 3u);
  EXPECT_EQ(r.Arquivos[1].Fonte.Nome, p.Caminho().generic_string() + "/sub/b.xml");
  EXPECT_EQ(r.Arquivos[2].Fonte.Nome, q.Caminho().generic_string() + "/d.xml");
  EXPECT_EQ(r.Pastas.size(), 2u);
}

TEST(Pastas, EmptyAndMissingFolders) {
  docs::Pasta p;
  p.Escrever("a.txt", "x");
  // A folder without anything to read gives an empty list, while one that does not exist throws.
  EXPECT_TRUE(ListarFontes({p.Caminho()}, true).Vazia());
  EXPECT_THROW(ListarFontes({p.Caminho() / "nao_existe"}, false), EFOpenError);
}

TEST(Progresso, ReportedPerFileAndCancellationStops) {
  docs::Pasta p;
  for (int i = 1; i <= 5; ++i)  // one digit: GCC 12 warns falsely on "n" + to_string(i)
    p.Escrever(std::string("n0.xml").replace(1, 1, std::to_string(i)),
               NFe(docs::Chave(65, 1, i), i, "1.00"));
  TListaAuditoria lista = ListarFontes({p.Caminho()}, false);
  std::atomic<bool> cancelar{false};
  std::vector<std::pair<std::size_t, std::size_t>> chamadas;
  TOpcoesAuditoria o;
  // The audit gets only a pointer, so cancelar has to outlive the call to Auditar.
  o.Cancelar = &cancelar;
  // Asks for cancellation from inside the second call. The list is filled without a lock, so the
  // calls must come one at a time, as the exact sequence expected below also requires.
  o.Progresso = [&](std::size_t feitos, std::size_t total) {
    chamadas.emplace_back(feitos, total);
    if (feitos == 2) cancelar = true;
  };
  TResultadoAuditoria r = Auditar(lista, o);
  EXPECT_TRUE(r.Cancelada);
  // Stopping keeps what was read: two of the five files and their two documents are in the result,
  // and no third call is made.
  EXPECT_EQ(r.Arquivos.size(), 2u);
  EXPECT_EQ(r.Documentos.size(), 2u);
  EXPECT_EQ(chamadas, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 5}, {2, 5}}));
}

// The real documents of other projects, read as one folder: nothing stops,
// every file is classified, and what is known of them is found.
TEST(Amostras, WholeFolderReadAndClassified) {
  EXIGIR_AMOSTRAS();
  const std::filesystem::path pasta = amostras::Pasta();
  TResultadoAuditoria r = Auditar(ListarFontes({pasta}, true));
  std::size_t xml = 0;
  // Counted separately from ListarFontes, so that a sample the listing misses shows up as a
  // difference.
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file() && e.path().extension() == ".xml") ++xml;
  ASSERT_EQ(r.Arquivos.size(), xml);
  // Looks files up by bare name, whatever their subfolder. The pointers go into r.Arquivos, so r
  // must not change while the map is used, and at() throws if a named sample is absent.
  std::map<std::string, const TArquivoAuditado*> porNome;
  for (const TArquivoAuditado& a : r.Arquivos)
    porNome[std::filesystem::path(a.Fonte.Nome).filename().string()] = &a;
  auto tipo = [&](const std::string& nome) { return std::string(Nome(porNome.at(nome)->Tipo)); };
  EXPECT_EQ(tipo("nfephp-org_sped-da__cancelada_55_new.xml"), "nfe");
  EXPECT_EQ(tipo("nfephp-org_sped-da__NFCeProd1.xml"), "nfce");
  EXPECT_EQ(tipo("nfephp-org_sped-nfe__req_envialote.xml"), "nfe");
  EXPECT_EQ(tipo("base4sistemas_satextrato__cfe_venda.xml"), "cfe");
  EXPECT_EQ(tipo("base4sistemas_satextrato__cfe_cancelamento.xml"), "cfe-cancelamento");
  EXPECT_EQ(tipo("akretion_nfelib__41080676472349000430550010000001041671821888-ped-inu.xml"),
            "inutilizacao");
  EXPECT_EQ(tipo("nfephp-org_sped-da__110110-53181011028793000173550010000066701204276800-1-"
                 "procEventoNfe.xml"),
            "evento");
  // A single file may hold several documents; this one has three.
  EXPECT_EQ(
      porNome
          .at("vinifred1003_CfeSatProcessor__CFe35241260892858000130590014453640107209784400.xml")
          ->Documentos,
      3u);
  // The appended retEvento and the CFeCanc prove their documents' cancellation.
  auto doc = [&](const std::string& chave) {
    return *std::find_if(r.Documentos.begin(), r.Documentos.end(),
                         [&](const auto& d) { return d.chave == chave; });
  };
  TDocumentoAuditado nfe = doc("35210258716523000119550000000573661346317847");
  EXPECT_EQ(nfe.situacao, stCancelada);
  EXPECT_EQ(nfe.evidencia->Prova, pvRetEvento);
  EXPECT_EQ(nfe.valor.ToString4(), "581.5500");
  TDocumentoAuditado venda = doc("35150808723218000186599000040190000241114257");
  EXPECT_EQ(venda.situacao, stCancelada);
  EXPECT_EQ(venda.evidencia->Prova, pvCFeCanc);
  // ADD_FAILURE does not end the test, so every file that could not be read is listed with its
  // error.
  for (const TArquivoAuditado& a : r.Arquivos)
    if (a.Tipo == tqErro) ADD_FAILURE() << a.Fonte.Nome << ": " << *a.Erro;
}

}  // namespace
