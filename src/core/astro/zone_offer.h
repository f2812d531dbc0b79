#pragma once
// The zones a person chooses a town's clock from: every name of the system's
// database with its offset today ("Asia/Kolkata  UTC+05:30"), a country's
// zones first when a web lookup named the country, and a typed name read
// back into the database's own spelling.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duskwheel {

struct ZoneOffer {
    std::string name; // as the database spells it
    std::string text; // the name, two blanks, its offset at the instant asked
    bool ofCountry = false;
    bool operator==(const ZoneOffer&) const = default;
};

// `names` in their order, the ones in `countryZones` moved first in the
// country table's order (a country zone missing from `names` is left out:
// the database cannot give its clock). Each text shows the clock's offset at
// `unixSeconds`.
std::vector<ZoneOffer> OfferZones(const std::vector<std::string>& names,
                                  const std::vector<std::string>& countryZones,
                                  std::int64_t unixSeconds);

// A typed zone as the database spells it: the text up to its first blank
// (so an offered text reads back as its name), matched to `names` ignoring
// ASCII case. Empty when nothing but blanks was typed; nothing when no name
// matches.
std::optional<std::string> ZoneOfTyped(std::string_view typed,
                                       const std::vector<std::string>& names);

} // namespace duskwheel
