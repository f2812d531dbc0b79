// The browser window, and the Help menu: the help page (F1), the update
// check against a web service on the loopback interface, and the About box.

#include "editors/town_editor.h"
#include "fake_geocoder.h"
#include "reports/browser_window.h"
#include "ui_test_support.h"

#include "state/about.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest>

#include <clocale>

using namespace duskwheel;
using namespace duskwheel::ui;
using duskwheel::test::FakeGeocoder;
using duskwheel::ui::test::Find;
using duskwheel::ui::test::Fixture;
using duskwheel::ui::test::ModalAnswer;
using duskwheel::ui::test::TownWindow;
using duskwheel::ui::test::Trigger;

namespace {

// A locale with a decimal comma for the rest of the scope, when the machine has one.
class CommaLocale {
  public:
    // Tries the French locale first and falls back to the German one only when that fails, since
    // || stops at the first success. Only LC_NUMERIC changes, so the decimal separator switches to
    // a comma while messages stay as they are. ok_ records whether either locale was accepted.
    CommaLocale()
        : ok_(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr ||
              std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {}
    // Resets LC_NUMERIC to "C" even when neither locale was set. The reset also runs when a test
    // leaves through QSKIP, so later tests keep the decimal point that initTestCase set.
    ~CommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool Ok() const { return ok_; }

  private:
    // False when the machine has neither locale; the tests that need a comma skip in that case.
    bool ok_;
};

// Puts the source tree's help page under help/ in the fixture's folder, where the program looks
// for it in the user's own folder. A failed QVERIFY here returns only from this helper; the
// calling test goes on and fails on its own checks.
void CopyHelpPage(const Fixture& fx) {
    QDir(fx.Dir()).mkdir(QStringLiteral("help"));
    QFile page(QStringLiteral(DUSKWHEEL_SOURCE_DATA_DIR "/help/help.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    fx.WriteFile(QStringLiteral("help/help.html"), page.readAll());
}

// The About box's text and icon, read while it shows, then closed.
struct AboutSeen {
    // Filled in by the answer callback while the box is open; both stay empty if the box never
    // appears.
    QString title, text;
    // Stays NoIcon if the box never shows, so the icon comparison fails instead of passing by
    // chance.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The ModalAnswer is built before Trigger, so it is waiting when About1 opens the box. It finds
// the box by the object name AboutBox, copies the box's title, text and icon into seen, then
// accepts the box. seen is returned after Trigger comes back.
AboutSeen ShowAbout(TFormMain& w) {
    AboutSeen seen;
    ModalAnswer answer([&w] { return w.findChild<QMessageBox*>(QStringLiteral("AboutBox")); },
                       [&w, &seen] {
                           auto* box = w.findChild<QMessageBox*>(QStringLiteral("AboutBox"));
                           // All three values are read before accept, while the box is still open.
                           seen = {box->windowTitle(), box->text(), box->icon()};
                           box->accept();
                       });
    Trigger(w, QStringLiteral("About1"));
    return seen;
}

} // namespace

// Each slot builds its own Fixture and program, so the only thing shared between tests is the
// numeric locale.
class BrowserHelpTest : public QObject {
    Q_OBJECT

  private slots:
    // Starts every test with a decimal point, so the version reads 1.4 unless a test installs
    // CommaLocale.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    // The browser window exists as soon as the program is made, but it stays hidden until
    // ShowText. close() only hides it: the QPointer stays non-null and the page text is still
    // there afterwards.
    void theBrowserWindowIsCreatedHiddenAndOnlyHidesOnClose() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormBrowser& browser = program->Browser();
        QCOMPARE(browser.windowTitle(), QStringLiteral("Calendrier"));
        QVERIFY(browser.isHidden());
        QVERIFY(browser.minimumSize() != browser.maximumSize()); // resizable
        browser.ShowText(QUrl(), QStringLiteral("page"), TFormBrowser::kLookupSize);
        QVERIFY(browser.isVisible());
        QPointer<TFormBrowser> alive(&browser);
        QVERIFY(browser.close());
        QVERIFY(!alive.isNull());
        QVERIFY(browser.isHidden());
        QCOMPARE(browser.PageText(), QStringLiteral("page"));
    }

    // F1 hands help.html to the user's program for HTML, which the fixture records in opened; the
    // browser window stays hidden. The Help2 menu item must add a second entry with the same path.
    void f1OpensTheHelpPageWithTheUsersProgram() {
        Fixture fx;
        fx.WriteConfig();
        CopyHelpPage(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = ui::test::Shown(program->Main());
        QTest::keyClick(&w, Qt::Key_F1);
        QCOMPARE(fx.opened, std::vector<QString>{fx.File(QStringLiteral("help/help.html"))});
        QVERIFY(!program->Browser().isVisible());
        // The menu item opens the same file.
        Trigger(w, QStringLiteral("Help2"));
        QCOMPARE(fx.opened.size(), std::size_t{2});
        QCOMPARE(fx.opened[1], fx.opened[0]);
    }

    // The town window is modal: its "Help" opens the page in a window that
    // takes the keyboard and the mouse while the town window stays open,
    // above it, at the section about towns, whether or not the user has a
    // program for HTML files.
    void theTownWindowsHelpIsUsableOverItAtTheTownsSection() {
        Fixture fx;
        fx.WriteConfig();
        CopyHelpPage(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = ui::test::Shown(program->Main());
        QPointer<TFormBrowser> help;
        int scrolledBy = -1;
        QString firstLine;
        bool above = false;
        // The callback runs once the modal town window shows. Results are copied into locals
        // because a failed check inside the lambda would only return from the lambda; the checks
        // after Trigger then see the values.
        ModalAnswer answer(&TownWindow(w), [&] {
            TFormTowns& towns = TownWindow(w);
            QTest::mouseClick(&Find<QPushButton>(towns, QStringLiteral("ButtonHelp")),
                              Qt::LeftButton);
            help = towns.findChild<TFormBrowser*>(QStringLiteral("FormHelp"));
            // If the help window never appears, the early return leaves scrolledBy at -1,
            // firstLine empty and above false, so the checks after Trigger fail.
            if (help.isNull() || !QTest::qWaitForWindowExposed(help)) {
                return;
            }
            // A transient parent equal to the town window's handle is what keeps the help window
            // stacked above the modal town window.
            above = help->windowHandle()->transientParent() == towns.windowHandle();
            auto& text = Find<QTextBrowser>(*help, QStringLiteral("WebBrowser1"));
            // The block at (4,4) is the first visible line, which shows the page opened at the
            // towns section rather than at its top.
            firstLine = text.cursorForPosition(QPoint(4, 4)).block().text();
            // Keys reach it as the window system delivers them, through the
            // modal town window's block, if it were blocked.
            text.setFocus();
            const int before = text.verticalScrollBar()->value();
            // The key goes to the window handle, not to the widget, so it takes the window-system
            // path that modal blocking would stop. A positive scroll difference proves the key
            // arrived.
            QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
            scrolledBy = text.verticalScrollBar()->value() - before;
        });
        Trigger(w, QStringLiteral("TownsConfig"));
        QVERIFY(answer.Shown());
        QVERIFY(!help.isNull());
        QVERIFY(fx.opened.empty()); // not handed to a program it cannot place
        QVERIFY(!program->Browser().isVisible());
        QCOMPARE(help->Address(), QUrl::fromLocalFile(fx.File(QStringLiteral("help/help.html"))));
        QCOMPARE(firstLine, QStringLiteral("Choosing and adding a town"));
        QVERIFY(above);
        QVERIFY(scrolledBy > 0);
        QCOMPARE(help->windowTitle(), QStringLiteral("Duskwheel help - Duskwheel"));
        // Checks the frame geometry, not just the client area, so the title bar also lies inside
        // the screen's available area.
        QVERIFY(help->screen()->availableGeometry().contains(help->frameGeometry()));
    }

    // The lookup's page comes while the modal town window is open: it shows
    // in a window of the town window's own, usable and above it, not in the
    // browser window the modal town window would block.
    void theLookupAnswerIsUsableOverTheTownWindow() {
        // A local HTTP service stands in for the geocoder; its body is the page the program must
        // show unchanged.
        FakeGeocoder service;
        QVERIFY(service.Listen());
        service.reply.body = "200 6 48.8566 2.3522";
        Fixture fx;
        fx.WriteConfig();
        fx.WriteIni(ui::test::LookupAt(service.Base()));
        auto program = fx.MakeProgram();
        TFormMain& w = ui::test::Shown(program->Main());
        QPointer<TFormBrowser> page;
        bool above = false;
        ModalAnswer answer(&TownWindow(w), [&] {
            TFormTowns& towns = TownWindow(w);
            Find<QPushButton>(towns, QStringLiteral("ButtonGenereRequette")).click();
            Find<QPushButton>(towns, QStringLiteral("ButtonMAJ")).click();
            // The reply arrives over the network later, so QTRY_VERIFY polls until the
            // FormLookupAnswer child exists and is visible. The assignment inside the condition
            // keeps the pointer for the checks that follow.
            QTRY_VERIFY(!(page = towns.findChild<TFormBrowser*>(QStringLiteral("FormLookupAnswer")))
                             .isNull() &&
                        page->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(page));
            above = page->windowHandle()->transientParent() == towns.windowHandle();
        });
        Trigger(w, QStringLiteral("TownsConfig"));
        QVERIFY(answer.Shown());
        QVERIFY(!page.isNull());
        QCOMPARE(page->PageText(), QStringLiteral("200 6 48.8566 2.3522"));
        QVERIFY(above);
        QVERIFY(!program->Browser().isVisible());
    }

    // A screen smaller than the help page's window: the window fits it.
    void theHelpWindowFitsTheScreen() {
        // openSucceeds false means no program accepts the HTML file, so Help2 shows the page in
        // the program's own browser window.
        Fixture fx;
        fx.WriteConfig();
        CopyHelpPage(fx);
        fx.openSucceeds = false;
        auto program = fx.MakeProgram();
        TFormMain& w = ui::test::Shown(program->Main());
        const QRect avail = w.screen()->availableGeometry();
        // Moves the main window to a third of the way across and half way down the available area.
        // The containment check below then holds only if the browser window is placed and sized to
        // stay inside the screen.
        w.move(avail.topLeft() + QPoint(avail.width() / 3, avail.height() / 2));
        Trigger(w, QStringLiteral("Help2"));
        TFormBrowser& browser = program->Browser();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        // On failure the message gives the frame as x,y widthxheight.
        QVERIFY2(avail.contains(browser.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(browser.frameGeometry().x())
                                .arg(browser.frameGeometry().y())
                                .arg(browser.frameGeometry().width())
                                .arg(browser.frameGeometry().height())));
        QCOMPARE(browser.windowTitle(), QStringLiteral("Duskwheel help - Duskwheel"));
    }

    // Installed, the help page is one of the shared files, apart from the
    // user's own folder.
    void theHelpPageComesFromTheSharedFiles() {
        // The fixture's folder gets no help page; the copy goes into a separate temporary folder
        // set as sharedDir. The program is built straight from those services rather than through
        // MakeProgram, and the path it opens must come from the shared folder.
        Fixture fx;
        fx.WriteConfig();
        QTemporaryDir shared;
        QVERIFY(QDir(shared.path()).mkdir(QStringLiteral("help")));
        QVERIFY(QFile::copy(QStringLiteral(DUSKWHEEL_SOURCE_DATA_DIR "/help/help.html"),
                            shared.filePath(QStringLiteral("help/help.html"))));
        UiServices services = fx.Services();
        services.sharedDir = shared.path();
        ApplicationWindows program(services);
        Trigger(program.Main(), QStringLiteral("Help2"));
        QCOMPARE(fx.opened,
                 std::vector<QString>{shared.filePath(QStringLiteral("help/help.html"))});
    }

    // With no program for HTML, the page loads into the browser window at its file URL. The two
    // phrases show the real page was read, and an empty fx.messages shows that no message box was
    // used.
    void withoutAProgramForHtmlTheBrowserWindowShowsTheHelp() {
        Fixture fx;
        fx.WriteConfig();
        CopyHelpPage(fx);
        fx.openSucceeds = false;
        auto program = fx.MakeProgram();
        Trigger(program->Main(), QStringLiteral("Help2"));
        TFormBrowser& browser = program->Browser();
        QVERIFY(browser.isVisible());
        QCOMPARE(browser.Address(), QUrl::fromLocalFile(fx.File(QStringLiteral("help/help.html"))));
        QVERIFY(browser.PageText().contains(QStringLiteral("The six times")));
        QVERIFY(browser.PageText().contains(QStringLiteral("Duskwheel.ini")));
        QVERIFY(fx.messages.empty());
    }

    // No help page is copied, so nothing is handed to an external program; the browser window
    // shows a notice containing "is missing" instead.
    void aMissingHelpPageIsSaidSo() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        Trigger(program->Main(), QStringLiteral("Help2"));
        QVERIFY(fx.opened.empty());
        QVERIFY(program->Browser().isVisible());
        QVERIFY(program->Browser().PageText().contains(QStringLiteral("is missing")));
    }

    // The ini file names no service, so Che1 shows a 400x390 window with local text only; Loads()
    // of 0 proves no request was made.
    void withoutAnUpdateServiceNothingIsAsked() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        Trigger(program->Main(), QStringLiteral("Che1"));
        TFormBrowser& browser = program->Browser();
        QVERIFY(browser.isVisible());
        QCOMPARE(browser.size(), QSize(400, 390));
        QCOMPARE(browser.Loads(), 0);
        QVERIFY(browser.PageText().startsWith(QStringLiteral("Duskwheel v1.4 is running.")));
        QVERIFY(browser.PageText().contains(QStringLiteral("No update service is configured")));
    }

    // The version page of the service named in Duskwheel.ini, asked again
    // when the check runs while the window shows it; the version is written
    // with the user's decimal separator.
    void theUpdateCheckShowsTheServicesPage() {
        FakeGeocoder service;
        QVERIFY(service.Listen());
        service.reply.contentType = "text/html; charset=UTF-8";
        service.reply.body =
            "<html><head><title>Duskwheel updates</title></head><body><h1>Duskwheel</h1>"
            "<p>Version 1.5 is out.</p></body></html>";
        Fixture fx;
        fx.WriteConfig();
        // The service's base URL plus "updates" gives the request target
        // /updates/checkversion.php?pcversion=1.4 that is checked below.
        fx.WriteFile("Duskwheel.ini",
                     "[Internet]\r\nVersion Service=" + service.Base().toUtf8() + "updates\r\n");
        auto program = fx.MakeProgram();
        TFormBrowser& browser = program->Browser();
        // PageShown is the signal to wait on, because the service's page arrives after Trigger
        // returns.
        QSignalSpy shown(&browser, &TFormBrowser::PageShown);
        Trigger(program->Main(), QStringLiteral("Che1"));
        QVERIFY(browser.isVisible());
        QCOMPARE(browser.size(), QSize(400, 390));
        QVERIFY(shown.wait(5000));
        QCOMPARE(service.requests.size(), 1);
        QCOMPARE(service.requests[0].target, QByteArray("/updates/checkversion.php?pcversion=1.4"));
        QVERIFY(browser.PageText().contains(QStringLiteral("Version 1.5 is out.")));
        // The window title is the page's <title> followed by " - Duskwheel".
        QCOMPARE(browser.windowTitle(), QStringLiteral("Duskwheel updates - Duskwheel"));

        // Under a comma locale, the second check formats the version as 1,4 in the query and loads
        // the page again: two requests and Loads() of 2.
        CommaLocale comma;
        if (!comma.Ok()) {
            QSKIP("no locale with a decimal comma on this machine");
        }
        Trigger(program->Main(), QStringLiteral("Che1"));
        QVERIFY(shown.wait(5000));
        QCOMPARE(service.requests.size(), 2); // reloaded
        QCOMPARE(service.requests[1].target, QByteArray("/updates/checkversion.php?pcversion=1,4"));
        QCOMPARE(browser.Loads(), 2);
    }

    void anUnreachableUpdateServiceIsSaidInTheWindow() {
        Fixture fx;
        fx.WriteConfig();
        // The failure must appear in the browser window as a page containing "could not be shown",
        // with no message box added to fx.messages.
        fx.WriteFile("Duskwheel.ini", "[Internet]\r\nVersion Service=http://127.0.0.1:1/\r\n");
        auto program = fx.MakeProgram();
        TFormBrowser& browser = program->Browser();
        QSignalSpy shown(&browser, &TFormBrowser::PageShown);
        Trigger(program->Main(), QStringLiteral("Che1"));
        QVERIFY(shown.wait(5000));
        QVERIFY2(browser.PageText().contains(QStringLiteral("could not be shown")),
                 qPrintable(browser.PageText()));
        QVERIFY(fx.messages.empty());
    }

    void theAboutBox() {
        Fixture fx;
        fx.WriteConfig();
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const AboutSeen seen = ShowAbout(w);
        QCOMPARE(seen.title, QStringLiteral("About"));
        QCOMPARE(seen.icon, QMessageBox::Information);
        QCOMPARE(seen.text, FromLatin1(AboutText()));
        const QStringList lines = seen.text.split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("Duskwheel v1.4"));
        QCOMPARE(lines.value(2), QStringLiteral("Logiciel de calcul de la position du soleil"));
        QCOMPARE(lines.value(3), QString::fromUtf8("et des heures de pri\xC3\xA8res muslumanes"));
        QVERIFY(lines.last().endsWith(QStringLiteral("V1.4")));

        CommaLocale comma;
        if (!comma.Ok()) {
            QSKIP("no locale with a decimal comma on this machine");
        }
        const AboutSeen french = ShowAbout(w);
        QVERIFY2(french.text.startsWith(QStringLiteral("Duskwheel v1,4\n")),
                 qPrintable(french.text));
        QVERIFY(french.text.endsWith(QStringLiteral("V1,4")));
    }
};

// QTEST_MAIN creates the application and runs every private slot in order. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BrowserHelpTest)
#include "browser_window_test.moc"
