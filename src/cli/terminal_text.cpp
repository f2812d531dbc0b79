/*
 * Decides whether the user's locale writes UTF-8 and, when it does, re-encodes the command line's
 * output on its way to the real streams. LocaleWritesUtf8 asks a locale object of its own for the
 * codeset, and falls back to reading the codeset out of the locale name in the environment.
 * Utf8TerminalBuffer gathers characters in pending_ and passes only whole lines on, converted by
 * TerminalTextToUtf8; the rest goes out on sync or destruction. TerminalStreams owns both buffers
 * and the ostreams over them, so it must outlive every use of Out() and Err().
 */
#include "terminal_text.h"

#include "config/latin1.h"
#include "text/ascii.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace duskwheel::cli {

namespace {

// Compares ignoring case, hyphens and underscores, so "UTF-8", "utf8" and "UTF_8" all match.
bool NamesUtf8(std::string_view codeset) {
    std::string lower;
    for (char c : codeset) {
        if (c != '-' && c != '_') {
            lower += AsciiLower(c);
        }
    }
    return lower == "utf8";
}

// The locale name in force for the character set, as the C library picks it.
std::string CtypeLocaleName() {
    // The first non-empty variable wins; with none set the name is "C", which has no dot and so
    // gives false below.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

} // namespace

bool LocaleWritesUtf8() {
    // Asked of a locale object of our own, so the process's character
    // classes stay the C ones the core's byte texts are made with.
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        const bool utf8 = NamesUtf8(nl_langinfo_l(CODESET, loc));
        freelocale(loc);
        return utf8;
    }
    // "language_TERRITORY.codeset@modifier"
    const std::string name = CtypeLocaleName();
    // For "fr_FR.UTF-8@euro" the dot is at 5 and the '@' at 11, so the codeset is the 5 characters
    // from 6: "UTF-8".
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::size_t at = name.find('@', dot);
    return NamesUtf8(std::string_view(name).substr(
        dot + 1, at == std::string::npos ? std::string::npos : at - dot - 1));
}

// Flushes everything, an unterminated last line included, before the target is synced.
Utf8TerminalBuffer::~Utf8TerminalBuffer() {
    Emit(true);
    target_->pubsync();
}

Utf8TerminalBuffer::int_type Utf8TerminalBuffer::overflow(int_type ch) {
    // EOF is not a character: reporting not_eof tells the stream that the call succeeded without
    // storing anything.
    if (traits_type::eq_int_type(ch, traits_type::eof())) {
        return traits_type::not_eof(ch);
    }
    pending_ += traits_type::to_char_type(ch);
    // Returning eof on a failed write makes the stream set badbit.
    if (ch == '\n' && !Emit(false)) {
        return traits_type::eof();
    }
    return ch;
}

std::streamsize Utf8TerminalBuffer::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    // Only text that holds a line end triggers a write; returning 0 reports the whole count as
    // unwritten.
    if (std::string_view(text, static_cast<std::size_t>(count)).find('\n') !=
            std::string_view::npos &&
        !Emit(false)) {
        return 0;
    }
    return count;
}

int Utf8TerminalBuffer::sync() {
    if (!Emit(true)) {
        return -1;
    }
    return target_->pubsync();
}

bool Utf8TerminalBuffer::Emit(bool all) {
    // When there is no line end, rfind gives npos and npos + 1 wraps to 0, so nothing is written.
    // With "ab\ncd" end is 3: "ab\n" goes out and "cd" waits.
    const std::size_t end = all ? pending_.size() : pending_.rfind('\n') + 1;
    if (end == 0 || end > pending_.size()) {
        return true;
    }
    const std::string utf8 = TerminalTextToUtf8(std::string_view(pending_).substr(0, end));
    pending_.erase(0, end);
    const auto size = static_cast<std::streamsize>(utf8.size());
    // Succeeds only when the target took every converted byte.
    return target_->sputn(utf8.data(), size) == size;
}

// The UTF-8 streams write through buffers that wrap the original streams' buffers, so both paths
// end in the same place; unitbuf makes every error output call sync, which calls Emit(true).
TerminalStreams::TerminalStreams(std::ostream& out, std::ostream& err, bool utf8)
    : out_(out), err_(err), utf8_(utf8), outBuffer_(out.rdbuf()), errBuffer_(err.rdbuf()),
      utf8Out_(&outBuffer_), utf8Err_(&errBuffer_) {
    // Messages show at once, as on the standard error itself.
    utf8Err_.setf(std::ios::unitbuf);
}

TerminalStreams::~TerminalStreams() {
    utf8Out_.flush();
    utf8Err_.flush();
}

} // namespace duskwheel::cli
