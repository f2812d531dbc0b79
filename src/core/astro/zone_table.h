#pragma once
// The countries' zones, as the time zone database lists them in
// zone1970.tab (or the older zone.tab): one line per zone, the country codes
// it serves (comma-separated in zone1970.tab), its coordinates and its name.

#include <string>
#include <string_view>
#include <vector>

namespace duskwheel {

// The tables of the system database, the better one first.
inline constexpr std::string_view kZoneTablePaths[] = {"/usr/share/zoneinfo/zone1970.tab",
                                                       "/usr/share/zoneinfo/zone.tab"};

// The zones the table lists for an ISO 3166 country code (any case), in the
// table's order; none for an unknown code or a table that is not one.
// Comment lines, blank lines and lines with too few fields are skipped.
std::vector<std::string> ZonesOfCountry(std::string_view table, std::string_view countryCode);

} // namespace duskwheel
