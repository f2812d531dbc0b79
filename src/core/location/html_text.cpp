/*
 * Turns an HTML page into the text a browser would show of it, in one pass that copies text bytes,
 * drops tags, comments and hidden elements, turns line-ending tags into '\n' and decodes character
 * references through DecodeReference. Tag names, comment ends and closing tags are looked up in a
 * lower-cased copy of the page, which has the same length, so its indices also index the original
 * page and the original bytes are what get copied.
 */
#include "location/html_text.h"

#include "text/ascii.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

namespace duskwheel {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Elements whose content a browser does not show as the page's text.
bool IsHiddenElement(const std::string& name) {
    return name == "head" || name == "title" || name == "script" || name == "style";
}

// Elements after which a browser's text goes on on a new line.
bool EndsALine(const std::string& name) {
    static constexpr std::array<std::string_view, 13> kBlocks = {
        "p", "div", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "table", "body",
    };
    for (const std::string_view b : kBlocks) {
        if (b == name) {
            return true;
        }
    }
    return false;
}

// A character reference without its "&" and ";": the named ones a plain page
// uses and any numeric one; beyond Latin-1 a '?'. Empty for anything else,
// which then stays as written.
std::optional<char> DecodeReference(std::string_view ref) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNamed = {{
        {"amp", '&'},
        {"lt", '<'},
        {"gt", '>'},
        {"quot", '"'},
        {"apos", '\''},
        {"nbsp", '\xA0'},
    }};
    for (const auto& [name, c] : kNamed) {
        if (ref == name) {
            return c;
        }
    }
    if (ref.size() < 2 || ref[0] != '#') {
        return std::nullopt;
    }
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    unsigned long code = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, code, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    // Code 0 and any code above 0xFF become '?': "#x263A" gives '?', while "#233" and "#xE9" both
    // give the byte 0xE9. A number too large for from_chars fails the check above instead, so that
    // reference stays as written.
    return code <= 0xFF && code != 0 ? static_cast<char>(code) : '?';
}

} // namespace

std::string HtmlPageText(std::string_view html) {
    const std::string lower = AsciiLower(html);
    std::string text;
    text.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        // A '<' opens a tag only when a letter, '/' or '!' follows it, so "a < b" and "<3" stay in
        // the text. "<!DOCTYPE html>" is read as a tag with no name and is dropped.
        if (c == '<' && i + 1 < html.size() &&
            (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!')) {
            if (lower.compare(i, 4, "<!--") == 0) {
                const std::size_t end = lower.find("-->", i + 4);
                // A comment with no "-->" hides the rest of the page.
                i = end == std::string::npos ? html.size() : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                break; // a tag cut off by the end of the page shows nothing
            }
            const bool closing = html[i + 1] == '/';
            std::size_t nameEnd = i + (closing ? 2 : 1);
            while (nameEnd < end && (IsAsciiLetter(html[nameEnd]) ||
                                     (html[nameEnd] >= '0' && html[nameEnd] <= '9'))) {
                ++nameEnd;
            }
            const std::string name =
                lower.substr(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1));
            i = end + 1;
            if (!closing && IsHiddenElement(name)) {
                // The content is skipped up to the '>' of the first closing tag of the same name.
                // Without one, the rest of the page is dropped.
                const std::size_t close = lower.find("</" + name, i);
                const std::size_t closeEnd =
                    close == std::string::npos ? std::string::npos : lower.find('>', close);
                i = closeEnd == std::string::npos ? html.size() : closeEnd + 1;
                continue;
            }
            // Other tags vanish without leaving a blank: "<td>1</td><td>2</td>" gives "12", while
            // "<p>1</p>2" gives "1\n2".
            if (name == "br" || (closing && EndsALine(name))) {
                text += '\n';
            }
            continue;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            // The ';' must be within 10 bytes of the '&', so a name can have at most 9 characters.
            // If it is further away or cannot be decoded, the '&' is copied as text and scanning
            // goes on from the next byte.
            if (semi != std::string_view::npos && semi - i <= 10) {
                if (const auto decoded = DecodeReference(html.substr(i + 1, semi - i - 1))) {
                    text += *decoded;
                    i = semi + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    return text;
}

} // namespace duskwheel
