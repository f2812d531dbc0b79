/*
 * Builds the list a person picks a town's zone from, and maps typed text back to a listed name.
 * OfferZones puts the country's zones first, each at most once and only if it is in names. It then
 * adds every other name in its given order, appending the offset at the asked instant where the
 * database resolves the zone. ZoneOfTyped keeps only the first word, so an offered text reads back
 * as its name.
 */
#include "astro/zone_offer.h"

#include "astro/time_zones.h"
#include "text/ascii.h"

#include <algorithm>
#include <unordered_set>

namespace duskwheel {

std::vector<ZoneOffer> OfferZones(const std::vector<std::string>& names,
                                  const std::vector<std::string>& countryZones,
                                  std::int64_t unixSeconds) {
    const std::unordered_set<std::string_view> known(names.begin(), names.end());
    std::unordered_set<std::string_view> first;
    std::vector<ZoneOffer> offers;
    offers.reserve(names.size());
    const auto add = [&offers, unixSeconds](const std::string& name, bool ofCountry) {
        const std::optional<int> offset = UtcOffsetMinutesAt(name, unixSeconds);
        // A name the database cannot resolve keeps its bare name as its text.
        offers.push_back({name, offset ? name + "  " + FormatUtcOffset(*offset) : name, ofCountry});
    };
    for (const std::string& zone : countryZones) {
        // The insert fails for a repeat, so a zone the country table lists twice is offered once.
        if (known.contains(zone) && first.insert(zone).second) {
            add(zone, true);
        }
    }
    for (const std::string& name : names) {
        if (!first.contains(name)) {
            add(name, false);
        }
    }
    return offers;
}

std::optional<std::string> ZoneOfTyped(std::string_view typed,
                                       const std::vector<std::string>& names) {
    typed = TrimBlanks(typed);
    const std::string_view name = typed.substr(0, typed.find_first_of(" \t"));
    if (name.empty()) {
        return std::string();
    }
    // The database's own spelling wins over another that differs only in case.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return std::string(name);
    }
    for (const std::string& candidate : names) {
        if (EqualsIgnoringAsciiCase(candidate, name)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace duskwheel
