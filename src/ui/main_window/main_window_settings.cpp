// Duskwheel.ini and the windows: the settings value mapped to the display
// options and the display's place at start-up, and back at the end.

#include "main_window/main_window.h"

#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "text.h"

#include "state/program_state.h"

#include <QDir>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace duskwheel::ui {

namespace {

// Whether at least a grip's worth of the rectangle lies on some screen.
bool ReachableOnAScreen(const QRect& rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return true;
    }
    for (const QScreen* screen : screens) {
        const QRect common = screen->availableGeometry().intersected(rect);
        if (common.width() >= 40 && common.height() >= 20) {
            return true;
        }
    }
    return false;
}

// The saved place of the detached display, unless it would put the display
// where no screen shows it (a screen since unplugged): then the default place,
// or the primary screen's corner.
QPoint DisplayPlace(const IniSettings& settings) {
    const QSize size(TFormDisplay::kWidth, TFormDisplay::kHeight);
    const QPoint saved(settings.left, settings.top);
    if (ReachableOnAScreen(QRect(saved, size))) {
        return saved;
    }
    const IniSettings defaults;
    const QPoint standard(defaults.left, defaults.top);
    if (ReachableOnAScreen(QRect(standard, size))) {
        return standard;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

} // namespace

void TFormMain::Read_ini() {
    IniFile file(ToFilePath(iniPath_));
    std::string why;
    if (!file.Load(&why)) {
        // Every setting takes its default, the lookup service among them: the
        // user's towns would otherwise go to the public geocoder unsaid.
        services_.ShowError(
            QStringLiteral("The settings file %1 could not be read:\n%2\nThe default settings are "
                           "used: the web lookup asks %3.")
                .arg(QDir::toNativeSeparators(iniPath_), FromFilePath(why),
                     QString::fromLatin1(kDefaultLookupService)),
            QStringLiteral("Error"));
    }
    ini_ = SettingsFromIni(file);
    state_.Rules = ini_.rules;
    state_.NightFrom = ini_.nightBasis;
    ReadAlertSettings(file);
    // The place first, so that the display never shows for an instant
    // somewhere else.
    display_->move(DisplayPlace(ini_));
    options_->SetFieldsFromSettings(ini_);
}

bool TFormMain::Write_ini() {
    options_->SettingsFromFields(ini_);
    ini_.rules = state_.Rules;
    ini_.top = display_->y();
    ini_.left = display_->x();
    // One write for every section: the file is never left half updated.
    IniFile file(ToFilePath(iniPath_));
    std::string why;
    if (file.Load(&why)) {
        SettingsToIni(ini_, file);
        WriteAlertSettings(file);
        if (file.Save(&why)) {
            return true;
        }
    } else {
        why = "cannot read " + ToFilePath(iniPath_) + " (" + why + ")";
    }
    services_.ShowError(QStringLiteral("The settings could not be saved to %1\n%2\nThe previous "
                                       "file is left as it was.")
                            .arg(QDir::toNativeSeparators(iniPath_), FromFilePath(why)),
                        QStringLiteral("Error"));
    return false;
}

} // namespace duskwheel::ui
