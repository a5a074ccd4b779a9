// The document set: defaults of a new document, loading files, streams and
// texts, cutting a text into documents and preparing each for the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "comum/AmostrasCompartilhadas.h"
#include "comum/NomesDeCasos.h"
#include "nfe/NFeNotasFiscais.h"
#include "xml/Erros.h"
#include "xml/PreparacaoXml.h"

namespace {

using nfe::NotaFiscal;
using nfe::TComponenteNFe;

// Both folders are compile-time macros, so the build has to define them for this target. The
// fixtures are used by the tests themselves, the samples by the parameterised test at the end.
const std::filesystem::path kFixtures = TESSARIN_FIXTURES_DIR;
const std::filesystem::path kAmostras = TESSARIN_SAMPLES_DIR;

// The result is a view of text held by the document's reader, so use it while that document is
// alive. A test that keeps the text longer copies it into a Texto first.
TextoView TextoDoLeitor(NotaFiscal& nota) {
  return nota.NFeR().Leitor().Arquivo();
}

// A small bare NFe with its default namespace declaration.
std::string NFe(const std::string& id, const std::string& xNome, const std::string& vNF) {
  // The arguments go in unescaped, which later tests rely on to smuggle entities and extra
  // elements in through the name. The Id gets the prefix "NFe", so id "1" is read back as "NFe1".
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + id +
         "\" versao=\"4.00\"><emit><xNome>" + xNome + "</xNome></emit><total><ICMSTot><vNF>" + vNF +
         "</vNF></ICMSTot></total></infNFe></NFe>";
}

class NotasFiscaisTest : public ::testing::Test {
 protected:
  TComponenteNFe componente;
  // The reference binds to a member of componente, so componente has to be declared first.
  // GoogleTest builds a new fixture for each test, so each one starts with an empty set.
  nfe::TNotasFiscais& notas = componente.NotasFiscais;

  // T turns UTF-8 into the text type before loading. A test that needs one character per byte
  // calls LoadFromString with Widen instead.
  bool CarregarTexto(const std::string& utf8) { return notas.LoadFromString(T(utf8)); }
  bool CarregarArquivo(const char* nome) { return notas.LoadFromFile(kFixtures / nome); }
};

TEST_F(NotasFiscaisTest, NewDocumentsTakeTheComponentSettings) {
  const NotaFiscal& padrao = notas.Add();
  const nfe::TNFe& nfe = padrao.NFe();
  // Comparing addresses shows that the document refers to the component's own settings object and
  // not to a copy of it.
  EXPECT_EQ(&padrao.Configuracoes(), &componente.Configuracoes);
  EXPECT_EQ(nfe.Ide.modelo, 65);
  EXPECT_EQ(nfe.infNFe.Versao(), 4.0);
  EXPECT_EQ(nfe.Ide.tpNF, tnSaida);
  EXPECT_EQ(nfe.Ide.indPag, ipVista);
  EXPECT_EQ(nfe.Ide.verProc, u"Tessarin");
  EXPECT_EQ(nfe.Ide.tpAmb, taHomologacao);
  EXPECT_EQ(nfe.Ide.tpEmis, teNormal);
  // No printer is attached to the component here; the next test attaches one and expects its print
  // layout instead.
  EXPECT_EQ(nfe.Ide.tpImp, tiSemGeracao);
  EXPECT_EQ(nfe.Emit.EnderEmit.nro, u"SEM NUMERO");
  EXPECT_EQ(nfe.Emit.EnderEmit.xPais, u"BRASIL");
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(nfe.Dest.EnderDest.xPais, u"BRASIL");
  EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
  EXPECT_TRUE(padrao.NomeArq().empty());
}

TEST_F(NotasFiscaisTest, NewDocumentsFollowChangedSettingsAndAnAttachedPrinter) {
  // Each row pairs the two settings with the numbers a new document must show for them, such as
  // moNFCe with ve310 giving model 65 and version 3.1.
  const struct {
    TModeloDF modelo;
    TVersaoDF versao;
    int mod;
    double versaoLida;
  } casos[] = {{moNFe, ve200, 55, 2.0}, {moNFe, ve300, 55, 3.0}, {moNFCe, ve310, 65, 3.1}};
  const nfe::TDANFE danfe{tiPaisagem};
  // The component is given an address, so danfe has to stay alive through the calls of Add below.
  componente.DANFE = &danfe;
  componente.Configuracoes.Geral.FormaEmissao = teOffLine;
  componente.Configuracoes.WebServices.Ambiente = taProducao;
  for (const auto& caso : casos) {
    componente.Configuracoes.Geral.ModeloDF = caso.modelo;
    componente.Configuracoes.Geral.VersaoDF = caso.versao;
    // The settings change between the calls, so each round checks that Add takes the values in
    // force at that moment. The set is not cleared and grows to three documents.
    const nfe::TNFe& nfe = notas.Add().NFe();
    EXPECT_EQ(nfe.Ide.modelo, caso.mod);
    // EXPECT_EQ compares doubles exactly, so the version has to come out as the very value of the
    // literal 3.1, not merely close to it.
    EXPECT_EQ(nfe.infNFe.Versao(), caso.versaoLida);
    EXPECT_EQ(nfe.Ide.tpImp, tiPaisagem);
    EXPECT_EQ(nfe.Ide.tpEmis, teOffLine);
    EXPECT_EQ(nfe.Ide.tpAmb, taProducao);
  }
}

TEST_F(NotasFiscaisTest, GetItemOutsideTheSetRaises) {
  notas.Add();
  EXPECT_NO_THROW(notas.GetItem(0));
  try {
    // Positions count from 0, so with one document 1 is the first position outside the set.
    notas.GetItem(1);
    FAIL() << "no exception";
  } catch (const EArgumentOutOfRange& e) {
    EXPECT_STREQ(e.what(), "Argument out of range");
  }
  notas.Clear();
  EXPECT_EQ(notas.Count(), 0u);
  EXPECT_THROW(notas.GetItem(0), EArgumentOutOfRange);
}

TEST_F(NotasFiscaisTest, WrappedDocumentKeepsItsProtocolAndThePath) {
  const std::filesystem::path caminho = kFixtures / "nfeproc_310_utf8.xml";
  ASSERT_TRUE(notas.LoadFromFile(caminho));
  ASSERT_EQ(notas.Count(), 1u);
  NotaFiscal& nota = notas.GetItem(0);
  EXPECT_EQ(nota.NomeArq(), caminho.u16string());
  EXPECT_EQ(nota.NFe().Ide.nNF, 1);
  EXPECT_EQ(nota.NFe().infNFe.ID, u"NFe35240512345678000190650010000000011000000011");
  // The raw value counts ten-thousandths: 155000 is 15.50.
  EXPECT_EQ(nota.NFe().Total.ICMSTot.vNF, Currency::FromRaw(155000));
  // Declared UTF-8: decoded, and the declaration gone from the document.
  EXPECT_EQ(nota.NFe().Emit.xNome, u"Padaria Pão & Açúcar");
  EXPECT_EQ(nota.NFe().Dest.xNome, u"José da Conceição");
  EXPECT_EQ(nota.NFe().Dest.indIEDest, inNaoContribuinte);
  // The line break after the declaration stays.
  EXPECT_EQ(TextoDoLeitor(nota).rfind(u"\n<nfeProc versao=\"3.10\"><NFe><infNFe", 0), 0u);
  // The document's text runs on past </NFe> to the end of the wrapper, which is how the protocol
  // stays with it.
  EXPECT_NE(TextoDoLeitor(nota).find(u"</protNFe></nfeProc>"), Texto::npos);
  // The kept copy: its UTF-8 bytes behind one UTF-8 declaration.
  EXPECT_EQ(nota.XMLOriginal().rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc", 0),
            0u);
  // The kept copy holds one character per UTF-8 byte, so "ã" appears as the two characters C3 and
  // A3, while the fields read above have it as one.
  EXPECT_NE(nota.XMLOriginal().find(Widen("Padaria P\xC3\xA3o")), Texto::npos);
  EXPECT_TRUE(nota.XMLAssinado().empty());
}

// The path's text is made when first asked for; a name set before that wins.
TEST_F(NotasFiscaisTest, ANameSetAfterLoadingReplacesThePath) {
  const std::filesystem::path caminho = kFixtures / "duas_nfe.xml";
  ASSERT_TRUE(notas.LoadFromFile(caminho));
  ASSERT_EQ(notas.Count(), 2u);
  // The name is set before NomeArq is first called on this document, so the path must not
  // overwrite it when the name is asked for.
  notas.GetItem(0).SetNomeArq(u"outro.xml");
  EXPECT_EQ(notas.GetItem(0).NomeArq(), u"outro.xml");
  EXPECT_EQ(notas.GetItem(1).NomeArq(), caminho.u16string());
  EXPECT_EQ(notas.GetItem(1).NomeArq(), caminho.u16string());  // asked again
  // An empty name counts as a name that was set: NomeArq must return it and not fall back to the
  // path.
  notas.GetItem(1).SetNomeArq(u"");
  EXPECT_TRUE(notas.GetItem(1).NomeArq().empty());
}

// Without the original kept, the documents read the same and keep no copy,
// the last of a file included (it takes the file's bytes over).
TEST_F(NotasFiscaisTest, WithoutTheOriginalTheDocumentsReadTheSame) {
  // The first file holds one document and the second holds two, so a document that is not the last
  // of its file is covered as well.
  for (const char* nome : {"nfeproc_310_utf8.xml", "duas_nfe.xml"}) {
    SCOPED_TRACE(nome);
    TComponenteNFe semOriginal, nada;
    semOriginal.Configuracoes.Leitura.ManterOriginal = false;
    // A document that was never loaded supplies the value that stands for "no copy kept", so the
    // test does not assume what that value is.
    const Texto nenhumOriginal = nada.NotasFiscais.Add().XMLOriginal();
    ASSERT_TRUE(CarregarArquivo(nome));
    ASSERT_TRUE(semOriginal.NotasFiscais.LoadFromFile(kFixtures / nome));
    ASSERT_EQ(semOriginal.NotasFiscais.Count(), notas.Count());
    for (std::size_t i = 0; i < notas.Count(); ++i) {
      const nfe::TNFe& esperada = notas.GetItem(i).NFe();
      NotaFiscal& nota = semOriginal.NotasFiscais.GetItem(i);
      EXPECT_EQ(nota.NFe().infNFe.ID, esperada.infNFe.ID);
      EXPECT_EQ(nota.NFe().Ide.nNF, esperada.Ide.nNF);
      EXPECT_EQ(nota.NFe().Emit.xNome, esperada.Emit.xNome);
      EXPECT_EQ(nota.NFe().Total.ICMSTot.vNF, esperada.Total.ICMSTot.vNF);
      EXPECT_EQ(TextoDoLeitor(nota), TextoDoLeitor(notas.GetItem(i)));
      // Without this check the comparison would also pass if neither component kept the original.
      EXPECT_NE(notas.GetItem(i).XMLOriginal().find(u"<infNFe"), Texto::npos);
      EXPECT_EQ(nota.XMLOriginal(), nenhumOriginal);
      EXPECT_TRUE(nota.XMLAssinado().empty());
    }
    // Loading appends, and notas lives through both rounds. Uncleared, it would hold 1 + 2 = 3
    // documents in the second round against the 2 of the new semOriginal.
    notas.Clear();
  }
}

TEST_F(NotasFiscaisTest, TwoDocumentsOfOneFileLoadInFileOrder) {
  ASSERT_TRUE(CarregarArquivo("duas_nfe.xml"));
  ASSERT_EQ(notas.Count(), 2u);
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"Loja Um");
  EXPECT_EQ(notas.GetItem(1).NFe().Emit.xNome, u"Loja Dois");
  EXPECT_EQ(notas.GetItem(1).NFe().Ide.nNF, 2);
  // Calling rfind with position 0 can match only at the very start, so a result of 0 means "begins
  // with". The same idiom is used throughout these tests.
  EXPECT_EQ(TextoDoLeitor(notas.GetItem(1)).rfind(u"<NFe><infNFe", 0), 0u);
  EXPECT_EQ(notas.GetItem(1).NomeArq(), notas.GetItem(0).NomeArq());
}

TEST_F(NotasFiscaisTest, UndeclaredUtf8KeepsItsBytesAsSeparateCharacters) {
  ASSERT_TRUE(CarregarArquivo("nfce_400_sem_declaracao.xml"));
  // With no declaration the bytes are not decoded: "ç" is C3 A7 in UTF-8 and arrives as the two
  // characters "Ã§".
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, Widen("A\xC3\xA7ougue Boi Bom"));
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.EnderEmit.xMun, Widen("S\xC3\xA3o Paulo"));
}

TEST_F(NotasFiscaisTest, ALaterDocumentWithItsOwnUtf8DeclarationIsDecodedTwice) {
  ASSERT_TRUE(CarregarArquivo("duas_nfe_utf8_declaradas.xml"));
  ASSERT_EQ(notas.Count(), 2u);
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"Café Um");
  // The first decoding turns C3 A9 into "é", which is the single byte E9 once the document is cut.
  // Its own declaration then has it decoded again, and E9 followed by a blank is not valid UTF-8,
  // so U+FFFD takes its place.
  EXPECT_EQ(notas.GetItem(1).NFe().Emit.xNome, u"Caf\uFFFD Dois");
  EXPECT_EQ(notas.GetItem(1).NFe().Ide.nNF, 2);
}

TEST_F(NotasFiscaisTest, Iso88591FileKeepsItsBytesAndItsDeclaration) {
  ASSERT_TRUE(CarregarArquivo("nfe_200_iso88591.xml"));
  NotaFiscal& nota = notas.GetItem(0);
  EXPECT_EQ(nota.NFe().Emit.xNome, u"Ótica Visão");
  EXPECT_EQ(nota.NFe().infNFe.Versao(), 2.0);
  EXPECT_EQ(nota.NFe().Ide.hSaiEnt, EncodeTime(8, 9, 10));
  EXPECT_EQ(TextoDoLeitor(nota).rfind(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0), 0u);
  // The UTF-8 declaration is put in front of the kept copy while the ISO-8859-1 one stays, so this
  // copy begins with two declarations.
  EXPECT_EQ(
      nota.XMLOriginal().rfind(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml version=\"1.0\" "
                               u"encoding=\"ISO-8859-1\"?>",
                               0),
      0u);
}

struct CasoArquivo {
  const char* arquivo;
  const char* mensagem;  // nullptr: loads
  // The Id expected after the load, also for a row whose load fails.
  const char16_t* id;
};

class NotasFiscaisAtributos : public NotasFiscaisTest,
                              public ::testing::WithParamInterface<CasoArquivo> {};

TEST_P(NotasFiscaisAtributos, ChecksTheInfNFeAttributes) {
  const CasoArquivo& caso = GetParam();
  if (caso.mensagem) {
    try {
      CarregarArquivo(caso.arquivo);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      // EXPECT_STREQ compares bytes, so the accented letters of the message must have the same
      // encoding as the literals in the table.
      EXPECT_STREQ(e.what(), caso.mensagem);
    }
  } else {
    EXPECT_TRUE(CarregarArquivo(caso.arquivo));
  }
  ASSERT_EQ(notas.Count(), 1u);  // a failing document stays, partly read
  // The Id is stored before the checks raise: "NFeABCDEF" can be read here although the message
  // says that the attribute Id was not found.
  EXPECT_EQ(notas.GetItem(0).NFe().infNFe.ID, caso.id);
}

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand in the same
// namespace as the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasoArquivo& c, std::ostream* os) {
  casos::Imprimir(c.arquivo, os);
}

// Test names must be unique and made of letters, digits and underscores. The file names contain
// dots, so casos::Nome makes the test name from the index and the file name.
INSTANTIATE_TEST_SUITE_P(
    Casos, NotasFiscaisAtributos,
    ::testing::Values(CasoArquivo{"nfe_id_apostrofos.xml", nullptr,
                                  u"NFe35240512345678000190650010000000011000000011"},
                      CasoArquivo{"nfe_id_sem_digitos.xml", "Não encontrei o atributo: Id",
                                  u"NFeABCDEF"},
                      CasoArquivo{"nfe_sem_versao.xml", "Não encontrei o atributo: versao",
                                  u"NFe35240512345678000190650010000000011000000011"}),
    [](const auto& info) { return casos::Nome(info.index, info.param.arquivo); });

TEST_F(NotasFiscaisTest, NonNFeFileLoadsNothing) {
  EXPECT_FALSE(CarregarArquivo("nao_nfe.xml"));
  EXPECT_EQ(notas.Count(), 0u);
  EXPECT_THROW(notas.GetItem(0), EArgumentOutOfRange);
}

TEST_F(NotasFiscaisTest, LoadingAgainAppendsAndKeepsEarlierPaths) {
  ASSERT_TRUE(CarregarArquivo("nfe_id_apostrofos.xml"));
  ASSERT_TRUE(CarregarArquivo("duas_nfe.xml"));
  ASSERT_EQ(notas.Count(), 3u);
  EXPECT_EQ(notas.GetItem(0).NomeArq(), (kFixtures / "nfe_id_apostrofos.xml").u16string());
  EXPECT_EQ(notas.GetItem(2).NomeArq(), (kFixtures / "duas_nfe.xml").u16string());
  // The result tells whether the set holds documents after the call, not whether this file added
  // one. The same file gives false on an empty set in the test above.
  EXPECT_TRUE(CarregarArquivo("nao_nfe.xml"));  // something was loaded before
  EXPECT_EQ(notas.Count(), 3u);
  // A file that adds no document names none of the earlier ones.
  EXPECT_EQ(notas.GetItem(2).NomeArq(), (kFixtures / "duas_nfe.xml").u16string());
}

TEST_F(NotasFiscaisTest, AFileThatCannotBeOpenedNamesPathAndCause) {
  // This document is there so that the count at the end can show that a failed opening neither
  // adds nor removes anything.
  notas.Add();
  // The folder does exist, so checking for existence alone would not catch it.
  for (const std::filesystem::path& caminho :
       {kFixtures / "nao_existe.xml", kFixtures}) {  // a missing file, a folder
    try {
      notas.LoadFromFile(caminho);
      FAIL() << "no exception for " << caminho;
    } catch (const EFOpenError& e) {
      const std::string mensagem = e.what();
      EXPECT_NE(mensagem.find(caminho.string()), std::string::npos) << mensagem;
      // The wording of the cause is not compared: the message just has to be more than 35
      // characters longer than the path.
      EXPECT_GT(mensagem.size(), caminho.string().size() + 35) << "no cause: " << mensagem;
    }
  }
  EXPECT_EQ(notas.Count(), 1u);
}

#ifndef _WIN32
// Folders copied from old Windows machines keep Latin-1 names ("Mar\xE7o").
TEST_F(NotasFiscaisTest, AFileNameThatIsNotUtf8StillLoads) {
  const auto pasta = std::filesystem::temp_directory_path() / "tessarin-nome-latin1";
  std::filesystem::create_directories(pasta);
  // The escape ends at "o", which is not a hexadecimal digit, so the name holds the single byte
  // E7. On its own that byte is not valid UTF-8.
  const std::filesystem::path caminho = pasta / std::string("Mar\xE7o.xml");
  // Overwriting lets the test run again when an interrupted run has left its copy in the temporary
  // folder.
  std::filesystem::copy_file(kFixtures / "nfce_tipica.xml", caminho,
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(notas.LoadFromFile(caminho));
  EXPECT_NE(notas.GetItem(0).NomeArq().find(u"Março.xml"), Texto::npos);
  std::filesystem::remove_all(pasta);
}
#endif

TEST_F(NotasFiscaisTest, StreamsAreReadFromTheirStartWithoutAPath) {
  std::istringstream fluxo(NFe("123", "Loja", "9.90"));
  // A loader that read from the current position would find nothing here, so a successful load
  // shows that it goes back to the start.
  fluxo.seekg(0, std::ios::end);
  ASSERT_TRUE(notas.LoadFromStream(fluxo));
  EXPECT_EQ(notas.GetItem(0).NFe().Total.ICMSTot.vNF, Currency::FromRaw(99000));
  EXPECT_TRUE(notas.GetItem(0).NomeArq().empty());
}

struct CasoCorte {
  const char* descricao;
  std::string texto;
  // The number of documents expected; 0 also means that the load has to return false.
  std::size_t documentos;
  const char16_t* inicioDoPrimeiro;  // start of the first document's reader text
};

class NotasFiscaisCorte : public NotasFiscaisTest,
                          public ::testing::WithParamInterface<CasoCorte> {};

TEST_P(NotasFiscaisCorte, CutsTheTextIntoDocuments) {
  const CasoCorte& caso = GetParam();
  EXPECT_EQ(CarregarTexto(caso.texto), caso.documentos > 0);
  ASSERT_EQ(notas.Count(), caso.documentos);
  // With no document in the set, GetItem(0) would raise.
  if (caso.documentos == 0) return;
  EXPECT_EQ(TextoDoLeitor(notas.GetItem(0)).rfind(caso.inicioDoPrimeiro, 0), 0u)
      << TextoToUtf8(TextoDoLeitor(notas.GetItem(0)));
}

const std::string kProt = "<protNFe><infProt><cStat>100</cStat></infProt></protNFe>";

void PrintTo(const CasoCorte& c, std::ostream* os) {
  casos::Imprimir(c.descricao, os);
}

// The bare-then-wrapped case gives one document because its cut runs to </nfeProc>, past the
// nearer </NFe>. After </procNFe>, by contrast, the bare NFe that follows becomes a second
// document. The line break at the end of the last case adds no third one. The descriptions serve
// directly as test names, so they must be unique and contain no blanks.
INSTANTIATE_TEST_SUITE_P(
    Casos, NotasFiscaisCorte,
    ::testing::Values(
        CasoCorte{"NoClosingTag", "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\">", 0, u""},
        CasoCorte{"TextBeforeTravelsAlong", "lixo " + NFe("1", "A", "1"), 1, u"lixo <NFe>"},
        CasoCorte{"TextAfterIsDropped", NFe("1", "A", "1") + " resto sem fim", 1, u"<NFe>"},
        CasoCorte{"Wrapped", "<nfeProc>" + NFe("1", "A", "1") + kProt + "</nfeProc>", 1,
                  u"<nfeProc><NFe>"},
        CasoCorte{"OldWrapper",
                  "<procNFe>" + NFe("1", "A", "1") + kProt + "</procNFe>" + NFe("2", "B", "2"), 2,
                  u"<procNFe><NFe>"},
        CasoCorte{"BareThenWrappedShareTheFirstDocument",
                  NFe("1", "A", "1") + "\n<nfeProc>" + NFe("2", "B", "2") + kProt + "</nfeProc>", 1,
                  u"<NFe><infNFe Id=\"NFe1\""},
        CasoCorte{"BlanksAndControlsBetweenDocuments",
                  NFe("1", "A", "1") + " \r\n\t\x01" + NFe("2", "B", "2") + "\r\n", 2, u"<NFe>"}),
    [](const auto& info) { return std::string(info.param.descricao); });

TEST_F(NotasFiscaisTest, TheSecondOfTwoDocumentsStartsAtItsFirstNonBlank) {
  // The control character 01 is skipped like the blanks; otherwise the second text would begin
  // with it.
  ASSERT_TRUE(CarregarTexto(NFe("1", "A", "1") + " \r\n\t\x01" + NFe("2", "B", "2")));
  EXPECT_EQ(TextoDoLeitor(notas.GetItem(1)).rfind(u"<NFe><infNFe Id=\"NFe2\"", 0), 0u);
  EXPECT_EQ(notas.GetItem(1).NFe().Emit.xNome, u"B");
}

TEST_F(NotasFiscaisTest, EntitiesAreDecodedBeforeTheReaderSeesTheText) {
  ASSERT_TRUE(CarregarTexto(NFe("1", "A &lt;B&gt; &amp;amp; &eacute;", "1")));
  // "&amp;amp;" ends as a bare "&", so it is replaced twice: first to "&amp;", then to "&". The
  // decoded "<B>" stays part of the value and does not cut it short.
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"A <B> & é");
}

TEST_F(NotasFiscaisTest, OnlyTheExactDefaultNamespaceDeclarationIsRemoved) {
  const char* kNs = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  ASSERT_TRUE(
      CarregarTexto(std::string("<nfeProc versao=\"4.00\" ") + kNs + "><NFe " + kNs +
                    " xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" "
                    "versao=\"4.00\"></infNFe><Signature "
                    "xmlns=\"http://www.w3.org/2000/09/xmldsig#\"></Signature></NFe><protNFe " +
                    "xmlns='http://www.portalfiscal.inf.br/nfe'>" + "</protNFe></nfeProc>"));
  // The blank before a removed declaration goes with it, so versao="4.00" is followed directly by
  // ">". The prefixed declaration, the one of the Signature and the one in apostrophes differ from
  // the exact form and stay.
  EXPECT_EQ(
      TextoDoLeitor(notas.GetItem(0)),
      u"<nfeProc versao=\"4.00\"><NFe xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
      u"Id=\"NFe1\" versao=\"4.00\"></infNFe><Signature "
      u"xmlns=\"http://www.w3.org/2000/09/xmldsig#\"></Signature></NFe><protNFe "
      u"xmlns='http://www.portalfiscal.inf.br/nfe'></protNFe></nfeProc>");
  EXPECT_EQ(notas.GetItem(0).XMLAssinado(), notas.GetItem(0).XMLOriginal());
  // Two empty texts would pass the comparison above as well, so this shows that the signed text is
  // really there.
  EXPECT_FALSE(notas.GetItem(0).XMLAssinado().empty());
}

// One pass removes the declarations: one made by closing up around a
// removed one stays, with or without entities elsewhere in the document.
TEST_F(NotasFiscaisTest, ADeclarationMadeByRemovingAnotherStays) {
  const std::string ns = " xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
  // The declaration has 43 characters. A whole one is set between the first 20 and the last 23 of
  // another, so removing the inner one closes the halves up into a new declaration.
  const std::string juntas = ns.substr(0, 20) + ns + ns.substr(20);
  for (const std::string nome : {"Loja", "Loja &amp; Cia"}) {
    SCOPED_TRACE(nome);
    notas.Clear();
    // The name closes xNome early, puts the joined declarations into xFant and opens a second
    // xNome, which the helper's own closing tag then ends.
    ASSERT_TRUE(
        CarregarTexto(NFe("1", nome + "</xNome><xFant>" + juntas + "</xFant><xNome>", "1")));
    const Texto texto(TextoDoLeitor(notas.GetItem(0)));
    EXPECT_NE(texto.find(T("<xFant>" + ns + "</xFant>")), Texto::npos);
    // The ordinary declaration of the NFe tag is gone, so the removal did run and the one in xFant
    // was left by that same pass.
    EXPECT_EQ(texto.rfind(u"<NFe><infNFe", 0), 0u);
  }
}

TEST_F(NotasFiscaisTest, AFailingDocumentStopsTheLoadKeepingTheOnesBefore) {
  EXPECT_THROW(CarregarTexto(NFe("1", "A", "1") + NFe("X", "B", "2") + NFe("3", "C", "3")),
               Exception);
  // The two are the good document and the failing one, which stays in the set; the third is never
  // reached.
  ASSERT_EQ(notas.Count(), 2u);
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"A");
  EXPECT_EQ(notas.GetItem(1).NFe().infNFe.ID, u"NFeX");
  // Reading stopped at the attributes of infNFe, before the elements inside it, so the name "B"
  // was not taken over.
  EXPECT_TRUE(notas.GetItem(1).NFe().Emit.xNome.empty());
}

TEST_F(NotasFiscaisTest, LoadFromStringDecodesADeclaredUtf8ByteText) {
  const std::string bytes = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + NFe("1", "Pão", "1");
  // Widen makes each byte one character, so "ã" goes in as two and comes out right only if the
  // loader acts on the declaration, here written in lower case.
  ASSERT_TRUE(notas.LoadFromString(Widen(bytes)));
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"Pão");
  EXPECT_EQ(TextoDoLeitor(notas.GetItem(0)).rfind(u"<NFe>", 0), 0u);
}

TEST_F(NotasFiscaisTest, CharactersOutsideTheCodePageAreSubstitutedWhenCut) {
  ASSERT_TRUE(notas.LoadFromString(T(NFe("1", "Ω €", "1"))));
  // The cut passes through a single-byte code page, which has "€" but no "Ω", so "Ω" becomes "?".
  EXPECT_EQ(notas.GetItem(0).NFe().Emit.xNome, u"? €");
}

struct CasoAmostra {
  const char* arquivo;
  int nNF, serie;
  const char16_t* id;
  // The total as a raw Currency value in ten-thousandths: 57800000 is 5780.00.
  std::int64_t vNF;
};

class NotasFiscaisAmostras : public NotasFiscaisTest,
                             public ::testing::WithParamInterface<CasoAmostra> {};

TEST_P(NotasFiscaisAmostras, RealDocumentsGiveTheFourValuesOfTheRun) {
  // This stands before the first use of the samples folder, and has to stay there.
  EXIGIR_AMOSTRAS();
  const std::filesystem::path caminho = kAmostras / "nfe" / GetParam().arquivo;
  ASSERT_TRUE(notas.LoadFromFile(caminho));
  const nfe::TNFe& nfe = notas.GetItem(0).NFe();
  EXPECT_EQ(nfe.Ide.nNF, GetParam().nNF);
  EXPECT_EQ(nfe.Ide.serie, GetParam().serie);
  EXPECT_EQ(nfe.infNFe.ID, GetParam().id);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, Currency::FromRaw(GetParam().vNF));
}

void PrintTo(const CasoAmostra& c, std::ostream* os) {
  casos::Imprimir(c.arquivo, os);
}

// The second sample's Id has no "NFe" in front: it still loads, and the Id is kept as written,
// with no prefix added. The last one covers series 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, NotasFiscaisAmostras,
    ::testing::Values(
        CasoAmostra{"akretion_nfelib__26180875335849000115550010000016871192213331-nfe.xml", 1687,
                    1, u"NFe26180875335849000115550010000016871192213331", 57800000},
        CasoAmostra{"akretion_nfelib__NFe35200159594315000157550010000000012062777161.xml", 1, 1,
                    u"35200159594315000157550010000000012062777161", 140000},
        CasoAmostra{"nfephp-org_nfephp__11101284613439000180550010000004881093997017-nfe.xml", 488,
                    1, u"NFe11101284613439000180550010000004881093997017", 5400000},
        CasoAmostra{"nfephp-org_sped-da__cancelada_55_new.xml", 57366, 0,
                    u"NFe35210258716523000119550000000573661346317847", 5815500}),
    [](const auto& info) { return casos::Nome(info.index, info.param.arquivo); });

}  // namespace
