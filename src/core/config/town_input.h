#pragma once
// Fields as a person types them into the town and convention editors or on
// the command line, turned into the values data.cfg holds: names made single
// words, numbers read from text, and the one-line messages that name the
// field and the text when that cannot be done. The range of each value is
// the record checks' business (record_checks.h); this is what comes before.

#include "config/latin1.h"
#include "config/record_checks.h"

#include <optional>
#include <string>
#include <string_view>

namespace duskwheel {

// A country or town name as data.cfg stores it: the blanks around it go, and
// each run of blanks inside becomes one underscore, as the shipped towns are
// written ("Saint Jean" -> "Saint_Jean", "United Arab Emirates" ->
// "United_Arab_Emirates"). Length and emptiness are left to CheckTownWord.
std::string TownWordFromInput(std::string_view typed);

// A number written with a point whatever the locale, as scripts write it
// ("45.5", "-73.26", "+5", "1e-05"; blanks around it allowed). The whole text
// must be the number; "nan", "inf" and hexadecimal are not numbers here.
std::optional<double> ReadPointNumber(std::string_view text);
// A whole number ("-5", "+1", "13"); "5.5" and "5x" are not.
std::optional<int> ReadWholeNumber(std::string_view text);

// A daylight-saving rule as typed: its number (a whole number; whether it
// is a rule is CheckTown's question) or its word, "none", "sunday" or
// "friday" for 0, 1 and 2, in any case.
std::optional<int> ReadDstRule(std::string_view text);
// `DST rule "x" is not 0, 1, 2, none, sunday or friday`.
std::string NotADstRuleText(std::string_view typed);

// A text that does not read as the number a field needs:
// `latitude "4x.5" is not a number`, `time zone "5.5" is not a whole number`.
std::string NotANumberText(RecordField field, std::string_view typed, bool whole = false,
                           int prayer = -1);

// A name holding a character that Latin-1, the text of data.cfg, lacks. The
// typed text is UTF-8 and so is the message: `town name "東京" has characters
// that data.cfg cannot hold (Latin-1 letters only)`.
std::string NotLatin1Text(RecordField field, std::string_view typedUtf8);

} // namespace duskwheel
