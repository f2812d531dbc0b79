#include "location/coordinates.h"
#include "astro/formatters.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace duskwheel {

std::optional<double> ParseMachineReal(std::string_view text) {
    // from_chars takes a minus but not a plus; a second sign is refused below.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars also reads "inf" and "nan"; the letters are never a coordinate.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (first != '.' && (first < '0' || first > '9')) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseMachineInt(std::string_view text) {
    // from_chars takes a minus but not a plus; a second sign is refused by it.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool IsOnEarth(double latitude, double longitude) {
    return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

std::string FormatUseAnswer(double degrees) {
    if (!std::isfinite(degrees)) {
        return FormatReal(degrees);
    }
    char buf[64];
    std::string text;
    if (std::fabs(degrees) < 100) {
        // Below 100 the six decimals keep no more than 8 significant digits.
        const auto res = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed, 6);
        text.assign(buf, res.ptr);
    } else {
        // Eight significant digits, then padded with zeros to six decimals.
        const auto res =
            std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::scientific, 7);
        const std::string sci(buf, res.ptr);
        const auto ePos = sci.find('e');
        const int exponent = std::atoi(sci.c_str() + ePos + 1);
        const bool negative = sci.front() == '-';
        std::string digits;
        for (std::size_t i = negative ? 1 : 0; i < ePos; ++i) {
            if (sci[i] != '.') {
                digits += sci[i];
            }
        }
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() < intDigits) {
            digits.append(intDigits - digits.size(), '0');
        }
        std::string decimals = digits.substr(intDigits);
        decimals.append(6 - decimals.size(), '0');
        text = (negative ? "-" : "") + digits.substr(0, intDigits) + "." + decimals;
    }
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    const lconv* lc = std::localeconv();
    if (lc != nullptr && lc->decimal_point != nullptr && *lc->decimal_point != '\0' &&
        std::string_view(lc->decimal_point) != ".") {
        text.replace(text.find('.'), 1, lc->decimal_point);
    }
    return text;
}

} // namespace duskwheel
