#pragma once
// What the fuzz targets share: a property that does not hold stops the run
// with the input kept, as a sanitizer report would.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace duskwheel::fuzz {

[[noreturn]] inline void Broken(const char* property, const std::string& detail) {
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
    std::abort();
}

inline void Check(bool holds, const char* property, const std::string& detail = {}) {
    if (!holds) {
        Broken(property, detail);
    }
}

// Splits the input at its first `count` line breaks: the parts a target
// builds its values from, the rest last (empty parts when there are fewer).
template <std::size_t N> void SplitLines(std::string_view input, std::string_view (&parts)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
        const std::size_t end = input.find('\n');
        parts[i] = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    }
    parts[N - 1] = input;
}

} // namespace duskwheel::fuzz
