/*
 * Builds a non-modal options dialog whose check boxes and opacity scroll bar drive a TFormDisplay
 * held by reference. Each control's signal runs a handler that passes its value straight to the
 * display. SetFieldsFromSettings loads saved values and then calls each handler itself;
 * SettingsFromFields reads the controls back. FollowDisplay disables the display's own controls
 * while the display is not detached, and a user close of the display unticks the detach box. The
 * night-times box only re-emits its state as NightTimesChosen.
 */
#include "display/display_options_window.h"

#include "app/creation_log.h"
#include "display/detached_display.h"

#include "config/ini_settings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace duskwheel::ui {

TFormOptions::TFormOptions(TFormDisplay& display, QWidget* parent)
    : QDialog(parent), display_(display) {
    NoteWindowCreated("TFormOptions");
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(QStringLiteral("Options"));
    // Only a title and a close button are requested, so the dialog gets no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    // Closing these options plays no part in quitting the application.
    setAttribute(Qt::WA_QuitOnClose, false);

    const auto box = [this](const QString& caption, const char* name) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    CBDisplay = box(QStringLiteral("Detach display"), "CBDisplay");
    CBAlpha = box(QStringLiteral("Transparency"), "CBAlpha");
    SBAlpha = new QScrollBar(Qt::Horizontal, this);
    SBAlpha->setObjectName(QStringLiteral("SBAlpha"));
    SBAlpha->setRange(0, 255);
    SBAlpha->setSingleStep(1);
    SBAlpha->setPageStep(25);
    // Starts at the display's own initial opacity, so the bar and the display agree before any
    // settings are loaded.
    SBAlpha->setValue(TFormDisplay::kInitialAlpha);
    // The tooltip shows the numeric value; SBAlphaChange keeps it current as the bar moves.
    SBAlpha->setToolTip(QString::number(SBAlpha->value()));
    CBFixed = box(QStringLiteral("Fixed detached display"), "CBFixed");
    CBAlwaysOnTop = box(QStringLiteral("Always on top"), "CBAlwaysOnTop");
    CBNightTimes = box(QStringLiteral("Night times"), "CBNightTimes");
    CBNightTimes->setToolTip(QStringLiteral("Midnight and the start of the last third of the "
                                            "night under the six times and in the tray hint"));
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true); // Enter; Escape closes the dialog as well

    LabelNoTray = new QLabel(QStringLiteral("This desktop has no system tray: the detached "
                                            "display shows today's times instead."),
                             this);
    LabelNoTray->setObjectName(QStringLiteral("LabelNoTray"));
    LabelNoTray->setWordWrap(true);
    // Stays hidden until ShowNoTrayNote reveals it and grows the dialog to fit.
    LabelNoTray->setHidden(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(CBDisplay);
    layout->addWidget(CBAlpha);
    layout->addWidget(SBAlpha);
    layout->addWidget(CBFixed);
    layout->addWidget(CBAlwaysOnTop);
    layout->addWidget(CBNightTimes);
    layout->addStretch(1);
    layout->addWidget(LabelNoTray);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    // The dialog's size is fixed; ShowNoTrayNote is what enlarges it later.
    setFixedSize(kWidth, kHeight);

    connect(CBDisplay, &QCheckBox::toggled, this, &TFormOptions::CBDisplayClick);
    connect(CBAlpha, &QCheckBox::toggled, this, &TFormOptions::CBAlphaClick);
    connect(SBAlpha, &QScrollBar::valueChanged, this, &TFormOptions::SBAlphaChange);
    connect(CBFixed, &QCheckBox::toggled, this, &TFormOptions::CBFixedClick);
    connect(CBAlwaysOnTop, &QCheckBox::toggled, this, &TFormOptions::CBAlwaysOnTopClick);
    connect(Button1, &QPushButton::clicked, this, &TFormOptions::Button1Click);
    // Wired signal to signal: toggling the box re-emits its new state, with no handler of its own.
    connect(CBNightTimes, &QCheckBox::toggled, this, &TFormOptions::NightTimesChosen);
    // Closed by the user, the display is no longer detached.
    connect(&display_, &TFormDisplay::ClosedByUser, CBDisplay,
            [this] { CBDisplay->setChecked(false); });

    // The detach box starts unticked, so this first call leaves the four display options disabled.
    FollowDisplay();

    // At the screen's top-left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // availableGeometry leaves out task bars and docks, so the dialog's corner is not hidden
        // under them.
        move(screen->availableGeometry().topLeft());
    } else {
        // With no screen reported at all, the dialog falls back to the origin.
        move(0, 0);
    }
}

TFormOptions::~TFormOptions() = default;

void TFormOptions::SetFieldsFromSettings(const IniSettings& settings) {
    // A box set to the state it already has runs no handler: the display
    // is told each value itself.
    CBDisplay->setChecked(settings.displayOn);
    CBDisplayClick();
    CBAlpha->setChecked(settings.alphaBlend);
    CBAlphaClick();
    SBAlpha->setValue(settings.alphaBlendValue); // kept within 0 .. 255
    // Called even when setValue changed nothing, so the tooltip and the display still get the
    // final value.
    SBAlphaChange();
    CBFixed->setChecked(settings.fixed);
    CBFixedClick();
    // The display is made topmost; a saved "off" must take that away, or it
    // covers every other window from the start.
    CBAlwaysOnTop->setChecked(settings.alwaysOnTop);
    CBAlwaysOnTopClick();
    CBNightTimes->setChecked(settings.nightTimes);
    // Emitted by hand because setChecked emits toggled only on a real change, and listeners must
    // still hear the saved value.
    emit NightTimesChosen(settings.nightTimes);
}

bool TFormOptions::NightTimesOn() const {
    return CBNightTimes->isChecked();
}

void TFormOptions::ShowNoTrayNote() {
    LabelNoTray->setHidden(false);
    // The note's wrapped height at the layout's inner width (217 minus two 10-pixel margins, 197)
    // is added to the base height, plus 6. For example, a 48-pixel note gives 185 + 48 + 6 = 239.
    setFixedSize(kWidth, kHeight + LabelNoTray->heightForWidth(kWidth - 20) + 6);
}

void TFormOptions::SettingsFromFields(IniSettings& settings) const {
    settings.displayOn = CBDisplay->isChecked();
    settings.alphaBlend = CBAlpha->isChecked();
    // Always within 0 .. 255 because of the scroll bar's range.
    settings.alphaBlendValue = SBAlpha->value();
    settings.fixed = CBFixed->isChecked();
    settings.alwaysOnTop = CBAlwaysOnTop->isChecked();
    settings.nightTimes = CBNightTimes->isChecked();
}

void TFormOptions::CBDisplayClick() {
    // Ticking shows the display window and unticking hides it; then the other options are enabled
    // or disabled to match.
    display_.setVisible(CBDisplay->isChecked());
    FollowDisplay();
}

void TFormOptions::FollowDisplay() {
    // The other options concern the display alone: while it is off they can
    // be read but not changed, so nobody wonders why a box does nothing.
    const bool on = CBDisplay->isChecked();
    // The night-times box is left out of this list because it concerns the day's times, not the
    // display.
    for (QWidget* option : {static_cast<QWidget*>(CBAlpha), static_cast<QWidget*>(SBAlpha),
                            static_cast<QWidget*>(CBFixed), static_cast<QWidget*>(CBAlwaysOnTop)}) {
        option->setEnabled(on);
    }
}

void TFormOptions::CBAlphaClick() {
    display_.SetAlphaBlend(CBAlpha->isChecked());
}

void TFormOptions::SBAlphaChange() {
    SBAlpha->setToolTip(QString::number(SBAlpha->value()));
    // The display clamps the value again to 0 .. 255 on its side.
    display_.SetAlphaBlendValue(SBAlpha->value());
}

void TFormOptions::CBFixedClick() {
    display_.SetFixed(CBFixed->isChecked());
}

void TFormOptions::CBAlwaysOnTopClick() {
    // SetTopmost does nothing when the display already has the requested state.
    display_.SetTopmost(CBAlwaysOnTop->isChecked());
}

void TFormOptions::Button1Click() {
    // Only hides the dialog: it and its controls survive, so reopening it shows them as they were
    // left.
    hide();
}

} // namespace duskwheel::ui
