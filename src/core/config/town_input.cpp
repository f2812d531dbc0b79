/*
 * Turns text typed into the editors or on the command line into data.cfg values, and words the
 * messages for text that cannot be turned. The number readers trim ASCII blanks and leave the
 * parsing itself to the machine parsers. ReadDstRule tries its words before reading a number.
 * Names go through TownWordFromInput.
 */
#include "config/town_input.h"

#include "location/coordinates.h"
#include "text/ascii.h"

#include <array>

namespace duskwheel {

namespace {

// What a person sees as a blank: white space, and the no-break space a name
// copied from a web page may carry.
bool IsTypedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
           static_cast<unsigned char>(c) == 0xA0;
}

std::string_view TrimAsciiBlanks(std::string_view text) {
    // Only these four are trimmed around numbers; IsTypedBlank's wider set, including 0xA0, serves
    // names only.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<int> ReadDstRule(std::string_view text) {
    static constexpr std::array<std::string_view, 3> kWords = {"none", "sunday", "friday"};
    for (std::size_t i = 0; i < kWords.size(); ++i) {
        // A word's index is its rule number, so "Sunday" gives 1. Any other text falls to the
        // whole-number reading, so "3" gives 3, left for CheckTown to refuse.
        if (EqualsIgnoringAsciiCase(text, kWords[i])) {
            return static_cast<int>(i);
        }
    }
    return ReadWholeNumber(text);
}

std::string NotADstRuleText(std::string_view typed) {
    return FieldName(RecordField::DST) + " \"" + std::string(typed) +
           "\" is not 0, 1, 2, none, sunday or friday";
}

std::string TownWordFromInput(std::string_view typed) {
    std::string word;
    word.reserve(typed.size());
    bool pendingBlank = false;
    for (char c : typed) {
        if (IsTypedBlank(c)) {
            // A blank only marks that a separator is owed, and only once a character has been
            // kept. The underscore is written before the next kept character, so leading and
            // trailing blanks vanish and "a \t b" gives "a_b".
            pendingBlank = !word.empty();
            continue;
        }
        if (pendingBlank) {
            word += '_';
            pendingBlank = false;
        }
        word += c;
    }
    return word;
}

std::optional<double> ReadPointNumber(std::string_view text) {
    return ParseMachineReal(TrimAsciiBlanks(text));
}

std::optional<int> ReadWholeNumber(std::string_view text) {
    return ParseMachineInt(TrimAsciiBlanks(text));
}

std::string NotANumberText(RecordField field, std::string_view typed, bool whole, int prayer) {
    // The wording follows `whole`, and `prayer` picks the offset's name through FieldName.
    return FieldName(field, prayer) + " \"" + std::string(typed) + "\" is not a" +
           (whole ? " whole number" : " number");
}

std::string NotLatin1Text(RecordField field, std::string_view typedUtf8) {
    return FieldName(field) + " \"" + std::string(typedUtf8) +
           "\" has characters that data.cfg cannot hold (Latin-1 letters only)";
}

} // namespace duskwheel
