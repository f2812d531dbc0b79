/*
 * Reads and writes the numbers and names that an editor's fields hold, and gathers every field
 * that cannot be stored into one message. Numbers are tried first in the user's locale and then in
 * the C locale, both without group separators. Names pass only when every character fits in
 * Latin-1. FieldErrors keeps two lists, texts that gave no value and problems from the record
 * checks, and merges them in record order through InRecordOrder before Texts or Show use them.
 */
#include "editors/typed_fields.h"

#include "app/ui_services.h"
#include "text.h"

#include "config/town_input.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>
#include <QWidget>

namespace duskwheel::ui {

namespace {

// Rejecting group separators makes a German "1.440" fail here, so NumberFromText then reads it
// with a point as 1.44 rather than 1440.
QLocale UserLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QLocale PointLocale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

// With 'g' and 15 significant digits, 48.7 is shown as "48.7", not "48.7000000000000".
QString NumberText(double value) {
    return UserLocale().toString(value, 'g', 15);
}

// The text is trimmed before both tries, so " 3,5 " in a comma locale gives 3.5, and "3.5" still
// gives 3.5 through the C locale.
std::optional<double> NumberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = UserLocale().toDouble(trimmed, &ok);
    if (!ok) {
        value = PointLocale().toDouble(trimmed, &ok);
    }
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// This follows the same two tries as NumberFromText, so "+5" gives 5 and text with a fraction
// gives nothing.
std::optional<int> WholeNumberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = UserLocale().toInt(trimmed, &ok);
    if (!ok) {
        value = PointLocale().toInt(trimmed, &ok);
    }
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> TownWordFromText(const QString& text) {
    // Any UTF-16 code unit above 0xFF rejects the whole name, including both halves of a surrogate
    // pair, so only text that fits Latin-1 reaches ToLatin1.
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            return std::nullopt;
        }
    }
    return TownWordFromInput(ToLatin1(text));
}

void FieldErrors::Add(QWidget* control, RecordField field, const QString& text, int prayer) {
    unread_.push_back({field, prayer, control, text});
}

void FieldErrors::NotANumber(QWidget* control, RecordField field, const QString& typed, bool whole,
                             int prayer) {
    // The typed text may hold any character; the field names are ASCII, so
    // the message goes through UTF-8 whole.
    Add(control, field,
        QString::fromStdString(NotANumberText(field, typed.trimmed().toStdString(), whole, prayer)),
        prayer);
}

void FieldErrors::NotLatin1(QWidget* control, RecordField field, const QString& typed) {
    Add(control, field, QString::fromStdString(NotLatin1Text(field, typed.toStdString())));
}

void FieldErrors::Check(QWidget* control, const FieldProblem& problem, const QString& typed) {
    // A copy is made so that only the message shows the typed text; the field and prayer used for
    // ordering come from the original problem.
    FieldProblem shown = problem;
    if (!typed.isEmpty()) {
        shown.value = ToLatin1(typed.trimmed());
    }
    checked_.push_back({problem.field, problem.prayer, control, FromLatin1(shown.Text())});
}

std::vector<FieldErrors::Error> FieldErrors::Sorted() const {
    return InRecordOrder(unread_, checked_);
}

QStringList FieldErrors::Texts() const {
    QStringList texts;
    for (const Error& e : Sorted()) {
        texts << e.text;
    }
    return texts;
}

void FieldErrors::Show(const UiServices& services) const {
    if (Empty()) {
        return;
    }
    QString text = Texts().join(QLatin1Char('\n'));
    text += QStringLiteral("\n\nNothing was stored.");
    services.ShowError(text, QStringLiteral("Error"));
    // The first control in record order takes the focus. A line edit or spin box has its text
    // selected so that typing replaces it.
    if (QWidget* first = Sorted().front().control) {
        first->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(first)) {
            edit->selectAll();
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(first)) {
            spin->selectAll();
        }
    }
}

} // namespace duskwheel::ui
