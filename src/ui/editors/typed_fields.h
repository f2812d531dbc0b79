#pragma once
// What the two editors share for the values a person types: numbers shown and
// read in the user's locale, names checked for what data.cfg can hold, and
// the one message that lists every field that cannot be stored, so that an
// editor stores all of a record or none of it.

#include "config/record_checks.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace duskwheel::ui {

struct UiServices;

// A real number in the user's locale, the shortest form up to 15
// significant digits, without group separators ("48.7", "-73,5674").
QString NumberText(double value);
// A typed number: in the user's locale ("+5" is 5), or else with a point, as
// numbers copied from a web page or the coordinate panels are written. Group
// separators are not accepted: "1.440" is never 1440.
std::optional<double> NumberFromText(const QString& text);
std::optional<int> WholeNumberFromText(const QString& text);

// A typed country or town name as data.cfg stores it (Latin-1, blanks made
// underscores); nothing when a character is beyond Latin-1.
std::optional<std::string> TownWordFromText(const QString& text);

// The fields an editor could not store, each with its control, told in the
// record's order whatever order they were found in, and at most one problem
// per field: a text that gave no number is not also checked as a value.
class FieldErrors {
  public:
    void Add(QWidget* control, RecordField field, const QString& text, int prayer = -1);
    // A text that is not a number; `whole` for integer fields.
    void NotANumber(QWidget* control, RecordField field, const QString& typed, bool whole = false,
                    int prayer = -1);
    // A name with a character beyond Latin-1.
    void NotLatin1(QWidget* control, RecordField field, const QString& typed);
    // A problem of the record checks, unless its field has one already.
    // `typed` is the control's text for a number, shown instead of the
    // checked value so the user reads what they typed, in their notation.
    void Check(QWidget* control, const FieldProblem& problem, const QString& typed = {});

    bool Empty() const { return unread_.empty() && checked_.empty(); }
    QStringList Texts() const;
    // One error message with every line; the first field's control takes the
    // focus with its text selected.
    void Show(const UiServices& services) const;

  private:
    struct Error {
        RecordField field;
        int prayer;
        QWidget* control;
        QString text;
    };
    std::vector<Error> Sorted() const;
    std::vector<Error> unread_;  // texts that gave no value, choices not made
    std::vector<Error> checked_; // the record checks' problems
};

} // namespace duskwheel::ui
