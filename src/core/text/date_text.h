#pragma once
// Dates as text: written the ISO way ("2008-12-21", "2008-12", "2008") as
// the command line takes and prints them, and as people type them into the
// date field ("21/12/2008").

#include "astro/civil_calendar.h"

#include <string>
#include <string_view>

namespace duskwheel {

// "YYYY-MM-DD".
std::string IsoDateText(const CivilDate& d);

// Each returns an empty text when `text` is valid and sets `date`, else the
// message naming the text and what is wanted.
// YYYY-MM-DD, a real calendar date inside the model's range.
std::string ParseIsoDate(std::string_view text, CivilDate& date);
// YYYY-MM, a month whose every day the model covers; the day is set to 1.
std::string ParseIsoMonth(std::string_view text, CivilDate& date);
// YYYY, a year whose every day the model covers; month and day are set to 1.
std::string ParseIsoYear(std::string_view text, CivilDate& date);

// A date as people type it: day, month and a four-digit year with "/", ".",
// "-" or a blank between them ("21/12/2008", "1.1.2009"), or eight digits in
// a row ("21122008"); blanks around it are allowed. Partial: the beginning of
// such a text that can still become a date (the empty text too). Invalid:
// anything else, a day or month that no date has ("32/", "13/", "00"), or a
// whole date the calendar lacks ("31/2/2009"). `date` is set for Complete
// only; whether the date lies in a range is the caller's question.
enum class TypedDate { Complete, Partial, Invalid };
TypedDate ParseTypedDate(std::string_view text, CivilDate& date);

} // namespace duskwheel
