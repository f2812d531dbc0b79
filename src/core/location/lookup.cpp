/*
 * Builds the web lookup's request addresses and reads its answers in two formats: a "line" service
 * queried through maj.php with the program's own keys, and an "osm" service queried through
 * search. LookupAddress takes the query either from a LookupQuery's fields or from the text the
 * user typed, and percent-encodes it in both cases. ParseLookupAnswer reads the four numbers of a
 * line answer, and MapNominatimReply turns an osm reply into the same ParsedLookupAnswer, so
 * ExplainLookupAnswer and LookupAnswerErrorText word both kinds alike. LookupFailureText words
 * failures that happen before any answer, and HtmlPageText reduces an HTML answer page to plain
 * text.
 */
#include "location/lookup.h"

#include "astro/formatters.h"
#include "config/latin1.h"

#include <array>
#include <charconv>
#include <system_error>
#include <utility>

namespace duskwheel {

namespace {

// The request's keys, in order; each but the first follows an "&".
constexpr std::array<std::string_view, 6> kRequestKeys = {
    "paysinput=",      "&villeinput=", "&adresseinput=",
    "&Timezoneinput=", "&DSTinput=",   "&ConventionSelected=",
};

// The unreserved characters of RFC 3986, the only bytes sent without a %XX escape.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Writes one byte as '%' followed by two upper-case hex digits. For '/' (0x2F), the high nibble 2
// picks '2' and the low nibble 15 picks 'F', giving "%2F".
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// Only the three texts pass through `value`; the three numbers are written with to_string. For
// example, country "fr", town "Lyon", time zone 1, DST 0 and convention 2, with the address
// MakeLookupRequest copies from the town, give
// "paysinput=fr&villeinput=Lyon&adresseinput=Lyon&Timezoneinput=1&DSTinput=0&ConventionSelected=2".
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

// Leaves a text unencoded; LookupRequestText passes this to RequestText.
std::string AsIs(std::string_view text) {
    return std::string(text);
}

// Only space and tab count as blanks. The answer parser checks for '\r' and '\n' separately,
// because a line end ends an item list.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only A to Z are changed. Bytes above 0x7F, such as Latin-1 accented letters, are kept as they
// are.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Elements whose content a browser does not show as the page's text.
bool IsHiddenElement(const std::string& name) {
    return name == "head" || name == "title" || name == "script" || name == "style";
}

// Elements after which a browser's text goes on on a new line.
bool EndsALine(const std::string& name) {
    static constexpr std::array<std::string_view, 13> kBlocks = {
        "p", "div", "tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "table", "body",
    };
    for (const std::string_view b : kBlocks) {
        if (b == name) {
            return true;
        }
    }
    return false;
}

// A character reference without its "&" and ";": the named ones a plain page
// uses and any numeric one; beyond Latin-1 a '?'. Empty for anything else,
// which then stays as written.
std::optional<char> DecodeReference(std::string_view ref) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNamed = {{
        {"amp", '&'},
        {"lt", '<'},
        {"gt", '>'},
        {"quot", '"'},
        {"apos", '\''},
        {"nbsp", '\xA0'},
    }};
    for (const auto& [name, c] : kNamed) {
        if (ref == name) {
            return c;
        }
    }
    if (ref.size() < 2 || ref[0] != '#') {
        return std::nullopt;
    }
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    unsigned long code = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, code, hex ? 16 : 10);
    if (digits.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    // A NUL and any code past Latin-1 give '?'; "#65" gives 'A'.
    return code <= 0xFF && code != 0 ? static_cast<char>(code) : '?';
}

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

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view kind) {
    for (const std::string_view k : list) {
        if (k == kind) {
            return true;
        }
    }
    return false;
}

// Maps a place kind onto the accuracy scale that ExplainLookupAnswer words, from 1 for a country
// to 8 for an address. This function never returns 7, and an unknown or empty kind gives 0.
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

LookupRequest MakeLookupRequest(std::string country, std::string town, int timeZone, int dst,
                                int convention) {
    LookupRequest r;
    r.country = std::move(country);
    // The address is copied from the town before the town is moved. In the other order, the
    // address would be read from a moved-from string.
    r.address = town;
    r.town = std::move(town);
    r.timeZone = timeZone;
    r.dst = dst;
    r.convention = convention;
    return r;
}

std::string PercentEncode(std::string_view latin1) {
    // The text is converted to UTF-8, and every byte of the result outside the unreserved set,
    // including any byte above 0x7F, becomes %XX.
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

// The same request as LookupRequestQuery builds, but with the texts unencoded.
std::string LookupRequestText(const LookupRequest& request) {
    return RequestText(request, AsIs);
}

std::string LookupRequestQuery(const LookupRequest& request) {
    return RequestText(request, PercentEncode);
}

bool LookupQuery::IsEmpty() const {
    // An empty typed text and one of whitespace alone both count as empty. A query that has fields
    // is never empty here.
    return !fields && typed.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string TypedLookupQuery(std::string_view typed) {
    const std::string utf8 = Latin1ToUtf8(typed);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The user's '&' and '=' are kept so that typed key=value pairs keep their meaning. A '%'
        // already followed by two hex digits is kept, so "%20" is not turned into "%2520"; a lone
        // '%' becomes "%25".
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

std::string NominatimQuery(const LookupRequest& request) {
    // Only the country and the town are sent to this service, with a single result asked for. The
    // time zone, DST and convention are not sent.
    return "format=jsonv2&country=" + PercentEncode(request.country) +
           "&city=" + PercentEncode(request.town) + "&limit=1";
}

std::string TypedNominatimQuery(std::string_view typed) {
    std::optional<std::string_view> country;
    std::optional<std::string_view> town;
    std::size_t pos = 0;
    // The "<=" lets the last pair be read, whether it follows the final '&' or the text has no '&'
    // at all. At that point amp equals the size and pos steps past it, which ends the loop. For
    // example, "paysinput=fr&villeinput=Lyon" gives country "fr" and town "Lyon", hence
    // "format=jsonv2&country=fr&city=Lyon&limit=1".
    while (pos <= typed.size()) {
        std::size_t amp = typed.find('&', pos);
        if (amp == std::string_view::npos) {
            amp = typed.size();
        }
        const std::string_view pair = typed.substr(pos, amp - pos);
        const std::size_t eq = pair.find('=');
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
    // If either key is present, the missing one is sent empty. A text with neither key, such as
    // "Lyon France", is sent whole as a free-form q search.
    if (country || town) {
        return NominatimQuery(MakeLookupRequest(std::string(country.value_or("")),
                                                std::string(town.value_or("")), 0, 0, 0));
    }
    return "format=jsonv2&q=" + PercentEncode(typed) + "&limit=1";
}

const char* LookupFormatName(LookupFormat format) {
    // Any format other than Line is named "osm", the name that ParseLookupFormat reads back.
    return format == LookupFormat::Line ? "line" : "osm";
}

std::optional<LookupFormat> ParseLookupFormat(std::string_view name) {
    // Surrounding spaces and tabs and letter case are ignored: " OSM " gives Nominatim. Any other
    // name gives no format.
    while (!name.empty() && IsBlank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && IsBlank(name.back())) {
        name.remove_suffix(1);
    }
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
    // A '/' is put between the base and the path unless the base already ends with one. An empty
    // base gives the path alone.
    if (!address.empty() && address.back() != '/') {
        address += '/';
    }
    address += pathAndQuery;
    return address;
}

std::string LookupAddress(std::string_view base, LookupFormat format, const LookupQuery& query) {
    // In both formats, a query's fields take precedence over its typed text.
    if (format == LookupFormat::Line) {
        return ServiceAddress(base, "maj.php?" + (query.fields ? LookupRequestQuery(*query.fields)
                                                               : TypedLookupQuery(query.typed)));
    }
    return ServiceAddress(base, "search?" + (query.fields ? NominatimQuery(*query.fields)
                                                          : TypedNominatimQuery(query.typed)));
}

std::string LookupFailureText(LookupFailure failure, std::string_view detail) {
    const std::string d(detail);
    // The detail is inserted as given. NoNetwork adds it in parentheses only when it is not empty,
    // and a value outside the enum gives an empty text.
    switch (failure) {
    case LookupFailure::EmptyRequest:
        return "Requ\xEAte vide : renseigner le pays et la ville, puis \xABSet Request\xBB.\n";
    case LookupFailure::BadService:
        return "Adresse du service de localisation invalide : \"" + d +
               "\" (Duskwheel.ini, section Internet, Lookup Service).\n";
    case LookupFailure::NoNetwork:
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
    return "";
}

std::string HtmlPageText(std::string_view html) {
    const std::string lower = AsciiLower(html);
    std::string text;
    text.reserve(html.size());
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<' && i + 1 < html.size() &&
            (IsAsciiLetter(html[i + 1]) || html[i + 1] == '/' || html[i + 1] == '!')) {
            // Because the search uses the lower-cased copy, "<!--" and closing tags are found
            // whatever their case.
            if (lower.compare(i, 4, "<!--") == 0) {
                const std::size_t end = lower.find("-->", i + 4);
                i = end == std::string::npos ? html.size() : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                break; // a tag cut off by the end of the page shows nothing
            }
            const bool closing = html[i + 1] == '/';
            std::size_t nameEnd = i + (closing ? 2 : 1);
            while (nameEnd < end && (IsAsciiLetter(html[nameEnd]) ||
                                     (html[nameEnd] >= '0' && html[nameEnd] <= '9'))) {
                ++nameEnd;
            }
            // The name is the run of letters and digits after '<' or '</'. So "<br/>" and "<BR>"
            // both give "br", and "<!DOCTYPE html>" gives an empty name.
            const std::string name =
                lower.substr(i + (closing ? 2 : 1), nameEnd - i - (closing ? 2 : 1));
            i = end + 1;
            if (!closing && IsHiddenElement(name)) {
                const std::size_t close = lower.find("</" + name, i);
                const std::size_t closeEnd =
                    close == std::string::npos ? std::string::npos : lower.find('>', close);
                i = closeEnd == std::string::npos ? html.size() : closeEnd + 1;
                continue;
            }
            if (name == "br" || (closing && EndsALine(name))) {
                text += '\n';
            }
            continue;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            if (semi != std::string_view::npos && semi - i <= 10) {
                if (const auto decoded = DecodeReference(html.substr(i + 1, semi - i - 1))) {
                    text += *decoded;
                    i = semi + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    return text;
}

ParsedLookupAnswer ParseLookupAnswer(std::string_view page) {
    ParsedLookupAnswer parsed;
    std::array<std::string_view, 4> items;
    // A page generator often leaves a line break before its output.
    std::size_t pos = 0;
    // Blanks and line ends before the first item are skipped. After that, all four items must be
    // on that same line, and any further lines are never read.
    while (pos < page.size() && (IsBlank(page[pos]) || page[pos] == '\r' || page[pos] == '\n')) {
        ++pos;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        while (pos < page.size() && IsBlank(page[pos])) {
            ++pos;
        }
        // A line end, or the end of the page, before all four items are read gives MissingItem:
        // "200 4 45.7" is incomplete.
        if (pos >= page.size() || page[pos] == '\r' || page[pos] == '\n') {
            parsed.error = LookupAnswerError::MissingItem;
            return parsed;
        }
        std::size_t end = pos;
        if (i + 1 < items.size()) {
            while (end < page.size() && !IsBlank(page[end]) && page[end] != '\r' &&
                   page[end] != '\n') {
                ++end;
            }
        } else {
            // The longitude runs to the end of the line; blanks after it are no item.
            end = page.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                end = page.size();
            }
            // Only trailing blanks are trimmed from the last item. So "200 4 45.7 4.8 x" makes
            // "4.8 x" the longitude, and the answer is NotANumber.
            while (end > pos && IsBlank(page[end - 1])) {
                --end;
            }
        }
        items[i] = page.substr(pos, end - pos);
        pos = end;
    }
    // The status and accuracy must be whole numbers and the coordinates machine reals: "200 4.0
    // 45.7 4.8" is NotANumber.
    const auto status = ParseMachineInt(items[0]);
    const auto accuracy = ParseMachineInt(items[1]);
    const auto latitude = ParseMachineReal(items[2]);
    const auto longitude = ParseMachineReal(items[3]);
    if (!status || !accuracy || !latitude || !longitude) {
        parsed.error = LookupAnswerError::NotANumber;
        return parsed;
    }
    // Coordinates off the earth, such as latitude 91, give OffTheEarth. Any readable status, not
    // only 200, gives None here.
    if (!IsOnEarth(*latitude, *longitude)) {
        parsed.error = LookupAnswerError::OffTheEarth;
        return parsed;
    }
    parsed.error = LookupAnswerError::None;
    parsed.answer = {*status, *accuracy, *latitude, *longitude};
    return parsed;
}

int NominatimAccuracy(std::string_view addressType, std::string_view type,
                      std::string_view category) {
    // The first of the three kinds with a known accuracy wins: address type "", type "city" and
    // category "place" give 4.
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
    // Both cases below return a readable answer (error None) with zero coordinates. A server error
    // gets status 500 and no result gets status 602, both statuses that ExplainLookupAnswer words.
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
        // An empty coordinate text counts as a missing item; any other unreadable one counts as
        // not a number.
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
    return parsed;
}

std::string ExplainLookupAnswer(const LookupAnswer& answer) {
    // The first line repeats the four numbers; the lines after it word the status and then the
    // accuracy.
    std::string text = "Status=" + std::to_string(answer.status) +
                       "  Accuracy=" + std::to_string(answer.accuracy) +
                       "  Latitude=" + FormatReal(answer.latitude) +
                       "  Longitude=" + FormatReal(answer.longitude) + "\n";
    switch (answer.status) {
    case 200:
        text += "Coordonn\xE9"
                "es corrects.\n";
        break;
    case 500:
        text += "Erreur du serveur de localisation.\n";
        break;
    case 602:
        text += "L'adresse est inconnue ou ne donne pas de coordonn\xE9"
                "es corrects.\n";
        break;
    case 603:
        text += "L'adresse ne permet pas de donner des coordonn\xE9"
                "es corrects pour des raisons l\xE9gales ou contractuelles.\n";
        break;
    default:
        text += "Statut inconnu.\n";
        break;
    }
    static constexpr std::array<const char*, 9> kAccuracyTexts = {
        "Emplacement inconnu.\n",
        "Pays.\n",
        "R\xE9gion (\xE9tat, province, pr\xE9"
        "fecture...).\n",
        "Sous r\xE9gion (municipalit\xE9...).\n",
        "Ville.\n",
        "Code postal.\n",
        "Rue.\n",
        "Intersection de rues.\n",
        "Adresse.\n",
    };
    text += "Pr\xE9"
            "cision de la localisation : ";
    // An accuracy outside 0 to 8 leaves the accuracy line with only its heading and no line end.
    // Index 7 can only come from a line answer, because AccuracyOfKind never returns 7.
    if (answer.accuracy >= 0 && answer.accuracy < static_cast<int>(kAccuracyTexts.size())) {
        text += kAccuracyTexts[static_cast<std::size_t>(answer.accuracy)];
    }
    return text;
}

std::string LookupAnswerErrorText(LookupAnswerError error) {
    switch (error) {
    case LookupAnswerError::None:
        return "";
    case LookupAnswerError::MissingItem:
        return "R\xE9ponse incompl\xE8te du serveur : statut, pr\xE9"
               "cision, latitude et longitude attendus.\n";
    case LookupAnswerError::NotANumber:
        return "R\xE9ponse illisible du serveur : quatre nombres attendus (statut, pr\xE9"
               "cision, latitude, longitude).\n";
    case LookupAnswerError::OffTheEarth:
        return "R\xE9ponse du serveur hors limites : latitude ou longitude impossible.\n";
    }
    // Reached only by a value outside the enum.
    return "";
}

} // namespace duskwheel
