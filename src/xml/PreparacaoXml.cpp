#include "xml/PreparacaoXml.h"

#include <array>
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
  if (!XmlEhUTF8(Widen(bytes.substr(0, 50)))) return Widen(bytes);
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
