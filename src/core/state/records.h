#pragma once

#include "astro/convention.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace duskwheel {

inline constexpr int kConventionCount = 9;

struct TownData {
    // The fields in their order; the zone last, so that a town written out
    // field by field needs none.
    TownData() = default;
    TownData(std::string country, std::string name, double lon, double lat, std::int32_t timeZone,
             std::int32_t convention, std::int32_t dst, std::string zone = {})
        : Country(std::move(country)), Name(std::move(name)), longitude(lon), latitude(lat),
          TimeZone(timeZone), Convention(convention), DST(dst), Zone(std::move(zone)) {}

    std::string Country; // one blank-free word in data.cfg
    std::string Name;
    double longitude = 0; // degrees, east positive
    double latitude = 0;  // degrees, north positive
    std::int32_t TimeZone = 0;
    std::int32_t Convention = 0; // 0..8
    std::int32_t DST = 0;        // 0 None, 1 Sunday, 2 Friday
    // A tz-database zone ("Africa/Cairo") the town's clock follows; empty: the
    // whole-hour fields above, which otherwise keep the zone's closest
    // approximation for readers of data.cfg that know no zones.
    std::string Zone;

    bool operator==(const TownData&) const = default;
};

using TownDataArray = std::vector<TownData>;

// "Country : Name", the text of a town in every town list.
std::string TownLabel(const TownData& town);

} // namespace duskwheel
