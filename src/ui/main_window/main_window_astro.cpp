// The main window's Sun, Qibla, Moon and Hijri commands, for the picked date
// and time, and the picked date's Hijri date in the status bar.

#include "main_window/main_window_ui.h"

#include "reports/qibla_window.h"
#include "text.h"
#include "widgets/date_picker.h"
#include "widgets/elided_label.h"

#include "astro/hijri.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimeEdit>

namespace duskwheel::ui {

LocalDateTime TFormMain::PickedInstant() const {
    const QDate d = ui_->DatePicker->date();
    const QTime t = ui_->TimePicker->time(); // milliseconds play no part
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

// The reports these commands exist for are shown whatever the switch was:
// the box is ticked and its handler opens the panel. Not without a town: a
// report would give some other place's values under its name.
bool TFormMain::StartReport(const QString& what) {
    if (!TownInUse(what)) {
        return false;
    }
    SwitchReportOn();
    return true;
}

void TFormMain::SwitchReportOn() {
    {
        const QSignalBlocker block(ui_->CBVerbose);
        ui_->CBVerbose->setChecked(true);
    }
    CBVerboseClick();
}

void TFormMain::ButtonCalc_hazClick() {
    if (StartReport(QStringLiteral("a Sun position report"))) {
        const LocalDateTime at = PickedInstant();
        state_.Calc_haz(at.year, at.month, at.day, at.hour, at.minute, at.second);
    }
}

void TFormMain::Kibladirection1Click() {
    ComputeKibla(true);
}

void TFormMain::RefreshKiblaIfVisible() {
    if (links_.kibla != nullptr && links_.kibla->isVisible()) {
        ComputeKibla(false);
    }
}

// The command computes and shows the compass; a refresh (the picked date,
// time or town changed while it is shown) only recomputes it.
void TFormMain::ComputeKibla(bool command) {
    TFormKibla* kibla = links_.kibla;
    if (!state_.HasTown()) {
        // No place to point from: a compass still shown no longer shows
        // anything true; the command says why.
        if (kibla != nullptr) {
            kibla->Clear();
        }
        if (command) {
            TownInUse(QStringLiteral("a Qibla compass"));
        }
        return;
    }
    const LocalDateTime at = PickedInstant();
    const SunPosition sun =
        state_.Calc_haz(at.year, at.month, at.day, at.hour, at.minute, at.second);
    const QiblaView view = state_.CalculKibla(sun);
    if (kibla == nullptr) {
        return; // a main window on its own (tests): the report only
    }
    kibla->SetFieldsFromView(view);
    if (command) {
        kibla->ShowBeside(*this);
        kibla->raise();
    }
}

void TFormMain::Moonposition1Click() {
    if (StartReport(QStringLiteral("a Moon position report"))) {
        const LocalDateTime at = PickedInstant();
        state_.Moonposition(at.year, at.month, at.day, at.hour, at.minute, at.second);
    }
}

void TFormMain::Hidjraconversion1Click() {
    SwitchReportOn();
    const QDate d = ui_->DatePicker->date();
    if (!state_.Hidjraconversion(d.year(), d.month(), d.day())) {
        services_.ShowError(QStringLiteral("No Hijri date could be computed for %1.")
                                .arg(d.toString(QStringLiteral("d/M/yyyy"))),
                            QStringLiteral("Error"));
    }
}

void TFormMain::BuildHijriStatus() {
    // Cut rather than widen the window, at any font size.
    // Never empty, so that the status bar has its height before the first
    // date is shown.
    hijriStatus_ = new ElidedLabel(QStringLiteral(" "), this);
    hijriStatus_->setObjectName(QStringLiteral("HijriDate"));
    const QString hint = QStringLiteral("Hijri date of the picked date (Umm al-Qura calendar)");
    hijriStatus_->setToolTip(hint);
    hijriStatus_->setStatusTip(hint);
    hijriStatus_->setContentsMargins(4, 0, 4, 0);
    // At the right, where the hints of the controls do not cover it.
    statusBar()->addPermanentWidget(hijriStatus_);
}

void TFormMain::ShowHijriDate() {
    const QDate d = ui_->DatePicker->date();
    const std::optional<HijriDate> hijri = ToHijri(d.year(), d.month(), d.day());
    hijriStatus_->setText(hijri ? FromLatin1(HijriDateText(*hijri, state_.HijriMonthNames()))
                                : QStringLiteral(" "));
}

} // namespace duskwheel::ui
