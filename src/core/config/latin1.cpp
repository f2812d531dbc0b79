/*
 * Converts between the program's Latin-1 text and UTF-8. One private decoder, DecodeUtf8, checks a
 * single sequence at a time, and each public conversion walks its input with it.
 * TerminalTextToUtf8 keeps valid sequences and re-encodes every other byte alone. Utf8ToLatin1
 * narrows decoded characters and replaces what cannot fit. ArgumentToLatin1 decodes only when the
 * whole argument is valid UTF-8. No state is kept between calls.
 */
#include "config/latin1.h"

namespace duskwheel {

namespace {

// Length of the sequence a lead byte announces; 0 for a byte that cannot start one.
std::size_t AnnouncedLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // The masks test the lead's top bits: 110xxxxx announces 2, 1110xxxx announces 3 and 11110xxx
    // announces 4. A continuation byte (10xxxxxx) and the bytes F8..FF fall through to 0.
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

// One UTF-8 sequence at `text[i]` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF). Returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = byte(0);
    const std::size_t len = AnnouncedLength(lead);
    // kLeadBits keeps the lead's payload bits for each length. kSmallest is the lowest code point
    // that needs that length, so anything below it is an overlong form: C0 80 decodes to 0, which
    // is under 0x80, and is refused.
    static constexpr char32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The length is checked before any continuation byte is read, so byte(k) stays inside the
    // text; a lead E2 with only two bytes left returns 0.
    if (len == 0 || i + len > text.size()) {
        return 0;
    }
    cp = lead & kLeadBits[len];
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(k) & 0xC0) != 0x80) {
            return 0;
        }
        // For example, E2 82 AC gives 0x02, then 0x82, then 0x20AC.
        cp = (cp << 6) | (byte(k) & 0x3Fu);
    }
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

} // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char ch : latin1) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // A byte 80..FF becomes two bytes: 0xE9 gives 0xC0|3 and 0x80|0x29, that is C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string TerminalTextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (const std::size_t len = DecodeUtf8(text, i, cp); len != 0) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        // A byte that starts no valid sequence is taken alone, so the very next byte is tried
        // afresh as a lead.
        out += Latin1ToUtf8(text.substr(i, 1));
        ++i;
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (const std::size_t len = DecodeUtf8(utf8, i, cp); len != 0) {
            // Code points up to 0xFF are the Latin-1 byte of the same value.
            out += cp <= 0xFF ? static_cast<char>(static_cast<unsigned char>(cp)) : replacement;
            i += len;
            continue;
        }
        // A broken sequence is one replacement: its lead and the continuation
        // bytes that follow it, up to the length the lead announced.
        const std::size_t len = AnnouncedLength(static_cast<unsigned char>(utf8[i]));
        // For E2 82 41, the lead and 82 become one replacement and 41 is then read as 'A'. A lone
        // continuation byte, whose announced length is 0, counts as one replacement of its own.
        std::size_t n = 1;
        while (n < len && i + n < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        out += replacement;
        i += n;
    }
    return out;
}

std::optional<std::string> ArgumentToLatin1(std::string_view argument) {
    std::string latin1;
    latin1.reserve(argument.size());
    bool beyondLatin1 = false;
    for (std::size_t i = 0; i < argument.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(argument, i, cp);
        if (len == 0) {
            // Any invalid sequence returns the whole argument undecoded, even after earlier
            // sequences decoded well.
            return std::string(argument); // not UTF-8: Latin-1 bytes as they came
        }
        // Decoding goes on past a character above 0xFF, so a later invalid sequence still yields
        // the raw bytes; nothing is returned only when all of it is valid UTF-8.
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
