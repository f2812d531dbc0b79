/*
 * Checks that TerminalTextToUtf8 copies valid UTF-8 sequences unchanged and reads every other byte
 * above 0x7F as Latin-1, encoding it as two UTF-8 bytes. For example, \xE0 becomes \xC3\xA0.
 * Overlong forms, sequences cut short and surrogates are not valid UTF-8, so each of their bytes
 * is converted on its own.
 */
#include "config/latin1.h"

#include <gtest/gtest.h>

namespace duskwheel {
namespace {

// One string may mix both encodings, as in the case with a Latin-1 text beside a UTF-8 file name.
// Each sequence is judged where it stands, so valid UTF-8 passes once and is never encoded twice.
TEST(TerminalTextToUtf8, Latin1IsEncodedUtf8PassesOnce) {
    const struct {
        const char* what;
        std::string text;
        std::string utf8;
    } cases[] = {
        {"ASCII", "T=0.0897182295231619 JC", "T=0.0897182295231619 JC"},
        {"a report line", "Dimanche 21/12/2008 \xE0 11 h UT  48\xB0",
         "Dimanche 21/12/2008 \xC3\xA0 11 h UT  48\xC2\xB0"},
        {"degree sign after a digit, then minutes", "-23\xB0-26'", "-23\xC2\xB0-26'"},
        {"the last Latin-1 letter", "\xFF", "\xC3\xBF"},
        {"a lead byte at the very end", "caf\xE9", "caf\xC3\xA9"},
        {"a file name, UTF-8 already",
         "/home/jos\xC3\xA9/Montr\xC3\xA9"
         "al_2026.html",
         "/home/jos\xC3\xA9/Montr\xC3\xA9"
         "al_2026.html"},
        {"beyond Latin-1, as typed", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"a Latin-1 text beside a UTF-8 file name", "\xE0 /tmp/\xC3\xA9t\xC3\xA9 \xB0",
         "\xC3\xA0 /tmp/\xC3\xA9t\xC3\xA9 \xC2\xB0"},
        {"overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"cut four-byte sequence", "\xF0\x9F\x98", "\xC3\xB0\xC2\x9F\xC2\x98"},
        {"surrogate is no UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"nothing", "", ""},
    };
    // Each case carries its label, and the label names the failing case in the message.
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalTextToUtf8(c.text), c.utf8) << c.what;
    }
}

} // namespace
} // namespace duskwheel
