#pragma once
// Element names without their namespace prefix, for the audit: a file that
// writes <default:infNFe> (or <ns2:nfeProc>, as some generators do) holds
// the same elements as one without prefixes. The reconciliation reads files
// as they are.
#include <optional>
#include <string>
#include <string_view>

namespace auditoria {

// The text with "prefix:" removed from every start and end tag's name;
// attributes, declarations, comments and CDATA sections are left as they
// are. None when no tag has a prefix (the text is used as it is).
std::optional<std::string> SemPrefixos(std::string_view xml);

}  // namespace auditoria
