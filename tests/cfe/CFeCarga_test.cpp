// Loading a sale from a file: encodings, line ends, file errors.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Caminhos.h"
#include "cfe/CFe.h"

namespace {

using cfe::TCFe;

// "Açaí Łódź": Windows-1252 has ç, í, ó but not Ł or ź (look-alikes L, z).
const Texto kNomeUnicode = u"A\u00e7a\u00ed \u0141\u00f3d\u017a";
// Both texts below are what is left once a value has passed through Windows-1252: ç, í, ó and ã
// have a place there and survive.
const Texto kNomeSubstituido = u"A\u00e7a\u00ed L\u00f3dz";
const Texto kProdutoSubstituido = u"P\u00e3o L\u00f3dz";
// UTF-8 bytes taken one by one as Windows-1252 characters.
const Texto kNomeBytesUtf8 = Widen(
    "A\xc3\xa7"
    "a\xc3\xad \xc5\x81\xc3\xb3"
    "d\xc5\xba");

// The text fields are expected separately because one document can yield different results: in
// utf8-decl.xml the name keeps Ł and ź, while the product and the final note have L and z.
struct CasoCodificacao {
  const char* arquivo;
  Texto xNome;   // read before the items, from the prepared text
  Texto xProd;   // read from the single-byte copy
  Texto infCpl;  // read after the items, from the single-byte round trip
};

// With a byte order mark, even the name arrives with substitutes. With neither mark nor
// declaration, each UTF-8 byte becomes a character, so ã gives two.
const CasoCodificacao kCodificacoes[] = {
    {"utf8-bom-decl.xml", kNomeSubstituido, kProdutoSubstituido, u"Fim L"},
    {"utf8-bom.xml", kNomeSubstituido, kProdutoSubstituido, u"Fim L"},
    {"utf16le-bom-decl.xml", kNomeSubstituido, kProdutoSubstituido, u"Fim L"},
    {"utf16be-bom.xml", kNomeSubstituido, kProdutoSubstituido, u"Fim L"},
    {"utf8-decl.xml", kNomeUnicode, kProdutoSubstituido, u"Fim L"},
    {"utf8.xml", kNomeBytesUtf8,
     Widen("P\xc3\xa3o \xc5\x81\xc3\xb3"
           "d\xc5\xba"),
     Widen("Fim \xc5\x81")},
};

TEST(CFeCarga, EncodingComesFromTheByteOrderMarkOrTheDeclaration) {
  for (const CasoCodificacao& c : kCodificacoes) {
    TCFe cfe;
    cfe.LoadFromFile(Fixture(c.arquivo));
    EXPECT_EQ(cfe.Emit.xNome, c.xNome) << c.arquivo;
    ASSERT_EQ(cfe.Det.Count(), 1) << c.arquivo;
    EXPECT_EQ(cfe.Det.Items(0).Prod.xProd, c.xProd) << c.arquivo;
    EXPECT_EQ(cfe.InfAdic.infCpl, c.infCpl) << c.arquivo;
    // These values are plain ASCII, so a wrong guess among single-byte encodings would not show
    // here; they prove that reading reached the whole sale. 99000 ten-thousandths is 9.90.
    EXPECT_EQ(cfe.ide.nCFe, 42) << c.arquivo;
    EXPECT_EQ(cfe.Total.vCFe, Currency::FromRaw(99000)) << c.arquivo;
    EXPECT_EQ(cfe.infCFe.ID, u"35230111222333000181590001234560000421234569") << c.arquivo;
  }
}

TEST(CFeCarga, XMLOriginalHoldsTheSingleByteTextWithSubstitutes) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("utf8-bom.xml"));
  // The literal is split after \xe7 and \xf3 because a hex escape takes in the hex digits that
  // follow, here the letters a and d.
  EXPECT_NE(cfe.XMLOriginal().find("<xNome>A\xe7"
                                   "a\xed L\xf3"
                                   "dz</xNome>"),
            std::string::npos);
  EXPECT_FALSE(cfe.XMLOriginal().starts_with("\xef\xbb\xbf"));
}

class ArquivoTemporario {
 public:
  explicit ArquivoTemporario(const std::string& bytes)
      : caminho_(std::filesystem::temp_directory_path() /
                 ("cfe-carga-" + std::to_string(++contador_) + ".xml")) {
    // Binary mode keeps the CR and LF bytes under test as given. The unnamed stream closes at the
    // end of this statement, so the file is complete before a test loads it.
    std::ofstream(caminho_, std::ios::binary) << bytes;
  }
  ~ArquivoTemporario() { std::filesystem::remove(caminho_); }
  const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  // Numbers the files of one run, so two objects alive together never share a path.
  static inline int contador_ = 0;
  std::filesystem::path caminho_;
};

struct CasoLinhas {
  const char* nome;
  std::string bytes;
  std::string xmlOriginal;
};

// CR LF counts as one break, a lone CR or LF as one each. In "<a>\r\r\n<b>" the first CR ends <a>
// and the CR LF ends an empty line. A final break adds no further line.
const CasoLinhas kLinhas[] = {
    {"LF", "<a>\n<b>\n", "<a>\r\n<b>\r\n"},
    {"CR", "<a>\r<b>", "<a>\r\n<b>\r\n"},
    {"CR LF sem quebra final", "<a>\r\n<b>", "<a>\r\n<b>\r\n"},
    {"linha vazia", "<a>\n\n<b>\r\n", "<a>\r\n\r\n<b>\r\n"},
    {"CR seguido de CR LF", "<a>\r\r\n<b>", "<a>\r\n\r\n<b>\r\n"},
    {"LF seguido de CR", "<a>\n\r<b>", "<a>\r\n\r\n<b>\r\n"},
    {"arquivo vazio", "", ""},
    {"linha sem quebra", "<a/>", "<a/>\r\n"},
};

TEST(CFeCarga, LinesAreJoinedWithCrLfAfterEachLine) {
  for (const CasoLinhas& c : kLinhas) {
    ArquivoTemporario arquivo(c.bytes);
    TCFe cfe;
    EXPECT_TRUE(cfe.LoadFromFile(arquivo.Caminho()));
    EXPECT_EQ(cfe.XMLOriginal(), c.xmlOriginal) << c.nome;
    EXPECT_EQ(cfe.NomeArquivo, arquivo.Caminho().u16string()) << c.nome;
  }
}

TEST(CFeCarga, FileThatCannotBeOpenedRaisesNamingPathAndCauseAndChangesNothing) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("cfe-0.07.xml"));
  const std::filesystem::path ausente = Fixture("nao-existe.xml");
  for (const std::filesystem::path& caminho : {ausente, Fixture("")}) {
    try {
      cfe.LoadFromFile(caminho);
      ADD_FAILURE() << caminho;
    } catch (const EFOpenError& e) {
      std::string mensagem = e.what();
      EXPECT_NE(mensagem.find(caminho.string()), std::string::npos) << mensagem;
      // A missing file and a directory fail for different causes, and the message must carry the
      // system's own wording.
      EXPECT_NE(mensagem.find(ausente == caminho ? "No such file" : "directory"), std::string::npos)
          << mensagem;
    }
  }
  // The earlier sale is intact, so the open must fail before the document is touched.
  EXPECT_EQ(cfe.ide.nCFe, 42);
  EXPECT_EQ(cfe.Det.Count(), 3);
  EXPECT_EQ(cfe.NomeArquivo, Fixture("cfe-0.07.xml").u16string());
}

TEST(CFeCarga, ReaderErrorLeavesXMLOriginalAsTheReaderClearedIt) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("cfe-0.07.xml"));
  // Unlike a failed open, this error comes midway: the second document's number 7 has replaced 42,
  // and nothing is rolled back.
  EXPECT_THROW(cfe.LoadFromFile(Fixture("cfe-apostrofos-nitem-aspas.xml")), EConvertError);
  EXPECT_EQ(cfe.XMLOriginal(), "");
  EXPECT_EQ(cfe.NomeArquivo, u"");
  EXPECT_EQ(cfe.ide.nCFe, 7) << "filled up to the error";
}

TEST(CFeCarga, SetXMLStringAcceptsItsOwnXMLOriginal) {
  TCFe cfe;
  cfe.LoadFromFile(Fixture("cfe-0.07.xml"));
  // A separate copy to compare with, since the call below rewrites the text it is given.
  const std::string original = cfe.XMLOriginal();
  cfe.AsXMLString(cfe.XMLOriginal());  // the reader clears XMLOriginal on the way
  EXPECT_EQ(cfe.XMLOriginal(), original);
  EXPECT_EQ(cfe.Det.Count(), 3);
  EXPECT_EQ(cfe.NomeArquivo, u"");
}

}  // namespace
