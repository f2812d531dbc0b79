#pragma once
// The web lookup through an OpenStreetMap Nominatim search: the query for a
// request, and the one-line answer's values taken from the first result.

#include "location/lookup_answer.h"
#include "location/lookup_request.h"

#include <string>
#include <string_view>

namespace duskwheel {

// Nominatim's structured search for the request's values:
// "format=jsonv2&addressdetails=1&country=..&city=..&limit=1", each value
// encoded once. The address details carry the place's country code, from
// which the town window offers the country's time zones.
std::string NominatimQuery(const LookupRequest& request);

// A typed query for Nominatim: the country and town of a text in the request's
// form (its "paysinput" and "villeinput", read as a web server reads a query,
// "&" between pairs), else a free-form search "format=jsonv2&q=..&limit=1"
// with the whole text (address details asked for in both).
std::string TypedNominatimQuery(std::string_view typed);

// OpenStreetMap's public geocoder: it asks for at most one request a second
// and a User-Agent that names the program.
inline constexpr const char* kDefaultLookupService = "https://nominatim.openstreetmap.org/";
inline constexpr int kNominatimSpacingMs = 1000;

// What a JSON reader takes from a Nominatim search answer, texts as sent
// (UTF-8; only ASCII matters here).
struct NominatimReply {
    bool serverError = false; // the service answered with an error instead of a list
    bool found = false;       // the list held a first result
    std::string addressType;  // "addresstype" of the first result
    std::string type;         // "type"
    std::string category;     // "category" (jsonv2) or "class" (json)
    std::string lat;          // "lat", a number in a string
    std::string lon;          // "lon"
    std::string countryCode;  // "address" / "country_code" (ISO 3166-1 alpha-2, lower case)
};

// Status 200 with the accuracy of the result's kind, 602 with no result, 500
// for a server error (both with zero accuracy and coordinates, as the one-line
// service answers them). Coordinates that are not numbers make the answer
// unreadable, as in the one-line form. A found place keeps its country code
// when it is two ASCII letters (lower-cased); anything else is no code.
ParsedLookupAnswer MapNominatimReply(const NominatimReply& reply);

// The accuracy code of a Nominatim place kind: country 1; state, region,
// province 2; state_district, county, municipality 3; city, town, village and
// the places within a town (hamlet, suburb, borough, district, quarter,
// neighbourhood...) 4; postcode 5; road 6; house, building and named places
// with an address (amenity, shop, office, tourism...) 8; anything else 0
// (unknown). The address type decides; the type, then the category, serve when
// it is missing or unknown.
// "in" for "in" or "IN"; empty for anything that is not two ASCII letters.
std::string CountryCodeOf(std::string_view text);

int NominatimAccuracy(std::string_view addressType, std::string_view type,
                      std::string_view category);

} // namespace duskwheel
