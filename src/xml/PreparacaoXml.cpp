#include "xml/PreparacaoXml.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

const TextoView kDeclaracaoUtf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Entities in the order they are replaced: "&amp;" first, so an escaped
// entity of this table is decoded twice.
constexpr std::array<std::pair<TextoView, TextoView>, 32> kEntidades = {{
    {u"&amp;", u"&"},    {u"&lt;", u"<"},     {u"&gt;", u">"},     {u"&quot;", u"\""},
    {u"&#39;", u"'"},    {u"&aacute;", u"á"}, {u"&Aacute;", u"Á"}, {u"&acirc;", u"â"},
    {u"&Acirc;", u"Â"},  {u"&atilde;", u"ã"}, {u"&Atilde;", u"Ã"}, {u"&agrave;", u"à"},
    {u"&Agrave;", u"À"}, {u"&eacute;", u"é"}, {u"&Eacute;", u"É"}, {u"&ecirc;", u"ê"},
    {u"&Ecirc;", u"Ê"},  {u"&iacute;", u"í"}, {u"&Iacute;", u"Í"}, {u"&oacute;", u"ó"},
    {u"&Oacute;", u"Ó"}, {u"&otilde;", u"õ"}, {u"&Otilde;", u"Õ"}, {u"&ocirc;", u"ô"},
    {u"&Ocirc;", u"Ô"},  {u"&uacute;", u"ú"}, {u"&Uacute;", u"Ú"}, {u"&uuml;", u"ü"},
    {u"&Uuml;", u"Ü"},   {u"&ccedil;", u"ç"}, {u"&Ccedil;", u"Ç"}, {u"&apos;", u"'"},
}};

}  // namespace

bool XmlEhUTF8(TextoView AXML) {
  Texto inicio = LowerAscii(AXML.substr(0, 50));
  std::size_t p = Pos(u"encoding", inicio);
  return p > 0 && Pos(u"utf-8", inicio) > p;
}

bool BytesDeclaramUtf8(std::string_view bytes) {
  constexpr std::size_t kInicio = 50;
  // A whole block lowered at once, with no branch a byte.
  std::array<unsigned char, 64> minusculas{};
  const std::size_t n = std::min(bytes.size(), kInicio);
  std::memcpy(minusculas.data(), bytes.data(), n);
  for (unsigned char& c : minusculas)
    c = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
  const std::string_view inicio(reinterpret_cast<const char*>(minusculas.data()), n);
  const std::size_t encoding = inicio.find("encoding");
  const std::size_t utf8 = inicio.find("utf-8");
  return encoding != std::string_view::npos && utf8 != std::string_view::npos && utf8 > encoding;
}

Texto UTF8ToNativeString(std::string_view AUTF8String) {
  Texto r = Utf8ToTexto(AUTF8String);
  return r.empty() ? Widen(AUTF8String) : r;
}

ByteString NativeStringToUTF8(TextoView AString) {
  return TextoToUtf8(AString);
}

Texto AnsiToNativeString(std::string_view AAnsiString) {
  return Widen(AAnsiString);
}

Texto DecodeToString(std::string_view ABinaryString, bool StrIsUTF8) {
  return StrIsUTF8 ? UTF8ToNativeString(ABinaryString) : AnsiToNativeString(ABinaryString);
}

Texto ConverteXMLtoNativeString(TextoView AXML) {
  if (!XmlEhUTF8(AXML)) return Texto(AXML);
  return RemoverDeclaracaoXML(UTF8ToNativeString(Narrow(AXML)));
}

// Narrow(Widen(bytes)) is bytes itself, and the declaration test reads only
// the first 50 characters.
Texto ConverteBytesXMLtoNativeString(std::string_view bytes) {
  if (!BytesDeclaramUtf8(bytes)) return Widen(bytes);
  return RemoverDeclaracaoXML(UTF8ToNativeString(bytes));
}

Texto ConverteXMLtoUTF8(TextoView AXML) {
  if (XmlEhUTF8(AXML)) return Texto(AXML);
  return Texto(kDeclaracaoUtf8) + Widen(NativeStringToUTF8(AXML));
}

Texto ParseText(std::string_view bytes, bool Decode, bool IsUTF8) {
  return SubstituirEntidades(Decode ? DecodeToString(bytes, IsUTF8) : AnsiToNativeString(bytes));
}

Texto SubstituirEntidades(Texto s) {
  // Every entity starts with "&", and no replacement makes one appear where none was.
  if (!Contains(s, u"&")) return s;
  for (const auto& [entidade, caractere] : kEntidades) {
    if (!Contains(s, entidade)) continue;
    // The step works on the narrowed text, as the loaders always have.
    s = Widen(ReplaceAll(Narrow(s), Narrow(entidade), Narrow(caractere)));
  }
  return s;
}

Texto ObtemDeclaracaoXML(TextoView AXML) {
  std::size_t p1 = Pos(u"<?", AXML);
  if (p1 == 0) return {};
  std::size_t p2 = Pos(u"?>", AXML, p1 + 2);
  if (p2 == 0) return {};
  return Texto(AXML.substr(p1 - 1, p2 + 2 - p1));
}

Texto RemoverDeclaracaoXML(Texto&& AXML) {
  const Texto declaracao = ObtemDeclaracaoXML(AXML);
  if (!declaracao.empty()) AXML.erase(Pos(declaracao, AXML) - 1, declaracao.size());
  return std::move(AXML);
}

Texto RemoverDeclaracaoXML(TextoView AXML) {
  Texto declaracao = ObtemDeclaracaoXML(AXML);
  if (declaracao.empty()) return Texto(AXML);
  // The first occurrence of the instruction is the one just found.
  Texto r(AXML);
  r.erase(Pos(declaracao, AXML) - 1, declaracao.size());
  return r;
}

bool XmlEstaAssinado(TextoView AXML) {
  return Contains(LowerAscii(AXML), u"<signature");
}

namespace {

bool Continuacao(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A cut before `fim` that decoding cannot see: no sequence runs across it,
// as none is longer than four bytes and each starts at a byte that is not a
// continuation byte.
std::size_t FimDoBloco(std::string_view bytes, std::size_t inicio, std::size_t fim) {
  while (fim < bytes.size() && Continuacao(bytes[fim]) &&
         !(fim >= inicio + 3 && Continuacao(bytes[fim - 1]) && Continuacao(bytes[fim - 2]) &&
           Continuacao(bytes[fim - 3])))
    ++fim;
  return fim;
}

// Length of the run of ASCII bytes that starts `bytes`: sixteen bytes a
// step while none has its high bit, then eight, then one. It must equal the
// plain loop of the last step alone (held by the tests of
// Utf8ParaBytesNoLugar against decoding the plain way).
std::size_t PrefixoAscii(std::string_view bytes) {
  std::size_t i = 0;
  for (std::uint64_t a, b; i + 16 <= bytes.size(); i += 16) {
    std::memcpy(&a, bytes.data() + i, 8);
    std::memcpy(&b, bytes.data() + i + 8, 8);
    if (((a | b) & 0x8080808080808080ull) != 0) break;
  }
  for (std::uint64_t palavra; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&palavra, bytes.data() + i, 8);
    if ((palavra & 0x8080808080808080ull) != 0) break;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

// The single-byte text of the UTF-8 bytes [de, ate) written from `escrito`,
// which never passes what is still to be read: a character takes at least
// one byte in UTF-8 and exactly one here.
std::size_t EscreverBytes(std::string& bytes, std::size_t de, std::size_t ate, std::size_t escrito,
                          std::size_t bloco) {
  while (de < ate) {
    // An ASCII byte is its own character and its own single byte, and no
    // sequence runs across one.
    const std::size_t ascii = PrefixoAscii(std::string_view(bytes).substr(de, ate - de));
    if (escrito != de) std::memmove(bytes.data() + escrito, bytes.data() + de, ascii);
    escrito += ascii;
    de += ascii;
    if (de == ate) break;
    const std::size_t fim = FimDoBloco(std::string_view(bytes).substr(0, ate), de,
                                       std::min(ate, de + std::max<std::size_t>(bloco, 1)));
    const ByteString pedaco =
        Narrow(UTF8ToNativeString(std::string_view(bytes).substr(de, fim - de)));
    std::copy(pedaco.begin(), pedaco.end(), bytes.begin() + static_cast<std::ptrdiff_t>(escrito));
    escrito += pedaco.size();
    de = fim;
  }
  return escrito;
}

}  // namespace

void Utf8ParaBytesNoLugar(std::string& bytes, std::size_t bloco) {
  // In the decoded text an ASCII character stands exactly where its byte
  // does (no sequence holds or decodes to one), so the declaration is found
  // in the bytes as it would be in the text.
  std::size_t inicio = bytes.find("<?"), fim = std::string::npos;
  if (inicio != std::string::npos) fim = bytes.find("?>", inicio + 2);
  if (fim == std::string::npos)
    inicio = fim = bytes.size();
  else
    fim += 2;
  std::size_t escrito = EscreverBytes(bytes, 0, inicio, 0, bloco);
  escrito = EscreverBytes(bytes, fim, bytes.size(), escrito, bloco);
  bytes.resize(escrito);
}
