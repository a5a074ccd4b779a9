#pragma once
// JSON string literals of UTF-8 texts.
#include <string>
#include <string_view>

namespace cli {

// Quoted and escaped; invalid UTF-8 becomes U+FFFD, so the output stays valid.
std::string TextoJson(std::string_view utf8);

}  // namespace cli
