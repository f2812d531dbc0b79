#pragma once
// The command line's texts are the core's Latin-1 bytes; a terminal reads
// what its locale's character set says. Where that is UTF-8 the streams
// are re-encoded on their way out; everywhere else (the C or POSIX locale,
// Latin-1 locales) the bytes go out as they are, as scripts and stored
// outputs know them.

#include <ostream>
#include <streambuf>
#include <string>

namespace duskwheel::cli {

// Whether the user's locale (LC_ALL, else LC_CTYPE, else LANG) writes UTF-8.
// A locale that is named but not installed is judged by its name's
// character set ("fr_FR.UTF-8"), since the terminal still is what it says.
bool LocaleWritesUtf8();

// A stream buffer that hands the text on to `target` in UTF-8, a line at a
// time (and at each flush), so a UTF-8 sequence is never cut in two.
class Utf8TerminalBuffer : public std::streambuf {
  public:
    explicit Utf8TerminalBuffer(std::streambuf* target) : target_(target) {}
    ~Utf8TerminalBuffer() override;
    Utf8TerminalBuffer(const Utf8TerminalBuffer&) = delete;
    Utf8TerminalBuffer& operator=(const Utf8TerminalBuffer&) = delete;

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    // Writes out what the pending text holds up to its last line end, or
    // all of it.
    bool Emit(bool all);

    std::streambuf* target_;
    std::string pending_;
};

// The standard output and error as the command line writes them: the
// process's own streams, or UTF-8 versions of them.
class TerminalStreams {
  public:
    TerminalStreams(std::ostream& out, std::ostream& err, bool utf8);
    ~TerminalStreams();
    TerminalStreams(const TerminalStreams&) = delete;
    TerminalStreams& operator=(const TerminalStreams&) = delete;

    std::ostream& Out() { return utf8_ ? utf8Out_ : out_; }
    std::ostream& Err() { return utf8_ ? utf8Err_ : err_; }

  private:
    std::ostream& out_;
    std::ostream& err_;
    bool utf8_;
    Utf8TerminalBuffer outBuffer_;
    Utf8TerminalBuffer errBuffer_;
    std::ostream utf8Out_;
    std::ostream utf8Err_;
};

} // namespace duskwheel::cli
