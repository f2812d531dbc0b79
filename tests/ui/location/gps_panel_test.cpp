// The GPS panel on a real serial line: a pseudo-terminal pair, one end opened
// by the panel, the other written with a receiver's sentences.

#include "config/ini_settings.h"
#include "location/com_port_dialog.h"
#include "location/coordinate_search.h"
#include "location/gps_panel.h"
#include "location/lookup_answer.h"
#include "pty_pair.h"
#include "ui_test_support.h"
#include "widgets/lamp.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// A valid fix: status A, latitude 4807.038 N and longitude 01131.000 E are degrees then minutes,
// so 48 + 7.038/60 gives 48.1173 and 11 + 31/60 gives 11.5166666666667, as the labels below
// expect.
const QByteArray kMunich =
    "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
// The same position in the southern and western hemispheres; only the hemisphere letters and the
// checksum after '*' differ from kMunich, so the panel must give a negative latitude, -48.1173.
const QByteArray kMunichSouthWest =
    "$GPRMC,123519,A,4807.038,S,01131.000,W,022.4,084.4,230394,003.1,W*65\r\n";
// Status V instead of A marks a sentence without a fix; the fields and checksum are otherwise well
// formed, so the panel must reject it on the status alone.
const QByteArray kNoFix =
    "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D\r\n";

// A panel in a plain window, as the town window will hold it, with its
// collaborators and a record of what it told the user.
struct Rig {
    // The panel is built in the body, after every member it is handed already exists; declared
    // last, it is also destroyed first, before panels, settings and report.
    Rig() {
        UiServices services;
        // The lambda captures this, so a Rig must stay where it was built; copying or moving it
        // would leave the panel reporting into the old object.
        services.showError = [this](const QString& text, const QString& title) {
            messages.push_back({text, title});
        };
        panel = std::make_unique<GpsPanel>(panels, settings, report, services);
    }

    QString Caption() const { return Button("ButtonConnectCOM").text(); }
    void Click(const char* button) const { QTest::mouseClick(&Button(button), Qt::LeftButton); }
    QPushButton& Button(const char* name) const { return Find<QPushButton>(*panel, name); }
    QString Label(const char* name) const { return Find<QLabel>(*panel, name).text(); }
    Lamp& Led(const char* name) const { return Find<Lamp>(*panel, name); }
    QSerialPort& Port() const { return Find<QSerialPort>(*panel, "ComPort1"); }
    // Exact match against whole recorded lines, so a report line with extra text around it does
    // not count.
    bool Reported(const std::string& line) const {
        return std::find(report.lines.begin(), report.lines.end(), line) != report.lines.end();
    }

    LocationPanels panels;
    IniSettings settings;
    RecordingSink report;
    std::vector<Message> messages;
    std::unique_ptr<GpsPanel> panel;
};

void Press(const QWidget& dialog, const char* button) {
    QTest::mouseClick(&Find<QPushButton>(dialog, button), Qt::LeftButton);
}

} // namespace

// A running pseudo-terminal pair named `line`, or the test skips.
#define START_LINE(line)                                                                           \
    if (!PtyPair::SocatInstalled()) {                                                              \
        QSKIP("socat is not installed: no pseudo-terminal pair for a serial line");                \
    }                                                                                              \
    PtyPair line;                                                                                  \
    QVERIFY2(line.Start(), qPrintable(line.Error()))

// Q_OBJECT in a .cpp needs the moc output included at the bottom of the file.
class GpsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void startsClosedWithItsTexts() {
        Rig rig;
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
        QCOMPARE(rig.Button("ButtonSettings").text(), QStringLiteral("COM port settings"));
        QCOMPARE(rig.Button("ButtonReadGPS").text(), QStringLiteral("Read"));
        QCOMPARE(rig.Button("ButtonUseGPSAnswer").text(), QStringLiteral("Use Answer"));
        // Each "Not Valid" line says what it is.
        const std::pair<const char*, const char*> rows[] = {
            {"LabelGPSAnswer", "CaptionGPSAnswer"},
            {"LabelStatusGPSExtracted", "CaptionStatusGPSExtracted"},
            {"LabelGPSLastValid", "CaptionGPSLastValid"},
            {"LabelRedlongitude_latitude", "CaptionRedlongitude_latitude"},
        };
        // Each value label starts as "Not Valid" and each caption beside it has some text, so no
        // row is left unnamed.
        for (const auto& [label, caption] : rows) {
            QCOMPARE(rig.Label(label), QStringLiteral("Not Valid"));
            QVERIFY(!rig.Label(caption).isEmpty());
            QVERIFY(!Find<QLabel>(*rig.panel, label).toolTip().contains(QStringLiteral("Red")));
        }
        // Nothing to use before an answer.
        QVERIFY(!rig.Button("ButtonUseGPSAnswer").isEnabled());
        QVERIFY(!rig.Led("ComLed1").IsLit());
        QVERIFY(!rig.Led("ComLed2").IsLit());
        // At start nothing is open and both lamps are dark, so later tests can tell that Connect
        // is what lit ComLed1.
        QVERIFY(!rig.panel->IsOpen());
        // The ini's default receiver until the settings say otherwise.
        QCOMPARE(rig.panel->Line().portName, QStringLiteral("COM46"));
        QCOMPARE(rig.panel->Line().baudRate, 38400);
    }

    // Connect, sentences arrive, Read, Use Answer, and the town window closes.
    void receivesReadsAndHandsOverTheFix() {
        // Skips rather than fails when socat is missing; otherwise the receiver end is opened by
        // the panel and the other end is written by the test.
        START_LINE(line);
        Rig rig;
        // Set after the panel is built but before Connect, so this relies on Connect reading the
        // port name from the settings at click time.
        rig.settings.comPort = ToLatin1(line.ReceiverPath());
        Shown(*rig.panel);

        // The spy is attached before Connect so it sees ComLed2 light when data arrives; the first
        // emission must be true, and then the lamp must go dark again by itself.
        QSignalSpy received(&rig.Led("ComLed2"), &Lamp::LitChanged);
        rig.Click("ButtonConnectCOM");
        QVERIFY(rig.messages.empty());
        QVERIFY(rig.panel->IsOpen());
        QCOMPARE(rig.Caption(), QStringLiteral("Disconnect"));
        QVERIFY(rig.Led("ComLed1").IsLit());
        QCOMPARE(rig.Port().baudRate(), 38400);

        // Noise, then the sentence cut in two writes.
        QVERIFY(line.Send("\xff noise $GPRMC,12" + kMunich.left(30)));
        QVERIFY(line.Send(kMunich.mid(30)));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"), QStringLiteral("Coord valid"));
        // chopped(2) removes the trailing CR LF, so the label shows the sentence without its line
        // ending.
        QCOMPARE(rig.Label("LabelGPSAnswer"), QString::fromLatin1(kMunich.chopped(2)));
        QCOMPARE(rig.Label("LabelGPSLastValid"),
                 QStringLiteral("Last valid : Latitude:48.1173  Longitude:11.5166666666667"));
        // Each received sentence is logged behind a fixed prefix; the field lines keep the raw
        // text, such as the longitude's leading zero.
        QVERIFY(rig.Reported("re\xE7u:" + kMunich.chopped(2).toStdString()));
        QVERIFY(rig.Reported("  Longitude:01131.000"));
        // The locally computed checksum is reported in decimal: 106 is hex 6A, the value the
        // sentence carries after '*'.
        QVERIFY(rig.Reported("LocalCheckSum:106"));
        QVERIFY(!received.isEmpty());
        QCOMPARE(received.first().first().toBool(), true);
        QTRY_VERIFY(!rig.Led("ComLed2").IsLit());

        // A sentence without a fix and a corrupted one leave the fix alone.
        QByteArray corrupted = kMunichSouthWest;
        // Only the checksum changes, from 65 to 66, so the sentence is otherwise well formed and
        // must be rejected on its checksum alone.
        corrupted.replace("*65", "*66");
        QVERIFY(line.Send(kNoFix));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"), QStringLiteral("Not valid"));
        QVERIFY(line.Send(corrupted));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"), QStringLiteral("CheckSum invalide"));
        // Neither the no-fix sentence nor the corrupted one may overwrite the last valid fix kept
        // from kMunich.
        QCOMPARE(rig.Label("LabelGPSLastValid"),
                 QStringLiteral("Last valid : Latitude:48.1173  Longitude:11.5166666666667"));

        // A valid fix alone does not enable Use Answer; Read must copy it first.
        QVERIFY(!rig.Button("ButtonUseGPSAnswer").isEnabled());
        rig.Click("ButtonReadGPS");
        QCOMPARE(rig.Label("LabelRedlongitude_latitude"),
                 QStringLiteral("Read :  Latitude:48.1173  Longitude:11.5166666666667"));
        QVERIFY(rig.Button("ButtonUseGPSAnswer").isEnabled());
        QSignalSpy useAnswer(rig.panel.get(), &GpsPanel::UseAnswerRequested);
        rig.Click("ButtonUseGPSAnswer");
        QCOMPARE(useAnswer.count(), 1);
        // The handed-over texts carry six decimals: 48.1173 becomes 48.117300 and 11.5166666…
        // rounds to 11.516667.
        const UseAnswerTexts texts = rig.panels.UseAnswer();
        QCOMPARE(texts.latitude, std::string("48.117300"));
        QCOMPARE(texts.longitude, std::string("11.516667"));

        // The town window closes: the port with it, the packet labels reset,
        // the fix and the "Read" label kept.
        rig.panel->WindowClosed();
        QVERIFY(!rig.panel->IsOpen());
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
        QVERIFY(!rig.Led("ComLed1").IsLit());
        for (const char* label :
             {"LabelGPSAnswer", "LabelStatusGPSExtracted", "LabelGPSLastValid"}) {
            // The reset text is "Not valid" with a lowercase v, unlike the "Not Valid" shown at
            // startup.
            QCOMPARE(rig.Label(label), QStringLiteral("Not valid"));
        }
        QCOMPARE(rig.Label("LabelRedlongitude_latitude"),
                 QStringLiteral("Read :  Latitude:48.1173  Longitude:11.5166666666667"));

        // Connect again: the southern sentence is read whole, nothing of the
        // old line glued to it.
        rig.Click("ButtonConnectCOM");
        QVERIFY(rig.panel->IsOpen());
        // If bytes from before the close were still buffered, they would be glued onto this
        // sentence and it would not parse; "Coord valid" shows the buffer was emptied on reopen.
        QVERIFY(line.Send(kMunichSouthWest));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"), QStringLiteral("Coord valid"));
        // The S hemisphere letter makes the latitude negative.
        QCOMPARE(rig.panels.LastValidFix().latitude, -48.1173);
        // The same button toggles: with the port open it disconnects.
        rig.Click("ButtonConnectCOM");
        QVERIFY(!rig.panel->IsOpen());
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
    }

    // A receiver without a valid fix (none yet, or minutes of 75 that a
    // corrupt sentence still carrying its checksum brings) gives nothing to
    // use: Read says so, and "Use Answer" stays disabled and writes nothing.
    void noValidFixNoAnswer() {
        START_LINE(line);
        Rig rig;
        rig.settings.comPort = ToLatin1(line.ReceiverPath());
        QSignalSpy useAnswer(rig.panel.get(), &GpsPanel::UseAnswerRequested);
        rig.Click("ButtonConnectCOM");
        QVERIFY(rig.panel->IsOpen());
        QVERIFY(
            line.Send("$GPRMC,123519,A,4875.000,N,01131.000,E,022.4,084.4,230394,003.1,W*64\r\n"));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"),
                     QStringLiteral("Not valid: bad Latitude field"));
        // A rejected sentence never sets the last valid fix, so the startup "Not Valid" stays.
        QCOMPARE(rig.Label("LabelGPSLastValid"), QStringLiteral("Not Valid"));
        QVERIFY(line.Send(kNoFix));
        QTRY_COMPARE(rig.Label("LabelStatusGPSExtracted"), QStringLiteral("Not valid"));

        rig.Click("ButtonReadGPS");
        QCOMPARE(rig.Label("LabelRedlongitude_latitude"),
                 QStringLiteral("Read : no valid fix yet"));
        QVERIFY(!rig.Button("ButtonUseGPSAnswer").isEnabled());
        // Clicking a disabled button must neither emit UseAnswerRequested nor leave a pending
        // answer.
        rig.Click("ButtonUseGPSAnswer");
        QCOMPARE(useAnswer.count(), 0);
        QVERIFY(!rig.panels.HasPendingAnswer());

        // An answer from the web lookup enables it here too: one pending answer.
        rig.panels.ApplyLookupAnswer(ParseLookupAnswer("200 4 45.75 4.85"));
        QVERIFY(rig.Button("ButtonUseGPSAnswer").isEnabled());
    }

    void withoutAPortNameConnectAsksForOne() {
        Rig rig;
        // With no port name, Connect only shows one message pointing to the COM port settings and
        // stays closed.
        rig.settings.comPort.clear();
        rig.Click("ButtonConnectCOM");
        QCOMPARE(rig.messages.size(), std::size_t(1));
        QVERIFY2(rig.messages[0].text.contains(QStringLiteral("COM port settings")),
                 qPrintable(rig.messages[0].text));
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
    }

    void aPortThatCannotBeOpenedIsNamedInAMessage() {
        Rig rig;
        // A path that cannot exist: the one error message must name it, be titled "Error" and
        // leave the lamp dark.
        rig.settings.comPort = "/dev/duskwheel-no-such-port";
        rig.Click("ButtonConnectCOM");
        QCOMPARE(rig.messages.size(), std::size_t(1));
        QVERIFY2(rig.messages[0].text.contains(QStringLiteral("/dev/duskwheel-no-such-port")),
                 qPrintable(rig.messages[0].text));
        QCOMPARE(rig.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
        QVERIFY(!rig.Led("ComLed1").IsLit());
        QVERIFY(!rig.panel->IsOpen());
    }

    void aPortAlreadyInUseIsNamedInAMessage() {
        START_LINE(line);
        Rig first;
        Rig second;
        // Both panels point at the same end; once the first holds it open, the second open fails
        // and must name the path without disturbing the first.
        first.settings.comPort = second.settings.comPort = ToLatin1(line.ReceiverPath());
        QTest::mouseClick(&first.Button("ButtonConnectCOM"), Qt::LeftButton);
        QVERIFY(first.panel->IsOpen());
        QTest::mouseClick(&second.Button("ButtonConnectCOM"), Qt::LeftButton);
        QCOMPARE(second.messages.size(), std::size_t(1));
        QVERIFY2(second.messages[0].text.contains(line.ReceiverPath()),
                 qPrintable(second.messages[0].text));
        QCOMPARE(second.Caption(), QStringLiteral("Connect"));
        QVERIFY(first.panel->IsOpen());
    }

    void aReceiverUnpluggedWhileOpenClosesThePort() {
        START_LINE(line);
        Rig rig;
        rig.settings.comPort = ToLatin1(line.ReceiverPath());
        rig.Click("ButtonConnectCOM");
        QVERIFY(rig.panel->IsOpen());
        // Stopping the pair removes the line under the open port; the panel must notice on its
        // own, close, reset the caption and lamp, and show one message naming the path and saying
        // it closed.
        line.Stop();
        QTRY_VERIFY(!rig.panel->IsOpen());
        QCOMPARE(rig.Caption(), QStringLiteral("Connect"));
        QVERIFY(!rig.Led("ComLed1").IsLit());
        QCOMPARE(rig.messages.size(), std::size_t(1));
        QVERIFY2(rig.messages[0].text.contains(line.ReceiverPath()) &&
                     rig.messages[0].text.contains(QStringLiteral("closed")),
                 qPrintable(rig.messages[0].text));
    }

    // What the settings dialog confirms goes into the ini value and the port.
    void settingsDialogChangesTheLine() {
        Rig rig;
        // The dialog is a named child of the panel and is reused for each show, so the combo boxes
        // found here stay valid across both rounds below.
        auto& dialog = Find<ComPortDialog>(*rig.panel, "ComPortDialog");
        auto& port = Find<QComboBox>(dialog, "CBPort");
        auto& speed = Find<QComboBox>(dialog, "CBBaudRate");

        // The answer runs while the dialog is up and ends it by pressing OK; checking Shown()
        // afterwards makes a dialog that never appeared fail the test.
        ModalAnswer shown(&dialog, [&] {
            QCOMPARE(port.currentText(), QStringLiteral("COM46"));
            QCOMPARE(speed.currentText(), QStringLiteral("38400"));
            QVERIFY(port.findText(QStringLiteral("COM46")) >= 0);
            port.setEditText(QStringLiteral("/dev/ttyUSB7"));
            speed.setEditText(QStringLiteral("9600"));
            auto& parity = Find<QComboBox>(dialog, "CBParity");
            parity.setCurrentIndex(parity.findText(QStringLiteral("Even")));
            Press(dialog, "ButtonOK");
        });
        rig.Click("ButtonSettings");
        QVERIFY(shown.Shown());
        QCOMPARE(rig.settings.comPort, std::string("/dev/ttyUSB7"));
        // 9600 is stored as index 7 in the ini, while the port name is stored as typed.
        QCOMPARE(rig.settings.baudRateIndex, 7);
        QCOMPARE(rig.panel->Line().parity, io::Parity::Even);
        QCOMPARE(rig.Label("LabelPort"), QStringLiteral("/dev/ttyUSB7, 9600 bit/s"));

        // Cancel changes nothing; an empty name cannot be confirmed.
        ModalAnswer cancelled(&dialog, [&] {
            // An empty port name disables OK, so the only way out is Cancel, which must keep
            // /dev/ttyUSB7.
            port.setEditText(QString());
            QVERIFY(!Find<QPushButton>(dialog, "ButtonOK").isEnabled());
            Press(dialog, "ButtonCancel");
        });
        rig.Click("ButtonSettings");
        QVERIFY(cancelled.Shown());
        QCOMPARE(rig.settings.comPort, std::string("/dev/ttyUSB7"));
    }

    // The ini's index stays as written while it means the speed confirmed; a
    // speed outside the table is the port's own (custom) speed, index 0.
    void speedIndexesOfTheIni() {
        // Indexes 1 to 15 map to table speeds, e.g. 10 to 38400 and 15 to 256000; 0 and the
        // out-of-range 16 both fall back to the custom speed passed in, 1234.
        QCOMPARE(SpeedOfBaudIndex(10, 1234), 38400);
        QCOMPARE(SpeedOfBaudIndex(15, 1234), 256000);
        QCOMPARE(SpeedOfBaudIndex(0, 1234), 1234);
        QCOMPARE(SpeedOfBaudIndex(16, 1234), 1234);
        // Arguments are the confirmed speed, the stored index and the current speed: an unchanged
        // 38400 keeps 10 or 0 as written, 4800 becomes 6 from either, 12345 outside the table
        // becomes 0, and 110 becomes 1.
        QCOMPARE(BaudIndexOfSpeed(38400, 10, 38400), 10);
        QCOMPARE(BaudIndexOfSpeed(38400, 0, 38400), 0);
        QCOMPARE(BaudIndexOfSpeed(4800, 10, 38400), 6);
        QCOMPARE(BaudIndexOfSpeed(4800, 0, 38400), 6);
        QCOMPARE(BaudIndexOfSpeed(12345, 10, 38400), 0);
        QCOMPARE(BaudIndexOfSpeed(110, 0, 38400), 1);

        Rig rig;
        // Index 0 with a speed of 38400 must show 38400 in the dialog and survive an OK without
        // changes as 0, not be rewritten to 10.
        rig.settings.baudRateIndex = 0; // as an old file may have it
        auto& dialog = Find<ComPortDialog>(*rig.panel, "ComPortDialog");
        ModalAnswer unchanged(&dialog, [&] {
            QCOMPARE(Find<QComboBox>(dialog, "CBBaudRate").currentText(), QStringLiteral("38400"));
            Press(dialog, "ButtonOK");
        });
        rig.Click("ButtonSettings");
        QVERIFY(unchanged.Shown());
        QCOMPARE(rig.settings.baudRateIndex, 0);
        QCOMPARE(rig.settings.comPort, std::string("COM46"));

        ModalAnswer custom(&dialog, [&] {
            // A speed outside the table stays index 0 in the ini, while the line carries the typed
            // 12345 itself.
            Find<QComboBox>(dialog, "CBBaudRate").setEditText(QStringLiteral("12345"));
            Press(dialog, "ButtonOK");
        });
        rig.Click("ButtonSettings");
        QVERIFY(custom.Shown());
        QCOMPARE(rig.settings.baudRateIndex, 0);
        QCOMPARE(rig.panel->Line().baudRate, 12345);
    }

    // A speed confirmed while the port is open applies to it at once.
    void settingsApplyToTheOpenPort() {
        START_LINE(line);
        Rig rig;
        rig.settings.comPort = ToLatin1(line.ReceiverPath());
        rig.Click("ButtonConnectCOM");
        QVERIFY(rig.panel->IsOpen());
        auto& dialog = Find<ComPortDialog>(*rig.panel, "ComPortDialog");
        ModalAnswer faster(&dialog, [&] {
            // Confirmed while open, the new speed goes to the open port: it stays open, reports
            // 115200, the ini stores index 13 and no error is shown.
            Find<QComboBox>(dialog, "CBBaudRate").setEditText(QStringLiteral("115200"));
            Press(dialog, "ButtonOK");
        });
        rig.Click("ButtonSettings");
        QVERIFY(faster.Shown());
        QVERIFY(rig.panel->IsOpen());
        QCOMPARE(rig.Port().baudRate(), 115200);
        QCOMPARE(rig.settings.baudRateIndex, 13);
        QVERIFY(rig.messages.empty());
    }
};

// QTEST_MAIN supplies main with the application object the widgets and the serial port need.
QTEST_MAIN(GpsPanelTest)
#include "gps_panel_test.moc"
