/*
 * Builds what a web location lookup sends and words why a lookup failed. A request from the town's
 * fields becomes a query by writing the six fixed keys in order, each value either left as it is
 * for display or percent-encoded as UTF-8 for sending. A typed query is encoded more loosely, so
 * the user's own keys and escapes survive. LookupAddress joins a service base, the chosen
 * protocol's path and whichever query the LookupQuery holds.
 */
#include "location/lookup_request.h"

#include "config/latin1.h"
#include "location/nominatim.h"
#include "text/ascii.h"

#include <array>

namespace duskwheel {

namespace {

// The request's keys, in order; each but the first follows an "&".
constexpr std::array<std::string_view, 6> kRequestKeys = {
    "paysinput=",      "&villeinput=", "&adresseinput=",
    "&Timezoneinput=", "&DSTinput=",   "&ConventionSelected=",
};

// The unreserved characters of a URL, the only bytes PercentEncode leaves as they are.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// One byte as "%" and two upper-case hex digits, high nibble first: 0xE9 gives "%E9".
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The numbers never pass through `value`: std::to_string yields only digits and "-", all
// unreserved, so a time zone of -5 reads "Timezoneinput=-5" both shown and sent.
std::string RequestText(const LookupRequest& r, std::string (*value)(std::string_view)) {
    const std::array<std::string, 6> values = {
        value(r.country),           value(r.town),         value(r.address),
        std::to_string(r.timeZone), std::to_string(r.dst), std::to_string(r.convention),
    };
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += kRequestKeys[i];
        text += values[i];
    }
    return text;
}

std::string AsIs(std::string_view text) {
    return std::string(text);
}

} // namespace

LookupRequest MakeLookupRequest(std::string country, std::string town, int timeZone, int dst,
                                int convention) {
    LookupRequest r;
    r.country = std::move(country);
    // Copied before town is moved from; in the other order the address would get the moved-from
    // string.
    r.address = town;
    r.town = std::move(town);
    r.timeZone = timeZone;
    r.dst = dst;
    r.convention = convention;
    return r;
}

std::string PercentEncode(std::string_view latin1) {
    // Encoding after the UTF-8 conversion turns one Latin-1 letter into two escapes: "é" becomes
    // "%C3%A9", and a blank becomes "%20".
    const std::string utf8 = Latin1ToUtf8(latin1);
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string LookupRequestText(const LookupRequest& request) {
    return RequestText(request, AsIs);
}

std::string LookupRequestQuery(const LookupRequest& request) {
    return RequestText(request, PercentEncode);
}

bool LookupQuery::IsEmpty() const {
    // A query built from fields is never empty, even when the fields are blank; typed text is
    // empty when it holds nothing but blanks, tabs and line breaks, the empty string included.
    return !fields && typed.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string TypedLookupQuery(std::string_view typed) {
    const std::string utf8 = Latin1ToUtf8(typed);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A "%" is kept only when two hex digits follow it, so "%41" passes unchanged while a lone
        // "%" or "%zz" becomes "%25".
        const bool escapeKept =
            c == '%' && i + 2 < utf8.size() && IsHex(utf8[i + 1]) && IsHex(utf8[i + 2]);
        if (IsUnreserved(c) || c == '&' || c == '=' || escapeKept) {
            out += utf8[i];
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

const char* LookupFormatName(LookupFormat format) {
    // Any format other than Line is named "osm".
    return format == LookupFormat::Line ? "line" : "osm";
}

std::optional<LookupFormat> ParseLookupFormat(std::string_view name) {
    while (!name.empty() && IsSpaceOrTab(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && IsSpaceOrTab(name.back())) {
        name.remove_suffix(1);
    }
    // After trimming, " OSM " and "Line" are both accepted; any other text gives no format.
    const std::string lower = AsciiLower(name);
    if (lower == "osm") {
        return LookupFormat::Nominatim;
    }
    if (lower == "line") {
        return LookupFormat::Line;
    }
    return std::nullopt;
}

std::string ServiceAddress(std::string_view base, std::string_view pathAndQuery) {
    std::string address(base);
    // An empty base gets no slash, so the address is then the path alone.
    if (!address.empty() && address.back() != '/') {
        address += '/';
    }
    address += pathAndQuery;
    return address;
}

std::string LookupAddress(std::string_view base, LookupFormat format, const LookupQuery& query) {
    if (format == LookupFormat::Line) {
        // When the query holds fields, its typed text is ignored.
        return ServiceAddress(base, "maj.php?" + (query.fields ? LookupRequestQuery(*query.fields)
                                                               : TypedLookupQuery(query.typed)));
    }
    return ServiceAddress(base, "search?" + (query.fields ? NominatimQuery(*query.fields)
                                                          : TypedNominatimQuery(query.typed)));
}

std::string LookupFailureText(LookupFailure failure, std::string_view detail) {
    const std::string d(detail);
    switch (failure) {
    case LookupFailure::EmptyRequest:
        return "Requ\xEAte vide : renseigner le pays et la ville, puis \xABSet Request\xBB.\n";
    case LookupFailure::BadService:
        return "Adresse du service de localisation invalide : \"" + d +
               "\" (Duskwheel.ini, section Internet, Lookup Service).\n";
    case LookupFailure::NoNetwork:
        // The parentheses are left out when the network gave no reason; the other cases insert the
        // detail as given, even when it is empty.
        return "Serveur de localisation injoignable" + (d.empty() ? "" : " (" + d + ")") + ".\n";
    case LookupFailure::TimedOut:
        return "Pas de r\xE9ponse compl\xE8te du serveur de localisation en " + d + " secondes.\n";
    case LookupFailure::HttpError:
        return "Le serveur de localisation a r\xE9pondu par une erreur HTTP " + d + ".\n";
    case LookupFailure::TooLarge:
        return "R\xE9ponse du serveur de localisation trop longue : lecture arr\xEAt\xE9"
               "e apr\xE8s " +
               d + " octets.\n";
    case LookupFailure::TooManyRedirects:
        return "Le serveur de localisation renvoie sans fin vers une autre adresse (too many "
               "redirects).\n";
    case LookupFailure::PaceLocked:
        return "Tour de requ\xEAte non obtenu en " + d +
               " secondes : une autre recherche de Duskwheel tient le verrou du rythme des "
               "requ\xEAtes.\n";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

} // namespace duskwheel
