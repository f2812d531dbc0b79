// The two editors as the main window opens them: the convention editor, and
// the town editor, whose "Select town and Exit" makes the chosen town the
// town in use. Leaving either with the town in use or its convention changed
// shows that town's times as they now are.

#include "main_window/main_window_ui.h"

#include "editors/convention_editor.h"
#include "editors/town_editor.h"
#include "text.h"

#include "state/program_state.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QUrl>

namespace duskwheel::ui {

namespace {

// The lookup area names the service the requests go to.
QString LookupServiceName(const IniSettings& ini) {
    const QString address = FromLatin1(ini.lookupService);
    if (ini.lookupService == kDefaultLookupService) {
        return QStringLiteral("OpenStreetMap");
    }
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

} // namespace

void TFormMain::Settings1Click() {
    settings_->Prepare(state_.CurrentConvention, state_.Verbose != 0);
    settings_->exec();
    if (closing_) {
        return;
    }
    // Whatever closed it, the window follows the switch, as after reading
    // data.cfg; the convention in use, if changed, gives the times at once.
    {
        const QSignalBlocker block(ui_->CBVerbose);
        ui_->CBVerbose->setChecked(state_.Verbose != 0);
    }
    ApplyVerboseLayout(state_.Verbose != 0);
    ShowChangedTownInUse();
}

void TFormMain::TownsConfigClick() {
    const bool hadTown = state_.HasTown();
    towns_->ShowLookupService(LookupServiceName(ini_));
    towns_->Prepare(state_.TownSelected);
    const int result = towns_->exec();
    if (closing_) {
        return;
    }
    const int chosen = towns_->ChosenTown();
    if (result == QDialog::Accepted && state_.ApplyTown(chosen)) {
        ShowAppliedTown();
        return;
    }
    // The town in use was deleted and none chosen instead: the times follow
    // the town that took its place in the list, and the caption names it,
    // rather than a town that no longer exists.
    if (hadTown && !state_.HasTown() && state_.ApplyTown(state_.TownSelected)) {
        ShowAppliedTown();
        statusBar()->showMessage(QStringLiteral("Town in use deleted; now %1")
                                     .arg(FromLatin1(TownLabel(*state_.SelectedTown()))),
                                 30000);
        return;
    }
    ShowChangedTownInUse();
}

void TFormMain::ShowAppliedTown() {
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
    RefreshKiblaIfVisible();
    // The detached display and the tray hint take the town at the next tick.
    state_.LastRefreshDate = 0;
}

// A record or a convention edited in place would otherwise leave every
// display on times of values that are gone until the date changed: the town
// in use is applied again as it now reads.
void TFormMain::ShowChangedTownInUse() {
    const std::optional<DayInputs> now = DayInputsNow();
    if (!now || now == shownFor_ || !state_.ApplyTown(state_.TownSelected)) {
        return;
    }
    ShowAppliedTown();
    statusBar()->showMessage(QStringLiteral("New times for %1").arg(FromLatin1(now->town.Name)),
                             15000);
}

} // namespace duskwheel::ui
