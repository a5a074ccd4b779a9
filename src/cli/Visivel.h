#pragma once
// Texts from outside (file names, document texts, server messages) on a
// terminal: control characters are shown escaped, so that none can move the
// cursor or rewrite the screen (ESC sequences, CR, C1 controls).
#include <string>
#include <string_view>

namespace cli {

// Each C0 control and DEL as \xHH, each C1 control (U+0080 to U+009F) as
// \uHHHH; the rest of the valid UTF-8 text unchanged.
std::string Visivel(std::string_view utf8);

// The same, keeping line feeds and tabs: for multi-line messages.
std::string VisivelEmMensagem(std::string_view utf8);

}  // namespace cli
