/*
 * Scans a zone table's text line by line, collecting the zones whose code field contains one
 * country code.
 */
#include "astro/zone_table.h"

#include "text/ascii.h"

namespace duskwheel {

namespace {

// Returns the text up to the next tab and moves line past it. With no tab left, the rest becomes
// the field and line becomes empty, so any later field reads empty.
std::string_view NextField(std::string_view& line) {
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view{} : line.substr(tab + 1);
    return field;
}

} // namespace

std::vector<std::string> ZonesOfCountry(std::string_view table, std::string_view countryCode) {
    std::vector<std::string> zones;
    if (countryCode.empty()) {
        return zones;
    }
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        std::string_view line = table.substr(0, end);
        table = end == std::string_view::npos ? std::string_view{} : table.substr(end + 1);
        // Strips a trailing carriage return so tables with CRLF line endings still match.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string_view codes = NextField(line);
        NextField(line); // the coordinates
        const std::string_view zone = NextField(line);
        // A line with fewer than three fields gives an empty zone and is skipped.
        if (zone.empty()) {
            continue;
        }
        // Codes are split on commas and compared ignoring ASCII case. The break adds a zone only
        // once, even if its line repeats the code.
        while (!codes.empty()) {
            const std::size_t comma = codes.find(',');
            if (EqualsIgnoringAsciiCase(codes.substr(0, comma), countryCode)) {
                zones.emplace_back(zone);
                break;
            }
            codes = comma == std::string_view::npos ? std::string_view{} : codes.substr(comma + 1);
        }
    }
    return zones;
}

} // namespace duskwheel
