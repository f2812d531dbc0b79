#pragma once
// The answer of a one-line lookup service ("status accuracy latitude
// longitude") and the French explanation the town window shows of it.

#include <string>
#include <string_view>

namespace duskwheel {

// A geocoding answer: status and accuracy use Google's geocoding codes
// (200 found, 500 server error, 602 unknown address, 603 refused; accuracy 0
// unknown to 8 address).
inline constexpr int kLookupFound = 200;

struct LookupAnswer {
    int status = 0;
    int accuracy = 0;
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LookupAnswer&) const = default;
};

enum class LookupAnswerError {
    None,
    MissingItem, // fewer than four items
    NotANumber,  // an item that is not a number, or more than four items
    OffTheEarth, // a latitude beyond 90 degrees or a longitude beyond 180
};

// All four items or nothing: `answer` only means something when `error` is None.
struct ParsedLookupAnswer {
    LookupAnswerError error = LookupAnswerError::MissingItem;
    LookupAnswer answer;
    // The found place's country (ISO 3166-1 alpha-2, lower case), where the
    // service names it; the one-line service never does.
    std::string countryCode;
};

// The one-line answer: status, accuracy, latitude and longitude separated by
// blanks (runs of blanks or tabs count as one; leading blanks and line breaks
// are skipped), the longitude ending at a line break or the end of the text,
// trailing blanks allowed. Numbers are read with a point whatever the user's
// locale: the service writes them so.
ParsedLookupAnswer ParseLookupAnswer(std::string_view page);

// The explained answer (Latin-1, "\n" line breaks): "Status=200  Accuracy=6
// Latitude=48.8566  Longitude=2.3522", then the status text and "Précision de
// la localisation : " with the accuracy text (nothing beyond 0 to 8).
std::string ExplainLookupAnswer(const LookupAnswer& answer);

// What the answer label says instead when the answer could not be read.
std::string LookupAnswerErrorText(LookupAnswerError error);

} // namespace duskwheel
