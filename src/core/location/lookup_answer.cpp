/*
 * Reads the one-line lookup service's answer and turns it, or the reason it could not be read,
 * into the French text of the answer label. ParseLookupAnswer splits the page into four items,
 * checks that each is a number and that the position lies on the Earth, and fills the answer only
 * when every check passes. ExplainLookupAnswer writes a read answer with its status and accuracy
 * texts, and LookupAnswerErrorText covers the failed cases.
 */
#include "location/lookup_answer.h"

#include "astro/formatters.h"
#include "location/coordinates.h"
#include "text/ascii.h"

#include <array>

namespace duskwheel {

ParsedLookupAnswer ParseLookupAnswer(std::string_view page) {
    ParsedLookupAnswer parsed;
    std::array<std::string_view, 4> items;
    // A page generator often leaves a line break before its output.
    std::size_t pos = 0;
    while (pos < page.size() &&
           (IsSpaceOrTab(page[pos]) || page[pos] == '\r' || page[pos] == '\n')) {
        ++pos;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        while (pos < page.size() && IsSpaceOrTab(page[pos])) {
            ++pos;
        }
        // An item that would start at the end of the text or at a line break means the answer
        // stopped short, so "200 6\n48.8 2.3" fails here as MissingItem: items never continue onto
        // the next line.
        if (pos >= page.size() || page[pos] == '\r' || page[pos] == '\n') {
            parsed.error = LookupAnswerError::MissingItem;
            return parsed;
        }
        std::size_t end = pos;
        if (i + 1 < items.size()) {
            while (end < page.size() && !IsSpaceOrTab(page[end]) && page[end] != '\r' &&
                   page[end] != '\n') {
                ++end;
            }
        } else {
            // The longitude runs to the end of the line; blanks after it are no item.
            end = page.find_first_of("\r\n", pos);
            if (end == std::string_view::npos) {
                end = page.size();
            }
            // Only trailing blanks are trimmed, so in "200 6 48.8 2.3 x" the longitude is "2.3 x":
            // a fifth word stays inside the fourth item instead of being dropped.
            while (end > pos && IsSpaceOrTab(page[end - 1])) {
                --end;
            }
        }
        items[i] = page.substr(pos, end - pos);
        pos = end;
    }
    // All four items are read as numbers before the range is judged, so a page that has both
    // faults reports NotANumber.
    const auto status = ParseMachineInt(items[0]);
    const auto accuracy = ParseMachineInt(items[1]);
    const auto latitude = ParseMachineReal(items[2]);
    const auto longitude = ParseMachineReal(items[3]);
    if (!status || !accuracy || !latitude || !longitude) {
        parsed.error = LookupAnswerError::NotANumber;
        return parsed;
    }
    if (!IsOnEarth(*latitude, *longitude)) {
        parsed.error = LookupAnswerError::OffTheEarth;
        return parsed;
    }
    // `error` starts as MissingItem, so this path, after every check has passed, is the only one
    // that sets it to None.
    parsed.error = LookupAnswerError::None;
    parsed.answer = {*status, *accuracy, *latitude, *longitude};
    return parsed;
}

std::string ExplainLookupAnswer(const LookupAnswer& answer) {
    std::string text = "Status=" + std::to_string(answer.status) +
                       "  Accuracy=" + std::to_string(answer.accuracy) +
                       "  Latitude=" + FormatReal(answer.latitude) +
                       "  Longitude=" + FormatReal(answer.longitude) + "\n";
    // Every status other than 200, 500, 602 and 603 shares one text; its number still shows on the
    // first line.
    switch (answer.status) {
    case 200:
        text += "Coordonn\xE9"
                "es corrects.\n";
        break;
    case 500:
        text += "Erreur du serveur de localisation.\n";
        break;
    case 602:
        text += "L'adresse est inconnue ou ne donne pas de coordonn\xE9"
                "es corrects.\n";
        break;
    case 603:
        text += "L'adresse ne permet pas de donner des coordonn\xE9"
                "es corrects pour des raisons l\xE9gales ou contractuelles.\n";
        break;
    default:
        text += "Statut inconnu.\n";
        break;
    }
    static constexpr std::array<const char*, 9> kAccuracyTexts = {
        "Emplacement inconnu.\n",
        "Pays.\n",
        "R\xE9gion (\xE9tat, province, pr\xE9"
        "fecture...).\n",
        "Sous r\xE9gion (municipalit\xE9...).\n",
        "Ville.\n",
        "Code postal.\n",
        "Rue.\n",
        "Intersection de rues.\n",
        "Adresse.\n",
    };
    text += "Pr\xE9"
            "cision de la localisation : ";
    // An accuracy outside 0 to 8 adds no text, so the label ends after the colon with no line
    // break.
    if (answer.accuracy >= 0 && answer.accuracy < static_cast<int>(kAccuracyTexts.size())) {
        text += kAccuracyTexts[static_cast<std::size_t>(answer.accuracy)];
    }
    return text;
}

std::string LookupAnswerErrorText(LookupAnswerError error) {
    switch (error) {
    case LookupAnswerError::None:
        return "";
    case LookupAnswerError::MissingItem:
        return "R\xE9ponse incompl\xE8te du serveur : statut, pr\xE9"
               "cision, latitude et longitude attendus.\n";
    case LookupAnswerError::NotANumber:
        return "R\xE9ponse illisible du serveur : quatre nombres attendus (statut, pr\xE9"
               "cision, latitude, longitude).\n";
    case LookupAnswerError::OffTheEarth:
        return "R\xE9ponse du serveur hors limites : latitude ou longitude impossible.\n";
    }
    // Reached only by a value outside the enumerators, which gets an empty text, as None does.
    return "";
}

} // namespace duskwheel
