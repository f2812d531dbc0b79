#pragma once
// The main window's date picker. Besides the up and down keys and the
// calendar that drops down from it, it takes a date typed whole, the way
// people type one: click, type "21/12/2008" (or "21.12.2008", "21122008"),
// press Enter. The first key typed replaces the shown date; the picked date
// changes once, when the typing is done (Enter or leaving the field), and a
// text that is no date in the range puts the previous date back.

#include <QDateEdit>

namespace duskwheel::ui {

class DatePickerEdit : public QDateEdit {
    Q_OBJECT

  public:
    explicit DatePickerEdit(QWidget* parent = nullptr);

    // Drops the calendar down, as a click on the arrow does (also F4 and
    // Alt+Down, as in a drop-down list).
    void OpenCalendar();

  protected:
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    // A text that is no date is not mended into some other date: the
    // previous date comes back.
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool typing_ = false; // a date is being typed over the shown one
};

} // namespace duskwheel::ui
