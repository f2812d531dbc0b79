// Duskwheel.ini and the windows: Read_ini at start-up sets the display and
// its options from every key, Write_ini at the end writes them back, as a
// plain INI file that other readers read back.

#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "main_window/main_window.h"
#include "ui_test_support.h"

#include "config/ini_settings.h"

#include <QCheckBox>
#include <QDir>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// The options window's controls.
struct Controls {
    // Each control is looked up by object name once, at construction; the references are only good
    // while the program that owns the windows lives.
    explicit Controls(const TFormMain& w)
        : display(Find<QCheckBox>(OptionsWindow(w), "CBDisplay")),
          alpha(Find<QCheckBox>(OptionsWindow(w), "CBAlpha")),
          alphaValue(Find<QScrollBar>(OptionsWindow(w), "SBAlpha")),
          fixed(Find<QCheckBox>(OptionsWindow(w), "CBFixed")),
          onTop(Find<QCheckBox>(OptionsWindow(w), "CBAlwaysOnTop")) {}
    QCheckBox& display;
    QCheckBox& alpha;
    QScrollBar& alphaValue;
    QCheckBox& fixed;
    QCheckBox& onTop;
};

} // namespace

class IniSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // With only the configuration written and no Duskwheel.ini, every display and serial value
    // must come out at its default.
    void withoutAFileEveryValueTakesItsDefault() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A missing settings file is not reported to the user.
        QVERIFY(fx.messages.empty());
        TFormDisplay& d = DisplayWindow();
        Controls o(w);
        QVERIFY(!o.display.isChecked());
        QVERIFY(!d.isVisible());
        QVERIFY(!o.alpha.isChecked());
        QVERIFY(!d.AlphaBlend());
        QCOMPARE(d.windowOpacity(), 1.0); // opaque
        QCOMPARE(o.alphaValue.value(), 200);
        QCOMPARE(d.pos(), QPoint(500, 200));
        QVERIFY(!o.fixed.isChecked()); // movable
        // A press on Panel3 starts a drag only on a movable window; the release ends it so no drag
        // is left open.
        d.Panel3MouseDown(Qt::LeftButton, QPoint(1, 1));
        QVERIFY(d.IsDragging());
        d.Panel3MouseUp(Qt::LeftButton);
        QVERIFY(!o.onTop.isChecked());
        QVERIFY(!d.IsTopmost()); // the box tells the truth from the start
        // Reading wrote nothing.
        QVERIFY(!QFile::exists(fx.File("Duskwheel.ini")));
        // The serial line has no control in these windows: the program's
        // saved settings show what it holds.
        const IniSettings saved = SavedIni(w);
        // COM46 and index 10 are the serial defaults, kept in the program's saved settings because
        // no window shows them.
        QVERIFY(saved.comPort == "COM46");
        QCOMPARE(saved.baudRateIndex, 10); // 38400 bit/s
    }

    void everyKeyIsRead() {
        Fixture fx;
        fx.WriteConfig();
        // CRLF line ends, as a file written on Windows has them.
        fx.WriteFile("Duskwheel.ini", "[COM GPS]\r\n"
                                      "Port COM=COM3\r\n"
                                      "Baud Rate=13\r\n"
                                      "[Display]\r\n"
                                      "Display On=1\r\n"
                                      "Alpha Blend=1\r\n"
                                      "Alpha Blend Value=120\r\n"
                                      "Window position Top=150\r\n"
                                      "Window position Left=210\r\n"
                                      "Fixed=1\r\n"
                                      "Always On Top=1\r\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        TFormDisplay& d = DisplayWindow();
        Controls o(w);
        QVERIFY(o.display.isChecked());
        QVERIFY(d.isVisible());
        QVERIFY(o.alpha.isChecked());
        QVERIFY(d.AlphaBlend());
        QCOMPARE(o.alphaValue.value(), 120);
        // Opacity is the alpha value over 255: 120 / 255 is about 0.47, compared within 0.01
        // because the window system may round it.
        QVERIFY(qAbs(d.windowOpacity() - 120 / 255.0) < 0.01);
        QCOMPARE(d.pos(), QPoint(210, 150));
        QVERIFY(o.fixed.isChecked());
        d.Panel3MouseDown(Qt::LeftButton, QPoint(1, 1));
        // With Fixed=1 the same press starts no drag.
        QVERIFY(!d.IsDragging()); // pinned
        QVERIFY(o.onTop.isChecked());
        QVERIFY(d.IsTopmost());
        const IniSettings saved = SavedIni(w);
        QVERIFY(saved.comPort == "COM3");
        QCOMPARE(saved.baudRateIndex, 13);
    }

    // The display is made topmost; a saved "off" makes it an ordinary window
    // at start-up, not only after the box is toggled.
    void aSavedAlwaysOnTopOffIsAppliedAtStartUp() {
        // Both values are run, each with a Fixture and program of its own.
        for (const bool onTop : {false, true}) {
            Fixture fx;
            fx.WriteConfig();
            fx.WriteFile("Duskwheel.ini", QByteArray("[Display]\r\nDisplay On=1\r\n"
                                                     "Window position Top=150\r\n"
                                                     "Window position Left=210\r\n"
                                                     "Always On Top=") +
                                              (onTop ? "1" : "0") + "\r\n");
            auto program = fx.MakeProgram();
            TFormMain& w = program->Main();
            TFormDisplay& d = DisplayWindow();
            QVERIFY(d.isVisible());
            QCOMPARE(Controls(w).onTop.isChecked(), onTop);
            QCOMPARE(d.IsTopmost(), onTop);
            // Making the window topmost or not at start-up must keep the position read from the
            // file.
            QCOMPARE(d.pos(), QPoint(210, 150)); // applying it moved nothing
        }
    }

    void displayOnZeroHidesTheDisplay() {
        Fixture fx;
        fx.WriteConfig();
        // LF-only line ends are read as well.
        fx.WriteFile("Duskwheel.ini", "[Display]\nDisplay On=0\nAlpha Blend=0\n");
        auto program = fx.MakeProgram();
        QVERIFY(!DisplayWindow().isVisible());
        QVERIFY(!DisplayWindow().AlphaBlend());
        QCOMPARE(DisplayWindow().windowOpacity(), 1.0);
    }

    // No value here is a plain integer: "yes", "1x", "half", an empty value, "1e3", "true" and "-"
    // are all refused, and each key falls back to its default.
    void valuesThatDoNotParseGiveTheirDefaults() {
        Fixture fx;
        fx.WriteConfig();
        fx.WriteFile("Duskwheel.ini", "[COM GPS]\n"
                                      "Baud Rate=fast\n"
                                      "[Display]\n"
                                      "Display On=yes\n"
                                      "Alpha Blend=1x\n"
                                      "Alpha Blend Value=half\n"
                                      "Window position Top=\n"
                                      "Window position Left=1e3\n"
                                      "Fixed=true\n"
                                      "Always On Top=-\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(!Controls(w).display.isChecked());
        QVERIFY(!Controls(w).alpha.isChecked());
        // 200, the default alpha value, rather than anything parsed from "half".
        QCOMPARE(Controls(w).alphaValue.value(), 200);
        QCOMPARE(DisplayWindow().pos(), QPoint(500, 200));
        QVERIFY(!Controls(w).fixed.isChecked());
        QVERIFY(!Controls(w).onTop.isChecked());
        QVERIFY(fx.messages.empty()); // nothing is reported
        const IniSettings saved = SavedIni(w);
        QVERIFY(saved.comPort == "COM46");
        QCOMPARE(saved.baudRateIndex, 10);
    }

    // Alpha values are clamped into 0..255: 300 reads as 255 and -4 as 0.
    void anAlphaOf300ReadsAs255AndBelowZeroAs0() {
        Fixture fx;
        fx.WriteConfig();
        fx.WriteFile("Duskwheel.ini", "[Display]\nAlpha Blend=1\nAlpha Blend Value=300\n");
        {
            // The first program is ended before the file is rewritten and a second is made, since
            // DisplayWindow() is found without naming a program.
            auto program = fx.MakeProgram();
            TFormMain& w = program->Main();
            QCOMPARE(Controls(w).alphaValue.value(), 255);
            QCOMPARE(DisplayWindow().AlphaBlendValue(), 255);
        }
        fx.WriteFile("Duskwheel.ini", "[Display]\nAlpha Blend=1\nAlpha Blend Value=-4\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QCOMPARE(Controls(w).alphaValue.value(), 0);
        QCOMPARE(DisplayWindow().AlphaBlendValue(), 0);
    }

    void aSpeedIndexOutsideTheTableReadsAsTheDefault() {
        Fixture fx;
        fx.WriteConfig();
        // The port is kept as written, even a Unix device path; only the speed index 16 is
        // replaced by the default 10.
        fx.WriteFile("Duskwheel.ini", "[COM GPS]\nPort COM=/dev/ttyUSB0\nBaud Rate=16\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const IniSettings saved = SavedIni(w);
        QVERIFY(saved.comPort == "/dev/ttyUSB0");
        QCOMPARE(saved.baudRateIndex, 10);
    }

    void aPlaceOnNoScreenFallsBackToTheDefaultPlace() {
        Fixture fx;
        fx.WriteConfig();
        // Top -5000 and Left 90000 are taken to lie on no screen, so the default place (500, 200)
        // is used instead.
        fx.WriteFile("Duskwheel.ini", "[Display]\nWindow position Top=-5000\n"
                                      "Window position Left=90000\n");
        auto program = fx.MakeProgram();
        QCOMPARE(DisplayWindow().pos(), QPoint(500, 200));
    }

    void writeMapsTheControlsToTheSettingsFile() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        Controls(w).display.setChecked(true);
        Controls(w).alpha.setChecked(true);
        Controls(w).alphaValue.setValue(175);
        // move(x, y): x 321 is written as Left and y 123 as Top.
        DisplayWindow().move(321, 123);
        Controls(w).fixed.setChecked(true);
        QVERIFY(w.Write_ini());
        // The file's layout is the core's to test; here, that every control
        // reached its key.
        IniSettings expected;
        expected.displayOn = true;
        expected.alphaBlend = true;
        expected.alphaBlendValue = 175;
        expected.top = 123;
        expected.left = 321;
        expected.fixed = true;
        // Every field not set above keeps its default, so this also checks that Always On Top
        // stayed 0 and the port stayed COM46.
        QVERIFY(LoadIniSettings(ToFilePath(fx.File("Duskwheel.ini"))) == expected);
        // A standard INI reader reads the same values back.
        QSettings standard(fx.File("Duskwheel.ini"), QSettings::IniFormat);
        QCOMPARE(standard.status(), QSettings::NoError);
        QCOMPARE(standard.value("COM GPS/Port COM").toString(), QStringLiteral("COM46"));
        QCOMPARE(standard.value("COM GPS/Baud Rate").toInt(), 10);
        QCOMPARE(standard.value("Display/Alpha Blend Value").toInt(), 175);
        QCOMPARE(standard.value("Display/Window position Left").toInt(), 321);
        QCOMPARE(standard.value("Display/Always On Top").toInt(), 0);
    }

    void whatIsWrittenIsReadBackNextTime() {
        Fixture fx;
        fx.WriteConfig();
        IniSettings earlier; // the serial line as an earlier run left it
        earlier.comPort = "COM7";
        earlier.baudRateIndex = 7;
        // The earlier run's serial settings are written before the program starts, so the test can
        // see them carried through.
        fx.WriteIni(earlier);
        {
            auto program = fx.MakeProgram();
            TFormMain& w = program->Main();
            Controls(w).display.setChecked(true);
            Controls(w).onTop.setChecked(true);
            Controls(w).alphaValue.setValue(90);
            // Dragged during the run.
            DisplayWindow().Panel3MouseDown(Qt::LeftButton, QPoint(5, 5));
            // From the press at (5, 5) the move to (-95, 105) is a shift of (-100, +100), taking
            // the window from (500, 200) to (400, 300).
            DisplayWindow().Panel3MouseMove(QPoint(-95, 105));
            DisplayWindow().Panel3MouseUp(Qt::LeftButton);
            QCOMPARE(DisplayWindow().pos(), QPoint(400, 300));
            // Closing the main window writes the file; no explicit Write_ini is made here.
            w.close(); // the end of the program writes the file
        }
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(Controls(w).display.isChecked());
        QVERIFY(DisplayWindow().isVisible());
        QVERIFY(Controls(w).onTop.isChecked());
        QCOMPARE(Controls(w).alphaValue.value(), 90);
        // Blending stays off though its value 90 was saved.
        QVERIFY(!Controls(w).alpha.isChecked());
        QCOMPARE(DisplayWindow().pos(), QPoint(400, 300)); // reopened at its new place
        const IniSettings saved = SavedIni(w);
        // COM7 and index 7 were never shown in a window, yet they survive a run and a write.
        QVERIFY(saved.comPort == "COM7");
        QCOMPARE(saved.baudRateIndex, 7);
    }

    void thePortIsWrittenBackUnchanged() {
        Fixture fx;
        fx.WriteConfig();
        // An LF-only file must be written back with LF line ends and its serial section first,
        // unchanged.
        fx.WriteFile("Duskwheel.ini", "[COM GPS]\nPort COM=COM12\nBaud Rate=4\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(w.Write_ini());
        const QByteArray bytes = fx.ReadFile("Duskwheel.ini");
        QVERIFY(bytes.startsWith("[COM GPS]\nPort COM=COM12\nBaud Rate=4\n"));
    }

    void writingKeepsWhatElseTheFileHolds() {
        Fixture fx;
        fx.WriteConfig();
        // A comment line and a section the program does not know, both of which must survive the
        // write.
        fx.WriteFile("Duskwheel.ini", "; my notes\r\n"
                                      "[Display]\r\n"
                                      "Fixed=1\r\n"
                                      "\r\n"
                                      "[Colours]\r\n"
                                      "Background=navy\r\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(w.Write_ini());
        const QByteArray bytes = fx.ReadFile("Duskwheel.ini");
        // The missing Display On key is added after Fixed inside [Display], in the file's own CRLF
        // style.
        QVERIFY(bytes.startsWith("; my notes\r\n[Display]\r\nFixed=1\r\nDisplay On=0\r\n"));
        QVERIFY(bytes.contains("[Colours]\r\nBackground=navy\r\n"));
        // The absent [COM GPS] section is added with its defaults.
        QVERIFY(bytes.contains("[COM GPS]\r\nPort COM=COM46\r\nBaud Rate=10\r\n"));
    }

    void aFailedWriteIsShownAndKeepsThePreviousFile() {
        Fixture fx;
        fx.WriteConfig();
        fx.WriteFile("Duskwheel.ini", "[Display]\r\nFixed=1\r\n");
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The disk is full: a file-size limit of a few bytes stands in for it.
        Controls(w).fixed.setChecked(false);
        // Without ignoring SIGXFSZ, going over the size limit would kill the test process instead
        // of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        // The current soft limit is saved so it can be restored; 8 bytes is less than the file
        // already holds.
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t previous = limit.rlim_cur;
        limit.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = w.Write_ini();
        // Closing still ends the program, after telling the user.
        w.close();
        // The limit is restored before any check, because a failing QVERIFY returns at once and
        // would leave it in force.
        limit.rlim_cur = previous;
        setrlimit(RLIMIT_FSIZE, &limit);
        QVERIFY(!written);
        // Two messages, one for each failed write: the explicit Write_ini and the write on close.
        QCOMPARE(fx.messages.size(), std::size_t{2});
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        QVERIFY(fx.messages[0].text.contains(fx.File("Duskwheel.ini")));
        // Both failed writes leave the earlier bytes exactly as they were.
        QCOMPARE(fx.ReadFile("Duskwheel.ini"), QByteArray("[Display]\r\nFixed=1\r\n"));
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(IniSettingsTest)
#include "ini_settings_test.moc"
