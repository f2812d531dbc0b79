// The town window's web lookup panel against a web service on the loopback
// interface: the request it builds and sends, the answers of both service
// formats, the failures, the report, the browser window and "Use Answer".

#include "fake_geocoder.h"
#include "location/lookup_panel.h"
#include "reports/browser_window.h"
#include "text.h"
#include "ui_test_support.h"

#include "config/ini_settings.h"
#include "location/coordinate_search.h"
#include "state/program_state.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace duskwheel;
using namespace duskwheel::ui;
using duskwheel::test::FakeGeocoder;
using duskwheel::test::FakeReply;
using duskwheel::test::NominatimNothing;
using duskwheel::test::NominatimPlace;
using duskwheel::test::ReceivedRequest;
using duskwheel::ui::test::Find;
using duskwheel::ui::test::RecordingSink;

namespace {

// An environment variable set for a scope, then as it was (unset if it was).
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name_, value);
    }
    ~ScopedEnv() {
        if (wasSet_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool wasSet_;
    QByteArray saved_;
};

QString Latin1(const std::string& text) {
    return FromLatin1(text);
}

// The panel as the town window holds it: the town's fields, the main
// window's Verbose box and report, the browser window, and the latitude and
// longitude fields "Use Answer" fills.
struct PanelRig {
    PanelRig() {
        if (!service.Listen()) {
            qFatal("the loopback service cannot listen");
        }
        ini.lookupService = service.Base().toStdString();
        ini.lookupFormat = LookupFormat::Line;
        LookupPanelLinks links;
        links.requestFromFields = [this] { return fields; };
        links.switchReportOn = [this] { ++reportSwitchedOn; };
        links.browser = [this] { return &browser; };
        panel = std::make_unique<LookupPanel>(panels, ini, report, links);
        panel->SetTiming({4000, 0});
        QObject::connect(panel.get(), &LookupPanel::UseAnswerRequested, [this] {
            const UseAnswerTexts texts = panels.UseAnswer();
            latitude.setText(Latin1(texts.latitude));
            longitude.setText(Latin1(texts.longitude));
        });
    }

    QPushButton& Button(const char* name) { return Find<QPushButton>(*panel, name); }
    QLineEdit& Request() { return Find<QLineEdit>(*panel, "EditRequest"); }
    QString Label() { return Find<QLabel>(*panel, "LabelAnswer").text(); }

    // "Request Server" once, and the answer waited for.
    bool RequestServer() {
        QSignalSpy finished(panel.get(), &LookupPanel::LookupFinished);
        Button("ButtonMAJ").click();
        return finished.count() == 1 || finished.wait(5000);
    }
    // A first answer found: Paris.
    void FindParis() {
        service.reply = FakeReply{};
        service.reply.body = "200 6 48.8566 2.3522";
        Button("ButtonGenereRequette").click();
        QVERIFY(RequestServer());
        QCOMPARE(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
    }

    FakeGeocoder service;
    IniSettings ini;
    RecordingSink report;
    LocationPanels panels;
    TFormBrowser browser;
    LookupRequest fields = MakeLookupRequest("France", "Paris", 1, 1, 2);
    int reportSwitchedOn = 0;
    QLineEdit latitude, longitude;
    std::unique_ptr<LookupPanel> panel;
};

const char* const kParisRequest = "paysinput=France&villeinput=Paris&adresseinput=Paris&"
                                  "Timezoneinput=1&DSTinput=1&ConventionSelected=2";

} // namespace

class LookupPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void thePanelIsBuiltAsDesigned() {
        PanelRig rig;
        QCOMPARE(rig.Button("ButtonGenereRequette").text(), QStringLiteral("Set Request"));
        QCOMPARE(rig.Button("ButtonMAJ").text(), QStringLiteral("Request Server"));
        QCOMPARE(rig.Button("ButtonUseAnswer").text(), QStringLiteral("Use Answer"));
        QCOMPARE(rig.Label(), QStringLiteral("Invalide"));
        QVERIFY(rig.Request().text().isEmpty());
        QVERIFY(!rig.Button("ButtonUseAnswer").isEnabled());
        // One press is enough now: the hint no longer asks for two.
        QVERIFY(!rig.Button("ButtonMAJ").toolTip().contains(QStringLiteral("twice")));
    }

    // Set Request, Request Server once, Use Answer, as a user goes.
    void aLookupFillsTheTownsCoordinates() {
        PanelRig rig;
        rig.service.reply.body = "200 6 48.8566 2.3522";
        rig.Button("ButtonGenereRequette").click();
        QCOMPARE(rig.Request().text(), QString::fromLatin1(kParisRequest));
        QVERIFY(rig.RequestServer());

        QCOMPARE(rig.service.requests.size(), 1);
        const auto& sent = rig.service.requests.first();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.target, QByteArray("/maj.php?") + kParisRequest);
        QVERIFY(sent.userAgent.startsWith("Duskwheel/1.4 "));

        QCOMPARE(rig.Label(),
                 QString::fromLatin1("Status=200  Accuracy=6  Latitude=48.8566  Longitude=2.3522\n"
                                     "Coordonn\xE9"
                                     "es corrects.\n"
                                     "Pr\xE9"
                                     "cision de la localisation : Rue.\n"));
        // The report is switched on and gets the heading and the page.
        QCOMPARE(rig.reportSwitchedOn, 1);
        QCOMPARE(rig.report.lines, (std::vector<std::string>{"________ HTML recuperation ________",
                                                             "200 6 48.8566 2.3522"}));
        // The page shows in the browser window, at the lookup's size.
        QVERIFY(rig.browser.isVisible());
        QCOMPARE(rig.browser.size(), QSize(400, 590));
        QCOMPARE(rig.browser.PageText(), QStringLiteral("200 6 48.8566 2.3522"));
        QCOMPARE(rig.browser.Address().toString(QUrl::FullyEncoded),
                 rig.service.Base() + QStringLiteral("maj.php?") + kParisRequest);

        QSignalSpy use(rig.panel.get(), &LookupPanel::UseAnswerRequested);
        rig.Button("ButtonUseAnswer").click();
        QCOMPARE(use.count(), 1);
        QCOMPARE(rig.latitude.text(), QStringLiteral("48.856600"));
        QCOMPARE(rig.longitude.text(), QStringLiteral("2.352200"));
    }

    // Nominatim's address details name the found place's country: it
    // comes with the coordinates, and is no country when the service leaves
    // it out, or sends what is no country code.
    void aNominatimAnswerNamesItsCountry_data() {
        QTest::addColumn<QByteArray>("sentCode"); // empty: the address without a code
        QTest::addColumn<QString>("country");
        QTest::newRow("India") << QByteArray("in") << "in";
        QTest::newRow("upper case") << QByteArray("IN") << "in";
        QTest::newRow("no code") << QByteArray() << QString();
        QTest::newRow("not a code") << QByteArray("india") << QString();
    }
    void aNominatimAnswerNamesItsCountry() {
        QFETCH(QByteArray, sentCode);
        QFETCH(QString, country);
        QFile fixture(QStringLiteral(DUSKWHEEL_TEST_DATA_DIR "/location/nominatim_delhi.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QByteArray body = fixture.readAll();
        body.replace(",\"country_code\":\"in\"",
                     sentCode.isEmpty() ? QByteArray() : ",\"country_code\":\"" + sentCode + "\"");
        PanelRig rig;
        rig.ini.lookupFormat = LookupFormat::Nominatim;
        rig.service.reply.contentType = "application/json; charset=utf-8";
        rig.service.reply.body = body;
        rig.Button("ButtonGenereRequette").click();
        QVERIFY(rig.RequestServer());
        QCOMPARE(rig.service.requests.size(), 1);
        QCOMPARE(rig.service.requests.first().Value(QStringLiteral("addressdetails")),
                 QStringLiteral("1"));
        QCOMPARE(rig.panels.Pending(), (GeoPoint{28.6138954, 77.2090057}));
        QCOMPARE(Latin1(rig.panels.UseAnswer().countryCode), country);
    }

    // "Use Answer" with nothing found writes nothing: a lookup never made, or
    // one that failed, leaves the button disabled and the fields untouched
    // (0.000000 would put the town in the Gulf of Guinea).
    void noAnswerNothingToUse_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("never asked") << 0 << QByteArray();
        QTest::newRow("HTTP 500") << 500 << QByteArray("oops");
        QTest::newRow("not found") << 200 << QByteArray("602 0 0 0");
        QTest::newRow("garbage") << 200 << QByteArray("garbage");
    }
    void noAnswerNothingToUse() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        PanelRig rig;
        rig.latitude.setText(QStringLiteral("48.5"));
        rig.longitude.setText(QStringLiteral("2.25"));
        if (status != 0) {
            rig.service.reply.status = status;
            rig.service.reply.reason = status == 500 ? "Internal Server Error" : "OK";
            rig.service.reply.body = body;
            rig.Button("ButtonGenereRequette").click();
            QVERIFY(rig.RequestServer());
        }
        QVERIFY(!rig.Button("ButtonUseAnswer").isEnabled());
        QSignalSpy use(rig.panel.get(), &LookupPanel::UseAnswerRequested);
        QTest::mouseClick(&rig.Button("ButtonUseAnswer"), Qt::LeftButton);
        QCOMPARE(use.count(), 0);
        QCOMPARE(rig.latitude.text(), QStringLiteral("48.5"));
        QCOMPARE(rig.longitude.text(), QStringLiteral("2.25"));

        // The GPS panel's "Read" of a fix fills the same pending answer.
        RecordingSink gpsReport;
        rig.panels.HandleGpsPacket(
            "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", gpsReport);
        QVERIFY(rig.panels.ReadGps());
        QVERIFY(rig.Button("ButtonUseAnswer").isEnabled());
        QTest::mouseClick(&rig.Button("ButtonUseAnswer"), Qt::LeftButton);
        QCOMPARE(use.count(), 1);
        QCOMPARE(rig.latitude.text(), QStringLiteral("48.117300"));
    }

    // A town's name reaches the service as one value, whatever it holds: a
    // name that looks like more of the request adds no field of its own.
    void aNameIsOneValue_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("line") << int(LookupFormat::Line);
        QTest::newRow("osm") << int(LookupFormat::Nominatim);
    }
    void aNameIsOneValue() {
        QFETCH(int, format);
        PanelRig rig;
        rig.ini.lookupFormat = static_cast<LookupFormat>(format);
        rig.fields = MakeLookupRequest("France", "Paris&Timezoneinput=zz", 1, 1, 2);
        rig.service.reply.body = "602 0 0 0";
        rig.Button("ButtonGenereRequette").click();
        QCOMPARE(rig.Request().text(),
                 QStringLiteral("paysinput=France&villeinput=Paris&Timezoneinput=zz&adresseinput="
                                "Paris&Timezoneinput=zz&Timezoneinput=1&DSTinput=1&"
                                "ConventionSelected=2"));
        QVERIFY(rig.RequestServer());
        QCOMPARE(rig.service.requests.size(), 1);
        const ReceivedRequest& sent = rig.service.requests.first();
        if (format == int(LookupFormat::Line)) {
            QCOMPARE(sent.Value("villeinput"), QStringLiteral("Paris&Timezoneinput=zz"));
            QCOMPARE(sent.Value("adresseinput"), QStringLiteral("Paris&Timezoneinput=zz"));
            QCOMPARE(sent.query.allQueryItemValues(QStringLiteral("Timezoneinput")),
                     QStringList{QStringLiteral("1")});
            QCOMPARE(sent.query.queryItems().size(), 6);
        } else {
            QCOMPARE(sent.Value("city"), QStringLiteral("Paris&Timezoneinput=zz"));
            QCOMPARE(sent.Value("country"), QStringLiteral("France"));
            // format, addressdetails, country, city, limit
            QCOMPARE(sent.query.queryItems().size(), 5);
        }
    }

    // A blank or an ampersand is part of the name at the service, in either
    // format, and an accent arrives as UTF-8.
    void namesArriveIntact_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("town");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line") << int(LookupFormat::Line) << QByteArray("Saint-Denis & Co")
                              << "villeinput"
                              << "Saint-Denis & Co";
        QTest::newRow("osm") << int(LookupFormat::Nominatim) << QByteArray("Saint-Denis & Co")
                             << "city"
                             << "Saint-Denis & Co";
        QTest::newRow("accent") << int(LookupFormat::Nominatim) << QByteArray("Besan\xE7on")
                                << "city" << QString::fromUtf8("Besan\xC3\xA7on");
    }
    void namesArriveIntact() {
        QFETCH(int, format);
        QFETCH(QByteArray, town);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        PanelRig rig;
        rig.ini.lookupFormat = static_cast<LookupFormat>(format);
        rig.fields = MakeLookupRequest("France", town.toStdString(), 1, 1, 2);
        rig.service.reply.body = format == int(LookupFormat::Line)
                                     ? QByteArray("200 4 48.9362 2.3574")
                                     : NominatimPlace("city", "48.9362", "2.3574");
        rig.Button("ButtonGenereRequette").click();
        QVERIFY(rig.RequestServer());
        QCOMPARE(rig.service.requests.size(), 1);
        const auto& sent = rig.service.requests.first();
        QCOMPARE(sent.Value(key), expected);
        QCOMPARE(sent.Value(format == int(LookupFormat::Line) ? "paysinput" : "country"),
                 QStringLiteral("France"));
        if (format == int(LookupFormat::Nominatim)) {
            QCOMPARE(sent.path, QStringLiteral("/search"));
            QCOMPARE(sent.Value("format"), QStringLiteral("jsonv2"));
            QCOMPARE(sent.Value("limit"), QStringLiteral("1"));
        }
        QCOMPARE(rig.panels.Pending(), (GeoPoint{48.9362, 2.3574}));
    }

    // What each answer or failure does to the label and the pending answer,
    // after a first lookup found Paris.
    void answersAndFailures_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("label");   // the whole label, or its start when ending in "..."
        QTest::addColumn<double>("latitude"); // the pending answer afterwards
        QTest::addColumn<double>("longitude");
        const int line = int(LookupFormat::Line);
        const int osm = int(LookupFormat::Nominatim);
        const QByteArray text = "text/plain; charset=UTF-8";
        const QByteArray json = "application/json; charset=utf-8";
        const QString found = Latin1(ExplainLookupAnswer({200, 4, 45.75, 4.85}));
        QTest::newRow("accuracy 9")
            << line << 200 << text << QByteArray("200 9 45.75 4.85") << 0 << false
            << Latin1("Status=200  Accuracy=9  Latitude=45.75  "
                      "Longitude=4.85\nCoordonn\xE9"
                      "es corrects.\nPr\xE9"
                      "cision de la localisation : ")
            << 45.75 << 4.85;
        QTest::newRow("status 601")
            << line << 200 << text << QByteArray("601 0 0 0") << 0 << false
            << Latin1("Status=601  Accuracy=0  Latitude=0  Longitude=0\nStatut inconnu.\n...")
            << 48.8566 << 2.3522;
        QTest::newRow("602 keeps the place found before")
            << line << 200 << text << QByteArray("602 0 0 0") << 0 << false
            << Latin1(ExplainLookupAnswer({602, 0, 0, 0})) << 48.8566 << 2.3522;
        QTest::newRow("an HTML page of a PHP service")
            << line << 200 << QByteArray("text/html; charset=UTF-8")
            << QByteArray("<html><head><title>maj</title></head>\n<body>200 4 45.75 4.85</body>"
                          "</html>\n")
            << 0 << false << found << 45.75 << 4.85;
        QTest::newRow("a slow answer within the time")
            << line << 200 << text << QByteArray("200 4 45.75 4.85") << 300 << false << found
            << 45.75 << 4.85;
        QTest::newRow("Nominatim city")
            << osm << 200 << json << NominatimPlace("city", "45.7578137", "4.8320114") << 0 << false
            << Latin1(ExplainLookupAnswer({200, 4, 45.7578137, 4.8320114})) << 45.7578137
            << 4.8320114;
        QTest::newRow("Nominatim road")
            << osm << 200 << json << NominatimPlace("road", "48.853", "2.3499") << 0 << false
            << Latin1("Status=200  Accuracy=6  Latitude=48.853  Longitude=2.3499\n...") << 48.853
            << 2.3499;
        QTest::newRow("Nominatim not found")
            << osm << 200 << json << NominatimNothing() << 0 << false
            << Latin1(ExplainLookupAnswer({602, 0, 0, 0})) << 48.8566 << 2.3522;
        QTest::newRow("Nominatim error object")
            << osm << 200 << json << QByteArray(R"({"error":"Bad request"})") << 0 << false
            << Latin1("Status=500  Accuracy=0  Latitude=0  Longitude=0\nErreur du serveur...")
            << 48.8566 << 2.3522;
        QTest::newRow("HTTP error") << line << 500 << text << QByteArray("oops") << 0 << false
                                    << Latin1("Le serveur de localisation a r\xE9pondu par une "
                                              "erreur HTTP 500 Internal Server Error.\n")
                                    << 48.8566 << 2.3522;
        QTest::newRow("garbage") << line << 200 << text << QByteArray("garbage") << 0 << false
                                 << Latin1(LookupAnswerErrorText(LookupAnswerError::MissingItem))
                                 << 48.8566 << 2.3522;
        QTest::newRow("garbage instead of JSON")
            << osm << 200 << json << QByteArray("200 6 1 2") << 0 << false
            << Latin1(LookupAnswerErrorText(LookupAnswerError::NotANumber)) << 48.8566 << 2.3522;
        QTest::newRow("three items")
            << line << 200 << text << QByteArray("200 6 45.75") << 0 << false
            << Latin1(LookupAnswerErrorText(LookupAnswerError::MissingItem)) << 48.8566 << 2.3522;
        QTest::newRow("no answer in time")
            << line << 200 << text << QByteArray() << 0 << true
            << Latin1("Pas de r\xE9ponse compl\xE8te du serveur de localisation en 0.5 secondes.\n")
            << 48.8566 << 2.3522;
    }
    void answersAndFailures() {
        QFETCH(int, format);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(bool, silent);
        QFETCH(QString, label);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        PanelRig rig;
        rig.FindParis();
        rig.ini.lookupFormat = static_cast<LookupFormat>(format);
        // Time enough for any answer that comes, however loaded the machine;
        // half a second for the one that never does.
        rig.panel->SetTiming({silent ? 500 : 4000, 0});
        rig.service.reply.status = status;
        rig.service.reply.reason = status == 500 ? "Internal Server Error" : "OK";
        rig.service.reply.contentType = contentType;
        rig.service.reply.body = body;
        rig.service.reply.delayMs = delayMs;
        rig.service.reply.silent = silent;
        rig.report.lines.clear();
        QVERIFY(rig.RequestServer());
        if (label.endsWith(QStringLiteral("..."))) {
            QVERIFY2(rig.Label().startsWith(label.chopped(3)), qPrintable(rig.Label()));
        } else {
            QCOMPARE(rig.Label(), label);
        }
        QCOMPARE(rig.panels.Pending(), (GeoPoint{latitude, longitude}));
        // The report always gets the heading and what came (or why nothing did).
        QVERIFY(rig.report.lines.size() >= 2);
        QCOMPARE(rig.report.lines.front(), std::string("________ HTML recuperation ________"));
        QVERIFY(rig.Button("ButtonMAJ").isEnabled());
    }

    void noNetworkSaysSoAndChangesNothingElse() {
        PanelRig rig;
        rig.FindParis();
        rig.ini.lookupService = "http://127.0.0.1:1/"; // nothing listens there
        QVERIFY(rig.RequestServer());
        QVERIFY2(rig.Label().startsWith(QStringLiteral("Serveur de localisation injoignable")),
                 qPrintable(rig.Label()));
        QCOMPARE(rig.panels.Pending(), (GeoPoint{48.8566, 2.3522}));
    }

    void nothingIsSentWithoutARequestOrAService() {
        PanelRig rig;
        QVERIFY(rig.RequestServer()); // the field is still empty
        QVERIFY(rig.Label().contains(QStringLiteral("Set Request")));
        rig.Button("ButtonGenereRequette").click();
        rig.ini.lookupService = "ftp://example.org/";
        QVERIFY(rig.RequestServer());
        QVERIFY(rig.Label().contains(QStringLiteral("\"ftp://example.org/\"")));
        QVERIFY(rig.service.requests.isEmpty());
        QVERIFY(!rig.browser.isVisible());
        QCOMPARE(rig.panels.Pending(), GeoPoint{});
    }

    // While an answer is awaited the button is disabled and the window shows
    // a busy cursor; a second press sends nothing.
    void oneRequestAtATime() {
        PanelRig rig;
        rig.service.reply.body = "200 4 45.75 4.85";
        rig.service.reply.delayMs = 400;
        rig.Button("ButtonGenereRequette").click();
        QSignalSpy finished(rig.panel.get(), &LookupPanel::LookupFinished);
        rig.Button("ButtonMAJ").click();
        QVERIFY(!rig.Button("ButtonMAJ").isEnabled());
        QCOMPARE(rig.panel->window()->cursor().shape(), Qt::BusyCursor);
        rig.panel->ButtonMAJClick();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(rig.service.requests.size(), 1);
        QVERIFY(rig.Button("ButtonMAJ").isEnabled());
        QCOMPARE(rig.panel->window()->cursor().shape(), Qt::ArrowCursor);
    }

    // Two Nominatim requests in a row leave at least the pace apart: the
    // second cannot reach the service before the pace has passed since the
    // first was asked.
    void nominatimIsAskedAtItsPace() {
        PanelRig rig;
        rig.ini.lookupFormat = LookupFormat::Nominatim;
        rig.panel->SetTiming({5000, 400});
        rig.service.reply.contentType = "application/json";
        rig.service.reply.body = NominatimPlace("city", "45.75", "4.85");
        QElapsedTimer clock;
        std::vector<qint64> arrivals;
        rig.service.onRequest = [&](const auto&) { arrivals.push_back(clock.elapsed()); };
        rig.Button("ButtonGenereRequette").click();
        clock.start();
        QVERIFY(rig.RequestServer());
        QVERIFY(rig.RequestServer());
        QCOMPARE(arrivals.size(), std::size_t{2});
        QVERIFY2(arrivals[1] >= 395, // two clocks, each to the millisecond
                 qPrintable(QString::number(arrivals[1])));
    }

    // The pace is kept among this user's own processes only: a slot far
    // ahead that someone else left in the machine's shared temporary folder
    // holds nothing up, and the pace is noted in the user's runtime folder.
    void anotherUsersSlotDelaysNothing() {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const ScopedEnv runtimeDir("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        PanelRig rig;
        rig.ini.lookupFormat = LookupFormat::Nominatim;
        rig.panel->SetTiming({5000, 400});
        rig.service.reply.contentType = "application/json";
        rig.service.reply.body = NominatimPlace("city", "45.75", "4.85");
        const QString host = QUrl(rig.service.Base()).authority().replace(':', '_');
        QFile planted(QDir(QDir::tempPath()).filePath(QStringLiteral("duskwheel-pace-") + host));
        QVERIFY(planted.open(QIODevice::WriteOnly | QIODevice::Truncate));
        planted.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch() + 10000));
        planted.close();

        rig.Button("ButtonGenereRequette").click();
        const bool answered = rig.RequestServer();
        planted.remove();
        QFile::remove(planted.fileName() + QStringLiteral(".lock"));
        QVERIFY(answered);
        QCOMPARE(rig.service.requests.size(), 1);
        QVERIFY(!QDir(runtime.path()).isEmpty());
    }

    // A JSON answer in the Latin-1 it declares reads as UTF-8 would.
    void aLatin1JsonAnswerIsRead() {
        PanelRig rig;
        rig.ini.lookupFormat = LookupFormat::Nominatim;
        rig.service.reply.contentType = "application/json; charset=ISO-8859-1";
        rig.service.reply.body = "[{\"lat\":\"47.2378\",\"lon\":\"6.0241\",\"addresstype\":"
                                 "\"city\",\"name\":\"Besan\xE7on\"}]";
        rig.Button("ButtonGenereRequette").click();
        QVERIFY(rig.RequestServer());
        QCOMPARE(rig.panels.Pending(), (GeoPoint{47.2378, 6.0241}));
        QVERIFY(rig.browser.PageText().contains(QString::fromUtf8("Besan\xC3\xA7on")));
    }

    // The user edits the request before sending: the edited text is sent,
    // its values encoded.
    void anEditedRequestIsSent() {
        PanelRig rig;
        rig.service.reply.body = "200 4 45.764 4.8357";
        rig.Request().setText(QStringLiteral("paysinput=France&villeinput=Lyon&adresseinput=Lyon "
                                             "3e&Timezoneinput=1&DSTinput=1&ConventionSelected=2"));
        QVERIFY(rig.RequestServer());
        QCOMPARE(rig.service.requests.first().Value("adresseinput"), QStringLiteral("Lyon 3e"));
        QCOMPARE(rig.panels.Pending(), (GeoPoint{45.764, 4.8357}));
    }
};

QTEST_MAIN(LookupPanelTest)
#include "lookup_panel_test.moc"
