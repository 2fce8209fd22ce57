// Text and markup helpers: escaping for pages and report markup, field
// extraction, SQL quoting and the other small text routines of the system.
#pragma once
#include <string>
#include <string_view>

namespace vw {

// Escapes a text for pages and report markup: CR becomes "<BR>", '"' "&quot;",
// '&' "&amp;", '>' "&gt;", character 160 "&nbsp;"; '<' stays only when it opens
// B, U, I, BR, SUB, SUP or their closing forms (written in capitals), otherwise
// "&lt;". A control character other than CR is dropped when it is the first
// character or follows another control character.
std::string TrataHTML(std::string_view s);

}  // namespace vw
