// A user's first start: when it is one, and the dialog that offers to choose
// the user's town from the list, by a search through the web lookup (a
// service on the loopback interface), or to keep the default.

#include "dialogs/first_start_dialog.h"
#include "fake_geocoder.h"
#include "lookup_client.h"
#include "ui_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using namespace duskwheel;
using namespace duskwheel::ui;
using duskwheel::test::FakeGeocoder;
using duskwheel::ui::test::Caption;
using duskwheel::ui::test::Find;
using duskwheel::ui::test::Fixture;
using duskwheel::ui::test::Paris;

namespace {

// The fields run country, town, longitude, latitude and time zone 2, in the same order that the
// Montréal record below uses.
TownData Cairo() {
    return {"Egypt", "Cairo", 31.2357, 30.0444, 2, 0, 0};
}

// The program over a folder of Paris and Cairo, Paris in use, its lookups
// sent to `service` in the one-line format.
struct FirstStartRig {
    // The service must be listening before its base address is written into Duskwheel.ini, and
    // data.cfg is snapshotted before the program and the dialog exist, so that later comparisons
    // show what the dialog changed.
    FirstStartRig() {
        if (!service.Listen()) {
            // qFatal ends the whole test run, since no case in this file can run without the
            // loopback service.
            qFatal("the loopback service cannot listen");
        }
        fx.WriteConfig({Paris(), Cairo()}, 0);
        // The ini sends town lookups to the loopback service and asks for the one-line reply
        // format.
        fx.WriteFile("Duskwheel.ini", "[Internet]\r\nLookup Service=" + service.Base().toUtf8() +
                                          "\r\nLookup Format=line\r\n");
        written = fx.ReadFile("data.cfg");
        program = fx.MakeProgram();
        dialog = OfferFirstTown(program->Main(), services);
        dialog->SetTiming({4000, 0});
    }
    TFormMain& Main() { return program->Main(); }
    template <typename T> T& Control(const char* name) { return Find<T>(*dialog, name); }
    QPushButton& Button(const char* name) { return Control<QPushButton>(name); }

    // Members are built in declaration order, so fx exists before services copies fx.Services();
    // they are destroyed in reverse, so the program goes before the fixture's folder.
    FakeGeocoder service;
    Fixture fx;
    UiServices services = fx.Services();
    QByteArray written; // data.cfg before the dialog
    std::unique_ptr<ApplicationWindows> program;
    // The QPointer becomes null if the dialog is deleted, which is why the tests accept either a
    // null or a hidden dialog once it has closed.
    QPointer<TFormFirstTown> dialog;
};

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT

  private slots:
    // Only a per-user run without the user's data.cfg is a first start.
    void aFirstStartIsAUserWithoutDataCfg() {
        QTemporaryDir dir;
        FileLocations where;
        where.dataDir = ToFilePath(dir.path());
        where.configDir = where.dataDir;
        struct Case {
            FileMode mode;
            bool hasDataCfg;
            bool first;
        };
        // Only the per-user mode without data.cfg is a first start; the portable and explicit
        // modes never are, even without the file.
        const Case cases[] = {
            {FileMode::PerUser, false, true},
            {FileMode::PerUser, true, false},
            {FileMode::Portable, false, false},
            {FileMode::Explicit, false, false},
        };
        for (const Case& c : cases) {
            where.mode = c.mode;
            // The file is removed on each round, so that each case starts without it; an empty
            // file is enough to count as present.
            QFile::remove(dir.filePath("data.cfg"));
            if (c.hasDataCfg) {
                QFile f(dir.filePath("data.cfg"));
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
            QCOMPARE(IsFirstStart(where), c.first);
        }
    }

    void theDialogOffersTheListAndTouchesNoNetwork() {
        FirstStartRig rig;
        TFormFirstTown& d = *rig.dialog;
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Either flag is accepted, as long as the dialog blocks the main window.
        QVERIFY(d.isModal() || d.windowModality() != Qt::NonModal);
        QVERIFY(Find<QLabel>(d, "LabelIntro").text().contains(QStringLiteral("France : Paris")));
        QVERIFY(rig.Control<QRadioButton>("RBList").isChecked());
        QComboBox& towns = rig.Control<QComboBox>("CBTowns");
        QCOMPARE(towns.count(), 2);
        QCOMPARE(towns.currentIndex(), 0);
        QCOMPARE(towns.itemText(1), QStringLiteral("Egypt : Cairo"));
        // The keep button names the town in use, with its ampersand as the keyboard mnemonic.
        QCOMPARE(rig.Button("ButtonKeep").text(), QStringLiteral("&Keep Paris"));
        // No search before names are given.
        QVERIFY(!rig.Button("ButtonSearch").isEnabled());

        towns.setCurrentIndex(1);
        QTest::mouseClick(&rig.Button("ButtonUse"), Qt::LeftButton);
        QVERIFY(rig.dialog.isNull() || !rig.dialog->isVisible());
        QCOMPARE(rig.Main().State().TownSelected, 1);
        QVERIFY(Caption(rig.Main()).startsWith(QStringLiteral("Egypt, Cairo  le ")));
        // Choosing a town does not refresh the display at once, so the refresh date stays 0 until
        // the timer ticks.
        QCOMPARE(rig.Main().State().LastRefreshDate, 0.0); // the display follows at the tick
        QVERIFY(rig.service.requests.isEmpty());
        QVERIFY(rig.fx.messages.empty());
        // Kept: the next start opens on Cairo.
        QVERIFY(rig.fx.ReadFile("data.cfg") != rig.written);
        auto again = rig.fx.MakeProgram();
        QCOMPARE(again->State().TownSelected, 1);
        QVERIFY(Caption(again->Main()).startsWith(QStringLiteral("Egypt, Cairo")));
    }

    // Keep ignores the town picked in the list: the selection, the caption and data.cfg's bytes
    // all stay as they were.
    void keepingTheDefaultChangesNothing() {
        FirstStartRig rig;
        const QString caption = Caption(rig.Main());
        rig.Control<QComboBox>("CBTowns").setCurrentIndex(1);
        QTest::mouseClick(&rig.Button("ButtonKeep"), Qt::LeftButton);
        QVERIFY(rig.dialog.isNull() || !rig.dialog->isVisible());
        QCOMPARE(rig.Main().State().TownSelected, 0);
        QCOMPARE(Caption(rig.Main()), caption);
        QCOMPARE(rig.fx.ReadFile("data.cfg"), rig.written);
        QVERIFY(rig.service.requests.isEmpty());
    }

    // A town found by name joins the list with the time zone, summer-time
    // rule and convention shown, and becomes the town in use.
    void aTownFoundByNameIsAddedAndUsed() {
        FirstStartRig rig;
        // The fake service answers every search with this line, and its two coordinates are the
        // latitude and longitude stored below.
        rig.service.reply.body = "200 4 45.5017 -73.5673";
        TFormFirstTown& d = *rig.dialog;
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClicks(&rig.Control<QLineEdit>("EditCountry"), QStringLiteral("Canada"));
        QLineEdit& town = rig.Control<QLineEdit>("EditTown");
        QTest::keyClicks(&town, QStringLiteral("Montr"));
        // The é is sent as a single key event carrying its own text, between the two plain parts
        // of the name.
        QTest::sendKeyEvent(QTest::Click, &town, Qt::Key_Eacute, QStringLiteral("\u00E9"),
                            Qt::NoModifier);
        QTest::keyClicks(&town, QStringLiteral("al"));
        // Typing into the search fields switches the choice to search, and Use stays disabled
        // until a search has found a place.
        QVERIFY(rig.Control<QRadioButton>("RBSearch").isChecked()); // typing chose it
        QVERIFY(!rig.Button("ButtonUse").isEnabled());              // nothing found yet
        rig.Control<QSpinBox>("SpinTimeZone").setValue(-5);
        rig.Control<QComboBox>("CBDST").setCurrentIndex(0);
        rig.Control<QComboBox>("CBConvention").setCurrentIndex(2);
        QSignalSpy finished(&d, &TFormFirstTown::SearchFinished);
        QTest::mouseClick(&rig.Button("ButtonSearch"), Qt::LeftButton);
        // Counting first covers a signal emitted before wait starts, which would otherwise time
        // out.
        QVERIFY(finished.count() == 1 || finished.wait(5000));
        QCOMPARE(rig.service.requests.size(), 1);
        // One request goes to /maj.php, with the town in villeinput and the country in paysinput;
        // the é arrives as Unicode.
        QCOMPARE(rig.service.requests[0].path, QStringLiteral("/maj.php"));
        QCOMPARE(rig.service.requests[0].Value(QStringLiteral("villeinput")),
                 QStringLiteral("Montr\u00E9al"));
        QCOMPARE(rig.service.requests[0].Value(QStringLiteral("paysinput")),
                 QStringLiteral("Canada"));
        QVERIFY(rig.Control<QLabel>("LabelFound").text().contains(QStringLiteral("45.5017")));
        QVERIFY(rig.Button("ButtonUse").isEnabled());
        QTest::mouseClick(&rig.Button("ButtonUse"), Qt::LeftButton);

        const ProgramState& s = rig.Main().State();
        QCOMPARE(s.NumberOfTowns, 3);
        // The stored names are Latin-1 bytes, with 0xE9 for é; the literal is split because
        // "\xE9al" would read the a as a further hex digit.
        const TownData want{"Canada",
                            "Montr\xE9"
                            "al",
                            -73.5673,
                            45.5017,
                            -5,
                            2,
                            0};
        // The found town is appended after Paris and Cairo at index 2, with the time zone -5 that
        // was set in the dialog.
        QVERIFY(s.TownList[2] == want);
        QCOMPARE(s.TownSelected, 2);
        QCOMPARE(s.CurrentTimeZone, -5);
        QVERIFY(Caption(rig.Main()).startsWith(QStringLiteral("Canada, Montr\u00E9al  le ")));
        auto again = rig.fx.MakeProgram();
        QVERIFY(again->State().TownList.size() == 3 && again->State().TownList[2] == want);
        QCOMPARE(again->State().TownSelected, 2);
    }

    // A name data.cfg cannot hold is refused with the reason; nothing is
    // added.
    void aNameBeyondLatin1IsRefused() {
        FirstStartRig rig;
        rig.service.reply.body = "200 4 35.6762 139.6503";
        QTest::keyClicks(&rig.Control<QLineEdit>("EditCountry"), QStringLiteral("Japan"));
        // Key_unknown with a text inserts those characters, which have no key of their own.
        QTest::sendKeyEvent(QTest::Click, &rig.Control<QLineEdit>("EditTown"), Qt::Key_unknown,
                            QStringLiteral("\u6771\u4EAC"), Qt::NoModifier);
        QSignalSpy finished(rig.dialog.data(), &TFormFirstTown::SearchFinished);
        rig.Button("ButtonSearch").click();
        QVERIFY(finished.count() == 1 || finished.wait(5000));
        QVERIFY(rig.Button("ButtonUse").isEnabled());
        rig.Button("ButtonUse").click();
        QVERIFY(rig.dialog->isVisible());
        QVERIFY(rig.Control<QLabel>("LabelFound").text().contains(QStringLiteral("Latin-1")));
        QCOMPARE(rig.Main().State().NumberOfTowns, 2);
        QCOMPARE(rig.fx.ReadFile("data.cfg"), rig.written);
    }

    // A search that finds nothing, or fails, lets nothing be used; the list
    // still can be.
    void aFailedSearchOffersNothingToUse() {
        struct Case {
            int status;
            QByteArray body;
            QString said;
        };
        // An application-level not-found code, an HTTP 500 and an unparsable body; the empty
        // expected text always matches, so the third case only checks that the label does not
        // start with "Found".
        const Case cases[] = {
            {200, "602 0 0 0", QStringLiteral("Not found")},
            {500, "oops", QStringLiteral("500")},
            {200, "not an answer", QString()},
        };
        for (const Case& c : cases) {
            // A fresh rig per case, so each failing reply is the first search of its own dialog.
            FirstStartRig rig;
            rig.service.reply.status = c.status;
            rig.service.reply.reason = c.status == 500 ? "Internal Server Error" : "OK";
            rig.service.reply.body = c.body;
            QTest::keyClicks(&rig.Control<QLineEdit>("EditCountry"), QStringLiteral("Nowhere"));
            QTest::keyClicks(&rig.Control<QLineEdit>("EditTown"), QStringLiteral("Atall"));
            QSignalSpy finished(rig.dialog.data(), &TFormFirstTown::SearchFinished);
            rig.Button("ButtonSearch").click();
            QVERIFY(finished.count() == 1 || finished.wait(5000));
            const QString label = rig.Control<QLabel>("LabelFound").text();
            QVERIFY2(label.contains(c.said) && !label.startsWith(QStringLiteral("Found")),
                     qPrintable(label));
            QVERIFY(!rig.Button("ButtonUse").isEnabled());
            // A failed search blocks only the search choice: switching back to the list enables
            // Use again.
            rig.Control<QRadioButton>("RBList").setChecked(true);
            QVERIFY(rig.Button("ButtonUse").isEnabled());
            QCOMPARE(rig.Main().State().NumberOfTowns, 2);
        }
    }
};

QTEST_MAIN(FirstStartTest)
#include "first_start_dialog_test.moc"
