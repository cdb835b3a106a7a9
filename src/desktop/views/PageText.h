#pragma once

// The readable text of a fetched page: what a reader would see of it, without its markup.

#include <string>
#include <string_view>

namespace Desktop {

/// Any byte that does not begin a well-formed UTF-8 character, and any zero byte, becomes U+FFFD, so the whole text
/// can be shown.
std::string ValidUtf8(std::string_view bytes);

/// The text of an HTML page: tags dropped, scripts, styles and the head left out, character references decoded,
/// runs of white space made one space, and block elements set apart as paragraphs (a line of their own for line
/// breaks and list items). Preformatted blocks keep their own line breaks. Always valid UTF-8.
std::string HtmlPageText(std::string_view html);

/// A plain-text page as it is shown: valid UTF-8 with its line ends made "\n".
std::string PlainPageText(std::string_view text);

} // namespace Desktop
