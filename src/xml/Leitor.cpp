#include "xml/Leitor.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <optional>
#include <string>

#include "xml/BytesArquivo.h"
#include "xml/DataHora.h"
#include "xml/Erros.h"
#include "xml/IndiceTags.h"
#include "xml/MarcaDeOrdem.h"
#include "xml/Utilidades.h"

namespace {

#if defined(__GNUC__)
#define EM_LINHA [[gnu::always_inline]] inline
#else
#define EM_LINHA inline
#endif

Texto Junta(TextoView a, TextoView b, TextoView c = u"") {
  Texto r;
  r.reserve(a.size() + b.size() + c.size());
  r.append(a).append(b).append(c);
  return r;
}

// "<" (or "</") + nome + seguinte.
Texto Marcacao(TextoView nome, bool fechamento, char16_t seguinte) {
  Texto r(fechamento ? u"</" : u"<");
  r.reserve(nome.size() + 3);
  r.append(nome).push_back(seguinte);
  return r;
}

// 1-based position in t of the first "<" (or "</") + nome followed by a
// character of `seguintes`; 0 when none.
std::size_t PosMarcaSeguida(TextoView t, TextoView nome, bool fechamento,
                            TIndiceTags::TSeguintes seguintes) {
  if (std::has_single_bit(seguintes))
    return Pos(Marcacao(nome, fechamento, static_cast<char16_t>(std::countr_zero(seguintes))), t);
  const Texto marca = (fechamento ? Texto(u"</") : Texto(u"<")) + Texto(nome);
  for (std::size_t p = Pos(marca, t); p != 0; p = Pos(marca, t, p + 1)) {
    const std::size_t depois = p - 1 + marca.size();
    if (depois < t.size() && t[depois] < 64 && (seguintes >> t[depois] & 1) != 0) return p;
  }
  return 0;
}

// --- field conversion -------------------------------------------------------

int Parte(TextoView conteudo, int inicio, int n) {
  return InteiroDeTexto(Copy(conteudo, inicio, n));
}

TDateTime Hora(TextoView c, int pHora, int pMinuto, int pSegundo) {
  return EncodeTime(Parte(c, pHora, 2), Parte(c, pMinuto, 2), Parte(c, pSegundo, 2), 0);
}

// The digits of the content, every other character left out, read as one
// number; 0 when there are none or the number passes 32 bits.
std::int32_t InteiroDosDigitos(TextoView conteudo) {
  long long v = 0;
  for (char16_t c : conteudo) {
    if (c < u'0' || c > u'9') continue;
    v = v * 10 + (c - u'0');
    if (v > 2147483647LL) return 0;  // more digits only make it larger
  }
  return static_cast<std::int32_t>(v);
}

// Inlined into rCampo, its only caller.
EM_LINHA Variant Converter(TTipoCampo tipo, TextoView nome, TextoView conteudo) {
  const bool vazio = conteudo.empty();
  // Built only where an absent field gives 0.
  const auto zero = [] { return Variant::DeInteiro(0); };
  switch (tipo) {
    case tcStr:
      return vazio ? Variant() : Variant::DeTexto(ReverterFiltroTextoXML(conteudo));
    case tcEsp:
      return Variant::DeTexto(Texto(conteudo));
    case tcInt:
      return vazio ? zero() : Variant::DeInteiro(InteiroDosDigitos(conteudo));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe10:
    case tcDe6:
      return vazio ? zero() : Variant::DeDouble(StringToFloatDef(conteudo, 0));
    case tcDat:
      return vazio ? zero()
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2),
                                                    Parte(conteudo, 9, 2)));
    case tcDatHor:
      return vazio ? zero()
                   : Variant::DeDouble(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2),
                                                  Parte(conteudo, 9, 2)) +
                                       Hora(conteudo, 12, 15, 18));
    case tcHor:
      return vazio ? zero() : Variant::DeDataHora(Hora(conteudo, 1, 4, 7));
    case tcDatCFe:
      return vazio ? zero()
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2),
                                                    Parte(conteudo, 7, 2)));
    case tcHorCFe:
      return vazio ? zero() : Variant::DeDataHora(Hora(conteudo, 1, 3, 5));
    case tcDatVcto:
      return vazio ? zero()
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 7, 4), Parte(conteudo, 4, 2),
                                                    Parte(conteudo, 1, 2)));
    case tcDatHorCFe:
      return vazio ? zero()
                   : Variant::DeDouble(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2),
                                                  Parte(conteudo, 7, 2)) +
                                       Hora(conteudo, 9, 11, 13));
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
      break;
  }
  throw Exception(Junta(u"Tag <", UpperAscii(nome), T("> com conteúdo inválido. ")) +
                  Texto(conteudo));
}

// --- loading ------------------------------------------------------------------

// A byte-order mark selects UTF-8 or UTF-16; otherwise the bytes are Windows-1252.
Texto DecodificarConteudo(std::string_view bytes) {
  if (std::optional<Texto> t = DecodificarPelaMarca(bytes)) return std::move(*t);
  return Widen(bytes);
}

// Lines end at CR LF, CR or LF; each line comes back followed by CR LF.
Texto LinhasComCrLf(TextoView t) {
  Texto r;
  r.reserve(t.size() + t.size() / 32 + 2);
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'\r' || t[i] == u'\n') {
      if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
      r.append(u"\r\n");
    } else {
      r.push_back(t[i]);
    }
  }
  if (!t.empty() && t.back() != u'\r' && t.back() != u'\n') r.append(u"\r\n");
  return r;
}

}  // namespace

// --- TLeitor --------------------------------------------------------------------

struct TLeitor::Fonte {
  explicit Fonte(Texto t) : texto(std::move(t)) {}

  // The tag index, built once searches without it have read about the whole
  // text: a text searched once or twice is cheaper to scan.
  const TIndiceTags* Indice(std::size_t lidosNaBusca) {
    if (indice) return &*indice;
    if (texto.size() < kMinimoIndexado) return nullptr;  // never changes a shared empty text
    lidos += lidosNaBusca;
    if (lidos < texto.size()) return nullptr;
    indice.emplace(texto);
    return &*indice;
  }

  // 1-based position, counted from `a`, of the first "<" (or "</") + nome +
  // a character of the first set of `preferencias` lying wholly in
  // texto[a, b); when none, of the next set; 0 when none at all. Inlined
  // into rExtrai, twice a group, with the index's search.
  EM_LINHA std::size_t PosMarca(std::size_t a, std::size_t b, const TIndiceTags::TNome& nome,
                                bool fechamento, const TIndiceTags::TPreferencias& preferencias) {
    if (a >= b) return 0;
    if (const TIndiceTags* indice = IndiceQueResponde(a, b, nome)) {
      const std::size_t p = indice->Buscar(nome, fechamento, preferencias, false, a, b);
      return p == TIndiceTags::npos ? 0 : p - a + 1;
    }
    const TextoView t = TextoView(texto).substr(a, b - a);
    for (TIndiceTags::TSeguintes seguintes : preferencias) {
      if (seguintes == 0) break;
      if (const std::size_t p = PosMarcaSeguida(t, nome.texto, fechamento, seguintes)) return p;
    }
    return 0;
  }
  std::size_t PosMarca(std::size_t a, std::size_t b, const TIndiceTags::TNome& nome,
                       bool fechamento, char16_t seguinte) {
    return PosMarca(a, b, nome, fechamento,
                    TIndiceTags::TPreferencias{TIndiceTags::Seguinte(seguinte)});
  }

  // The tag index when it can answer for the name in a non-empty [a, b).
  const TIndiceTags* IndiceQueResponde(std::size_t a, std::size_t b,
                                       const TIndiceTags::TNome& nome) {
    return nome.indexavel ? Indice(b - a) : nullptr;
  }

  static constexpr std::size_t kMinimoIndexado = 64;
  const Texto texto;
  // Held in place: every search reaches it one pointer sooner.
  std::optional<const TIndiceTags> indice;
  std::size_t lidos = 0;
};

TextoView TLeitor::Trecho::Ver() const {
  return TextoView(fonte->texto).substr(inicio, tamanho);
}

// The empty text every new reader starts on is held by a pointer without an
// owner's record (never freed), so building and dropping a reader copies it
// without atomic counts. It equals a shared empty text for every search: no
// search changes a text under the indexed size, and the skips over it all end
// at 0 whatever they remember.
TLeitor::TLeitor() {
  static const std::shared_ptr<Fonte> vazia(std::shared_ptr<Fonte>(), new Fonte(Texto()));
  arquivo_ = grupo_ = Trecho{vazia, 0, 0};
  niveis_.fill(arquivo_);
}

void TLeitor::SetArquivo(Texto arquivo) {
  auto fonte = std::make_shared<Fonte>(std::move(arquivo));
  const std::size_t tamanho = fonte->texto.size();
  arquivo_ = Trecho{std::move(fonte), 0, tamanho};
}

void TLeitor::SetArquivo(std::shared_ptr<Fonte> arquivo) {
  const std::size_t tamanho = arquivo->texto.size();
  arquivo_ = Trecho{std::move(arquivo), 0, tamanho};
}

void TLeitor::SetArquivo(std::shared_ptr<Fonte> arquivo, std::size_t inicio, std::size_t tamanho) {
  const std::size_t total = arquivo->texto.size();
  inicio = std::min(inicio, total);
  arquivo_ = Trecho{std::move(arquivo), inicio, std::min(tamanho, total - inicio)};
}

TextoView TLeitor::Grupo() const {
  return grupo_.Ver();
}

void TLeitor::SetGrupo(Texto grupo) {
  auto fonte = std::make_shared<Fonte>(std::move(grupo));
  const std::size_t tamanho = fonte->texto.size();
  DefinirGrupo(Trecho{std::move(fonte), 0, tamanho});
}

void TLeitor::SetGrupoArquivo() {
  DefinirGrupo(arquivo_);
}

// Copying the shared pointer only when it changes spares the atomic counts
// of every group found in the same text.
void TLeitor::Apontar(Trecho& trecho, const std::shared_ptr<Fonte>& fonte, std::size_t inicio,
                      std::size_t tamanho) {
  if (trecho.fonte != fonte) trecho.fonte = fonte;
  trecho.inicio = inicio;
  trecho.tamanho = tamanho;
}

void TLeitor::DefinirGrupo(Trecho grupo) {
  grupo_ = std::move(grupo);
  grupoMaiusculo_.reset();
}

TextoView TLeitor::Nivel(int i) const {
  if (i < 0 || i >= kNiveis) throw EArgumentOutOfRange();
  return niveis_[static_cast<std::size_t>(i)].Ver();
}

bool TLeitor::CarregarArquivo(const std::filesystem::path& caminhoArquivo) {
  SetArquivo(LinhasComCrLf(DecodificarConteudo(LerBytesDoArquivo(caminhoArquivo))));
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& stream) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw Exception(T("Não foi possível ler o fluxo de dados"));
  SetArquivo(DecodificarConteudo(bytes));
  return true;
}

// Works on offsets into the text of the level above, which every level and
// the group share.
TextoView TLeitor::rExtrai(int nivel, TNomeTag TagInicio, TNomeTag TagFim, int item) {
  Apontar(niveis_[0], arquivo_.fonte, arquivo_.inicio, arquivo_.tamanho);
  if (nivel < 1 || nivel >= kNiveis) throw EArgumentOutOfRange();
  const TIndiceTags::TNome& s = TagInicio.Nome();
  const TIndiceTags::TNome& e = TagFim.Vazio() ? s : TagFim.Nome();
  const std::size_t l = e.texto.size();
  // Only level `nivel` and the group change below.
  const Trecho& acima = niveis_[static_cast<std::size_t>(nivel - 1)];
  Fonte& fonte = *acima.fonte;
  grupo_.inicio = grupo_.tamanho = 0;
  grupoMaiusculo_.reset();

  // The first occurrence skips nothing: PularDesdeOUltimo returns the level's start untouched.
  std::size_t a = item > 1 ? PularDesdeOUltimo(nivel, acima, e, static_cast<long long>(item) - 1)
                           : acima.inicio;
  std::size_t b = acima.inicio + acima.tamanho;
  // First "</E>", else "</E:", in [a, b): 1-based from a, 0 when none.
  const std::size_t primeiroFim =
      fonte.PosMarca(a, b, e, true, {TIndiceTags::Seguinte(u'>'), TIndiceTags::Seguinte(u':')});
  b = std::min(b, a + primeiroFim + l + 3);

  // A tab, CR or LF after the name ends it as a blank does.
  const std::size_t i = fonte.PosMarca(
      a, b, s, false,
      {TIndiceTags::Seguinte(u'>'), TIndiceTags::kBrancos, TIndiceTags::Seguinte(u':')});
  if (i == 0) return {};

  a += i - 1;
  // Fast path for searching the first "</E>", else "</E:", again from the
  // start tag, which it must equal: the text was cut just after the first
  // end tag, and a start tag lying wholly before the cut cannot begin after
  // that end tag's "<", so the first end tag from the start tag is that same
  // one; without an end tag before the cut there is none after it.
  const std::size_t posFim = primeiroFim != 0 ? primeiroFim - (i - 1) : 0;
  std::size_t fim = std::min(b, a + posFim + l + 2);
  while (fim > a && fonte.texto[fim - 1] <= 32) --fim;
  Trecho& r = niveis_[static_cast<std::size_t>(nivel)];
  Apontar(r, acima.fonte, a, fim - a);
  Apontar(grupo_, r.fonte, r.inicio, r.tamanho);
  return r.Ver();
}

// Skips `n` occurrences by their end tags "</E>"; a missing end tag still
// drops L + 2 characters. Once the end tag is missing it stays missing, so
// the remaining skips are counted instead of searched.
std::size_t TLeitor::PularOcorrencias(Fonte& fonte, std::size_t a, std::size_t b,
                                      const TIndiceTags::TNome& e, long long n) {
  const std::size_t semFim = e.texto.size() + 2;
  for (; n > 0 && a < b; --n) {
    const std::size_t p = fonte.PosMarca(a, b, e, true, u'>');
    if (p == 0) {
      const auto restantes = static_cast<std::size_t>(std::min(n, static_cast<long long>(b - a)));
      return restantes >= (b - a) / semFim + 1 ? b : a + restantes * semFim;
    }
    a = std::min(b, a + p + semFim);
  }
  return a;
}

// Fast path for loops over occurrences 1, 2, 3, ...: skipping n occurrences
// is skipping n - k after the first k, since PularOcorrencias carries nothing
// but its position from one skip to the next. It must equal
// PularOcorrencias(fonte, inicio, fim, e, n) from the start of the level.
std::size_t TLeitor::PularDesdeOUltimo(int nivel, const Trecho& acima, const TIndiceTags::TNome& e,
                                       long long n) {
  std::size_t de = acima.inicio;
  if (n <= 0) return de;
  Salto& salto = saltos_[static_cast<std::size_t>(nivel)];
  long long feitos = 0;
  // The same owner is the same text: a text alive while the skip's weak
  // pointer holds its owner's record cannot have another text's record.
  const bool mesmaFonte =
      !salto.fonte.owner_before(acima.fonte) && !acima.fonte.owner_before(salto.fonte);
  if (mesmaFonte && salto.inicio == acima.inicio && salto.tamanho == acima.tamanho &&
      salto.pulados <= n && salto.nome == e.texto) {
    feitos = salto.pulados;
    de = salto.fim;
  }
  const std::size_t fim =
      PularOcorrencias(*acima.fonte, de, acima.inicio + acima.tamanho, e, n - feitos);
  if (!mesmaFonte) salto.fonte = acima.fonte;
  salto.inicio = acima.inicio;
  salto.tamanho = acima.tamanho;
  salto.nome.assign(e.texto);
  salto.pulados = n;
  salto.fim = fim;
  return fim;
}

std::size_t TLeitor::PosTagNoGrupo(const TIndiceTags::TNome& nome) {
  const std::size_t a = grupo_.inicio, b = a + grupo_.tamanho;
  if (a >= b) return 0;
  if (const TIndiceTags* indice = grupo_.fonte->IndiceQueResponde(a, b, nome)) {
    const std::size_t p = indice->Buscar(nome, false, u'>', true, a, b);
    return p == TIndiceTags::npos ? 0 : p - a + 1;
  }
  return Pos(Marcacao(UpperAscii(nome.texto), false, u'>'), GrupoMaiusculo());
}

// Inlined into ConteudoTag, its only caller, as the index's search is into it.
EM_LINHA std::pair<std::size_t, std::size_t> TLeitor::PosTagsNoGrupo(
    const TIndiceTags::TNome& nome) {
  const std::size_t a = grupo_.inicio, b = a + grupo_.tamanho;
  if (a >= b) return {0, 0};
  if (const TIndiceTags* indice = grupo_.fonte->IndiceQueResponde(a, b, nome)) {
    const TIndiceTags::TPar par = indice->BuscarPar(nome, true, a, b);
    auto posicao = [a](std::size_t p) { return p == TIndiceTags::npos ? 0 : p - a + 1; };
    return {posicao(par.abertura), posicao(par.fechamento)};
  }
  const Texto n = UpperAscii(nome.texto);
  return {Pos(Marcacao(n, false, u'>'), GrupoMaiusculo()),
          Pos(Marcacao(n, true, u'>'), GrupoMaiusculo())};
}

TextoView TLeitor::GrupoMaiusculo() {
  if (!grupoMaiusculo_) grupoMaiusculo_ = std::make_shared<const Texto>(UpperAscii(grupo_.Ver()));
  return *grupoMaiusculo_;
}

// Inlined into rCampo, its only caller.
EM_LINHA TextoView TLeitor::ConteudoTag(const TIndiceTags::TNome& nome, const TNomeTag& TAGparada) {
  const auto [abertura, fechamento] = PosTagsNoGrupo(nome);
  const auto inicio = static_cast<long long>(abertura);
  long long inicioParada = inicio;
  if (!TAGparada.Vazio()) {
    inicioParada = static_cast<long long>(PosTagNoGrupo(TAGparada.Nome()));
    if (inicioParada == 0) inicioParada = inicio;
  }
  if (inicio == 0 || inicioParada < inicio) return {};
  const long long conteudo = inicio + static_cast<long long>(nome.texto.size()) + 2;
  const long long fim = static_cast<long long>(fechamento) - conteudo;
  return Trim(Copy(grupo_.Ver(), conteudo, fim));
}

Variant TLeitor::rCampo(TTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada) {
  // The name keeps its case: every search of a field ignores it.
  return Converter(Tipo, TAG.Grafia(), ConteudoTag(TAG.Nome(), TAGparada));
}

Texto TLeitor::rCampoCNPJCPF(const TNomeTag& TAGparada) {
  Texto r = rCampo(tcStr, u"CNPJ", TAGparada).AsTexto();
  if (Trim(r).empty()) r = rCampo(tcStr, u"CPF", TAGparada).AsTexto();
  return r;
}

Variant TLeitor::rAtributo(TextoView Atributo, TextoView Tag) {
  const TextoView a = Trim(Atributo);
  if (a.empty()) return {};
  const TextoView grupo = grupo_.Ver();
  const std::size_t inicioTag = Trim(Tag).empty() ? 0 : Pos(Trim(Tag), grupo);
  std::size_t inicioAtr = PosAtributo(a, grupo, 1);
  if (inicioTag > 0 && inicioAtr < inicioTag) inicioAtr = PosAtributo(a, grupo, inicioTag);
  if (inicioAtr == 0) return {};

  TextoView r = Trim(CopyFrom(grupo, static_cast<long long>(inicioAtr + a.size())));
  const std::size_t primeiraAspa = r.find_first_of(u"\"'");
  if (primeiraAspa == TextoView::npos) return {};
  const char16_t aspa = r[primeiraAspa];
  r = Trim(r.substr(primeiraAspa + 1));
  const std::size_t fim = r.find(aspa);
  if (fim == TextoView::npos || fim == 0) return {};
  return Variant::DeTexto(ReverterFiltroTextoXML(r.substr(0, fim)));
}

std::size_t TLeitor::PosLast(TextoView SubStr, TextoView S) {
  // The last of all occurrences, overlapping ones included, is the last start.
  if (SubStr.empty()) return 0;
  const std::size_t p = S.rfind(SubStr);
  return p == TextoView::npos ? 0 : p + 1;
}

// --- text functions -----------------------------------------------------------

std::size_t PosAtributo(TextoView Atributo, TextoView Grupo, std::size_t Inicio) {
  if (Atributo.ends_with(u'=')) return Pos(Atributo, Grupo, Inicio);
  const std::size_t p = Pos(Junta(Atributo, u"="), Grupo, Inicio);
  return p != 0 ? p : Pos(Junta(Atributo, u" "), Grupo, Inicio);
}

std::size_t RetornarPosEx(TextoView SubStr, TextoView S, std::size_t Offset) {
  return Pos(SubStr, S, Offset);
}

namespace {
int DigitoHex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
}  // namespace

Texto HexToAscii(TextoView hex) {
  Texto r;
  r.reserve(hex.size() / 2 + 1);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const TextoView peca = hex.substr(i, 2);
    int codigo = 0;
    for (char16_t c : peca) {
      const int d = DigitoHex(c);
      if (d < 0) throw EConvertError("'$" + TextoToUtf8(peca) + "' is not a valid integer value");
      codigo = codigo * 16 + d;
    }
    r.push_back(static_cast<char16_t>(codigo));
  }
  return r;
}

Texto ReverterFiltroTextoXML(TextoView aTexto) {
  if (aTexto.find(u'&') == TextoView::npos) return Texto(Trim(aTexto));
  Texto t = ReplaceAll(aTexto, u"&amp;", u"&");
  t = ReplaceAll(t, u"&lt;", u"<");
  t = ReplaceAll(t, u"&gt;", u">");
  t = ReplaceAll(t, u"&quot;", u"\"");
  t = ReplaceAll(t, u"&#39;", u"'");
  // Every pass shortens the text, so the loop ends even when a reference
  // yields the start of another one. Nothing before the first reference
  // changes, so a pass only rewrites from there on.
  for (std::size_t a = Pos(u"&#x", t); a != 0; a = Pos(u"&#x", t, a > 2 ? a - 2 : 1)) {
    const std::size_t pontoEVirgula = Pos(u";", t, a);
    const std::size_t fim = pontoEVirgula != 0 ? pontoEVirgula : t.size();
    const TextoView referencia = TextoView(t).substr(a - 1, fim - a + 1);
    const TextoView digitos =
        referencia.substr(3, referencia.size() - 3 - (pontoEVirgula != 0 ? 1 : 0));
    Texto resto = ReplaceAll(TextoView(t).substr(a - 1), referencia, HexToAscii(digitos));
    t.replace(a - 1, Texto::npos, resto);
  }
  return Texto(Trim(t));
}
