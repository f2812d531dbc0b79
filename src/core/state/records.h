#pragma once

#include "astro/convention.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace duskwheel {

inline constexpr int kConventionCount = 9;

struct TownData {
    std::string Country; // one blank-free word in data.cfg
    std::string Name;
    double longitude = 0; // degrees, east positive
    double latitude = 0;  // degrees, north positive
    std::int32_t TimeZone = 0;
    std::int32_t Convention = 0; // 0..8
    std::int32_t DST = 0;        // 0 None, 1 Sunday, 2 Friday

    bool operator==(const TownData&) const = default;
};

using TownDataArray = std::vector<TownData>;

// "Country : Name", the text of a town in every town list.
std::string TownLabel(const TownData& town);

} // namespace duskwheel
