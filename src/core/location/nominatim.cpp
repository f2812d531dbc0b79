/*
 * Turns a lookup request, or text the user typed, into a Nominatim search query string, and maps
 * the first result of a reply onto the one-line answer's status, accuracy, coordinates and country
 * code. A typed text is scanned for "paysinput" and "villeinput" pairs and becomes a structured
 * search when either is present, else a free-form "q" search. MapNominatimReply checks in a fixed
 * order: server error, no result, unreadable coordinates, coordinates off the Earth. Only a place
 * that passes every check gets an accuracy, through NominatimAccuracy and the kind tables, and a
 * country code.
 */
#include "location/nominatim.h"

#include "location/coordinates.h"
#include "text/ascii.h"

#include <array>
#include <optional>

namespace duskwheel {

namespace {

// Places within a town: finer than the town, coarser than its postcodes.
// ("residential" is left out: as a type it also names a kind of road.)
constexpr std::array<std::string_view, 15> kTownLevel = {
    "city",        "town",          "village",       "hamlet",     "isolated_dwelling",
    "croft",       "city_district", "district",      "borough",    "suburb",
    "subdivision", "quarter",       "neighbourhood", "city_block", "allotments",
};
// Named places that carry a street address of their own.
constexpr std::array<std::string_view, 19> kAddressLevel = {
    "house",      "building", "house_number", "house_name", "amenity",          "shop", "office",
    "tourism",    "leisure",  "craft",        "historic",   "man_made",         "club", "emergency",
    "healthcare", "aeroway",  "railway",      "military",   "place_of_worship",
};

// A linear scan with an exact, case-sensitive comparison, so "City" does not match "city".
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view kind) {
    for (const std::string_view k : list) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// Coarser places get smaller codes: 1 to 6 and 8, tried in this order. A kind in no list, such as
// "bus_stop", gives 0, which NominatimAccuracy takes as "try the next kind".
int AccuracyOfKind(std::string_view kind) {
    if (kind == "country") {
        return 1;
    }
    if (kind == "state" || kind == "region" || kind == "province") {
        return 2;
    }
    if (kind == "state_district" || kind == "county" || kind == "municipality") {
        return 3;
    }
    if (Contains(kTownLevel, kind)) {
        return 4;
    }
    if (kind == "postcode" || kind == "postal_code") {
        return 5;
    }
    if (kind == "road" || kind == "highway") {
        return 6;
    }
    if (Contains(kAddressLevel, kind)) {
        return 8;
    }
    return 0;
}

} // namespace

std::string NominatimQuery(const LookupRequest& request) {
    return "format=jsonv2&addressdetails=1&country=" + PercentEncode(request.country) +
           "&city=" + PercentEncode(request.town) + "&limit=1";
}

std::string TypedNominatimQuery(std::string_view typed) {
    std::optional<std::string_view> country;
    std::optional<std::string_view> town;
    std::size_t pos = 0;
    // Using `<=` reads an empty last pair once, for an empty text or one ending in "&". For
    // "a=1&", the pairs are "a=1" and then "" at position 4; pos then becomes 5 and the loop
    // stops.
    while (pos <= typed.size()) {
        std::size_t amp = typed.find('&', pos);
        if (amp == std::string_view::npos) {
            amp = typed.size();
        }
        const std::string_view pair = typed.substr(pos, amp - pos);
        const std::size_t eq = pair.find('=');
        // A pair without "=" is ignored, as are keys other than the two read here.
        if (eq != std::string_view::npos) {
            const std::string_view key = pair.substr(0, eq);
            // The first of a key counts, as most servers read a repeated one.
            if (key == "paysinput" && !country) {
                country = pair.substr(eq + 1);
            } else if (key == "villeinput" && !town) {
                town = pair.substr(eq + 1);
            }
        }
        pos = amp + 1;
    }
    // Either key is enough for a structured search, and the missing one goes in as empty text.
    // "villeinput=Lyon" gives country "" and town "Lyon". Values are taken as they stand in the
    // text, with no decoding here.
    if (country || town) {
        return NominatimQuery(MakeLookupRequest(std::string(country.value_or("")),
                                                std::string(town.value_or("")), 0, 0, 0));
    }
    // With neither key, the whole typed text becomes the free-form search.
    return "format=jsonv2&addressdetails=1&q=" + PercentEncode(typed) + "&limit=1";
}

std::string CountryCodeOf(std::string_view text) {
    // The test covers ASCII letters only, so "IN" gives "in", while "IND" or a non-ASCII byte
    // gives an empty code.
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.size() != 2 || !letter(text[0]) || !letter(text[1])) {
        return {};
    }
    return AsciiLower(text);
}

int NominatimAccuracy(std::string_view addressType, std::string_view type,
                      std::string_view category) {
    // The first kind with a nonzero code wins. With addressType "" and type "road", the result is
    // 6, whatever the category would give.
    for (const std::string_view kind : {addressType, type, category}) {
        if (const int accuracy = AccuracyOfKind(kind); accuracy != 0) {
            return accuracy;
        }
    }
    return 0;
}

ParsedLookupAnswer MapNominatimReply(const NominatimReply& reply) {
    ParsedLookupAnswer parsed;
    parsed.error = LookupAnswerError::None;
    // Server error and no result are answers, not parse failures: the error stays None, and the
    // status carries them with zero accuracy and coordinates.
    if (reply.serverError) {
        parsed.answer = {500, 0, 0, 0};
        return parsed;
    }
    if (!reply.found) {
        parsed.answer = {602, 0, 0, 0};
        return parsed;
    }
    const auto latitude = ParseMachineReal(reply.lat);
    const auto longitude = ParseMachineReal(reply.lon);
    if (!latitude || !longitude) {
        // An empty coordinate counts as missing and any other unparsable one as not a number. In
        // both cases parsed.answer keeps its default.
        parsed.error = reply.lat.empty() || reply.lon.empty() ? LookupAnswerError::MissingItem
                                                              : LookupAnswerError::NotANumber;
        return parsed;
    }
    if (!IsOnEarth(*latitude, *longitude)) {
        parsed.error = LookupAnswerError::OffTheEarth;
        return parsed;
    }
    parsed.answer = {200, NominatimAccuracy(reply.addressType, reply.type, reply.category),
                     *latitude, *longitude};
    parsed.countryCode = CountryCodeOf(reply.countryCode);
    return parsed;
}

} // namespace duskwheel
