#pragma once
// A web page as the text a browser shows of it, for answers that come as
// HTML.

#include <string>
#include <string_view>

namespace duskwheel {

// The text a browser shows for an HTML page, as the one-line protocol is read
// from it: tags, comments, scripts and styles dropped, the usual character
// references decoded (those beyond Latin-1 become '?'), a line break for
// <br> and the end of a paragraph, a division, a table row or a list item.
// Latin-1 in and out.
std::string HtmlPageText(std::string_view html);

} // namespace duskwheel
