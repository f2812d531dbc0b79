#pragma once
// The town window's GPS receiver: the serial line read by the receiver the
// command line uses too, each $GPRMC sentence decoded and written into the
// report, its outcome and the last valid fix shown in four
// labels. "Read" takes the last valid fix as the town window's pending
// answer; "Use Answer" asks the town window to copy it into its fields.
//
// The panel holds no coordinates of its own: the labels, the fix and the
// pending answer live in the `LocationPanels` value the town window owns and
// shares with the web lookup. The port's name and speed are those of the
// `IniSettings` value, read at each Connect (Duskwheel.ini is read after the
// windows are built); the other line settings hold for the run.

#include "app/ui_services.h"
#include "location/com_port_dialog.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace duskwheel {
class LocationPanels;
class ReportSink;
struct IniSettings;
} // namespace duskwheel

namespace duskwheel::ui {

class ElidedLabel;
class Lamp;

class GpsPanel : public QWidget {
    Q_OBJECT

  public:
    // `report` receives the sentences' report lines, whatever the verbose
    // switch says; `services` tells the user why a port could not be opened
    // or stopped.
    GpsPanel(LocationPanels& panels, IniSettings& settings, ReportSink& report, UiServices services,
             QWidget* parent = nullptr);
    ~GpsPanel() override;

    bool IsOpen() const { return receiver_->IsOpen(); }
    // The line the next Connect opens: name and speed from the settings.
    SerialLine Line() const;

    // The town window closes: the port closes if it is open and the three
    // packet labels say "Not valid"; the last valid fix stays.
    void WindowClosed();
    // Shows the texts of the `LocationPanels` value again (after the town
    // window changed it, or when it is shown).
    void ShowLabels();

  signals:
    // "Use Answer": the town window copies the pending answer into its fields.
    void UseAnswerRequested();

  protected:
    // The settings may have changed since the last showing (Duskwheel.ini is
    // read after the windows are built).
    void showEvent(QShowEvent* event) override;

  private:
    void ButtonConnectCOMClick();
    void ButtonSettingsClick();
    void ButtonReadGPSClick();
    bool OpenPort();
    void ClosePort();
    void ComPort1AfterOpen();
    void ComPort1AfterClose();
    void ComPort1RxChar(const std::vector<std::string>& sentences);
    void ComPort1LineGone(const QString& reason);
    void ShowError(const QString& text);
    void ShowPortLabel();
    void ShowUseAnswerState();

    LocationPanels& panels_;
    IniSettings& settings_;
    ReportSink& report_;
    UiServices services_;

    // Data bits, parity, stop bits and flow control chosen in the dialog, and
    // the speed a "Baud Rate" of 0 (the port's own speed) stands for.
    SerialLine line_;

    io::SerialReceiver* receiver_ = nullptr;
    QTimer rxFlash_;

    QPushButton* ButtonConnectCOM = nullptr;
    QPushButton* ButtonSettings = nullptr;
    Lamp* ComLed1 = nullptr;
    Lamp* ComLed2 = nullptr;
    ElidedLabel* LabelPort = nullptr;
    ElidedLabel* LabelGPSAnswer = nullptr;
    ElidedLabel* LabelStatusGPSExtracted = nullptr;
    ElidedLabel* LabelGPSLastValid = nullptr;
    ElidedLabel* LabelRedlongitude_latitude = nullptr;
    QPushButton* ButtonReadGPS = nullptr;
    QPushButton* ButtonUseGPSAnswer = nullptr;
    ComPortDialog* settingsDialog_ = nullptr;
};

} // namespace duskwheel::ui
