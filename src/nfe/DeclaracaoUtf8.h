#pragma once
// Whether a file's bytes declare UTF-8, read without widening them.
#include <string_view>

namespace nfe {

// Fast path for XmlEhUTF8(Widen(bytes.substr(0, 50))), which it must equal:
// every byte widens to one character, and only the ASCII bytes widen to
// ASCII characters (themselves), so the case-blind search of "encoding" and
// "utf-8" finds the same positions in the bytes, without two texts built.
bool BytesDeclaramUtf8(std::string_view bytes);

}  // namespace nfe
