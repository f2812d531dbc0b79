#include "widgets/date_picker.h"

#include "text.h"
#include "text/date_text.h"

#include "state/display_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace duskwheel::ui {

namespace {

bool IsTypingKey(const QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        return false;
    }
    const QString text = event->text();
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.front();
    return c.isDigit() || c == u'/' || c == u'.' || c == u'-' || c == u' ';
}

} // namespace

DatePickerEdit::DatePickerEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    // A date half typed is no date: the picked date changes when the typing
    // is done, not at each key.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(this, &QDateEdit::dateChanged, this, [this] { typing_ = false; });
}

QValidator::State DatePickerEdit::validate(QString& input, int& /*pos*/) const {
    CivilDate typed{};
    switch (ParseTypedDate(ToLatin1(input), typed)) {
    case TypedDate::Complete: {
        const QDate date(typed.year, typed.month, typed.day);
        return date >= minimumDate() && date <= maximumDate() ? QValidator::Acceptable
                                                              : QValidator::Intermediate;
    }
    case TypedDate::Partial:
        return QValidator::Intermediate;
    case TypedDate::Invalid:
        break;
    }
    return QValidator::Invalid;
}

QDateTime DatePickerEdit::dateTimeFromText(const QString& text) const {
    CivilDate typed{};
    if (ParseTypedDate(ToLatin1(text), typed) == TypedDate::Complete) {
        return QDateTime(QDate(typed.year, typed.month, typed.day), QTime(0, 0));
    }
    return dateTime(); // never asked for a text that validate did not accept
}

void DatePickerEdit::fixup(QString& /*input*/) const {}

void DatePickerEdit::OpenCalendar() {
    QStyleOptionComboBox combo;
    combo.initFrom(this);
    combo.editable = true;
    combo.frame = true;
    combo.subControls = QStyle::SC_All;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = QRectF(arrow).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void DatePickerEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier)) {
        OpenCalendar();
        return;
    }
    const bool edits =
        IsTypingKey(event) ||
        (typing_ && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete));
    if (!edits) {
        if (typing_ && event->key() == Qt::Key_Escape) {
            setDate(date()); // the typing abandoned: the picked date again
            typing_ = false;
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            typing_ = false;
        }
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (!typing_) {
        // The first key replaces the whole date, wherever the click put the
        // cursor.
        lineEdit()->selectAll();
        typing_ = true;
    }
    // Free text, past the picker's day, month and year sections: the date is
    // read whole when the typing is done.
    QAbstractSpinBox::keyPressEvent(event);
}

void DatePickerEdit::focusInEvent(QFocusEvent* event) {
    typing_ = false;
    QDateEdit::focusInEvent(event);
}

void DatePickerEdit::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    typing_ = false;
}

} // namespace duskwheel::ui
