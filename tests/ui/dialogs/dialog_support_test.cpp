// Where a window goes beside another: the one rule of the Qibla window, the
// browser window and the help, as pure geometry on a screen's free area.

#include "dialogs/dialog_support.h"

#include <QRect>
#include <QtTest>

using namespace duskwheel::ui;

class DialogSupportTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row gives the window's frame size, the anchor window's rectangle, the screen's free
    // area and the rectangle FrameBeside must return; the window goes to the right of the anchor,
    // else to its left, and always keeps the anchor's top unless that would leave the free area.
    void aWindowGoesBesideItsAnchorAndStaysWhole_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("avail");
        QTest::addColumn<QRect>("expected");
        // A 1024 x 768 screen with a 32-pixel panel at the top.
        const QRect screen(0, 32, 1024, 736);
        // Anchor spans x 100 to 450; 450 + 300 = 750 fits within 1024, so the window sits at x
        // 450, at the anchor's top of 100.
        QTest::newRow("room on the right")
            << QSize(300, 400) << QRect(100, 100, 350, 500) << screen << QRect(450, 100, 300, 400);
        // Anchor ends at 950 and 950 + 300 = 1250 overflows 1024, so the window goes left: 600 -
        // 300 = 300.
        QTest::newRow("no room on the right: left")
            << QSize(300, 400) << QRect(600, 100, 350, 500) << screen << QRect(300, 100, 300, 400);
        // 100 + 624 = 724 and 724 + 300 = 1024 ends exactly on the free area's right edge, which
        // still counts as room on the right.
        QTest::newRow("exactly up to the right edge")
            << QSize(300, 400) << QRect(100, 100, 624, 500) << screen << QRect(724, 100, 300, 400);
        // Anchor spans 350 to 850: the right side has 174 free pixels and the left 350, neither
        // fits 400, so the window overlaps the anchor pushed against the wider left edge at x 0.
        QTest::newRow("room on neither side: over it, against the wider side")
            << QSize(400, 400) << QRect(350, 100, 500, 500) << screen << QRect(0, 100, 400, 400);
        // Anchor spans 100 to 750: the left has 100 free and the right 274, so the window goes
        // against the right edge at 1024 - 400 = 624.
        QTest::newRow("room on neither side, more on the right")
            << QSize(400, 400) << QRect(100, 100, 650, 500) << screen << QRect(624, 100, 400, 400);
        // 600 + 400 = 1000 passes the free bottom at 32 + 736 = 768, so the top is raised to 768 -
        // 400 = 368.
        QTest::newRow("bottom would spill: raised")
            << QSize(300, 400) << QRect(100, 600, 350, 100) << screen << QRect(450, 368, 300, 400);
        // The anchor's top at 0 lies above the free area starting at 32, so the window is lowered
        // to 32.
        QTest::newRow("anchor above the free area: lowered")
            << QSize(300, 400) << QRect(100, 0, 350, 100) << screen << QRect(450, 32, 300, 400);
        // The height 705 is cut to the free 600 and the top moves to 0; x is the anchor's right
        // edge 332, and 332 + 400 = 732 fits within 800.
        QTest::newRow("taller than the screen: made shorter")
            << QSize(400, 705) << QRect(0, 100, 332, 443) << QRect(0, 0, 800, 600)
            << QRect(332, 0, 400, 600);
        // Both dimensions are cut to the free area, 900 x 700 to 800 x 600, leaving no room for
        // any offset.
        QTest::newRow("larger than the screen both ways")
            << QSize(900, 700) << QRect(0, 0, 332, 443) << QRect(0, 0, 800, 600)
            << QRect(0, 0, 800, 600);
        // A second screen to the right of the first: the window stays on the
        // anchor's, never straddling the two.
        const QRect second(1024, 0, 1280, 1024);
        // The second screen spans x 1024 to 2304; 2300 + 400 overflows it, and 2000 - 400 = 1600
        // stays on it, so the window goes left.
        QTest::newRow("second screen, right edge") << QSize(400, 590) << QRect(2000, 200, 300, 400)
                                                   << second << QRect(1600, 200, 400, 590);
        // Anchor spans 1030 to 2230: the right has 74 free and the left 6, so the window is put
        // against the right edge at 2304 - 400 = 1904.
        QTest::newRow("second screen, left edge") << QSize(400, 590) << QRect(1030, 200, 1200, 400)
                                                  << second << QRect(1904, 200, 400, 590);
    }
    // Besides the exact rectangle, every row must also land wholly inside the free area, the rule
    // that all the cases share.
    void aWindowGoesBesideItsAnchorAndStaysWhole() {
        QFETCH(QSize, frame);
        QFETCH(QRect, anchor);
        QFETCH(QRect, avail);
        QFETCH(QRect, expected);
        const QRect placed = FrameBeside(frame, anchor, avail);
        QCOMPARE(placed, expected);
        QVERIFY(avail.contains(placed));
    }

    // FrameWithin only moves or shrinks a frame into an 800 x 600 area, and never takes it off
    // where it already fits.
    void aWindowAlreadyOnScreenStaysWhereItIs_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
        // 700 + 300 = 1000 passes 800, so x becomes 500; 500 + 200 = 700 passes 600, so y becomes
        // 400.
        QTest::newRow("off the right and the bottom")
            << QRect(700, 500, 300, 200) << QRect(500, 400, 300, 200);
        QTest::newRow("off the left and the top")
            << QRect(-50, -10, 300, 200) << QRect(0, 0, 300, 200);
        // Width 1000 is cut to 800 at x 0, while the height of 200 and y of 100, which already
        // fit, are kept.
        QTest::newRow("larger") << QRect(100, 100, 1000, 200) << QRect(0, 100, 800, 200);
    }
    void aWindowAlreadyOnScreenStaysWhereItIs() {
        QFETCH(QRect, frame);
        QFETCH(QRect, expected);
        QCOMPARE(FrameWithin(frame, QRect(0, 0, 800, 600)), expected);
    }
};

QTEST_MAIN(DialogSupportTest)
#include "dialog_support_test.moc"
