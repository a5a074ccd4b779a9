#include "xml/Leitor.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "xml/DataHora.h"
#include "xml/Erros.h"
#include "xml/Utilidades.h"

namespace {

using TextoCompartilhado = std::shared_ptr<const Texto>;

const TextoCompartilhado& TextoVazio() {
  static const TextoCompartilhado vazio = std::make_shared<const Texto>();
  return vazio;
}

Texto Junta(TextoView a, TextoView b, TextoView c = u"") {
  Texto r;
  r.reserve(a.size() + b.size() + c.size());
  r.append(a).append(b).append(c);
  return r;
}

long long PosLL(TextoView sub, TextoView s) {
  return static_cast<long long>(Pos(sub, s));
}

// First position of "</E>", else of "</E:", 0 when neither.
long long PosTagFim(TextoView fimFechado, TextoView fimPrefixado, TextoView s) {
  long long j = PosLL(fimFechado, s);
  return j != 0 ? j : PosLL(fimPrefixado, s);
}

// Skips `n` occurrences by their end tags; a missing end tag still drops
// L + 2 characters. Once the end tag is missing it stays missing, so the
// remaining skips are counted instead of searched.
TextoView PularOcorrencias(TextoView texto, TextoView fimFechado, long long n) {
  const auto semFim = static_cast<long long>(fimFechado.size()) - 1;  // L + 2
  for (; n > 0 && !texto.empty(); --n) {
    const long long p = PosLL(fimFechado, texto);
    if (p == 0) {
      const long long restantes = std::min(n, static_cast<long long>(texto.size()));
      return CopyFrom(texto, restantes * semFim + 1);
    }
    texto = CopyFrom(texto, p + semFim + 1);
  }
  return texto;
}

// --- field conversion -------------------------------------------------------

int Parte(TextoView conteudo, int inicio, int n) {
  return InteiroDeTexto(Copy(conteudo, inicio, n));
}

TDateTime Hora(TextoView c, int pHora, int pMinuto, int pSegundo) {
  return EncodeTime(Parte(c, pHora, 2), Parte(c, pMinuto, 2), Parte(c, pSegundo, 2), 0);
}

std::int32_t InteiroDosDigitos(TextoView conteudo) {
  Texto digitos = OnlyNumber(conteudo);
  if (digitos.empty()) return 0;
  std::size_t i = 0;
  while (i + 1 < digitos.size() && digitos[i] == u'0') ++i;  // leading zeros only
  if (digitos.size() - i > 10) return 0;
  long long v = 0;
  for (; i < digitos.size(); ++i) v = v * 10 + (digitos[i] - u'0');
  return v > 2147483647LL ? 0 : static_cast<std::int32_t>(v);
}

Variant Converter(TTipoCampo tipo, TextoView nome, TextoView conteudo) {
  const bool vazio = conteudo.empty();
  const Variant zero = Variant::DeInteiro(0);
  switch (tipo) {
    case tcStr:
      return vazio ? Variant() : Variant::DeTexto(ReverterFiltroTextoXML(conteudo));
    case tcEsp:
      return Variant::DeTexto(Texto(conteudo));
    case tcInt:
      return vazio ? zero : Variant::DeInteiro(InteiroDosDigitos(conteudo));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe10:
    case tcDe6:
      return vazio ? zero : Variant::DeDouble(StringToFloatDef(conteudo, 0));
    case tcDat:
      return vazio ? zero
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2),
                                                    Parte(conteudo, 9, 2)));
    case tcDatHor:
      return vazio ? zero
                   : Variant::DeDouble(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 6, 2),
                                                  Parte(conteudo, 9, 2)) +
                                       Hora(conteudo, 12, 15, 18));
    case tcHor:
      return vazio ? zero : Variant::DeDataHora(Hora(conteudo, 1, 4, 7));
    case tcDatCFe:
      return vazio ? zero
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2),
                                                    Parte(conteudo, 7, 2)));
    case tcHorCFe:
      return vazio ? zero : Variant::DeDataHora(Hora(conteudo, 1, 3, 5));
    case tcDatVcto:
      return vazio ? zero
                   : Variant::DeDataHora(EncodeDate(Parte(conteudo, 7, 4), Parte(conteudo, 4, 2),
                                                    Parte(conteudo, 1, 2)));
    case tcDatHorCFe:
      return vazio ? zero
                   : Variant::DeDouble(EncodeDate(Parte(conteudo, 1, 4), Parte(conteudo, 5, 2),
                                                  Parte(conteudo, 7, 2)) +
                                       Hora(conteudo, 9, 11, 13));
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
      break;
  }
  throw Exception(Junta(u"Tag <", nome, T("> com conteúdo inválido. ")) + Texto(conteudo));
}

// --- loading ------------------------------------------------------------------

Texto Utf16(std::string_view bytes, bool bigEndian) {
  Texto r;
  r.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    r.push_back(static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  if (bytes.size() % 2 != 0) r.push_back(u'\uFFFD');
  return r;
}

// A byte-order mark selects UTF-8 or UTF-16; otherwise the bytes are Windows-1252.
Texto DecodificarConteudo(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToTexto(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE")) return Utf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return Utf16(bytes.substr(2), true);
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

[[noreturn]] void FalhaAoAbrir(const std::filesystem::path& caminho, std::error_code causa) {
  throw EFOpenError(T("Não foi possível abrir o arquivo \"") +
                    Utf8ToTexto(reinterpret_cast<const char*>(caminho.u8string().c_str())) +
                    T("\": ") + Utf8ToTexto(causa.message()));
}

}  // namespace

// --- TLeitor --------------------------------------------------------------------

TLeitor::TLeitor() : arquivo_(TextoVazio()), grupo_(TextoVazio()) {
  niveis_.fill(TextoVazio());
}

void TLeitor::SetArquivo(Texto arquivo) {
  arquivo_ = std::make_shared<const Texto>(std::move(arquivo));
}

void TLeitor::SetGrupo(Texto grupo) {
  DefinirGrupo(std::make_shared<const Texto>(std::move(grupo)));
}

void TLeitor::DefinirGrupo(TextoCompartilhado grupo) {
  grupo_ = std::move(grupo);
  grupoMaiusculo_.reset();
}

const Texto& TLeitor::GrupoMaiusculo() {
  if (!grupoMaiusculo_) grupoMaiusculo_ = std::make_shared<const Texto>(UpperAscii(*grupo_));
  return *grupoMaiusculo_;
}

const Texto& TLeitor::Nivel(int i) const {
  if (i < 0 || i >= kNiveis) throw EArgumentOutOfRange();
  return *niveis_[static_cast<std::size_t>(i)];
}

bool TLeitor::CarregarArquivo(const std::filesystem::path& caminhoArquivo) {
  std::error_code ec;
  if (std::filesystem::is_directory(caminhoArquivo, ec))
    FalhaAoAbrir(caminhoArquivo, std::make_error_code(std::errc::is_a_directory));
  errno = 0;
  std::ifstream arquivo(caminhoArquivo, std::ios::binary);
  if (!arquivo)
    FalhaAoAbrir(caminhoArquivo, std::error_code(errno ? errno : EIO, std::generic_category()));
  std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  if (arquivo.bad()) FalhaAoAbrir(caminhoArquivo, std::make_error_code(std::errc::io_error));
  SetArquivo(LinhasComCrLf(DecodificarConteudo(bytes)));
  return true;
}

bool TLeitor::CarregarArquivo(std::istream& stream) {
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw Exception(T("Não foi possível ler o fluxo de dados"));
  SetArquivo(DecodificarConteudo(bytes));
  return true;
}

Texto TLeitor::rExtrai(int nivel, TextoView TagInicio, TextoView TagFim, int item) {
  niveis_[0] = arquivo_;
  if (nivel < 1 || nivel >= kNiveis) throw EArgumentOutOfRange();
  const TextoView s = Trim(TagInicio);
  const TextoView e = Trim(TagFim).empty() ? s : Trim(TagFim);
  const auto l = static_cast<long long>(e.size());
  const Texto fimFechado = Junta(u"</", e, u">"), fimPrefixado = Junta(u"</", e, u":");

  TextoCompartilhado acima = niveis_[static_cast<std::size_t>(nivel - 1)];
  TextoView texto = *acima;
  DefinirGrupo(TextoVazio());

  texto = PularOcorrencias(texto, fimFechado, static_cast<long long>(item) - 1);

  texto = Copy(texto, 1, PosTagFim(fimFechado, fimPrefixado, texto) + l + 3);

  long long i = PosLL(Junta(u"<", s, u">"), texto);
  if (i == 0) i = PosLL(Junta(u"<", s, u" "), texto);
  if (i == 0) i = PosLL(Junta(u"<", s, u":"), texto);
  if (i == 0) return {};

  texto = CopyFrom(texto, i);
  const long long j = PosTagFim(fimFechado, fimPrefixado, texto);
  auto r = std::make_shared<const Texto>(TrimRight(Copy(texto, 1, j + l + 2)));
  niveis_[static_cast<std::size_t>(nivel)] = r;
  DefinirGrupo(r);
  return *r;
}

TextoView TLeitor::ConteudoTag(TextoView n, TextoView TAGparada) {
  const TextoView g = GrupoMaiusculo();
  long long inicio = PosLL(Junta(u"<", n, u">"), g);
  long long inicioParada = inicio;
  if (!Trim(TAGparada).empty()) {
    inicioParada = PosLL(Junta(u"<", UpperAscii(Trim(TAGparada)), u">"), g);
    if (inicioParada == 0) inicioParada = inicio;
  }
  if (inicio == 0 || inicioParada < inicio) return {};
  inicio += static_cast<long long>(n.size()) + 2;
  const long long fim = PosLL(Junta(u"</", n, u">"), g) - inicio;
  return Trim(Copy(*grupo_, inicio, fim));
}

Variant TLeitor::rCampo(TTipoCampo Tipo, TextoView TAG, TextoView TAGparada) {
  const Texto n = UpperAscii(Trim(TAG));
  return Converter(Tipo, n, ConteudoTag(n, TAGparada));
}

Texto TLeitor::rCampoCNPJCPF(TextoView TAGparada) {
  Texto r = rCampo(tcStr, u"CNPJ", TAGparada).AsTexto();
  if (Trim(r).empty()) r = rCampo(tcStr, u"CPF", TAGparada).AsTexto();
  return r;
}

Variant TLeitor::rAtributo(TextoView Atributo, TextoView Tag) {
  const TextoView a = Trim(Atributo);
  if (a.empty()) return {};
  const TextoView grupo = *grupo_;
  const std::size_t inicioTag = Trim(Tag).empty() ? 0 : Pos(Trim(Tag), grupo);
  std::size_t inicioAtr = PosAtributo(a, grupo, 1);
  if (inicioTag > 0 && inicioAtr < inicioTag) inicioAtr = PosAtributo(a, grupo, inicioTag);
  if (inicioAtr == 0) return {};

  TextoView r = Trim(CopyFrom(grupo, static_cast<long long>(inicioAtr + a.size())));
  const std::size_t aspasDuplas = r.find(u'"'), apostrofo = r.find(u'\'');
  if (aspasDuplas == TextoView::npos && apostrofo == TextoView::npos) return {};
  const char16_t aspa = aspasDuplas < apostrofo ? u'"' : u'\'';
  r = Trim(r.substr(std::min(aspasDuplas, apostrofo) + 1));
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
