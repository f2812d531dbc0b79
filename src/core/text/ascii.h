#pragma once
// The ASCII rules of the program's text: which bytes are blanks and how
// letters compare without regard to case. Byte rules, never the C locale's,
// so that a file or an argument reads the same whatever the user's locale
// (a Turkish locale lower-cases "I" to a dotless i, and Latin-1 letters above
// 0x7F must stay as they are).

#include <string>
#include <string_view>

namespace duskwheel {

// White space as the C locale knows it: space, tab, line feed, carriage
// return, vertical tab, form feed.
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The blanks inside one line: space and tab.
constexpr bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}

// The text without the blanks (IsBlank) at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A-Z made a-z; every other byte as it is.
inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = AsciiLower(c);
    }
    return lower;
}

// Whether two texts are the same once A-Z are made a-z.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace duskwheel
