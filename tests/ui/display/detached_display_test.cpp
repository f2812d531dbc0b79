// The detached display and its options window: creation, drag and
// pin, visibility, translucency, topmost, and the options' handlers.

#include "config/ini_settings.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "ui_test_support.h"
#include "widgets/elided_label.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace duskwheel::ui;
using duskwheel::ui::test::Find;

namespace {

// Fetches one of the display's labels by its object name, so each check below names a label as the
// form names it.
QLabel& LabelOf(const TFormDisplay& d, const QString& name) {
    return Find<QLabel>(d, name);
}

// Builds a display and an options window bound to it, then places the display at (100, 100). The
// reference members are initialised in declaration order, after display and options, so Box and
// Find search an options window that already exists.
struct Pair {
    Pair()
        : display(std::make_unique<TFormDisplay>()),
          options(std::make_unique<TFormOptions>(*display)) {
        // The drag tests derive expected positions from this origin. For example, a grab at (10,
        // 10) moved to (30, 25) lands the window at (100+20, 100+15) = (120, 115).
        display->move(100, 100);
    }
    // Finds a check box in the options window by name. The reference members below use it.
    QCheckBox& Box(const char* name) const { return Find<QCheckBox>(*options, name); }
    // The options refer to the display: they go first.
    ~Pair() {
        options.reset();
        display.reset();
    }
    // The options window is built from this display and refers to it, so the display must outlive
    // it.
    std::unique_ptr<TFormDisplay> display;
    std::unique_ptr<TFormOptions> options;
    // The options' controls.
    QCheckBox& cbDisplay = Box("CBDisplay");
    QCheckBox& cbAlpha = Box("CBAlpha");
    QScrollBar& sbAlpha = Find<QScrollBar>(*options, "SBAlpha");
    QCheckBox& cbFixed = Box("CBFixed");
    QCheckBox& cbAlwaysOnTop = Box("CBAlwaysOnTop");
    // The close button is found by its form name, Button1, not by its caption.
    QPushButton& close = Find<QPushButton>(*options, "Button1");
};

} // namespace

// Each private slot runs as a separate test case, and each one builds its own Pair, so no state
// carries over between cases.
class DisplayTest : public QObject {
    Q_OBJECT

  private slots:
    // Checks the designed display: a 320x78 frameless Tool window, topmost, translucent at level
    // 200 of 255, and shown without taking the focus. It also checks where each label sits.
    void theDisplayIsCreatedAsDesigned() {
        Pair p;
        TFormDisplay& d = *p.display;
        QCOMPARE(d.size(), QSize(320, 78));
        QCOMPARE(Find<QFrame>(d, "Panel3").geometry(), QRect(0, 0, 320, 78));
        const Qt::WindowFlags flags = d.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool); // no task-bar entry
        QVERIFY(d.IsTopmost());
        QVERIFY(d.AlphaBlend());
        QCOMPARE(d.AlphaBlendValue(), 200);
        // 200 / 255 is about 0.784; the 0.01 tolerance allows for the opacity the platform
        // actually stores.
        QVERIFY(qAbs(d.windowOpacity() - 200 / 255.0) < 0.01);
        // With this attribute, showing the display does not take the keyboard focus from another
        // window.
        QVERIFY(d.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!d.IsDragging());
        // Initial texts.
        const QLabel& heure = LabelOf(d, "LabelHeure");
        const QLabel& ville = LabelOf(d, "LabelVille");
        QCOMPARE(heure.text(), QStringLiteral("00:00"));
        QCOMPARE(ville.text(), QStringLiteral("Ville"));
        QCOMPARE(LabelOf(d, "LabelHeureCaption").text(), QStringLiteral("heure"));
        // Starts below any real x, so the first column always passes. Each later time label must
        // then sit to the right of the one before it.
        int lastX = -1;
        for (const QString& prayer : duskwheel::ui::test::PrayerNames()) {
            const QLabel& arabic = LabelOf(d, "Arabic" + prayer);
            const QLabel& name = LabelOf(d, "Name" + prayer);
            const QLabel& time = LabelOf(d, "Label" + prayer);
            QCOMPARE(time.text(), QStringLiteral("00:00"));
            QCOMPARE(name.text(), prayer);
            // Rows: Arabic names above the Latin names above the times.
            QVERIFY(arabic.y() < name.y());
            QVERIFY(name.y() < time.y());
            QVERIFY(time.y() < heure.y());
            QVERIFY(heure.y() < ville.y());
            QVERIFY(time.x() > lastX);
            lastX = time.x();
            // A time fits its column.
            QVERIFY(QFontMetrics(time.font()).horizontalAdvance(QStringLiteral("25:07")) <
                    time.width());
            // A name may fill its column exactly, hence <= here against < for the times.
            QVERIFY(QFontMetrics(name.font()).horizontalAdvance(prayer) <= name.width());
        }
        // The town line must end inside the 78-pixel height of the window.
        QVERIFY(ville.geometry().bottom() < 78);
    }

    // Only the left button starts a drag. The move afterwards must leave the window at its
    // starting (100, 100).
    void aRightOrMiddlePressDoesNotStartADrag() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.Panel3MouseDown(Qt::RightButton, QPoint(10, 10));
        QVERIFY(!d.IsDragging());
        d.Panel3MouseDown(Qt::MiddleButton, QPoint(10, 10));
        QVERIFY(!d.IsDragging());
        d.Panel3MouseMove(QPoint(50, 40));
        QCOMPARE(d.pos(), QPoint(100, 100));
    }

    // The new position is the old position plus (cursor - grabbed point). Grab (10, 10), cursor
    // (30, 25): the window moves by (20, 15) to (120, 115).
    void aLeftDragMovesTheWindowWithTheGrabbedPointUnderTheCursor() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.Panel3MouseDown(Qt::LeftButton, QPoint(10, 10));
        QVERIFY(d.IsDragging());
        d.Panel3MouseMove(QPoint(30, 25));
        QCOMPARE(d.pos(), QPoint(120, 115));
        // The cursor is at the grabbed point again: no further move.
        d.Panel3MouseMove(QPoint(10, 10));
        QCOMPARE(d.pos(), QPoint(120, 115));
        // The offset is (5-10, 12-10) = (-5, 2), so the window goes from (120, 115) to (115, 117).
        d.Panel3MouseMove(QPoint(5, 12));
        QCOMPARE(d.pos(), QPoint(115, 117));
        d.Panel3MouseUp(Qt::LeftButton);
        QVERIFY(!d.IsDragging());
        // After the release, moves are ignored, so the window stays at (115, 117).
        d.Panel3MouseMove(QPoint(60, 60));
        QCOMPARE(d.pos(), QPoint(115, 117));
    }

    // Repeats the drag with synthesized mouse events on Panel3, so they must reach the same
    // handlers. A press at (20, 20) and a move to (50, 30) shift the window by (30, 10).
    void theRealMouseDragsTheShownDisplay() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint start = d.pos();
        QFrame* panel = &Find<QFrame>(d, "Panel3");
        QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(d.IsDragging());
        QTest::mouseMove(panel, QPoint(50, 30));
        // QTRY_COMPARE waits, since the window system may apply the move after the event returns.
        QTRY_COMPARE(d.pos(), start + QPoint(30, 10));
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!d.IsDragging());
    }

    // Pinning is checked only when a press arrives. The drag already under way still moves the
    // window by (10, 0) to (110, 100), but the next press starts no drag.
    void pinningDuringADragDoesNotEndItButStopsTheNext() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.Panel3MouseDown(Qt::LeftButton, QPoint(10, 10));
        p.cbFixed.setChecked(true);
        d.Panel3MouseMove(QPoint(20, 10));
        QCOMPARE(d.pos(), QPoint(110, 100));
        d.Panel3MouseUp(Qt::LeftButton);
        d.Panel3MouseDown(Qt::LeftButton, QPoint(10, 10));
        QVERIFY(!d.IsDragging());
        d.Panel3MouseMove(QPoint(40, 40));
        QCOMPARE(d.pos(), QPoint(110, 100));
        // Unpinned, it drags again.
        p.cbFixed.setChecked(false);
        d.Panel3MouseDown(Qt::LeftButton, QPoint(10, 10));
        QVERIFY(d.IsDragging());
    }

    // A release of any button ends the drag, even a right-button release during a left drag.
    void releasingAnyButtonEndsADrag() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.Panel3MouseDown(Qt::LeftButton, QPoint(10, 10));
        d.Panel3MouseUp(Qt::RightButton);
        QVERIFY(!d.IsDragging());
        d.Panel3MouseMove(QPoint(30, 30));
        QCOMPARE(d.pos(), QPoint(100, 100));
    }

    void aMoveWithoutAPressDoesNotMoveTheWindow() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.Panel3MouseMove(QPoint(30, 30));
        QCOMPARE(d.pos(), QPoint(100, 100));
    }

    // setChecked from code emits the toggle, so the detach handler runs. Hiding keeps the
    // position, so the display comes back at (300, 250).
    void uncheckingDetachHidesAndCheckingShowsAtTheLastPlace() {
        Pair p;
        TFormDisplay& d = *p.display;
        p.cbDisplay.setChecked(true); // from code: the handler runs
        QVERIFY(d.isVisible());
        d.move(300, 250);
        p.cbDisplay.setChecked(false);
        QVERIFY(!d.isVisible());
        p.cbDisplay.setChecked(true);
        QVERIFY(d.isVisible());
        QCOMPARE(d.pos(), QPoint(300, 250));
        // A user's click runs the same handler.
        QTest::mouseClick(&p.cbDisplay, Qt::LeftButton);
        // One click on the checked box unchecks it.
        QVERIFY(!p.cbDisplay.isChecked());
        QVERIFY(!d.isVisible());
    }

    // The blend level and the blend switch are kept apart. A level set while translucency is off
    // is stored and is applied only once the switch is on.
    void theOpacityAppliesOnlyWithTransparencyOn() {
        Pair p;
        TFormDisplay& d = *p.display;
        // Translucency starts on (200); the box starts unchecked.
        p.cbAlpha.setChecked(true);
        p.cbAlpha.setChecked(false);
        QVERIFY(!d.AlphaBlend());
        QCOMPARE(d.windowOpacity(), 1.0);
        p.sbAlpha.setValue(100);
        QCOMPARE(d.AlphaBlendValue(), 100);
        QCOMPARE(d.windowOpacity(), 1.0); // stays opaque
        p.cbAlpha.setChecked(true);
        // 100 / 255 is about 0.392.
        QVERIFY(qAbs(d.windowOpacity() - 100 / 255.0) < 0.01);
        p.sbAlpha.setValue(255);
        QVERIFY(qAbs(d.windowOpacity() - 1.0) < 0.01);
        p.sbAlpha.setValue(0);
        QCOMPARE(d.AlphaBlendValue(), 0);
        // The scroll bar keeps its range.
        p.sbAlpha.setValue(300);
        QCOMPARE(p.sbAlpha.value(), 255);
        QCOMPARE(d.AlphaBlendValue(), 255);
    }

    // Toggling topmost may change only the stay-on-top state. Visibility, position, size, the
    // frameless hint and the Tool type must all survive it.
    void togglingAlwaysOnTopLeavesTheDisplayWhereItIs() {
        Pair p;
        TFormDisplay& d = *p.display;
        d.move(240, 160);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.IsTopmost());
        QVERIFY(!p.cbAlwaysOnTop.isChecked());

        p.cbAlwaysOnTop.setChecked(true);
        QVERIFY(d.IsTopmost());
        p.cbAlwaysOnTop.setChecked(false);
        QVERIFY(!d.IsTopmost());
        QVERIFY(d.isVisible());
        QCOMPARE(d.pos(), QPoint(240, 160));
        QCOMPARE(d.size(), QSize(320, 78));
        QVERIFY(d.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(d.windowFlags() & Qt::WindowType_Mask, Qt::Tool);

        p.cbAlwaysOnTop.setChecked(true);
        QVERIFY(d.IsTopmost());
        QVERIFY(d.isVisible());
        QCOMPARE(d.pos(), QPoint(240, 160));

        // Hidden, it stays hidden.
        p.cbDisplay.setChecked(true);
        // Unchecking detach hides the display through the handler, so the later topmost toggle
        // must not show it again.
        p.cbDisplay.setChecked(false);
        p.cbAlwaysOnTop.setChecked(false);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.pos(), QPoint(240, 160));
    }

    // The options window starts hidden, non-modal and at the top-left of the primary screen's
    // available area. All its boxes start unchecked, and its slider starts at 200, the display's
    // initial level.
    void theOptionsWindowIsAsDesigned() {
        Pair p;
        TFormOptions& o = *p.options;
        QCOMPARE(o.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(o.size(), QSize(217, 185));
        QVERIFY(!o.isModal());
        QVERIFY(!o.isVisible());
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(o.pos(), screen->availableGeometry().topLeft());
        QCOMPARE(p.cbDisplay.text(), QStringLiteral("Detach display"));
        QCOMPARE(p.cbAlpha.text(), QStringLiteral("Transparency"));
        QCOMPARE(p.cbFixed.text(), QStringLiteral("Fixed detached display"));
        QCOMPARE(p.cbAlwaysOnTop.text(), QStringLiteral("Always on top"));
        QCOMPARE(p.close.text(), QStringLiteral("Close"));
        for (const QCheckBox* box : {&p.cbDisplay, &p.cbAlpha, &p.cbFixed, &p.cbAlwaysOnTop}) {
            QVERIFY(!box->isChecked());
        }
        QCOMPARE(p.sbAlpha.orientation(), Qt::Horizontal);
        QCOMPARE(p.sbAlpha.minimum(), 0);
        QCOMPARE(p.sbAlpha.maximum(), 255);
        QCOMPARE(p.sbAlpha.pageStep(), 25);
        QCOMPARE(p.sbAlpha.value(), 200);
        // Top to bottom, within the window.
        o.layout()->activate();
        QVERIFY(p.close.geometry().bottom() < o.height());
        QVERIFY(p.cbDisplay.y() < p.cbAlpha.y());
        QVERIFY(p.cbAlpha.y() < p.sbAlpha.y());
        QVERIFY(p.sbAlpha.y() < p.cbFixed.y());
        QVERIFY(p.cbFixed.y() < p.cbAlwaysOnTop.y());
        QVERIFY(p.cbAlwaysOnTop.y() < p.close.y());
    }

    // Covers three ways to hide the options window: the close button, Escape, and Return, which
    // acts as the default button.
    void closeEnterAndEscapeHideTheOptionsWindow() {
        Pair p;
        TFormOptions& o = *p.options;
        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QTest::mouseClick(&p.close, Qt::LeftButton);
        QVERIFY(!o.isVisible());

        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        QTest::keyClick(&o, Qt::Key_Escape);
        QVERIFY(!o.isVisible());

        o.show();
        QVERIFY(QTest::qWaitForWindowExposed(&o));
        p.cbDisplay.setChecked(true); // the display's options take the focus only then
        p.cbFixed.setFocus();
        QTest::keyClick(&p.cbFixed, Qt::Key_Return);
        QVERIFY(!o.isVisible());
        QVERIFY(!p.cbFixed.isChecked());
        // The options keep their values across hiding.
        p.cbAlpha.setChecked(true);
        o.show();
        o.hide();
        QVERIFY(p.cbAlpha.isChecked());
    }

    // The options that concern the display can be changed only while it is
    // detached, however it came to be shown or hidden.
    void theDisplaysOptionsFollowDetachDisplay() {
        Pair p;
        const std::vector<QWidget*> options = {&p.cbAlpha, &p.sbAlpha, &p.cbFixed,
                                               &p.cbAlwaysOnTop};
        // Returns true only when every display option's enabled state equals on. So enabled(false)
        // means all of them are disabled, not merely that some are.
        const auto enabled = [&options](bool on) {
            for (const QWidget* option : options) {
                if (option->isEnabled() != on) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(!p.cbDisplay.isChecked());
        QVERIFY(enabled(false));
        // The detach box and the close button stay enabled whatever the detach state.
        QVERIFY(p.cbDisplay.isEnabled());
        QVERIFY(p.close.isEnabled());
        QTest::mouseClick(&p.cbDisplay, Qt::LeftButton);
        QVERIFY(p.display->isVisible());
        QVERIFY(enabled(true));
        // A click on a disabled box changes nothing.
        QTest::mouseClick(&p.cbDisplay, Qt::LeftButton);
        QVERIFY(enabled(false));
        // The box is disabled, so the click leaves it unchecked.
        QTest::mouseClick(&p.cbFixed, Qt::LeftButton);
        QVERIFY(!p.cbFixed.isChecked());
        // Closed by the user through the window manager.
        p.cbDisplay.setChecked(true);
        QVERIFY(QTest::qWaitForWindowExposed(p.display.get()));
        // A close event marked spontaneous and delivered through notify stands for the window
        // manager closing the display. That unchecks detach, which disables the options.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(p.display.get(), &close);
        QVERIFY(enabled(false));
        // From the settings, as at start-up.
        duskwheel::IniSettings settings;
        // SetFieldsFromSettings enables or disables the options from displayOn, without going
        // through the box's click.
        settings.displayOn = true;
        p.options->SetFieldsFromSettings(settings);
        QVERIFY(enabled(true));
        settings.displayOn = false;
        p.options->SetFieldsFromSettings(settings);
        QVERIFY(enabled(false));
    }

    // Closed through the window manager (Alt+F4), the display is no longer
    // detached, and the options say so; closed as the program ends, the box
    // keeps its state for Duskwheel.ini.
    void closingTheDisplayUnchecksDetachUnlessTheProgramEnds() {
        // Runs once for each case, each with a fresh Pair. While the program is ending, the box
        // stays checked and the display stays visible. Otherwise the box is unchecked, and its
        // handler hides the display.
        for (const bool ending : {false, true}) {
            Pair p;
            TFormDisplay& d = *p.display;
            p.cbDisplay.setChecked(true);
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            if (ending) {
                d.SetProgramEnding();
            }
            // As the window manager sends it.
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            qApp->notify(&d, &close); // sendEvent would take the mark away
            QVERIFY(close.isAccepted());
            QCOMPARE(p.cbDisplay.isChecked(), ending);
            QCOMPARE(d.isVisible(), ending); // the box's handler hid it
        }
        // Closed by the program itself, the box keeps its state.
        Pair p;
        p.cbDisplay.setChecked(true);
        // A close called from code is not spontaneous, so the detach box keeps its check.
        p.display->close();
        QVERIFY(p.cbDisplay.isChecked());
    }

    // The label keeps the full text while drawing it shortened. IsElided reports whether the
    // current width cuts it. The long caption overflows the label's width; the short one fits.
    void aLongTownIsShortenedOnScreenOnly() {
        Pair p;
        TFormDisplay& d = *p.display;
        const QString longCaption =
            QStringLiteral("United_Arab_Emirates, Ras_al_Khaimah_Town  le Mercredi 24/12/2008");
        const auto& ville = Find<ElidedLabel>(d, "LabelVille");
        d.ShowDay(longCaption, {});
        QCOMPARE(ville.text(), longCaption);
        QVERIFY(ville.IsElided());
        d.ShowDay(QStringLiteral("France, Paris  le Dimanche 21/12/2008"), {});
        QVERIFY(!ville.IsElided());
    }
};

// Generates main, which creates the application and runs every slot. The moc include is needed
// because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(DisplayTest)
#include "detached_display_test.moc"
