#include "location/lookup.h"

#include "astro/primitives.h"
#include "calendar/html_calendar.h"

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

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

std::optional<int> ParseWholeInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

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

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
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
    r.address = town;
    r.town = std::move(town);
    r.timeZone = timeZone;
    r.dst = dst;
    r.convention = convention;
    return r;
}

std::string PercentEncode(std::string_view latin1) {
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

std::optional<LookupRequest> ParseLookupRequestText(std::string_view text) {
    if (!text.starts_with(kRequestKeys[0])) {
        return std::nullopt;
    }
    std::array<std::string_view, 6> values;
    std::size_t pos = kRequestKeys[0].size();
    for (std::size_t i = 1; i < kRequestKeys.size(); ++i) {
        const std::size_t at = text.find(kRequestKeys[i], pos);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        values[i - 1] = text.substr(pos, at - pos);
        pos = at + kRequestKeys[i].size();
    }
    values[5] = text.substr(pos);
    const auto timeZone = ParseWholeInt(values[3]);
    const auto dst = ParseWholeInt(values[4]);
    const auto convention = ParseWholeInt(values[5]);
    if (!timeZone || !dst || !convention) {
        return std::nullopt;
    }
    LookupRequest r;
    r.country = values[0];
    r.town = values[1];
    r.address = values[2];
    r.timeZone = *timeZone;
    r.dst = *dst;
    r.convention = *convention;
    return r;
}

std::string LookupQueryForSending(std::string_view requestText) {
    if (const auto request = ParseLookupRequestText(requestText)) {
        return LookupRequestQuery(*request);
    }
    const std::string utf8 = Latin1ToUtf8(requestText);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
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
    return "format=jsonv2&country=" + PercentEncode(request.country) +
           "&city=" + PercentEncode(request.town) + "&limit=1";
}

std::string NominatimQueryForSending(std::string_view requestText) {
    if (const auto request = ParseLookupRequestText(requestText)) {
        return NominatimQuery(*request);
    }
    return "format=jsonv2&q=" + PercentEncode(requestText) + "&limit=1";
}

ParsedLookupAnswer ParseLookupAnswer(std::string_view page) {
    ParsedLookupAnswer parsed;
    std::array<std::string_view, 4> items;
    // A page generator often leaves a line break before its output.
    std::size_t pos = 0;
    while (pos < page.size() && (IsBlank(page[pos]) || page[pos] == '\r' || page[pos] == '\n')) {
        ++pos;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        while (pos < page.size() && IsBlank(page[pos])) {
            ++pos;
        }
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
            while (end > pos && IsBlank(page[end - 1])) {
                --end;
            }
        }
        items[i] = page.substr(pos, end - pos);
        pos = end;
    }
    const auto status = ParseWholeInt(items[0]);
    const auto accuracy = ParseWholeInt(items[1]);
    const auto latitude = ParseMachineReal(items[2]);
    const auto longitude = ParseMachineReal(items[3]);
    if (!status || !accuracy || !latitude || !longitude) {
        parsed.error = LookupAnswerError::NotANumber;
        return parsed;
    }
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
        text += "Erreur du serveur Google Maps.\n";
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
    return "";
}

} // namespace duskwheel
