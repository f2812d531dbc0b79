#pragma once
// The program's texts are 8-bit Latin-1 (data.cfg, the pages, the messages)
// while file names, terminals and web services speak UTF-8: the conversions
// between the two, in one place so that every edge decodes alike.

#include <optional>
#include <string>
#include <string_view>

namespace duskwheel {

// Every Latin-1 byte as its UTF-8 sequence (file names are UTF-8 here).
std::string Latin1ToUtf8(std::string_view latin1);

// Text bound for a UTF-8 terminal, where the program's Latin-1 texts meet
// bytes that are UTF-8 already (file names, arguments echoed as typed): a
// valid UTF-8 sequence passes unchanged, every other byte is read as Latin-1
// and encoded. Pure Latin-1 text comes out as Latin1ToUtf8 gives it, unless
// it holds an accented capital right before a symbol of 80..BF ("\xC3\xA9"),
// which no text of the program does.
std::string TerminalTextToUtf8(std::string_view text);

// For messages: characters outside Latin-1 (or broken sequences) become `replacement`.
std::string Utf8ToLatin1(std::string_view utf8, char replacement = '?');

// A command-line argument as Latin-1. Valid UTF-8 (what a terminal sends) is
// decoded, and gives nothing when a character lies beyond Latin-1; bytes that
// are not valid UTF-8 are taken as Latin-1 already.
std::optional<std::string> ArgumentToLatin1(std::string_view argument);

} // namespace duskwheel
