#pragma once
// The "Alerts" window (Settings > Alerts): per prayer whether it is told at
// all, the sound at its time (none, the chime, a file of the user's, with a
// "Test" button) and the reminders before it; one volume; whether the
// countdown shows on the detached display and in the tray's hint. OK applies
// the fields, Cancel leaves the settings as they were. A reminder list that
// cannot be read is named beside the buttons; the window stays open on it.

#include "alerts/alert_settings.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace duskwheel::ui {

class TFormAlerts : public QDialog {
    Q_OBJECT

  public:
    // Plays a sound as an alert would, at a volume (the "Test" buttons).
    using TestSound = std::function<void(const AlertSound& sound, int volume)>;

    explicit TFormAlerts(TestSound test, QWidget* parent = nullptr);
    ~TFormAlerts() override;

    void SetFieldsFromSettings(const AlertSettings& settings);
    // False, with the first problem in `problem`, when a field cannot be read.
    bool SettingsFromFields(AlertSettings& settings, QString* problem = nullptr) const;

    // The settings of the last OK (or the last ones set in the fields).
    const AlertSettings& Settings() const { return settings_; }

  signals:
    void Applied(const AlertSettings& settings);

  private:
    struct Row {
        QCheckBox* notify = nullptr;    // CBNotifyFajr ..
        QComboBox* sound = nullptr;     // CBSoundFajr ..: none, chime, a file
        QLineEdit* file = nullptr;      // EditSoundFajr ..
        QPushButton* browse = nullptr;  // BtnBrowseFajr ..
        QPushButton* test = nullptr;    // BtnTestFajr ..
        QLineEdit* reminders = nullptr; // EditRemindFajr ..: "15, 5"
    };

    void FollowRow(std::size_t prayer);
    void Browse(std::size_t prayer);
    void Test(std::size_t prayer);
    AlertSound SoundOfRow(std::size_t prayer) const;
    void OkClick();

    TestSound test_;
    AlertSettings settings_;
    std::array<Row, kPrayerCount> rows_{};
    QSlider* volume_ = nullptr;      // TBVolume, 0 .. 100
    QLabel* volumeText_ = nullptr;   // LblVolume
    QCheckBox* countdown_ = nullptr; // CBCountdown
    QLabel* problem_ = nullptr;      // LblProblem
    QPushButton* ok_ = nullptr;      // BtnOK
    QPushButton* cancel_ = nullptr;  // BtnCancel
};

} // namespace duskwheel::ui
