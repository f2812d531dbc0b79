// The main window's commands: each takes what it needs from the controls,
// asks the core, and shows the result.

#include "main_window/main_window_ui.h"

#include "dialogs/export_calendar_dialog.h"
#include "dialogs/graph_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/year_dialog.h"
#include "display/display_options_window.h"
#include "reports/year_graph_window.h"
#include "text.h"
#include "widgets/date_picker.h"

#include "calendar/html_calendar.h"
#include "calendar/prayer_export.h"
#include "calendar/year_graph.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QDir>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimeEdit>

#include <optional>

namespace duskwheel::ui {

// ---------------------------------------------------------------------------
// The picked day.

void TFormMain::DateFromPicker() {
    const QDate d = ui_->DatePicker->date();
    state_.SetDate(d.year(), d.month(), d.day());
}

void TFormMain::SetPickersToNow() {
    const QDateTime now = services_.Now();
    const QSignalBlocker blockDate(ui_->DatePicker);
    const QSignalBlocker blockTime(ui_->TimePicker);
    ui_->DatePicker->setDate(now.date());
    ui_->TimePicker->setTime(now.time());
}

void TFormMain::ComputeDay() {
    // Without a town in use nothing is computed: no time is shown as a town's.
    if (state_.HasTown()) {
        state_.ComputePrayerTimes();
    }
}

void TFormMain::DatePickerChange() {
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
    RefreshKiblaIfVisible();
}

void TFormMain::TimePickerChange() {
    RefreshKiblaIfVisible();
}

void TFormMain::CBVerboseClick() {
    state_.Verbose = ui_->CBVerbose->isChecked() ? 1 : 0;
    ApplyVerboseLayout(ui_->CBVerbose->isChecked());
}

void TFormMain::Oneday1Click() {
    if (state_.Verbose != 0) {
        state_.Report("");
    }
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
}

void TFormMain::Resetdatetonow1Click() {
    SetPickersToNow();
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
    RefreshKiblaIfVisible();
}

// After a reading of data.cfg: the verbose box and panel follow the file's
// switch, the pickers go to now, and that day is computed and shown.
void TFormMain::ShowConfigRead() {
    {
        const QSignalBlocker block(ui_->CBVerbose);
        ui_->CBVerbose->setChecked(state_.Verbose != 0);
    }
    ApplyVerboseLayout(state_.Verbose != 0);
    SetPickersToNow();
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
}

void TFormMain::Loadconfiguration1Click() {
    // A new reading replaces the towns and conventions in memory.
    if (!MayDropUnsaved(QStringLiteral("before reading it again"))) {
        return;
    }
    state_.ReadConfigFile();
    ShowConfigRead();
}

void TFormMain::Saveconfiguration1Click() {
    // Under data.cfg's lock: a script changing the file at this moment
    // finishes first; a lock never let go is told in an error box.
    state_.SaveConfigFile();
}

void TFormMain::Exit1Click() {
    close();
}

void TFormMain::Options1Click() {
    options_->show();
    options_->raise();
    options_->activateWindow();
}

void TFormMain::NothingClick() {}

// ---------------------------------------------------------------------------
// The calendars and the year graph.

// The dialog the application built, or, for a main window on its own, one of
// its own, built once.
template <typename Dialog> Dialog& TFormMain::DialogOf(Dialog* linked) {
    if (linked != nullptr) {
        return *linked;
    }
    if (auto* own = findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *own;
    }
    return *new Dialog(this); // released with the main window
}

bool TFormMain::TownInUse(const QString& what) {
    if (state_.HasTown()) {
        return true;
    }
    // Without a town read and applied in full, a page would carry a town's
    // name over times computed for some other place.
    services_.ShowError(
        QStringLiteral("No town in use: data.cfg was not read completely.\n"
                       "Load a valid configuration or choose a town before making %1.")
            .arg(what),
        QStringLiteral("Error"));
    return false;
}

void TFormMain::OpenPage(const PageWriteResult& page, const QString& what) {
    if (!page.ok) {
        return; // the failure has been shown; there is no page to open
    }
    const QString path = FromFilePath(page.path);
    statusBar()->showMessage(QDir::toNativeSeparators(path), 15000);
    if (!services_.OpenDocument(path)) {
        // The page is there; the user must learn where, since nothing shows it.
        services_.ShowError(QStringLiteral("The %1 was written to %2\n"
                                           "but no program could be started to open it.")
                                .arg(what, QDir::toNativeSeparators(path)),
                            QStringLiteral("Error"));
    }
}

void TFormMain::Onemounth1Click() {
    if (!TownInUse(QStringLiteral("a calendar"))) {
        return;
    }
    TDlgSelMounth& dialog = DialogOf(links_.selMounth);
    DateFromPicker();
    dialog.Preselect(state_.Year, state_.Month);
    if (dialog.exec() != QDialog::Accepted || closing_) {
        return;
    }
    const int month = dialog.ChosenMonth();
    const int year = dialog.ChosenYear();
    if (month == 0 || year == 0) {
        return; // "Generate" is disabled then; never compute an empty choice
    }
    // Verbose is kept quiet and restored by the computation itself.
    OpenPage(WriteMonthCalendar(state_, year, month));
}

void TFormMain::ExportCalendar1Click() {
    if (!TownInUse(QStringLiteral("a calendar export"))) {
        return;
    }
    auto& dialog = DialogOf<ExportCalendarDialog>(nullptr);
    DateFromPicker();
    const QDate first(state_.Year, state_.Month, 1);
    const TownData* town = state_.SelectedTown();
    dialog.Preselect(first, first.addDays(first.daysInMonth() - 1),
                     town != nullptr ? FromLatin1(town->Name) : QString(), services_.FilesDir());
    if (dialog.exec() != QDialog::Accepted || closing_) {
        return;
    }
    const CalendarExportChoice choice = dialog.Choice();
    CalendarExportRequest request;
    request.from = choice.from;
    request.to = choice.to;
    request.prayers = choice.prayers;
    request.alarmMinutes = choice.alarmMinutes;
    request.stamp = services_.Now().toSecsSinceEpoch();
    request.path = choice.path.isEmpty() ? std::string() : ToFilePath(choice.path);
    OpenPage(WritePrayerCalendar(state_, request), QStringLiteral("calendar file"));
}

void TFormMain::Oneyear1Click() {
    if (!TownInUse(QStringLiteral("a calendar"))) {
        return;
    }
    TDlgSelYear& dialog = DialogOf(links_.selYear);
    DateFromPicker();
    dialog.Preselect(state_.Year);
    if (dialog.exec() != QDialog::Accepted || closing_) {
        return;
    }
    const int year = dialog.ChosenYear();
    if (year == 0) {
        return;
    }
    OpenPage(WriteYearCalendar(state_, year));
}

// The graph applies the town chosen in its dialog, so it needs no town in
// use, only a town in the list.
void TFormMain::G1Click() {
    if (state_.TownList.empty()) {
        services_.ShowError(QStringLiteral("No town to draw: the town list is empty.\n"
                                           "Load a configuration with towns first."),
                            QStringLiteral("Error"));
        return;
    }
    TDlgSelGraph& dialog = DialogOf(links_.selGraph);
    dialog.FillTowns(state_.TownList, state_.TownSelected);
    DateFromPicker();
    dialog.Preselect(state_.Year);
    if (dialog.exec() != QDialog::Accepted || closing_) {
        return;
    }
    const int town = dialog.ChosenTown();
    const int year = dialog.ChosenYear();
    if (town < 0 || year == 0) {
        return;
    }
    // The chosen town is applied for the computation only: TownSelected, the
    // current location and Verbose come back exactly as they were.
    std::optional<YearGraph> graph = ComputeYearGraph(state_, town, year);
    if (!graph) {
        services_.ShowError(QStringLiteral("No graph for %1").arg(year), QStringLiteral("Error"));
        return;
    }
    auto* window = new TFormGraph(std::move(*graph), this);
    window->ShowDay(services_.Now().date());
    window->CentreOn(this);
    window->show();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace duskwheel::ui
