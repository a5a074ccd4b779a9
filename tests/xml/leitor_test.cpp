/*
 * Checks the XML reader TLeitor and the free text functions it is tested beside, mostly through
 * tables of input and expected result. The text given to SetArquivo or CarregarArquivo becomes
 * level 0; rExtrai(n) searches level n - 1 and puts its match both in level n and in Grupo.
 * rCampo, rCampoCNPJCPF and rAtributo then read from Grupo, so a caller extracts groups from the
 * outside in before reading fields. Tests that need no search set Grupo directly, which keeps
 * field reading apart from group finding. Failures fall into two sorts, and the tables keep them
 * distinct: an empty or zero result, or an exception.
 */
#include "xml/Leitor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "comum/NomesDeCasos.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"

namespace {

// Fills level 0 and leaves Grupo unset, so a test must call rExtrai before it can read fields.
TLeitor ComArquivo(Texto arquivo) {
  TLeitor l;
  l.SetArquivo(std::move(arquivo));
  return l;
}

// Fills Grupo without rExtrai, so the text may be a fragment that no extraction would return, such
// as a lone start tag.
TLeitor ComGrupo(Texto grupo) {
  TLeitor l;
  l.SetGrupo(std::move(grupo));
  return l;
}

// --- rExtrai -----------------------------------------------------------------

struct CasoExtrai {
  // An empty tagFim means that the end tag has the name in tagInicio. It has to be given when
  // tagInicio carries an attribute, since an end tag has none. item counts from 1, and 0 gives the
  // first occurrence too.
  const char16_t* arquivo;
  const char16_t* tagInicio;
  const char16_t* tagFim;
  int item;
  const char16_t* grupo;
};

class Extrai : public testing::TestWithParam<CasoExtrai> {};

// The result is checked in both places where a caller can find it, the return value and Grupo. The
// last check shows that the search and its skipping leave the text of level 0 whole.
TEST_P(Extrai, FindsTheGroupAtLevelOne) {
  const CasoExtrai& c = GetParam();
  TLeitor l = ComArquivo(c.arquivo);
  EXPECT_EQ(l.rExtrai(1, TextoView(c.tagInicio), TextoView(c.tagFim), c.item), c.grupo);
  EXPECT_EQ(l.Grupo(), c.grupo);
  EXPECT_EQ(l.Nivel(0), c.arquivo);
}

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of CasoExtrai. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const CasoExtrai& c, std::ostream* os) {
  casos::Imprimir(c.arquivo, os);
}

// The odd results follow from one cut. With the end tag at 1-based position p and a name of L
// characters, the text is kept up to p + L + 2. In "<a:x>1</a:x>" the end tag is at 7, so 7 + 1 +
// 2 = 10 characters remain, "<a:x>1</a:". A missing end tag counts as p = 0: "xyz<a>" with end "q"
// is cut to "xyz", which has no start tag, while item 2 first drops those three characters and
// finds "<a>". The index goes into the case names because several cases share the same text.
INSTANTIATE_TEST_SUITE_P(
    Casos, Extrai,
    testing::Values(
        CasoExtrai{u"<a><b>1</b></a>", u"a", u"", 1, u"<a><b>1</b></a>"},
        CasoExtrai{u"<r> <a>1</a> </r>", u" a ", u"", 1, u"<a>1</a>"},
        // same-name nesting ends at the inner end tag
        CasoExtrai{u"<x><x>1</x></x>", u"x", u"", 1, u"<x><x>1</x>"},
        CasoExtrai{u"<r><det nItem=\"1\"><p>A</p></det><det nItem=\"2\"><p>B</p></det></r>", u"det",
                   u"", 2, u"<det nItem=\"2\"><p>B</p></det>"},
        CasoExtrai{u"<r><det nItem=\"1\">A</det><det nItem=\"2\">B</det></r>", u"det", u"", 3, u""},
        CasoExtrai{u"<r><det nItem=\"1\">A</det><det nItem=\"2\">B</det></r>", u"det", u"", 0,
                   u"<det nItem=\"1\">A</det>"},
        // the cut at the first end tag confines a start tag with its attribute to that occurrence
        CasoExtrai{u"<r><det nItem=\"1\">A</det><det nItem=\"2\">B</det></r>", u"det nItem=\"2\"",
                   u"det", 2, u"<det nItem=\"2\">B</det>"},
        CasoExtrai{u"<r><det nItem=\"1\">A</det><det nItem=\"2\">B</det></r>", u"det nItem=\"2\"",
                   u"det", 1, u""},
        CasoExtrai{u"<infNFe Id=\"NFe1\" versao=\"4.00\"><x>1</x></infNFe>", u"infNFe", u"", 1,
                   u"<infNFe Id=\"NFe1\" versao=\"4.00\"><x>1</x></infNFe>"},
        CasoExtrai{u"<pag><detPag><tPag>01</tPag></detPag></pag>", u"det", u"", 1, u""},
        CasoExtrai{u"<ICMSTot><v>1</v></ICMSTot><ICMS><a>2</a></ICMS>", u"ICMS", u"", 1,
                   u"<ICMS><a>2</a></ICMS>"},
        CasoExtrai{u"<total><ICMSTot><v>1</v></ICMSTot></total>", u"ICMS", u"", 1, u""},
        CasoExtrai{u"<a:x>1</a:x>", u"a", u"", 1, u"<a:x>1</a:"},
        CasoExtrai{u"<r><a/></r>", u"a", u"", 1, u""}, CasoExtrai{u"<A>1</A>", u"a", u"", 1, u""},
        // without its end tag a group is the start tag cut to L + 2 characters
        CasoExtrai{u"<a>123456", u"a", u"", 1, u"<a>"},
        CasoExtrai{u"<ab x=\"1\">", u"ab", u"", 1, u"<ab"},
        CasoExtrai{u"<a>\r\n</a>", u"a", u"", 1, u"<a>\r\n</a>"},
        // a missing end tag still drops L + 2 characters per skipped occurrence
        CasoExtrai{u"abcdef<a>", u"a", u"q", 2, u""},
        CasoExtrai{u"abcdef<a>", u"a", u"q", 3, u"<a>"},
        CasoExtrai{u"<a>1</a><a>2</a>", u"a", u"", 2147483647, u""},
        CasoExtrai{u"xyz<a>", u"a", u"q", 1, u""}, CasoExtrai{u"xyz<a>", u"a", u"q", 2, u"<a>"},
        // a tab, CR or LF after the name ends it as a blank does
        CasoExtrai{u"<r><infCFe\r\n Id=\"1\">x</infCFe></r>", u"infCFe", u"", 1,
                   u"<infCFe\r\n Id=\"1\">x</infCFe>"},
        CasoExtrai{u"<a\tb=\"1\">x</a>", u"a", u"", 1, u"<a\tb=\"1\">x</a>"},
        CasoExtrai{u"<a\rb=\"1\">x</a>", u"a", u"", 1, u"<a\rb=\"1\">x</a>"},
        CasoExtrai{u"<a\nb=\"1\">x</a>", u"a", u"", 1, u"<a\nb=\"1\">x</a>"},
        // the first of the blank forms, whichever character follows
        CasoExtrai{u"<r><a\nb=\"1\"><a c=\"2\">y</a></r>", u"a", u"", 1,
                   u"<a\nb=\"1\"><a c=\"2\">y</a>"},
        CasoExtrai{u"<r><a\n>1</a><a\t>2</a></r>", u"a", u"", 2, u"<a\t>2</a>"},
        // ">" still comes first and ":" last
        CasoExtrai{u"<a\nb=\"1\"><a>x</a>", u"a", u"", 1, u"<a>x</a>"},
        CasoExtrai{u"<a:b>1</a:b><a\n>2</a>", u"a", u"", 1, u"<a\n>2</a>"},
        // only the start tag: a name is no prefix of a longer one, an end tag needs ">" or ":"
        CasoExtrai{u"<ab\nc=\"1\">x</ab>", u"a", u"", 1, u""},
        CasoExtrai{u"<a>1</a\n>", u"a", u"", 1, u"<a>"},
        CasoExtrai{u"<det\nnItem=\"1\">x</det>", u"det nItem=\"1\"", u"det", 1, u""}),
    [](const auto& info) { return casos::Nome(info.index, info.param.arquivo); });

// "c" lies outside the "a" group, so level 2 misses it although the file contains it. The last
// call goes back to level 1, which searches the whole file again and not the group found before.
TEST(rExtrai, SearchesInsideTheLevelAbove) {
  TLeitor l = ComArquivo(u"<a><b>1</b></a><c>2</c>");
  ASSERT_EQ(l.rExtrai(1, u"a"), u"<a><b>1</b></a>");
  EXPECT_EQ(l.rExtrai(2, u"b"), u"<b>1</b>");
  EXPECT_EQ(l.Nivel(2), u"<b>1</b>");
  EXPECT_EQ(l.rExtrai(2, u"c"), u"");
  EXPECT_EQ(l.rExtrai(1, u"c"), u"<c>2</c>");
}

// After a miss, field reads must come out empty instead of returning data from the group found
// earlier. The levels are kept, so a search at a deeper level still works on the last group found
// above it.
TEST(rExtrai, AMissEmptiesGrupoAndKeepsTheLevels) {
  TLeitor l = ComArquivo(u"<a><b>1</b></a>");
  ASSERT_NE(l.rExtrai(1, u"a"), u"");
  ASSERT_NE(l.rExtrai(2, u"b"), u"");
  EXPECT_EQ(l.rExtrai(1, u"zz"), u"");
  EXPECT_EQ(l.Grupo(), u"");
  EXPECT_EQ(l.rCampo(tcStr, u"b").AsTexto(), u"");
  EXPECT_EQ(l.Nivel(1), u"<a><b>1</b></a>");
  EXPECT_EQ(l.Nivel(2), u"<b>1</b>");
  // Replacing the file changes level 0 alone. A caller that moves to a new document has to extract
  // level 1 again, or deeper searches go on reading the old one.
  l.SetArquivo(u"<z>2</z>");
  EXPECT_EQ(l.rExtrai(2, u"b"), u"<b>1</b>");  // level 1 still holds the old group
  EXPECT_EQ(l.Nivel(0), u"<z>2</z>");
}

// Nivel also accepts 0, the file itself, whereas rExtrai starts at 1 because it needs a level
// above to search in.
TEST(rExtrai, LevelsOutsideOneToTenRaise) {
  TLeitor l = ComArquivo(u"<a>1</a>");
  EXPECT_THROW(l.rExtrai(0, u"a"), EArgumentOutOfRange);
  EXPECT_THROW(l.rExtrai(11, u"a"), EArgumentOutOfRange);
  EXPECT_THROW(l.Nivel(11), EArgumentOutOfRange);
  EXPECT_THROW(l.Nivel(-1), EArgumentOutOfRange);
  // Level 10 is valid, but it searches level 9 and does not fall back to the file, where "a" does
  // exist.
  EXPECT_EQ(l.rExtrai(10, u"a"), u"");  // level 9 is still empty
  // Starts at 1 since level 0 holds the file. The refused calls and the miss must not have written
  // to any level.
  for (int i = 1; i < TLeitor::kNiveis; ++i) EXPECT_EQ(l.Nivel(i), u"");
}

// A new reader's empty text is shared by every reader: reading it, and
// skipping over it, must give what any empty text gives.
TEST(rExtrai, ANewReaderReadsAsAnEmptyText) {
  TLeitor l;
  EXPECT_EQ(l.Arquivo(), u"");
  EXPECT_EQ(l.Grupo(), u"");
  for (int i = 0; i < TLeitor::kNiveis; ++i) EXPECT_EQ(l.Nivel(i), u"");
  EXPECT_EQ(l.rExtrai(1, u"a"), u"");
  // Items above 1 make the reader skip occurrences, so these calls cover skipping in a text that
  // has nothing to skip, at level 1 and at level 2.
  EXPECT_EQ(l.rExtrai(1, u"a", u"", 3), u"");
  EXPECT_EQ(l.rExtrai(2, u"a", u"", 2), u"");
  EXPECT_EQ(l.rCampo(tcStr, u"a").AsTexto(), u"");
  EXPECT_EQ(l.rCampo(tcInt, u"a").AsInteger(), 0);
  EXPECT_EQ(l.rAtributo(u"Id").AsTexto(), u"");
}

TEST(rExtrai, SkipsOverANewReadersTextAreNotCarriedToARealText) {
  const Texto texto = u"<a>1</a><a>2</a><a>3</a>";
  TLeitor l;
  // This skip has to come before SetArquivo: it gives the reader the chance to keep something
  // about the empty text, which the next calls must not use.
  ASSERT_EQ(l.rExtrai(1, u"a", u"", 3), u"");
  l.SetArquivo(texto);
  EXPECT_EQ(l.rExtrai(1, u"a", u"", 3), u"<a>3</a>");
  // Asking for item 2 after item 3 goes backwards, so the search may not simply continue from
  // where the last one stopped.
  EXPECT_EQ(l.rExtrai(1, u"a", u"", 2), u"<a>2</a>");
  // Back to the empty text of a new reader, and to the real one again.
  TLeitor novo;
  // Takes over the text object of another new reader, so that both readers hold the same empty
  // text.
  l.SetArquivo(novo.ArquivoCompartilhado());
  EXPECT_EQ(l.Arquivo(), u"");
  EXPECT_EQ(l.rExtrai(1, u"a", u"", 2), u"");
  l.SetArquivo(texto);
  EXPECT_EQ(l.rExtrai(1, u"a", u"", 2), u"<a>2</a>");
  // The other reader still sees its empty text, although the one it shared with has since skipped
  // through a real one.
  EXPECT_EQ(novo.rExtrai(1, u"a", u"", 2), u"");
}

// --- rCampo ------------------------------------------------------------------

TEST(rCampo, FindsTheFirstPlainStartTagInTheGroup) {
  struct {
    const char16_t* grupo;
    const char16_t* tag;
    const char16_t* parada;
    const char16_t* conteudo;
  } casos[] = {
      {u"<prod><NCM>1234</NCM></prod>", u"ncm", u"", u"1234"},
      {u"<prod><ncm>1234</ncm></prod>", u" NCM ", u"", u"1234"},
      {u"<g><b x=\"1\">2</b></g>", u"b", u"", u""},
      {u"<g><n:b>2</n:b></g>", u"b", u"", u""},
      {u"<g><h><b>1</b></h><b>2</b></g>", u"b", u"", u"1"},
      {u"<g><b>  x \r\n</b></g>", u"b", u"", u"x"},
      {u"<g></b><b>1</b></g>", u"b", u"", u""},
      {u"<g><b>1</g>", u"b", u"", u""},
      {u"<g><b></b></g>", u"b", u"", u""},
      {u"<g><b>1</b><c>2</c></g>", u"c", u"b", u""},
      {u"<g><b>1</b><c>2</c></g>", u"b", u"c", u"1"},
      {u"<g><b>1</b><c>2</c></g>", u"c", u"zz", u"2"},
      {u"<g><b>1</b><c>2</c></g>", u"c", u"  ", u"2"},
      {u"<g><B>ação</B></g>", u"b", u"", u"ação"},
  };
  for (auto c : casos) {
    TLeitor l = ComGrupo(c.grupo);
    EXPECT_EQ(l.rCampo(tcStr, TextoView(c.tag), TextoView(c.parada)).AsTexto(), c.conteudo)
        << TextoToUtf8(c.grupo) << " " << TextoToUtf8(c.tag);
  }
}

// Each new group, whether set directly or extracted, replaces the one before, so the same field
// name gives 1, 2 and then 3.
TEST(rCampo, ReadsTheGroupSetDirectly) {
  TLeitor l = ComGrupo(u"<a>1</a>");
  EXPECT_EQ(l.rCampo(tcStr, u"a").AsTexto(), u"1");
  l.SetGrupo(u"<A>2</A>");
  EXPECT_EQ(l.rCampo(tcStr, u"a").AsTexto(), u"2");
  l.SetArquivo(u"<a>3</a>");
  ASSERT_NE(l.rExtrai(1, u"a"), u"");
  EXPECT_EQ(l.rCampo(tcStr, u"a").AsTexto(), u"3");
}

// tcStr reverses the escapes and tcEsp returns the content as written. "&amp;amp;" loses one layer
// only and becomes "&amp;". An absent field and an empty one give the same empty text, so a caller
// cannot tell them apart by the value.
TEST(rCampo, TextKinds) {
  TLeitor l = ComGrupo(u"<g><s>A &amp;amp; &#x42;</s><v></v></g>");
  EXPECT_EQ(l.rCampo(tcStr, u"s"), Variant::DeTexto(u"A &amp; B"));
  EXPECT_EQ(l.rCampo(tcEsp, u"s"), Variant::DeTexto(u"A &amp;amp; &#x42;"));
  EXPECT_EQ(l.rCampo(tcStr, u"v"), Variant::DeTexto(u""));
  EXPECT_EQ(l.rCampo(tcEsp, u"v"), Variant::DeTexto(u""));
  EXPECT_EQ(l.rCampo(tcStr, u"ausente"), Variant::DeTexto(u""));
}

// Whatever is not a digit is dropped before converting, so a sign or decimal point vanishes: "-5"
// gives 5 and "12.7" gives 127. Values above 2147483647 give 0 and do not wrap; 21474836470 cut to
// 32 bits would be -10. The limit applies to the value and not to the number of digits, so 21
// digits with leading zeros still give 42.
TEST(rCampo, IntegerKeepsItsDigitsOnly) {
  struct {
    const char16_t* conteudo;
    std::int32_t valor;
  } casos[] = {{u"42", 42},        {u"-5", 5},
               {u"12.7", 127},     {u"abc", 0},
               {u"", 0},           {u"0002147483647", 2147483647},
               {u"2147483648", 0}, {u"99999999999999", 0},
               {u"1 2", 12},       {u"000000000000000000042", 42},
               {u"0", 0},          {u"x1y2", 12},
               {u"21474836470", 0}};
  for (auto c : casos) {
    TLeitor l = ComGrupo(Texto(u"<n>") + c.conteudo + u"</n>");
    EXPECT_EQ(l.rCampo(tcInt, u"n"), Variant::DeInteiro(c.valor)) << TextoToUtf8(c.conteudo);
  }
}

// Unlike tcInt, these kinds keep the sign. Text that is not a number gives 0 without an exception,
// and that includes "1.234,56", since a thousands separator is not understood.
TEST(rCampo, DecimalKindsTakePointOrComma) {
  struct {
    const char16_t* conteudo;
    double valor;
  } casos[] = {
      {u"10.50", 10.5}, {u"10,50", 10.5}, {u"1.234,56", 0}, {u"abc", 0}, {u"-0.01", -0.01}};
  for (TTipoCampo tipo : {tcDe2, tcDe3, tcDe4, tcDe6, tcDe10}) {
    for (auto c : casos) {
      TLeitor l = ComGrupo(Texto(u"<v>") + c.conteudo + u"</v>");
      EXPECT_EQ(l.rCampo(tipo, u"v"), Variant::DeDouble(c.valor)) << TextoToUtf8(c.conteudo);
    }
    // An empty field gives an integer zero, whereas unreadable content gives a double zero, so the
    // kind of the Variant differs even though the number is the same.
    EXPECT_EQ(ComGrupo(u"<v></v>").rCampo(tipo, u"v"), Variant::DeInteiro(0));
  }
}

struct CasoData {
  TTipoCampo tipo;
  const char16_t* conteudo;
  Variant esperado;
};

// The day shared by the expected values; cases with a time of day add EncodeTime to it.
const TDateTime k20240315 = EncodeDate(2024, 3, 15);

class Datas : public testing::TestWithParam<CasoData> {};

// The kind is compared on its own because the numbers alone would let a date pass for a double.
// EXPECT_DOUBLE_EQ leaves room for rounding in the sum of date and time.
TEST_P(Datas, ReadEveryDateKind) {
  const CasoData& c = GetParam();
  TLeitor l = ComGrupo(Texto(u"<d>") + c.conteudo + u"</d>");
  Variant v = l.rCampo(c.tipo, u"d");
  EXPECT_EQ(v.TipoValor(), c.esperado.TipoValor());
  EXPECT_DOUBLE_EQ(v.AsDouble(), c.esperado.AsDouble());
}

// Has to be in the namespace of CasoData for googletest to find it.
void PrintTo(const CasoData& c, std::ostream* os) {
  casos::Imprimir(c.conteudo, os);
}

// The kind of the result depends on the field kind: a date or a time alone gives a date-time
// Variant, both together give a double, and empty content gives integer 0. The offset "-03:00" is
// not applied, so 10:30 stays 10:30. In "2024 315" the month piece is " 3", which reads as 3.
INSTANTIATE_TEST_SUITE_P(
    Casos, Datas,
    testing::Values(CasoData{tcDat, u"2024-03-15", Variant::DeDataHora(k20240315)},
                    CasoData{tcDat, u"2024/03/15", Variant::DeDataHora(k20240315)},
                    CasoData{tcDat, u"", Variant::DeInteiro(0)},
                    CasoData{tcDatHor, u"2024-03-15T10:30:00-03:00",
                             Variant::DeDouble(k20240315 + EncodeTime(10, 30, 0))},
                    CasoData{tcDatHor, u"2024-03-15 23:59:59",
                             Variant::DeDouble(k20240315 + EncodeTime(23, 59, 59))},
                    CasoData{tcHor, u"10:30:15", Variant::DeDataHora(EncodeTime(10, 30, 15))},
                    CasoData{tcDatCFe, u"20240315", Variant::DeDataHora(k20240315)},
                    CasoData{tcDatCFe, u"2024 315",
                             Variant::DeDataHora(k20240315)},  // blanks lead a piece
                    CasoData{tcHorCFe, u"103015", Variant::DeDataHora(EncodeTime(10, 30, 15))},
                    CasoData{tcDatVcto, u"15/03/2024", Variant::DeDataHora(k20240315)},
                    CasoData{tcDatHorCFe, u"20240315103015",
                             Variant::DeDouble(k20240315 + EncodeTime(10, 30, 15))},
                    CasoData{tcDatHorCFe, u"", Variant::DeInteiro(0)}),
    [](const auto& info) { return casos::Nome(info.index, info.param.conteudo); });

// Dates are strict where numbers are lenient: content that is present but wrong raises instead of
// giving 0. The cases cover days missing from the calendar (29 February 2023, 31 April), hour 24,
// minute 60, content that is too short, and the layout of another kind.
TEST(rCampo, MalformedDatesRaiseConversionErrors) {
  struct {
    TTipoCampo tipo;
    const char16_t* conteudo;
  } casos[] = {
      {tcDat, u"2024-02-30"},     {tcDat, u"2023-02-29"},
      {tcDat, u"2024-13-01"},     {tcDat, u"2024-03"},
      {tcDat, u"24-03-15"},       {tcDat, u"0000-01-01"},
      {tcDat, u"abcd-01-01"},     {tcDatHor, u"2024-03-15T24:00:00"},
      {tcDatHor, u"2024-03-15"},  {tcDatHor, u"2024-03-15T10:60:00"},
      {tcHor, u"25:00:00"},       {tcHor, u"10:30"},
      {tcDatCFe, u"2024-03-15"},  {tcDatCFe, u"20241301"},
      {tcHorCFe, u"1030"},        {tcHorCFe, u"106000"},
      {tcDatVcto, u"31/04/2024"}, {tcDatVcto, u"2024-03-15"},
      {tcDatHorCFe, u"20240315"}, {tcDatHorCFe, u"20240315240000"},
  };
  for (auto c : casos) {
    TLeitor l = ComGrupo(Texto(u"<d>") + c.conteudo + u"</d>");
    EXPECT_THROW(l.rCampo(c.tipo, u"d"), EConvertError) << c.tipo << " " << TextoToUtf8(c.conteudo);
  }
}

// These kinds raise before the content matters, so even an absent field does. The message shows
// the tag trimmed and in upper case, then the trimmed content; for "ausente" that content is empty
// and the message ends in a blank.
TEST(rCampo, WriterOnlyKindsRaiseWhetherOrNotTheFieldExists) {
  struct {
    TTipoCampo tipo;
    const char16_t* tag;
    const char* mensagem;
  } casos[] = {
      {tcBoolStr, u"indPag", "Tag <INDPAG> com conteúdo inválido. 1"},
      {tcStrOrig, u"ausente", "Tag <AUSENTE> com conteúdo inválido. "},
      {tcNumStr, u" indPag ", "Tag <INDPAG> com conteúdo inválido. 1"},
  };
  for (auto c : casos) {
    TLeitor l = ComGrupo(u"<g><indPag> 1 </indPag></g>");
    try {
      l.rCampo(c.tipo, TextoView(c.tag));
      ADD_FAILURE() << "no exception for " << c.tipo;
    } catch (const EConvertError&) {
      // Handlers are tried in order, so this one stands before the one for Exception to catch a
      // conversion error under its own type.
      ADD_FAILURE() << "a conversion error for " << c.tipo;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

// A CNPJ holding only blanks counts as absent, and the CPF is read in its place; when both are
// filled the CNPJ wins. In the last case parada keeps the CNPJ inside "entrega" from being taken
// for that of the outer group.
TEST(rCampoCNPJCPF, TakesTheCPFWhenTheCNPJIsBlank) {
  struct {
    const char16_t* grupo;
    const char16_t* parada;
    const char16_t* esperado;
  } casos[] = {
      {u"<emit><CNPJ>12345678000199</CNPJ><CPF>1</CPF></emit>", u"", u"12345678000199"},
      {u"<dest><CNPJ> </CNPJ><CPF>12345678909</CPF></dest>", u"", u"12345678909"},
      {u"<dest><CPF>12345678909</CPF></dest>", u"", u"12345678909"},
      {u"<dest><xNome>x</xNome></dest>", u"", u""},
      {u"<g><entrega><CNPJ>1</CNPJ></entrega></g>", u"entrega", u""},
  };
  for (auto c : casos)
    EXPECT_EQ(ComGrupo(c.grupo).rCampoCNPJCPF(TextoView(c.parada)), c.esperado)
        << TextoToUtf8(c.grupo);
}

// --- rAtributo -----------------------------------------------------------------

TEST(rAtributo, ReadsQuotedValues) {
  struct {
    const char16_t* grupo;
    const char16_t* atributo;
    const char16_t* tag;
    const char16_t* valor;
  } casos[] = {
      {u"<infNFe Id=\"NFe123\" versao=\"4.00\">", u"Id", u"", u"NFe123"},
      {u"<infNFe Id='NFe123' versao='4.00'>", u"Id", u"", u"NFe123"},
      {u"<infNFe Id=\"\" versao=\"4.00\">", u"Id", u"", u""},
      {u"<infNFe Id=\"  x  \">", u"Id", u"", u"x"},
      {u"<infNFe Id = \"x\">", u"Id", u"", u"x"},
      {u"<infNFe Id='a\"b'>", u"Id", u"", u"a\"b"},
      {u"<infNFe Id=\"a&amp;b\">", u"Id", u"", u"a&b"},
      {u"<infNFe Id=NFe1>", u"Id", u"", u""},
      {u"<infNFe Id=\"NFe1>", u"Id", u"", u""},
      {u"<x versaoDadosEnt=\"1.00\" versao=\"4.00\">", u"versao", u"", u"4.00"},
      {u"<x versaoDadosEnt=\"1.00\">", u"versao", u"", u""},
      {u"<NFe versao=\"1\"><infNFe versao=\"4.00\">", u"versao=", u"", u"1"},
      {u"<NFe versao=\"1\"><infNFe versao=\"4.00\">", u"versao=", u"infNFe", u"4.00"},
      {u"<NFe versao=\"1\"><infNFe versao=\"4.00\">", u"versao=", u"ausente", u"1"},
      {u"<infNFe versao=\"4.00\"><NFe versao=\"1\">", u"versao=", u"NFe", u"4.00"},
      {u"<Reference URI=\"#NFe1\">", u"Reference URI=", u"", u"#NFe1"},
      {u"<infNFe Id=\"NFe1\">", u"  ", u"", u""},
      {u"<infNFe Id=\"NFe1\">", u"id", u"", u""},
  };
  for (auto c : casos) {
    TLeitor l = ComGrupo(c.grupo);
    EXPECT_EQ(l.rAtributo(c.atributo, c.tag), Variant::DeTexto(c.valor))
        << TextoToUtf8(c.grupo) << " " << TextoToUtf8(c.atributo) << " " << TextoToUtf8(c.tag);
  }
}

// --- text functions --------------------------------------------------------------

TEST(TextoLeitor, PositionSearches) {
  EXPECT_EQ(TLeitor::PosLast(u"ab", u"xabyab"), 5u);
  EXPECT_EQ(TLeitor::PosLast(u"aa", u"aaaa"), 3u);
  EXPECT_EQ(TLeitor::PosLast(u"z", u"abc"), 0u);
  EXPECT_EQ(TLeitor::PosLast(u"", u"abc"), 0u);
  EXPECT_EQ(RetornarPosEx(u"a", u"banana", 1), 2u);
  EXPECT_EQ(RetornarPosEx(u"a", u"banana", 3), 4u);
  EXPECT_EQ(RetornarPosEx(u"a", u"banana", 7), 0u);
  // "versaoDadosEnt" begins at 4 but goes on after the name, so it is passed over and the
  // attribute at 23 is the result.
  EXPECT_EQ(PosAtributo(u"versao", u"<x versaoDadosEnt=\"1\" versao=\"2\">", 1), 23u);
  EXPECT_EQ(PosAtributo(u"versao", u"<x versao =\"2\">", 1), 4u);
  // Starting at 5 is already past the first attribute, which begins at 4.
  EXPECT_EQ(PosAtributo(u"versao=", u"<x versao=\"1\" versao=\"2\">", 5), 15u);
  EXPECT_EQ(PosAtributo(u"versao", u"<x versaoX>", 1), 0u);
}

// "&amp;" is reversed before the others, which is why "&amp;lt;" ends as "<". Hexadecimal digits
// are taken in pairs, so "&#x4142;" is two characters, "A" and "B", not one. The result of a
// reference is scanned again: "&#x26;" gives "&", which joins "#x41;" to form a new reference and
// ends as "A". "&#39;" is known, but other decimal references and "&apos;" stay as they are.
TEST(ReverterFiltroTextoXML, ReversesEscapesInOrder) {
  struct {
    const char16_t* texto;
    const char16_t* esperado;
  } casos[] = {
      {u"  sem entidades  ", u"sem entidades"},
      {u"&amp;lt;", u"<"},
      {u"&amp;amp;", u"&amp;"},
      {u"&lt;b&gt; &quot;x&quot; &#39;y&#39;", u"<b> \"x\" 'y'"},
      {u"&#x41;&#x42;", u"AB"},
      {u"&#x4142;", u"AB"},
      {u"&#x41;x&#x41;", u"AxA"},
      {u"&#xe7;&#xE7;", u"çç"},
      {u"&#x00E7;", u"ç"},  // the leading NUL is trimmed
      {u"&#x41", u"A"},
      {u"&#x;x", u"x"},
      {u"&#x26;#x41;", u"A"},  // a reference that yields the start of another
      {u"&#231; &apos;", u"&#231; &apos;"},
  };
  for (auto c : casos)
    EXPECT_EQ(ReverterFiltroTextoXML(c.texto), c.esperado) << TextoToUtf8(c.texto);
}

// The blank in "&#x41 " counts as a bad digit although outer blanks are trimmed elsewhere, so
// trimming happens after the references are converted.
TEST(ReverterFiltroTextoXML, NonHexadecimalReferencesRaise) {
  for (TextoView t : {u"&#xZZ;", u"&#x41 ", u"&#x4G;", u"&#x-1;"})
    EXPECT_THROW(ReverterFiltroTextoXML(t), EConvertError) << TextoToUtf8(t);
  // The exception reaches the caller of rCampo. tcEsp does not reverse escapes, so it can still
  // read the same field.
  TLeitor l = ComGrupo(u"<n>&#xQ1;</n>");
  EXPECT_THROW(l.rCampo(tcStr, u"n"), EConvertError);
  EXPECT_EQ(l.rCampo(tcEsp, u"n").AsTexto(), u"&#xQ1;");
}

// Digits of either case are accepted and each pair becomes the character with that code. An odd
// last digit stands alone, so "414" gives "A" followed by the character 4. A blank is not a digit
// and raises.
TEST(HexToAscii, TwoDigitsAtATime) {
  EXPECT_EQ(HexToAscii(u"41"), u"A");
  EXPECT_EQ(HexToAscii(u"414"), u"A\x04");
  EXPECT_EQ(HexToAscii(u"e7FF"), u"çÿ");
  EXPECT_EQ(HexToAscii(u""), u"");
  EXPECT_THROW(HexToAscii(u"G1"), EConvertError);
  EXPECT_THROW(HexToAscii(u"4 "), EConvertError);
}

// --- loading -------------------------------------------------------------------

class CarregarArquivo : public testing::Test {
 protected:
  // The temporary stream is destroyed at the end of its statement, so the bytes are written and
  // the file closed before the path is returned. Binary mode keeps the line ends exactly as given.
  // Each call overwrites the file of the one before.
  std::filesystem::path Gravar(const std::string& bytes) {
    std::ofstream(caminho_, std::ios::binary) << bytes;
    return caminho_;
  }
  // Also runs for tests that wrote nothing; remove then just returns false.
  void TearDown() override { std::filesystem::remove(caminho_); }
  // The name of the running test is part of the path, so tests of this fixture do not share a
  // file. It is available here because googletest builds the fixture while the test is current.
  std::filesystem::path caminho_ =
      std::filesystem::path(testing::TempDir()) /
      ("leitor_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml");
};

// CR, LF and CR LF each end a line, and every line, the last included, gets CR LF, so a file
// without a final line end gains one while an empty file stays empty. A byte order mark selects
// UTF-8 or either UTF-16 order and is dropped; without one, the byte E7 is read as "ç". The UTF-16
// samples need an explicit length because they contain zero bytes, where a plain literal would
// end.
TEST_F(CarregarArquivo, JoinsTheLinesWithCrLf) {
  struct {
    std::string bytes;
    Texto arquivo;
  } casos[] = {
      {"", u""},
      {"<a>\xE7</a>", u"<a>ç</a>\r\n"},
      {"a\rb\r\nc\n\nd", u"a\r\nb\r\nc\r\n\r\nd\r\n"},
      {"a\r\n", u"a\r\n"},
      {"\xEF\xBB\xBF<a>\xC3\xA7</a>", u"<a>ç</a>\r\n"},
      {std::string("\xFF\xFE<\0a\0>\0\xE7\0\n\0", 10), u"<a>ç\r\n"},
      {std::string("\xFE\xFF\0<\0a\0>\x20\xAC", 10), u"<a>€\r\n"},
  };
  for (const auto& c : casos) {
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo(Gravar(c.bytes)));
    EXPECT_EQ(l.Arquivo(), c.arquivo) << c.bytes;
  }
}

// The path is built beside the fixture's own file and is not created. The cause is compared with
// the message of the standard error code, as its wording depends on the platform.
TEST_F(CarregarArquivo, AFileThatCannotBeOpenedNamesThePathAndTheCause) {
  const auto ausente = caminho_.parent_path() / "nao_existe_leitor.xml";
  try {
    TLeitor().CarregarArquivo(ausente);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    const std::string mensagem = e.what();
    EXPECT_NE(mensagem.find(ausente.string()), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find(std::make_error_code(std::errc::no_such_file_or_directory).message()),
              std::string::npos)
        << mensagem;
  }
  // A directory exists, and on some platforms a stream opens it without an error, yet it must
  // raise the same exception as a missing file.
  EXPECT_THROW(TLeitor().CarregarArquivo(caminho_.parent_path()), EFOpenError);
}

// Loading from a stream keeps the text as it is: the single LF stays and no line end is added,
// unlike loading by path. The encoding is still recognised and the mark dropped.
TEST(CarregarArquivoStream, TakesTheWholeContent) {
  std::istringstream latin("<a>\xE7</a>\n<b/>");
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(latin));
  EXPECT_EQ(l.Arquivo(), u"<a>ç</a>\n<b/>");
  std::istringstream utf8("\xEF\xBB\xBF\xC3\xA7");
  // Loading again on the same reader replaces the earlier text and does not append to it.
  l.CarregarArquivo(utf8);
  EXPECT_EQ(l.Arquivo(), u"ç");
}

}  // namespace
