#pragma once
// Turns the content of an XML file into the text a reader scans. A byte-text
// is a file's raw bytes widened through Windows-1252, one character per byte.
#include <string_view>

#include "xml/Texto.h"

// True when the first 50 characters hold "encoding" followed later by "utf-8"
// (any case). A text without declaration is not UTF-8 for this test.
bool XmlEhUTF8(TextoView AXML);
// Fast path for XmlEhUTF8(Widen(bytes.substr(0, 50))), which it must equal:
// every byte widens to one character, and only the ASCII bytes widen to
// ASCII characters (themselves), so the case-blind search of "encoding" and
// "utf-8" finds the same positions in the bytes, without two texts built.
bool BytesDeclaramUtf8(std::string_view bytes);
// A byte-text declared UTF-8 decoded and without its declaration; any other
// text unchanged.
Texto ConverteXMLtoNativeString(TextoView AXML);
// A text not declared UTF-8 as the byte-text of its UTF-8 bytes, behind a new
// UTF-8 declaration (an existing declaration stays after it); a text declared
// UTF-8 unchanged.
Texto ConverteXMLtoUTF8(TextoView AXML);
// UTF-8 decoding; invalid sequences become U+FFFD.
Texto UTF8ToNativeString(std::string_view AUTF8String);
ByteString NativeStringToUTF8(TextoView AString);
Texto AnsiToNativeString(std::string_view AAnsiString);
Texto DecodeToString(std::string_view ABinaryString, bool StrIsUTF8);
// Decodes (UTF-8 when IsUTF8, else Windows-1252; Decode false takes the bytes
// as Windows-1252 whatever IsUTF8 says) and replaces the 32 known character
// entities in a fixed order. A step that finds its entity works on the
// narrowed text, so characters Windows-1252 lacks become their substitutes.
Texto ParseText(std::string_view Texto, bool Decode = true, bool IsUTF8 = true);
// The entity step of ParseText alone, on a text already decoded.
Texto SubstituirEntidades(Texto texto);
// The first "<?" .. "?>" instruction, or empty when there is none.
Texto ObtemDeclaracaoXML(TextoView AXML);
// The text without the first processing instruction.
Texto RemoverDeclaracaoXML(TextoView AXML);
// The same, removed in place from a text that is not needed any more.
Texto RemoverDeclaracaoXML(Texto&& AXML);
// ConverteXMLtoNativeString of Widen(bytes), without widening the whole text
// first when it is UTF-8.
Texto ConverteBytesXMLtoNativeString(std::string_view bytes);
// True when the text holds "<signature" (any case).
bool XmlEstaAssinado(TextoView AXML);
// Narrow(RemoverDeclaracaoXML(UTF8ToNativeString(bytes))) written over the
// bytes themselves, `bloco` bytes at a time: a large UTF-8 file becomes its
// single-byte text without a 16-bit copy of the whole.
void Utf8ParaBytesNoLugar(std::string& bytes, std::size_t bloco = std::size_t{1} << 16);
