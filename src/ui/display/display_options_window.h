#pragma once
// The display-options window: five controls that switch the detached
// display. Setting a control, by the user or from the settings, runs its
// handler, so the display follows at once.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace duskwheel {
struct IniSettings;
}

namespace duskwheel::ui {

class TFormDisplay;

class TFormOptions : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kWidth = 217;
    static constexpr int kHeight = 185;

    TFormOptions(TFormDisplay& display, QWidget* parent = nullptr);
    ~TFormOptions() override;

    // The display's part of Duskwheel.ini to the controls, in the file's
    // order, the display following each; and the controls back into it.
    // The display's place is not the options' business.
    void SetFieldsFromSettings(const IniSettings& settings);
    void SettingsFromFields(IniSettings& settings) const;

    // The desktop has no system tray: a note says that the display is where
    // today's times are, in place of the tray's hint.
    void ShowNoTrayNote();

    bool NightTimesOn() const;

  signals:
    // "Night times" ticked or cleared: the main window and the tray hint show
    // midnight and the last third of the night under the six times, or not.
    void NightTimesChosen(bool on);

  private slots:
    void CBDisplayClick();
    void CBAlphaClick();
    void SBAlphaChange();
    void CBFixedClick();
    void CBAlwaysOnTopClick();
    void Button1Click();

  private:
    void FollowDisplay(); // the display's options usable only while it shows

    TFormDisplay& display_;
    QCheckBox* CBDisplay = nullptr;     // "Detach display"
    QCheckBox* CBAlpha = nullptr;       // "Transparency"
    QScrollBar* SBAlpha = nullptr;      // 0 .. 255, large step 25, 200 at start
    QCheckBox* CBFixed = nullptr;       // "Fixed detached display"
    QCheckBox* CBAlwaysOnTop = nullptr; // "Always on top"
    QCheckBox* CBNightTimes = nullptr;  // "Night times": not the display's, the day's
    QPushButton* Button1 = nullptr;     // "Close"
    QLabel* LabelNoTray = nullptr;      // shown only without a tray
};

} // namespace duskwheel::ui
