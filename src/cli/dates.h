#pragma once
// Dates, months and years as the commands take them (ISO forms), checked
// against the range of the solar model.

#include "astro/primitives.h"

#include <string>

namespace duskwheel::cli {

using Date = CivilDate;

// Each returns an empty string when the text is valid, else the message.
// YYYY-MM-DD, a real calendar date inside the model's range.
std::string ParseDate(const std::string& text, Date& date);
// YYYY-MM, a month whose every day the model covers.
std::string ParseMonth(const std::string& text, Date& date);
// YYYY, a year whose every day the model covers.
std::string ParseYear(const std::string& text, Date& date);

Date NextDay(Date d);
// A number that orders dates.
long Serial(const Date& d);
// YYYY-MM-DD.
std::string DateText(const Date& d);

} // namespace duskwheel::cli
