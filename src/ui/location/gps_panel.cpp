/*
 * Builds the GPS panel's widgets and connects its buttons, the serial receiver's signals and the
 * shared pending-answer watch to the handlers below. Connect reads the port name and speed from
 * the IniSettings value through Line(), opens the receiver, and sets the caption and the red lamp.
 * Each batch of received sentences lights the blue lamp for a moment, goes to LocationPanels for
 * decoding and reporting, and refreshes the labels. The settings dialog writes the name and speed
 * back into the IniSettings value and keeps the other line settings in line_, then reopens or
 * reconfigures a port that is open. ShowLabels reads every label text from LocationPanels; the
 * panel keeps no copies.
 */
#include "location/gps_panel.h"

#include "astro/report_sink.h"
#include "config/ini_settings.h"
#include "location/coordinate_search.h"
#include "text.h"
#include "widgets/elided_label.h"
#include "widgets/lamp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace duskwheel::ui {

namespace {

// Long enough to be seen as a blink, short enough that a receiver sending
// once a second makes the lamp flash rather than stay lit.
constexpr int kReceiveFlashMs = 250;

// setAutoDefault(false) keeps a focused button from becoming the default button that Enter
// presses. An empty hint leaves the button without a tooltip.
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption,
                       const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// Templated on the label class so the same setup serves ElidedLabel; Label must construct from
// (text, parent). The text is selectable so the user can copy a sentence or a fix.
template <typename Label>
Label* NewLabel(QWidget* parent, const QString& name, const QString& hint) {
    auto* l = new Label(QString(), parent);
    l->setObjectName(name);
    l->setToolTip(hint);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

GpsPanel::GpsPanel(LocationPanels& panels, IniSettings& settings, ReportSink& report,
                   UiServices services, QWidget* parent)
    : QWidget(parent), panels_(panels), settings_(settings), report_(report),
      services_(std::move(services)) {
    setObjectName(QStringLiteral("PanelGPS"));
    // The receiver is parented to the panel, so Qt deletes it with the panel; this is why the
    // defaulted destructor frees nothing.
    receiver_ = new io::SerialReceiver(this);

    // The caption starts empty; ComPort1AfterClose at the end of the constructor sets it to
    // Connect or Disconnect from the receiver's state.
    ButtonConnectCOM = NewButton(this, QStringLiteral("ButtonConnectCOM"), QString());
    ButtonSettings =
        NewButton(this, QStringLiteral("ButtonSettings"), QStringLiteral("COM port settings"),
                  QStringLiteral("Port, baud rate, data bits, parity, stop bits, "
                                 "flow control"));
    // The red lamp is lit while the port is open (ComPort1AfterOpen and ComPort1AfterClose). The
    // blue lamp below flashes for each received batch.
    ComLed1 = new Lamp(QColor(230, 30, 30), this);
    ComLed1->setObjectName(QStringLiteral("ComLed1"));
    ComLed1->setToolTip(QStringLiteral("Port open"));
    ComLed2 = new Lamp(QColor(40, 110, 255), this);
    ComLed2->setObjectName(QStringLiteral("ComLed2"));
    ComLed2->setToolTip(QStringLiteral("Receiving"));
    // A long device path cuts rather than pushes the buttons aside.
    LabelPort = new ElidedLabel(QString(), this);
    LabelPort->setObjectName(QStringLiteral("LabelPort"));

    LabelGPSAnswer = NewLabel<ElidedLabel>(this, QStringLiteral("LabelGPSAnswer"),
                                           QStringLiteral("The last sentence read from the GPS"));
    LabelStatusGPSExtracted =
        NewLabel<ElidedLabel>(this, QStringLiteral("LabelStatusGPSExtracted"),
                              QStringLiteral("What the last sentence read from the GPS gave"));
    LabelGPSLastValid = NewLabel<ElidedLabel>(
        this, QStringLiteral("LabelGPSLastValid"),
        QStringLiteral("The last valid position extracted from the sentences read"));
    LabelRedlongitude_latitude =
        NewLabel<ElidedLabel>(this, QStringLiteral("LabelRedlongitude_latitude"),
                              QStringLiteral("The latitude / longitude taken by \"Read\""));
    ButtonReadGPS = NewButton(this, QStringLiteral("ButtonReadGPS"), QStringLiteral("Read"),
                              QStringLiteral("Take the last valid position as the answer"));
    ButtonUseGPSAnswer =
        NewButton(this, QStringLiteral("ButtonUseGPSAnswer"), QStringLiteral("Use Answer"));

    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(ButtonConnectCOM);
    lineRow->addWidget(ButtonSettings);
    lineRow->addSpacing(6);
    lineRow->addWidget(ComLed1);
    lineRow->addWidget(ComLed2);
    lineRow->addSpacing(6);
    // Stretch factor 1 gives the port label whatever width the buttons and lamps leave.
    lineRow->addWidget(LabelPort, 1);

    // Each line of text says what it is; the texts themselves keep one line
    // each and cut what does not fit, so a long sentence or status never
    // squeezes the buttons.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0); // the town window's group box has its own
    grid->addLayout(lineRow, 0, 0, 1, 2);
    // Each call puts a caption in column 0 and its value label in column 1 of the given row: rows
    // 1 to 4. Row 0 holds the line row and row 5 the answer buttons.
    const auto caption = [this, grid](int row, const char* name, const QString& text,
                                      QWidget* shown) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        grid->addWidget(label, row, 0);
        grid->addWidget(shown, row, 1);
    };
    caption(1, "CaptionGPSAnswer", QStringLiteral("Sentence:"), LabelGPSAnswer);
    caption(2, "CaptionStatusGPSExtracted", QStringLiteral("Status:"), LabelStatusGPSExtracted);
    caption(3, "CaptionGPSLastValid", QStringLiteral("Fix:"), LabelGPSLastValid);
    caption(4, "CaptionRedlongitude_latitude", QStringLiteral("Answer:"),
            LabelRedlongitude_latitude);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(ButtonReadGPS);
    answerRow->addWidget(ButtonUseGPSAnswer);
    answerRow->addStretch(1);
    grid->addLayout(answerRow, 5, 0, 1, 2);
    // Column 1 takes the spare width and the empty row 6 the spare height, so the rows stay packed
    // at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    // Built once and reused; ButtonSettingsClick refills it from Line() before each exec().
    settingsDialog_ = new ComPortDialog(this);

    // Single shot, so each batch restarts the 250 ms wait. Batches arriving less than 250 ms apart
    // keep the blue lamp lit, and it goes out 250 ms after the last one.
    rxFlash_.setSingleShot(true);
    connect(&rxFlash_, &QTimer::timeout, this, [this] { ComLed2->SetLit(false); });
    connect(ButtonConnectCOM, &QPushButton::clicked, this, &GpsPanel::ButtonConnectCOMClick);
    connect(ButtonSettings, &QPushButton::clicked, this, &GpsPanel::ButtonSettingsClick);
    connect(ButtonReadGPS, &QPushButton::clicked, this, &GpsPanel::ButtonReadGPSClick);
    connect(ButtonUseGPSAnswer, &QPushButton::clicked, this, [this] {
        // Without an answer there is nothing to write: never 0 N, 0 E.
        if (panels_.HasPendingAnswer()) {
            emit UseAnswerRequested();
        }
    });
    // Received delivers sentences already split; LineGone reports a port that dropped out while
    // open.
    connect(receiver_, &io::SerialReceiver::Received, this, &GpsPanel::ComPort1RxChar);
    connect(receiver_, &io::SerialReceiver::LineGone, this, &GpsPanel::ComPort1LineGone);
    // The web lookup fills the same pending answer.
    panels_.WatchPendingAnswer([panel = QPointer<GpsPanel>(this)] {
        if (panel) {
            panel->ShowUseAnswerState();
        }
    });

    // The caption from the port's state, as after a close.
    ComPort1AfterClose();
    ShowLabels();
}

GpsPanel::~GpsPanel() = default;

// Starts from line_ (data bits, parity, stop bits, flow control and the custom speed) and takes
// the name and speed from settings_ on every call. An ini file read after the panel was built
// therefore applies at the next Connect. Example: index 0 gives line_.baudRate, and an index in
// the table gives that table's speed.
SerialLine GpsPanel::Line() const {
    SerialLine line = line_;
    line.portName = FromLatin1(settings_.comPort);
    line.baudRate = SpeedOfBaudIndex(settings_.baudRateIndex, line_.baudRate);
    return line;
}

void GpsPanel::WindowClosed() {
    if (receiver_->IsOpen()) {
        ClosePort();
    }
    // GpsWindowClosed changes the packet texts in panels_, so it must run before ShowLabels reads
    // them back.
    panels_.GpsWindowClosed();
    ShowLabels();
}

// Reads all four texts from panels_ on each call, so a change made by the town window or by the
// web lookup shows up at the next refresh.
void GpsPanel::ShowLabels() {
    LabelGPSAnswer->setText(FromLatin1(panels_.GpsAnswerLabel()));
    LabelStatusGPSExtracted->setText(FromLatin1(panels_.GpsStatusLabel()));
    LabelGPSLastValid->setText(FromLatin1(panels_.GpsLastValidLabel()));
    LabelRedlongitude_latitude->setText(FromLatin1(panels_.GpsReadLabel()));
    ShowPortLabel();
    ShowUseAnswerState();
}

// Called from ShowLabels and from the pending-answer watch, so the button also follows an answer
// that the web lookup sets.
void GpsPanel::ShowUseAnswerState() {
    const bool ready = panels_.HasPendingAnswer();
    ButtonUseGPSAnswer->setEnabled(ready);
    ButtonUseGPSAnswer->setToolTip(
        ready ? QStringLiteral("Use extracted answer, extract data and update town longitude and "
                               "latitude")
              : QStringLiteral("No answer to use yet: \"Read\" a valid GPS fix, or request the "
                               "server"));
}

// Built from Line(), so the caption names the line the next Connect would open.
void GpsPanel::ShowPortLabel() {
    const SerialLine line = Line();
    LabelPort->setText(QStringLiteral("%1, %2 bit/s").arg(line.portName).arg(line.baudRate));
}

void GpsPanel::showEvent(QShowEvent* event) {
    ShowLabels();
    QWidget::showEvent(event);
}

// Chooses by receiver_->IsOpen(), not by the button's caption.
void GpsPanel::ButtonConnectCOMClick() {
    if (receiver_->IsOpen()) {
        ClosePort();
    } else {
        OpenPort();
    }
}

// The port label is refreshed first, so it names the port even when opening fails. A name made
// only of spaces counts as none. On failure the user is told, false is returned, and the caption
// and lamps keep their previous state.
bool GpsPanel::OpenPort() {
    const SerialLine line = Line();
    ShowPortLabel();
    if (line.portName.trimmed().isEmpty()) {
        ShowError(QStringLiteral("No serial port is chosen: pick the receiver's port in \"COM "
                                 "port settings\"."));
        return false;
    }
    if (!receiver_->Open(line)) {
        ShowError(QStringLiteral("The serial port %1 could not be opened:\n%2")
                      .arg(line.portName, receiver_->ErrorString()));
        return false;
    }
    ComPort1AfterOpen();
    return true;
}

void GpsPanel::ClosePort() {
    receiver_->Close();
    ComPort1AfterClose();
}

// The caption and red lamp follow receiver_->IsOpen() rather than assuming success.
void GpsPanel::ComPort1AfterOpen() {
    ButtonConnectCOM->setText(receiver_->IsOpen() ? QStringLiteral("Disconnect")
                                                  : QStringLiteral("Connect"));
    ComLed1->SetLit(receiver_->IsOpen());
}

// Stops the flash timer and puts out the blue lamp first, so no lamp says Receiving once the port
// is closed. The caption and red lamp follow receiver_->IsOpen().
void GpsPanel::ComPort1AfterClose() {
    rxFlash_.stop();
    ComLed2->SetLit(false);
    ButtonConnectCOM->setText(receiver_->IsOpen() ? QStringLiteral("Disconnect")
                                                  : QStringLiteral("Connect"));
    ComLed1->SetLit(receiver_->IsOpen());
}

// The blue lamp lights and the timer restarts even for an empty batch. Each sentence goes to
// panels_ in arrival order along with report_. The labels refresh once per non-empty batch, not
// once per sentence.
void GpsPanel::ComPort1RxChar(const std::vector<std::string>& sentences) {
    ComLed2->SetLit(true);
    rxFlash_.start(kReceiveFlashMs);
    for (const std::string& packet : sentences) {
        panels_.HandleGpsPacket(packet, report_);
    }
    if (!sentences.empty()) {
        ShowLabels();
    }
}

// The message names the port by receiver_->OpenName(), not by Line().
void GpsPanel::ComPort1LineGone(const QString& reason) {
    ComPort1AfterClose();
    ShowError(QStringLiteral("The serial port %1 stopped answering and was closed:\n%2\nIs the "
                             "receiver still plugged in?")
                  .arg(receiver_->OpenName(), reason));
}

void GpsPanel::ButtonSettingsClick() {
    const SerialLine before = Line();
    settingsDialog_->SetFieldsFromLine(before);
    // Cancel, or OK while the fields are incomplete, changes nothing.
    if (settingsDialog_->exec() != QDialog::Accepted || !settingsDialog_->IsComplete()) {
        return;
    }
    const SerialLine chosen = settingsDialog_->LineFromFields();
    // A name and a speed the user did not change stay as Duskwheel.ini wrote them.
    if (chosen.portName != before.portName) {
        settings_.comPort = ToLatin1(chosen.portName);
    }
    // BaudIndexOfSpeed keeps the current index while it still gives the chosen speed, then tries
    // the table's index, then falls back to 0. Example: index 0 with a chosen speed the table
    // lacks stays 0, and the next line stores that speed in line_.baudRate so that Line() returns
    // it.
    settings_.baudRateIndex =
        BaudIndexOfSpeed(chosen.baudRate, settings_.baudRateIndex, line_.baudRate);
    if (settings_.baudRateIndex == 0) {
        line_.baudRate = chosen.baudRate;
    }
    // These four settings live only in line_; settings_ has no field for them.
    line_.dataBits = chosen.dataBits;
    line_.parity = chosen.parity;
    line_.stopBits = chosen.stopBits;
    line_.flowControl = chosen.flowControl;
    ShowPortLabel();

    // A closed port picks up the new settings at the next Connect through Line().
    if (!receiver_->IsOpen()) {
        return;
    }
    // What is confirmed applies to the open port: another port is opened in
    // its place, the same one takes the new settings.
    if (chosen.portName != before.portName) {
        ClosePort();
        OpenPort();
        return;
    }
    // Same port: Line() now carries the new values and is applied in place; a refusal is reported
    // to the user.
    if (!receiver_->Reconfigure(Line())) {
        ShowError(QStringLiteral("The serial port %1 did not take the new settings:\n%2")
                      .arg(receiver_->OpenName(), receiver_->ErrorString()));
    }
}

void GpsPanel::ButtonReadGPSClick() {
    // panels_ takes the last valid fix as the answer; ShowLabels then shows the Answer text and
    // the Use Answer state.
    panels_.ReadGps();
    ShowLabels();
}

// Every error the panel shows goes through services_ under the title "Error".
void GpsPanel::ShowError(const QString& text) {
    services_.ShowError(text, QStringLiteral("Error"));
}

} // namespace duskwheel::ui
