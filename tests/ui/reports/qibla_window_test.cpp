// The Qibla window: its controls, the compass it draws where the computed
// bearings point, how it follows the picked instant while it is shown, and
// where it opens.

#include "reports/qibla_window.h"

#include "astro/solar_model.h"
#include "ui_test_support.h"

#include <QImage>
#include <QLabel>
#include <QTimeEdit>
#include <QtTest>

#include <cmath>
#include <functional>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

QLabel& Label(const TFormKibla& k, const char* name) {
    return Find<QLabel>(k, QString::fromLatin1(name));
}

QStringList LabelTexts(const TFormKibla& k) {
    return {Label(k, "LabelDate").text(), Label(k, "LabelKibla").text(),
            Label(k, "LabelSoleil").text(), Label(k, "LabelAngle").text()};
}

QImage CompassImage(const TFormKibla& k) {
    return Find<QWidget>(k, QStringLiteral("Compass"))
        .grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool IsBlack(QRgb c) {
    return qRed(c) < 70 && qGreen(c) < 70 && qBlue(c) < 70;
}
bool IsYellow(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 90;
}
bool IsOrange(QRgb c) {
    return qRed(c) > 200 && qGreen(c) > 80 && qGreen(c) < 230 && qBlue(c) < 90;
}

// Whether a pixel of that colour lies within one pixel of (x, y).
bool Near(const QImage& image, double x, double y, const std::function<bool(QRgb)>& is) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx;
            const int py = static_cast<int>(std::floor(y)) + dy;
            if (image.valid(px, py) && is(image.pixel(px, py))) {
                return true;
            }
        }
    }
    return false;
}

// The shaft of an arrow, from a third of the way out to near its tip (the
// centre is shared by both arrows, the tip carries the barbs), has its colour.
QString ShaftIs(const QImage& image, const CompassArrow& a, const std::function<bool(QRgb)>& is,
                const char* what) {
    for (double f : {0.35, 0.5, 0.65, 0.8}) {
        const double x = a.centre.x + f * (a.tip.x - a.centre.x);
        const double y = a.centre.y + f * (a.tip.y - a.centre.y);
        if (!Near(image, x, y, is)) {
            const QRgb c = image.pixel(static_cast<int>(x), static_cast<int>(y));
            return QStringLiteral("%1 shaft at (%2, %3) is rgb(%4, %5, %6)")
                .arg(QString::fromLatin1(what))
                .arg(x)
                .arg(y)
                .arg(qRed(c))
                .arg(qGreen(c))
                .arg(qBlue(c));
        }
    }
    // And both barbs, half-way along.
    for (const CompassPoint& barb : {a.barb1, a.barb2}) {
        if (!Near(image, (a.tip.x + barb.x) / 2.0, (a.tip.y + barb.y) / 2.0, is)) {
            return QStringLiteral("%1 barb towards (%2, %3) missing")
                .arg(QString::fromLatin1(what))
                .arg(barb.x)
                .arg(barb.y);
        }
    }
    return {};
}

// The program for Paris with the clock (and so the pickers) at noon of
// 21 December 2008.
struct ParisAtNoon {
    Fixture fx;
    std::unique_ptr<ApplicationWindows> program;
    explicit ParisAtNoon(int verbose = 0) {
        fx.now = QDateTime(QDate(2008, 12, 21), QTime(12, 0, 0));
        fx.WriteConfig({Paris()}, 0, verbose);
        program = fx.MakeProgram();
    }
    TFormMain& Main() { return program->Main(); }
    TFormKibla& Kibla() { return program->Kibla(); }
};

const QStringList kParisNoonTexts = {
    QStringLiteral("Date : Dimanche 21/12/2008 \u00E0 11h00'00\" UT  TZ (include DST)=1"),
    QStringLiteral(
        "Quibla de ce lieu \u00E0 partir du Nord :  119.153879\u00B0 ie 119\u00B009'14\""),
    QStringLiteral("Soleil \u00E0 partir du Nord \u00E0 12:00 :  168.287365\u00B0  ie  "
                   "168\u00B017'15\""),
    QStringLiteral("Angle entre le soleil et la Quibla \u00E0 12:00 :  -49.133487\u00B0  ie  "
                   "-49\u00B0-8'-1\""),
};

} // namespace

class KiblaTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowIsAsDesigned() {
        ParisAtNoon p;
        TFormKibla& k = p.Kibla();
        QVERIFY(!k.isVisible());
        QCOMPARE(k.windowTitle(), QStringLiteral("Qibla"));
        QVERIFY(k.width() >= TFormKibla::kClientWidth);
        QVERIFY(k.height() >= TFormKibla::kClientHeight);
        QWidget& compass = Find<QWidget>(k, QStringLiteral("Compass"));
        QCOMPARE(compass.size(), QSize(150, 150));
        QCOMPARE(compass.pos().y(), 8);
        QCOMPARE(compass.pos().x() + 75, k.width() / 2); // centred, at 115 in 380
        for (const char* icon : {"ImageKaaba", "ImageSoleil"}) {
            QCOMPARE(Find<QWidget>(k, QString::fromLatin1(icon)).size(), QSize(16, 16));
        }
        const QString notComputed = QStringLiteral("Non calcul\u00E9");
        QCOMPARE(LabelTexts(k), QStringList(4, notComputed));
        QCOMPARE(Label(k, "Label4").text(),
                 QStringLiteral("(dans le sens des aiguilles d'une montre)"));
        QVERIFY(!k.View().has_value());
        // Rows in their order, none over another, all inside the window.
        QWidget* rows[] = {&Label(k, "LabelDate"), &Label(k, "LabelKibla"),
                           &Label(k, "LabelSoleil"), &Label(k, "LabelAngle"), &Label(k, "Label4")};
        for (std::size_t i = 0; i + 1 < std::size(rows); ++i) {
            QVERIFY(rows[i]->geometry().bottom() < rows[i + 1]->geometry().top());
        }
        QVERIFY(rows[0]->geometry().top() > compass.geometry().bottom());
        QVERIFY(k.rect().contains(rows[4]->geometry()));
    }

    void theQiblaCommandDrawsAndFillsTheWindow() {
        ParisAtNoon p;
        TFormMain& w = Shown(p.Main());
        TFormKibla& k = p.Kibla();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(k.isVisible());
        QCOMPARE(LabelTexts(k), kParisNoonTexts);
        // Without the report, nothing in it and the switch stays off.
        QVERIFY(!Verbose(w).isChecked());
        QVERIFY(Memo(w).toPlainText().isEmpty());

        QVERIFY(k.View().has_value());
        const QiblaView& view = *k.View();
        QCOMPARE(std::round(view.bearing * kRadToDeg * 10) / 10, 119.2);
        const QImage image = CompassImage(k);
        QCOMPARE(image.size(), QSize(150, 150));
        QCOMPARE(ShaftIs(image, view.kaaba, IsBlack, "Qibla"), QString());
        QCOMPARE(ShaftIs(image, view.sun, IsYellow, "Sun"), QString());
        // Paris's Qibla points east-south-east: right of and below the centre.
        QVERIFY(view.kaaba.tip.x > 75 && view.kaaba.tip.y > 75);
        // The icons where the geometry puts them: the Kaaba's black side
        // face, the Sun's orange disc.
        QVERIFY(Near(image, view.kaaba.icon.left + 4, view.kaaba.icon.top + 10, IsBlack));
        QVERIFY(Near(image, view.sun.icon.left + 8, view.sun.icon.top + 8, IsOrange));
        // The rose under them: white at the corners, no arrow towards the
        // north-west, where neither bearing points.
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
        QVERIFY(!Near(image, 75 - 30, 75 - 30, IsYellow));
    }

    void theReportFollowsTheVerboseSwitch() {
        ParisAtNoon p(1);
        TFormMain& w = p.Main();
        Memo(w).clear();
        Trigger(w, QStringLiteral("Kibladirection1"));
        const QStringList lines = Memo(w).toPlainText().split(QLatin1Char('\n'));
        // The Sun report first, then the Qibla's lines.
        const qsizetype sun = lines.indexOf(
            QStringLiteral("__ Date : Dimanche 21/12/2008 \u00E0 11 h UT    *DST does not apply*  "
                           "TZ (include DST)=1"));
        const qsizetype qibla = lines.indexOf(
            QStringLiteral("__ Date : Dimanche 21/12/2008 \u00E0 11 h UT  TZ (include DST)=1"));
        QVERIFY(sun >= 0);
        QCOMPARE(qibla, sun + 13); // ten more Sun lines, an empty one, the underscores
        QCOMPARE(lines[qibla - 1], QString(61, QLatin1Char('_')));
        QCOMPARE(lines.mid(lines.size() - 4),
                 QStringList({kParisNoonTexts[1], kParisNoonTexts[2], kParisNoonTexts[3],
                              QStringLiteral("    (dans le sens des aiguilles d'une montre)")}));
    }

    void itFollowsThePickedInstantWhileShown() {
        ParisAtNoon p;
        TFormMain& w = Shown(p.Main());
        TFormKibla& k = p.Kibla();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        const QiblaView noon = *k.View();

        // A summer date: the labels, the Sun's arrow and its pixels follow.
        DatePicker(w).setDate(QDate(2008, 6, 21));
        QCOMPARE(
            Label(k, "LabelDate").text(),
            QStringLiteral("Date : Samedi 21/6/2008 \u00E0 10h00'00\" UT  TZ (include DST)=2"));
        const QiblaView summer = *k.View();
        QVERIFY(summer.sun.tip != noon.sun.tip);
        QCOMPARE(summer.kaaba.tip, noon.kaaba.tip); // the Qibla is the place's
        QCOMPARE(ShaftIs(CompassImage(k), summer.sun, IsYellow, "Sun"), QString());

        // The time, then "Reset date to now".
        Find<QTimeEdit>(w, QStringLiteral("TimePicker")).setTime(QTime(8, 30, 0));
        QVERIFY(Label(k, "LabelSoleil").text().contains(QStringLiteral("\u00E0 08:30 :")));
        Trigger(w, QStringLiteral("Resetdatetonow1"));
        QCOMPARE(LabelTexts(k), kParisNoonTexts);

        // Hidden, it is left alone.
        k.close();
        QVERIFY(!k.isVisible());
        DatePicker(w).setDate(QDate(2008, 6, 21));
        QCOMPARE(LabelTexts(k), kParisNoonTexts);
    }

    void itOpensBesideTheMainWindowAndStaysWhereTheUserPutsIt() {
        ParisAtNoon p;
        TFormMain& w = p.Main();
        w.move(20, 30);
        Shown(w);
        TFormKibla& k = p.Kibla();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        const QRect main = w.frameGeometry();
        QCOMPARE(k.frameGeometry().topLeft(), QPoint(main.x() + main.width(), main.y()));

        // Closed and asked for again: beside the main window, wherever that
        // is now.
        k.close();
        w.move(40, 50);
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QCOMPARE(k.frameGeometry().topLeft(),
                 QPoint(w.frameGeometry().x() + w.frameGeometry().width(), w.frameGeometry().y()));

        // Moved by the user: it stays there while shown, through refreshes
        // and the command, and comes back there after closing.
        const QPoint put(30, 300);
        k.move(put);
        DatePicker(w).setDate(QDate(2008, 6, 21));
        Trigger(w, QStringLiteral("Kibladirection1"));
        QCOMPARE(k.pos(), put);
        k.close();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(k.isVisible());
        QCOMPARE(k.pos(), put);
    }

    void itStaysOnTheScreen() {
        ParisAtNoon p;
        TFormMain& w = Shown(p.Main());
        const QRect avail = w.screen()->availableGeometry();
        // No room on the right: it opens on the main window's left.
        w.move(avail.right() - w.frameGeometry().width() + 1, avail.top());
        TFormKibla& k = p.Kibla();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QVERIFY(avail.contains(k.frameGeometry()));
        QCOMPARE(k.frameGeometry().right() + 1, w.frameGeometry().left());
    }

    void withoutATownNothingIsPointedAt() {
        ParisAtNoon p;
        TFormMain& w = p.Main();
        Trigger(w, QStringLiteral("Kibladirection1"));
        QVERIFY(p.Kibla().View().has_value());
        // data.cfg read again with a selection outside its list: no town in use.
        p.fx.WriteConfig({Paris()}, 5);
        Trigger(w, QStringLiteral("Loadconfiguration1"));
        QVERIFY(!w.State().HasTown());
        p.fx.messages.clear();
        DatePicker(w).setDate(QDate(2008, 6, 21));
        QVERIFY(!p.Kibla().View().has_value());
        QCOMPARE(Label(p.Kibla(), "LabelKibla").text(), QStringLiteral("Non calcul\u00E9"));
        QVERIFY(p.fx.messages.empty()); // a refresh does not nag
        Trigger(w, QStringLiteral("Kibladirection1"));
        QCOMPARE(p.fx.messages.size(), std::size_t{1});
        QVERIFY(p.fx.messages[0].text.startsWith(QStringLiteral("No town in use")));
    }
};

QTEST_MAIN(KiblaTest)
#include "qibla_window_test.moc"
