#include "config/town_input.h"

#include <charconv>
#include <cmath>

namespace duskwheel {

namespace {

// What a person sees as a blank: white space, and the no-break space a name
// copied from a web page may carry.
bool IsTypedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
           static_cast<unsigned char>(c) == 0xA0;
}

std::string_view TrimAsciiBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars takes no '+'; people and scripts write one ("+5").
std::string_view WithoutPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

// One UTF-8 sequence at `text[i]` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF). Returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    std::size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + len > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(k) & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

} // namespace

std::string TownWordFromInput(std::string_view typed) {
    std::string word;
    word.reserve(typed.size());
    bool pendingBlank = false;
    for (char c : typed) {
        if (IsTypedBlank(c)) {
            pendingBlank = !word.empty();
            continue;
        }
        if (pendingBlank) {
            word += '_';
            pendingBlank = false;
        }
        word += c;
    }
    return word;
}

std::optional<double> ReadPointNumber(std::string_view text) {
    text = WithoutPlus(TrimAsciiBlanks(text));
    double value = 0;
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || res.ec != std::errc() || res.ptr != end) {
        return std::nullopt;
    }
    // from_chars reads "nan" and "inf": no field of a town or convention is either.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ReadWholeNumber(std::string_view text) {
    text = WithoutPlus(TrimAsciiBlanks(text));
    int value = 0;
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, value);
    if (text.empty() || res.ec != std::errc() || res.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string FieldName(RecordField field, int prayer) {
    static const char* const kOffsets[kPrayerCount] = {"Fajr offset",    "Chourouk offset",
                                                       "Zuhr offset",    "Asr offset",
                                                       "Maghrib offset", "Isha offset"};
    switch (field) {
    case RecordField::Country:
        return "country";
    case RecordField::TownName:
        return "town name";
    case RecordField::Latitude:
        return "latitude";
    case RecordField::Longitude:
        return "longitude";
    case RecordField::TimeZone:
        return "time zone";
    case RecordField::DST:
        return "DST rule";
    case RecordField::Convention:
        return "convention";
    case RecordField::ConventionName:
        return "convention name";
    case RecordField::FajrTwilightAngle:
        return "Fajr twilight angle";
    case RecordField::IshaTwilightAngle:
        return "Isha twilight angle";
    case RecordField::Sunrise_setAngle:
        return "sunrise/set angle";
    case RecordField::Isha_is_Maghrib_plus:
        return "Isha after Maghrib minutes";
    case RecordField::ZuhrFixeHour:
        return "fixed Zuhr hour";
    case RecordField::Offset:
        return prayer >= 0 && prayer < kPrayerCount ? kOffsets[prayer] : "offset";
    }
    return "field";
}

std::string NotANumberText(RecordField field, std::string_view typed, bool whole, int prayer) {
    return FieldName(field, prayer) + " \"" + std::string(typed) + "\" is not a" +
           (whole ? " whole number" : " number");
}

std::string NotLatin1Text(RecordField field, std::string_view typedUtf8) {
    return FieldName(field) + " \"" + std::string(typedUtf8) +
           "\" has characters that data.cfg cannot hold (Latin-1 letters only)";
}

std::optional<std::string> ArgumentToLatin1(std::string_view argument) {
    std::string latin1;
    latin1.reserve(argument.size());
    bool beyondLatin1 = false;
    for (std::size_t i = 0; i < argument.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(argument, i, cp);
        if (len == 0) {
            return std::string(argument); // not UTF-8: Latin-1 bytes as they came
        }
        beyondLatin1 = beyondLatin1 || cp > 0xFF;
        latin1 += static_cast<char>(static_cast<unsigned char>(cp & 0xFF));
        i += len;
    }
    if (beyondLatin1) {
        return std::nullopt;
    }
    return latin1;
}

} // namespace duskwheel
