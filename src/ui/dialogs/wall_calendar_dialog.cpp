/*
 * Builds the year-calendar dialog with only an object name, a title and quit-on-close turned off;
 * no widgets or layout are added.
 */
#include "dialogs/wall_calendar_dialog.h"

#include "app/creation_log.h"

namespace duskwheel::ui {

TDlgSelYearCalendar::TDlgSelYearCalendar(QWidget* parent) : QDialog(parent) {
    NoteWindowCreated("TDlgSelYearCalendar");
    setObjectName(QStringLiteral("DlgSelYearCalendar"));
    setWindowTitle(QStringLiteral("Wall year calendar"));
    setAttribute(Qt::WA_QuitOnClose, false);
}

TDlgSelYearCalendar::~TDlgSelYearCalendar() = default;

} // namespace duskwheel::ui
