#pragma once
// The town window's GPS receiver: a serial port read through Qt's event loop,
// its bytes cut into $GPRMC sentences, each sentence decoded and written into
// the main window's report, its outcome and the last valid fix shown in four
// labels. "Read" takes the last valid fix as the town window's pending
// answer; "Use Answer" asks the town window to copy it into its fields.
//
// The panel holds no coordinates of its own: the labels, the fix and the
// pending answer live in the `LocationPanels` value the town window owns and
// shares with the web lookup. The port's name and speed are those of the
// `IniSettings` value, read at each Connect (Duskwheel.ini is read after the
// windows are built); the other line settings hold for the run.

#include "com_port_dialog.h"
#include "location/nmea.h"
#include "ui_services.h"

#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace duskwheel {
class LocationPanels;
class ProgramState;
struct IniSettings;
} // namespace duskwheel

namespace duskwheel::ui {

class ElidedLabel;
class Lamp;

class GpsPanel : public QWidget {
    Q_OBJECT

  public:
    // `state` receives the report lines (ProgramState::Report, whatever the
    // verbose switch says); `services` tells the user why a port could not
    // be opened or stopped.
    GpsPanel(LocationPanels& panels, IniSettings& settings, ProgramState& state,
             UiServices services, QWidget* parent = nullptr);
    ~GpsPanel() override;

    bool IsOpen() const { return port_->isOpen(); }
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
    void ComPort1RxChar();
    void ComPort1Error(QSerialPort::SerialPortError error);
    void ShowError(const QString& text);
    void ShowPortLabel();
    void ShowUseAnswerState();

    LocationPanels& panels_;
    IniSettings& settings_;
    ProgramState& state_;
    UiServices services_;

    // Data bits, parity, stop bits and flow control chosen in the dialog, and
    // the speed a "Baud Rate" of 0 (the port's own speed) stands for.
    SerialLine line_;

    QSerialPort* port_ = nullptr; // "ComPort1"
    QString openName_;            // as the user gave it (Qt keeps /dev/pts/3 as pts/3)
    NmeaFramer framer_;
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
