#pragma once
// The web location lookup's request: built from the town's fields or typed
// by the user, the address it is sent to for either protocol, and why it may
// bring no answer. Pure: texts in, texts out; the network lives in the I/O
// library.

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

// Latin-1 to UTF-8, then every byte but A-Z a-z 0-9 - . _ ~ as %HH.
std::string PercentEncode(std::string_view latin1);

// The protocol a lookup service speaks.
enum class LookupFormat {
    Nominatim, // "osm": base + "search?" + the Nominatim query, a JSON list answers
    Line,      // "line": base + "maj.php?" + the request, a one-line answer
};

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

} // namespace duskwheel
