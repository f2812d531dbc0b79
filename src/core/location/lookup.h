#pragma once
// The web location lookup: the request built from the town's fields, the
// one-line answer of a "maj.php" service ("status accuracy latitude
// longitude"), the same answer taken from an OpenStreetMap Nominatim search,
// and the French explanation the town window shows. Pure: texts in, values
// out; the network lives in the windows and the command line.

#include "location/coordinates.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace duskwheel {

// What the request asks for; texts are Latin-1.
struct LookupRequest {
    std::string country;
    std::string town;
    std::string address; // the town again when built from the town's fields
    int timeZone = 0;    // whole hours, -12 to 13
    int dst = 0;         // 0 none, 1 "Sunday", 2 "Friday"
    int convention = 0;  // convention index
    bool operator==(const LookupRequest&) const = default;
};

LookupRequest MakeLookupRequest(std::string country, std::string town, int timeZone, int dst,
                                int convention);

// The request as the town window shows it, nothing escaped:
// "paysinput=France&villeinput=Paris&adresseinput=Paris&Timezoneinput=1&DSTinput=1&ConventionSelected=2".
// For the eye only: a name holding "&" or "=" makes it ambiguous, so what is
// sent is built from the fields again, never from this text.
std::string LookupRequestText(const LookupRequest& request);

// The same keys with each value percent-encoded (UTF-8), for sending: a blank,
// an "&" or an "=" in a name then reaches the service as part of the name.
std::string LookupRequestQuery(const LookupRequest& request);

// Nominatim's structured search for the request's values:
// "format=jsonv2&country=..&city=..&limit=1", each value encoded once.
std::string NominatimQuery(const LookupRequest& request);

// What "Request Server" sends: the request built from the town's fields, or a
// query the user typed (or edited) in the request field, which is theirs to
// shape.
struct LookupQuery {
    std::optional<LookupRequest> fields;
    std::string typed; // Latin-1; what the field held when there are no fields

    static LookupQuery FromFields(LookupRequest request) { return {std::move(request), {}}; }
    static LookupQuery Typed(std::string text) { return {std::nullopt, std::move(text)}; }
    // A typed query of blanks only: there is nothing to ask.
    bool IsEmpty() const;
};

// A typed query for the one-line service, as the user wrote it: "&", "=" and
// "%hh" kept, so the user's own keys stay keys; every other byte that may not
// stand in a query encoded.
std::string TypedLookupQuery(std::string_view typed);

// A typed query for Nominatim: the country and town of a text in the request's
// form (its "paysinput" and "villeinput", read as a web server reads a query,
// "&" between pairs), else a free-form search "format=jsonv2&q=..&limit=1"
// with the whole text.
std::string TypedNominatimQuery(std::string_view typed);

// Latin-1 to UTF-8, then every byte but A-Z a-z 0-9 - . _ ~ as %HH.
std::string PercentEncode(std::string_view latin1);

// The protocol a lookup service speaks.
enum class LookupFormat {
    Nominatim, // "osm": base + "search?" + the Nominatim query, a JSON list answers
    Line,      // "line": base + "maj.php?" + the request, a one-line answer
};

// OpenStreetMap's public geocoder: it asks for at most one request a second
// and a User-Agent that names the program.
inline constexpr const char* kDefaultLookupService = "https://nominatim.openstreetmap.org/";
inline constexpr int kNominatimSpacingMs = 1000;
inline constexpr int kLookupTimeoutMs = 15000;

// "osm" or "line", as Duskwheel.ini and the command line write them.
const char* LookupFormatName(LookupFormat format);
// Either name, in any ASCII case, blanks around it allowed.
std::optional<LookupFormat> ParseLookupFormat(std::string_view name);

// A service's base address followed by a path: the "/" between them is added
// when the base lacks it, so "https://example.org/geo" and
// "https://example.org/geo/" both give ".../geo/maj.php?...".
std::string ServiceAddress(std::string_view base, std::string_view pathAndQuery);

// The address a lookup fetches: base + "maj.php?" + the request, or base +
// "search?" + the Nominatim query.
std::string LookupAddress(std::string_view base, LookupFormat format, const LookupQuery& query);

// Why a lookup brought no answer to read.
enum class LookupFailure {
    EmptyRequest,     // nothing in the request field
    BadService,       // the base address is no http or https address
    NoNetwork,        // the server could not be reached (detail: the network's reason)
    TimedOut,         // no complete answer in time (detail: the seconds waited)
    HttpError,        // the server answered with an error (detail: "404 Not Found")
    TooLarge,         // the answer went past the size any answer has (detail: the limit in bytes)
    TooManyRedirects, // the server kept sending the request elsewhere
    PaceLocked, // the turn among the user's lookups could not be had (detail: the seconds waited)
};

// What the answer label says for it (Latin-1, ending with a line break);
// `detail` is Latin-1.
std::string LookupFailureText(LookupFailure failure, std::string_view detail = {});

// The text a browser shows for an HTML page, as the one-line protocol is read
// from it: tags, comments, scripts and styles dropped, the usual character
// references decoded (those beyond Latin-1 become '?'), a line break for
// <br> and the end of a paragraph, a division, a table row or a list item.
// Latin-1 in and out.
std::string HtmlPageText(std::string_view html);

// A geocoding answer: status and accuracy use Google's geocoding codes
// (200 found, 500 server error, 602 unknown address, 603 refused; accuracy 0
// unknown to 8 address).
inline constexpr int kLookupFound = 200;

struct LookupAnswer {
    int status = 0;
    int accuracy = 0;
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LookupAnswer&) const = default;
};

enum class LookupAnswerError {
    None,
    MissingItem, // fewer than four items
    NotANumber,  // an item that is not a number, or more than four items
    OffTheEarth, // a latitude beyond 90 degrees or a longitude beyond 180
};

// All four items or nothing: `answer` only means something when `error` is None.
struct ParsedLookupAnswer {
    LookupAnswerError error = LookupAnswerError::MissingItem;
    LookupAnswer answer;
};

// The one-line answer: status, accuracy, latitude and longitude separated by
// blanks (runs of blanks or tabs count as one; leading blanks and line breaks
// are skipped), the longitude ending at a line break or the end of the text,
// trailing blanks allowed. Numbers are read with a point whatever the user's
// locale: the service writes them so.
ParsedLookupAnswer ParseLookupAnswer(std::string_view page);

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
};

// Status 200 with the accuracy of the result's kind, 602 with no result, 500
// for a server error (both with zero accuracy and coordinates, as the one-line
// service answers them). Coordinates that are not numbers make the answer
// unreadable, as in the one-line form.
ParsedLookupAnswer MapNominatimReply(const NominatimReply& reply);

// The accuracy code of a Nominatim place kind: country 1; state, region,
// province 2; state_district, county, municipality 3; city, town, village and
// the places within a town (hamlet, suburb, borough, district, quarter,
// neighbourhood...) 4; postcode 5; road 6; house, building and named places
// with an address (amenity, shop, office, tourism...) 8; anything else 0
// (unknown). The address type decides; the type, then the category, serve when
// it is missing or unknown.
int NominatimAccuracy(std::string_view addressType, std::string_view type,
                      std::string_view category);

// The explained answer (Latin-1, "\n" line breaks): "Status=200  Accuracy=6
// Latitude=48.8566  Longitude=2.3522", then the status text and "Précision de
// la localisation : " with the accuracy text (nothing beyond 0 to 8).
std::string ExplainLookupAnswer(const LookupAnswer& answer);

// What the answer label says instead when the answer could not be read.
std::string LookupAnswerErrorText(LookupAnswerError error);

} // namespace duskwheel
