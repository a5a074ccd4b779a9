#pragma once
// Tag reader: finds groups, fields and attributes in one document text by
// plain text search, without parsing the markup. Every search is exact and
// case-sensitive except rCampo, which ignores the case of ASCII letters.
#include <array>
#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <utility>

#include "xml/IndiceTags.h"
#include "xml/Texto.h"
#include "xml/Variant.h"

// How rCampo converts a field. The last three only make sense to writers of
// documents; rCampo raises for them.
enum TTipoCampo {
  tcStr,
  tcInt,
  tcDat,
  tcDatHor,
  tcEsp,
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe10,
  tcHor,
  tcDe6,
  tcDatCFe,
  tcHorCFe,
  tcDatVcto,
  tcDatHorCFe,
  tcBoolStr,
  tcStrOrig,
  tcNumStr
};

// A tag name as the reader searches for it: trimmed and prepared for the tag
// index. A name written in the program is prepared when it is compiled; any
// other views its text, which must outlive it (a name held in a pointer is
// given as a TextoView).
class TNomeTag {
 public:
  template <std::size_t N>
  consteval TNomeTag(const char16_t (&literal)[N]) : nome_(Aparado(TextoView(literal, N - 1))) {}
  TNomeTag(TextoView nome) : nome_(Trim(nome)) {}
  TNomeTag(const Texto& nome) : TNomeTag(TextoView(nome)) {}

  const TIndiceTags::TNome& Nome() const { return nome_; }
  TextoView Grafia() const { return nome_.texto; }
  bool Vazio() const { return nome_.texto.empty(); }

 private:
  // Trim, for names written in the program.
  static constexpr TextoView Aparado(TextoView s) {
    while (!s.empty() && s.front() <= 32) s.remove_prefix(1);
    while (!s.empty() && s.back() <= 32) s.remove_suffix(1);
    return s;
  }
  TIndiceTags::TNome nome_;
};

class TLeitor {
 public:
  static constexpr int kNiveis = 11;  // levels 0 to 10

  TLeitor();

  // A text with the tag index built for it, shared by the levels that point into it.
  struct Fonte;

  TextoView Arquivo() const { return arquivo_.Ver(); }
  void SetArquivo(Texto arquivo);
  // The Arquivo's whole text as shared, to give it back to SetArquivo after
  // reading other texts without building its index again.
  std::shared_ptr<Fonte> ArquivoCompartilhado() const { return arquivo_.fonte; }
  void SetArquivo(std::shared_ptr<Fonte> arquivo);
  // A stretch of a shared text as the Arquivo: reading a part of a document
  // with the document's own tag index.
  void SetArquivo(std::shared_ptr<Fonte> arquivo, std::size_t inicio, std::size_t tamanho);
  // The current group read by rCampo, rCampoCNPJCPF and rAtributo.
  TextoView Grupo() const;
  void SetGrupo(Texto grupo);
  // The whole Arquivo as the current group, sharing its text.
  void SetGrupoArquivo();
  // Level text 0 to 10; any other index raises EArgumentOutOfRange.
  TextoView Nivel(int i) const;

  // Reads the file as lines (a BOM selects UTF-8 or UTF-16, otherwise
  // Windows-1252) joined with CR LF after every line. A file that cannot be
  // read raises EFOpenError naming the path and the cause.
  bool CarregarArquivo(const std::filesystem::path& caminhoArquivo);
  // The whole stream as text (a BOM selects the encoding as above), lines untouched.
  bool CarregarArquivo(std::istream& stream);

  // Finds occurrence `item` of the group TagInicio..TagFim inside level
  // nivel - 1 and makes it level `nivel` and the current group. A miss
  // returns the empty text, empties Grupo and keeps every level.
  // nivel outside 1..10 raises EArgumentOutOfRange. The result stays valid
  // until that level is replaced.
  TextoView rExtrai(int nivel, TNomeTag TagInicio, TNomeTag TagFim = u"", int item = 1);
  // Content of the first <TAG> of the current group, converted by Tipo; absent
  // gives the empty text or the integer 0. Malformed dates and character
  // references raise EConvertError; writer-only kinds raise Exception.
  Variant rCampo(TTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada = u"");
  // CNPJ of the current group, or its CPF when the CNPJ is blank.
  Texto rCampoCNPJCPF(const TNomeTag& TAGparada = u"");
  // Value of the attribute (name followed by "=" or a blank) in the current
  // group, searched from Tag when the name first appears before it. Missing
  // or unquoted gives the empty text.
  Variant rAtributo(TextoView Atributo, TextoView Tag = u"");
  // Position of the last (possibly overlapping) occurrence of SubStr in S, 0 when none.
  static std::size_t PosLast(TextoView SubStr, TextoView S);

 private:
  // A stretch of a shared text: levels and the group are all stretches of
  // the Arquivo (or of a text given to SetGrupo), so nothing is copied.
  struct Trecho {
    std::shared_ptr<Fonte> fonte;
    std::size_t inicio = 0;
    std::size_t tamanho = 0;
    TextoView Ver() const;
  };
  void DefinirGrupo(Trecho grupo);
  static void Apontar(Trecho& trecho, const std::shared_ptr<Fonte>& fonte, std::size_t inicio,
                      std::size_t tamanho);
  // Start of what is left of texto[a, b) after skipping n occurrences.
  static std::size_t PularOcorrencias(Fonte& fonte, std::size_t a, std::size_t b,
                                      const TIndiceTags::TNome& e, long long n);
  // PularOcorrencias over the level above `nivel`, continuing from the last
  // skip made at that level when it covered the same text and tag.
  std::size_t PularDesdeOUltimo(int nivel, const Trecho& acima, const TIndiceTags::TNome& e,
                                long long n);
  // 1-based position inside the group of "<" + nome + ">" compared without
  // ASCII case, 0 when absent; nome is trimmed.
  std::size_t PosTagNoGrupo(const TIndiceTags::TNome& nome);
  // The same for "<" + nome + ">" and "</" + nome + ">".
  std::pair<std::size_t, std::size_t> PosTagsNoGrupo(const TIndiceTags::TNome& nome);
  TextoView GrupoMaiusculo();
  TextoView ConteudoTag(const TIndiceTags::TNome& nome, const TNomeTag& TAGparada);

  Trecho arquivo_;
  Trecho grupo_;
  // ASCII upper-cased Grupo for names the tag index cannot answer for.
  std::shared_ptr<const Texto> grupoMaiusculo_;
  std::array<Trecho, kNiveis> niveis_;
  // The last skip made at each level: what was skipped, in which text, and
  // where it ended.
  struct Salto {
    std::weak_ptr<Fonte> fonte;
    std::size_t inicio = 0;
    std::size_t tamanho = 0;
    Texto nome;
    long long pulados = 0;
    std::size_t fim = 0;
  };
  std::array<Salto, kNiveis> saltos_;
};

// Position of Atributo followed by "=" (or a blank) at or after Inicio; an
// Atributo that already ends with "=" is searched as it is.
std::size_t PosAtributo(TextoView Atributo, TextoView Grupo, std::size_t Inicio);
// Reverses the XML escapes &amp; &lt; &gt; &quot; &#39; and &#x..; in that
// order, then trims. A non-hexadecimal reference raises EConvertError.
Texto ReverterFiltroTextoXML(TextoView aTexto);
// Two hexadecimal digits at a time (the last piece may be one) to the
// character of that code; anything else raises EConvertError.
Texto HexToAscii(TextoView hex);
// Position of SubStr in S at or after Offset, 0 when none.
std::size_t RetornarPosEx(TextoView SubStr, TextoView S, std::size_t Offset = 1);
