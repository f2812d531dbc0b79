// The town window with its two coordinate panels in place, driven as a user
// goes: a GPS receiver on a serial line, and the web lookup against a service
// on the loopback interface; each "Use Answer" fills the town's fields, and
// closing the window closes the port.

#include "editor_test_support.h"
#include "editors/town_editor.h"
#include "fake_geocoder.h"
#include "location/gps_panel.h"
#include "location/lookup_request.h"
#include "location/nominatim.h"
#include "pty_pair.h"

#include "location/coordinate_search.h"
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Opens the editor from the menu and runs `act` while it is shown; the
// editor is left with "Exit" should `act` leave it open.
QString Text(TFormTowns& t, const char* name) {
    if (auto* edit = t.findChild<QLineEdit*>(QString::fromLatin1(name))) {
        return edit->text();
    }
    return Find<QLabel>(t, QString::fromLatin1(name)).text();
}

void Click(TFormTowns& t, const char* name) {
    Find<QPushButton>(t, QString::fromLatin1(name)).click();
}

} // namespace

class TownPanelsTest : public QObject {
    Q_OBJECT

  private slots:
    void gpsFixIntoTheTownFields() {
        if (!PtyPair::SocatInstalled()) {
            QSKIP("socat is not installed");
        }
        PtyPair line;
        QVERIFY2(line.Start(), qPrintable(line.Error()));
        const DefaultLocale c(QLocale::c());
        Fixture fx;
        fx.WriteConfig();
        IniSettings settings;
        settings.comPort = line.ReceiverPath().toStdString();
        fx.WriteIni(settings);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        GpsPanel* gps = TownWindow(w).findChild<GpsPanel*>();
        QVERIFY(gps != nullptr);

        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            Click(t, "ButtonConnectCOM");
            QTRY_VERIFY(gps->IsOpen());
            QCOMPARE(Find<QPushButton>(t, "ButtonConnectCOM").text(), QStringLiteral("Disconnect"));
            QVERIFY(line.Send("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,"
                              "W*6A\r\n"));
            QTRY_COMPARE(Text(t, "LabelStatusGPSExtracted"), QStringLiteral("Coord valid"));
            Click(t, "ButtonReadGPS");
            Click(t, "ButtonUseGPSAnswer");
            QCOMPARE(Text(t, "IDC_latitude"), QStringLiteral("48.117300"));
            QCOMPARE(Text(t, "IDC_longitude"), QStringLiteral("11.516667"));
            Click(t, "Button2");
        }));
        // Leaving the window closed the port and says the receiver is no longer read.
        QVERIFY(!gps->IsOpen());
        QCOMPARE(Find<QPushButton>(TownWindow(w), "ButtonConnectCOM").text(),
                 QStringLiteral("Connect"));
        QCOMPARE(Text(TownWindow(w), "LabelGPSAnswer"), QStringLiteral("Not valid"));
        // The report got the sentence whatever the verbose switch said.
        QCOMPARE(w.State().Verbose, 0);
        QVERIFY(Find<QPlainTextEdit>(w, "Memo").toPlainText().contains(
            QStringLiteral("re\u00E7u:$GPRMC,123519,A,4807.038,N")));
    }

    void webLookupIntoTheTownFields() {
        const DefaultLocale c(QLocale::c());
        duskwheel::test::FakeGeocoder service;
        QVERIFY(service.Listen());
        service.reply.body = "200 6 48.8566 2.3522";
        Fixture fx;
        fx.WriteConfig();
        fx.WriteIni(LookupAt(service.Base()));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();

        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            Click(t, "ButtonGenereRequette");
            QCOMPARE(Text(t, "EditRequest"),
                     QStringLiteral("paysinput=France&villeinput=Paris&adresseinput=Paris&"
                                    "Timezoneinput=1&DSTinput=1&ConventionSelected=0"));
            Click(t, "ButtonMAJ");
            QTRY_VERIFY(Text(t, "LabelAnswer").contains(QStringLiteral("Rue.")));
            Click(t, "ButtonUseAnswer");
            QCOMPARE(Text(t, "IDC_latitude"), QStringLiteral("48.856600"));
            QCOMPARE(Text(t, "IDC_longitude"), QStringLiteral("2.352200"));
            Click(t, "Button2");
        }));
        QCOMPARE(service.requests.size(), qsizetype{1});
        QCOMPARE(service.requests[0].Value(QStringLiteral("villeinput")), QStringLiteral("Paris"));
        // "Request Server" switched the report on.
        QCOMPARE(w.State().Verbose, 1);
    }

    // However long the texts around them, the GPS panel's buttons keep their
    // height and the window its width: a status of two lines (a town just
    // added) takes room of its own, and a long sentence or status is cut.
    void longTextsSqueezeNoButton() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            t.resize(t.minimumSize());
            const int width = t.minimumSizeHint().width();
            // The texts a sentence with a bad field leaves, as the decoder
            // words them.
            RecordingSink sink;
            LocationPanels decoded;
            decoded.HandleGpsPacket(
                "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,Q*6C\r\n", sink);
            Find<QLabel>(t, "LabelGPSAnswer").setText(FromLatin1(decoded.GpsAnswerLabel()));
            Find<QLabel>(t, "LabelStatusGPSExtracted")
                .setText(FromLatin1(decoded.GpsStatusLabel()));
            Find<QLineEdit>(t, "EditCountryName").setText(QStringLiteral("Bosnia and Herzegovina"));
            Find<QLineEdit>(t, "EditTownName")
                .setText(QStringLiteral("Saint-Remy-en-Bouzemont-Sai"));
            Click(t, "ButtonAdd");
            QVERIFY(Text(t, "LabelStatus").startsWith(QStringLiteral("Added ")));
            t.resize(t.minimumSize());
            QTest::qWait(50);
            for (const char* name : {"ButtonConnectCOM", "ButtonReadGPS", "ButtonUseGPSAnswer",
                                     "ButtonGenereRequette", "ButtonAdd", "Button2"}) {
                const QPushButton& b = Find<QPushButton>(t, QString::fromLatin1(name));
                QVERIFY2(b.height() >= b.sizeHint().height(),
                         qPrintable(QStringLiteral("%1: %2 px, wants %3")
                                        .arg(name)
                                        .arg(b.height())
                                        .arg(b.sizeHint().height())));
            }
            QVERIFY(Text(t, "LabelStatusGPSExtracted").contains(QStringLiteral("E_W_Magnetic")));
            QCOMPARE(t.minimumSizeHint().width(), width);
            Click(t, "Button2");
        }));
    }

    // A Duskwheel.ini that cannot be read leaves every setting at its
    // default, the public geocoder among them: the user is told so once, at
    // start-up, before any lookup.
    void anUnreadableIniIsNamedOnce() {
        Fixture fx;
        fx.WriteConfig();
        QVERIFY(QDir(fx.Dir()).mkdir(QStringLiteral("Duskwheel.ini")));
        auto program = fx.MakeProgram();
        QCOMPARE(fx.messages.size(), std::size_t{1});
        const QString& text = fx.messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("Duskwheel.ini")) &&
                     text.contains(QString::fromLatin1(kDefaultLookupService)),
                 qPrintable(text));
        // The town window's lookup names the public service it would ask.
        QVERIFY(InTowns(program->Main(), [](TFormTowns& t) {
            QCOMPARE(Find<QGroupBox>(t, "LookupArea").title(),
                     QStringLiteral("Search longitude / latitude via OpenStreetMap (internet)"));
        }));
    }
};

QTEST_MAIN(TownPanelsTest)
#include "town_panels_test.moc"
