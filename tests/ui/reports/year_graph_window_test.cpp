// The year graph: its dialog, the command, and the window as drawn,
// checked on a grab of it against the tables it holds.

#include "app/application_windows.h"
#include "astro/formatters.h"
#include "dialogs/graph_dialog.h"
#include "main_window/main_window.h"
#include "reports/year_graph_window.h"
#include "ui_test_support.h"
#include "widgets/elided_label.h"

#include "calendar/year_graph.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <optional>
#include <string>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Far enough from Paris that no dot of one could pass for the other's.
TownData Cairo() {
    return TownData{"Egypt", "Cairo", 31.2357, 30.0444, 2, 0, 0};
}

// The year of a town computed in a state of its own, for comparison.
YearGraph Expected(const TownData& town, int year) {
    ProgramState s;
    s.FillNameTables();
    s.Conventions[0] = ReferenceConvention();
    s.TownList = {town};
    s.NumberOfTowns = 1;
    s.ApplyTown(0);
    std::optional<YearGraph> g = ComputeYearGraph(s, 0, year);
    return g.value_or(YearGraph{});
}

bool SameTables(const YearGraph& a, const YearGraph& b) {
    if (a.year != b.year || !(a.town == b.town)) {
        return false;
    }
    for (std::size_t m = 0; m < 12; ++m) {
        if (a.months[m].days != b.months[m].days) {
            return false;
        }
        for (int d = 0; d < a.months[m].days; ++d) {
            if (a.months[m].times[static_cast<std::size_t>(d)] !=
                b.months[m].times[static_cast<std::size_t>(d)]) {
                return false;
            }
        }
    }
    return true;
}

QRgb Rgb(graph::Rgb c) {
    return qRgb(c.r, c.g, c.b);
}

QImage Grab(TFormGraph& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where every dot of the graph must show on the grab, at its top-left pixel:
// no dot of the next day reaches that column, so the pixel shows the last of
// the day's prayers whose 2 by 2 dot covers it (a prayer that the Sun never
// reaches keeps 0 h, and two such share their place). The cursor's column is
// left out. Returns the first mismatch, or nothing.
QString FirstWrongDot(const QImage& image, const YearGraph& g, DayCursor cursor) {
    for (int m = 0; m < 12; ++m) {
        const MonthTables& month = g.months[static_cast<std::size_t>(m)];
        for (int d = 0; d < month.days; ++d) {
            if (m == cursor.month && d == cursor.day) {
                continue;
            }
            const MonthRow& row = month.times[static_cast<std::size_t>(d)];
            const int x = graph::DayX(m, d);
            for (int p = 0; p < kPrayerCount; ++p) {
                const int y = graph::TimeY(row[static_cast<std::size_t>(p)]);
                int top = p;
                for (int q = p + 1; q < kPrayerCount; ++q) {
                    const int yq = graph::TimeY(row[static_cast<std::size_t>(q)]);
                    if (yq <= y && y < yq + 2) {
                        top = q;
                    }
                }
                const QRgb want = Rgb(graph::kPrayerColours[static_cast<std::size_t>(top)]);
                if (image.pixel(x, y) != want) {
                    return QStringLiteral("%1/%2 prayer %3 at (%4, %5): %6")
                        .arg(d + 1)
                        .arg(m + 1)
                        .arg(p)
                        .arg(x)
                        .arg(y)
                        .arg(image.pixel(x, y), 0, 16);
                }
            }
        }
    }
    return {};
}

bool IsPrayerColour(QRgb c) {
    for (const graph::Rgb& p : graph::kPrayerColours) {
        if (c == Rgb(p)) {
            return true;
        }
    }
    return false;
}

// Pixels of the plot's height in column x that show a prayer's colour.
int PrayerPixelsIn(const QImage& image, int x) {
    int n = 0;
    for (int y = graph::kY0; y < graph::kY0 + graph::kCursorLength; ++y) {
        n += IsPrayerColour(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

int DarkPixels(const QImage& image, const QRect& box) {
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            n += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
        }
    }
    return n;
}

struct Location {
    int selected;
    double longitude, latitude;
    int zone, dst, convention;
    bool operator==(const Location&) const = default;
};

Location LocationOf(const ProgramState& s) {
    return {s.TownSelected,    s.CurrentLongitude, s.CurrentLatitude,
            s.CurrentTimeZone, s.CurrentDST,       s.CurrentConvention};
}

// The graph window's controls.
QLabel& DayLabel(const TFormGraph& g) {
    return Find<QLabel>(g, "LabelJour");
}
QScrollBar& DayBar(const TFormGraph& g) {
    return Find<QScrollBar>(g, "ScrollBarJour");
}
QStringList GraphTimes(const TFormGraph& g) {
    return TextsOf<QLineEdit>(g, QStringLiteral("Edit"));
}

// The graph dialog over the main window and its controls.
QComboBox& List(const TFormMain& w, const char* name) {
    return Find<QComboBox>(*w.findChild<TDlgSelGraph*>(), QString::fromLatin1(name));
}
QPushButton& Button(const TFormMain& w, const char* name) {
    return Find<QPushButton>(*w.findChild<TDlgSelGraph*>(), QString::fromLatin1(name));
}

// "Generate graphs" with the dialog answered: the town and year chosen, then
// Generate.
bool MakeGraph(TFormMain& w, int town, int year) {
    ModalAnswer answer([&w] { return static_cast<QDialog*>(w.findChild<TDlgSelGraph*>()); },
                       [&w, town, year] {
                           List(w, "CBTowns").setCurrentIndex(town);
                           List(w, "CBAnnee").setCurrentIndex(year - 1950);
                           QTest::mouseClick(&Button(w, "OKBtn"), Qt::LeftButton);
                       });
    Trigger(w, QStringLiteral("G1"));
    return answer.Shown();
}

} // namespace

class GraphWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void theDialogListsTheTownsAndPreselects() {
        Fixture fx;
        fx.WriteConfig({Paris(), Cairo()}, 1);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        TDlgSelGraph& dlg = windows.GraphDialog();
        QComboBox& townList = List(w, "CBTowns");
        QComboBox& yearList = List(w, "CBAnnee");
        QPushButton& ok = Button(w, "OKBtn");
        QCOMPARE(dlg.windowTitle(), QStringLiteral("G\u00E9n\u00E9ration de graphes"));
        QCOMPARE(townList.toolTip(), QStringLiteral("Select town from list"));
        QCOMPARE(yearList.toolTip(), QStringLiteral("Choose the year"));
        QCOMPARE(ok.text(), QStringLiteral("Generate"));
        QVERIFY(ok.isDefault());
        QCOMPARE(Button(w, "CancelBtn").text(), QStringLiteral("Cancel"));
        QCOMPARE(yearList.count(), 100);

        QStringList towns;
        int town = -2, year = -2;
        bool enabled = false;
        const auto look = [&] {
            towns.clear();
            for (int i = 0; i < townList.count(); ++i) {
                towns << townList.itemText(i);
            }
            town = townList.currentIndex();
            year = yearList.currentIndex();
            enabled = ok.isEnabled();
            QTest::mouseClick(&Button(w, "CancelBtn"), Qt::LeftButton);
        };
        {
            ModalAnswer answer(&dlg, look);
            Trigger(w, QStringLiteral("G1"));
            QVERIFY(answer.Shown());
        }
        QCOMPARE(towns, QStringList({"France : Paris", "Egypt : Cairo"}));
        QCOMPARE(town, 1);
        QCOMPARE(year, 58);
        QVERIFY(enabled);

        // Refilled at each run, from the list as it is then; a year outside
        // the list is not preselected and Generate waits for one.
        w.State().TownList.push_back(TownData{"France", "Besan\xE7on", 6.02, 47.24, 1, 0, 1});
        w.State().NumberOfTowns = 3;
        DatePicker(w).setDate(QDate(1930, 5, 1));
        {
            ModalAnswer answer(&dlg, look);
            Trigger(w, QStringLiteral("G1"));
            QVERIFY(answer.Shown());
        }
        QCOMPARE(towns, QStringList({"France : Paris", "Egypt : Cairo",
                                     QStringLiteral("France : Besan\u00E7on")}));
        QCOMPARE(town, 1);
        QCOMPARE(year, -1);
        QVERIFY(!enabled);

        // Cancel made nothing.
        QVERIFY(GraphWindowsOpen(w).empty());
        QVERIFY(fx.messages.empty());
    }

    void theCommandMakesAWindowForTheChosenTownAndLeavesTheStateAsItWas() {
        Fixture fx;
        fx.WriteConfig({Paris(), Cairo()}, 0);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = Shown(windows.Main());
        const QStringList fields = FieldTexts(w);
        const QString caption = Caption(w);
        QCOMPARE(fields, ParisDecember21());
        Verbose(w).setChecked(true);
        const QString report = Memo(w).toPlainText();
        const Location before = LocationOf(w.State());

        QVERIFY(MakeGraph(w, 1, 2009));

        QCOMPARE(GraphWindowsOpen(w).size(), std::size_t{1});
        TFormGraph& g = *GraphWindowsOpen(w)[0];
        QVERIFY(g.isVisible());
        QVERIFY(g.isWindow());
        QCOMPARE(g.parentWidget(), &w); // owned by the main window
        // The caption, and the year drawn.
        QCOMPARE(
            g.windowTitle(),
            QStringLiteral("Graphique des horaires de pri\u00E8res sur une ann\u00E9e - 2009"));
        QCOMPARE(g.size(), QSize(528, 314));
        QVERIFY(SameTables(g.Graph(), Expected(Cairo(), 2009)));
        // The cursor opens on today's date (21 December) in the graph's year,
        // its times filled in, before the scroll bar is touched.
        QCOMPARE(DayLabel(g).text(), QStringLiteral("21/12/2009"));
        QVERIFY(g.Cursor() == (DayCursor{11, 20}));
        QCOMPARE(DayBar(g).value(), 356);
        QStringList cairoTimes;
        for (const double t : g.Graph().months[11].times[20]) {
            cairoTimes << QString::fromLatin1(FormatHoursMinutes(t).c_str());
        }
        QCOMPARE(GraphTimes(g), cairoTimes);
        QCOMPARE(FieldTexts(w), fields);
        QCOMPARE(g.focusWidget(), &g); // the keys move the cursor at once

        // The main window's town, location, switch, report and display.
        QVERIFY(LocationOf(w.State()) == before);
        QCOMPARE(w.State().Verbose, 1);
        QCOMPARE(Memo(w).toPlainText(), report);
        QCOMPARE(FieldTexts(w), fields);
        QCOMPARE(Caption(w), caption);
        Verbose(w).setChecked(false);
        Trigger(w, QStringLiteral("Oneday1")); // computes for Paris again, not for the graph's town
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QCOMPARE(Caption(w), kParisCaption);
        QVERIFY(fx.messages.empty());
    }

    void theGrabShowsEveryDotWhereTheTablesSay() {
        Fixture fx;
        fx.WriteConfig({Paris(), Cairo()}, 0);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        QVERIFY(MakeGraph(w, 0, 2008));
        TFormGraph& g = *GraphWindowsOpen(w).at(0);
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage image = Grab(g);

        QCOMPARE(image.size(), QSize(528, 314));
        const QString wrong = FirstWrongDot(image, g.Graph(), g.Cursor());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // 6.5 hours: from y 105 to 107, a 2 by 2 dot.
        QCOMPARE(graph::TimeY(6.5), 105);
        // The lime cursor on today, 21 December, from the top axis down 250
        // pixels.
        const QRgb lime = Rgb(graph::kLime);
        const int today = graph::DayX(11, 20);
        for (const int y : {40, 100, 200, 285, 289}) {
            QCOMPARE(image.pixel(today, y), lime);
        }
        QVERIFY(image.pixel(today, 290) != lime);
        // Black hour ticks left of the axis, the silver grid every two hours.
        QCOMPARE(image.pixel(27, 90), Rgb(graph::kBlack));
        QCOMPARE(image.pixel(27, 95), image.pixel(500, 312)); // the background
        QCOMPARE(image.pixel(230, 140), Rgb(graph::kSilver)); // 10 h, no prayer then
        QCOMPARE(image.pixel(230, 150), image.pixel(500, 312));
        // A leap year: the dots of 29 February reach into the next column, and
        // nothing is drawn one further on.
        QCOMPARE(PrayerPixelsIn(image, graph::DayX(1, 29)), 6 * 2); // six dots, two pixels high
        QCOMPARE(PrayerPixelsIn(image, graph::DayX(1, 30)), 0);
        // The texts are there, not clipped away: title, month and hour labels.
        QVERIFY(DarkPixels(image, QRect(10, 3, 200, 13)) > 40);
        QVERIFY(DarkPixels(image, QRect(12, 20, 36, 13)) > 15);  // Janvier
        QVERIFY(DarkPixels(image, QRect(310, 20, 60, 13)) > 15); // Novembre
        QVERIFY(DarkPixels(image, QRect(3, 33, 22, 13)) > 5);    // 0h
        QVERIFY(DarkPixels(image, QRect(3, 273, 22, 13)) > 5);   // 24h
        QCOMPARE(g.TitleText(), QString::fromLatin1(graph::GraphTitle(Paris()).c_str()));
    }

    void theScrollBarMovesTheCursorAndFillsTheDay() {
        Fixture fx;
        fx.WriteConfig();
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        QVERIFY(MakeGraph(w, 0, 2008));
        QVERIFY(MakeGraph(w, 0, 2009));
        const auto graphs = GraphWindowsOpen(w);
        QCOMPARE(graphs.size(), std::size_t{2});
        TFormGraph& leap = *graphs[0];
        TFormGraph& common = *graphs[1];
        QCOMPARE(DayBar(leap).minimum(), 0);
        QCOMPARE(DayBar(leap).maximum(), 366);
        QCOMPARE(DayBar(leap).pageStep(), 7);
        QCOMPARE(DayBar(leap).singleStep(), 1);
        QCOMPARE(DayBar(leap).value(), 356); // today, 21 December

        const auto timesOf = [](const TFormGraph& g, int month, int day) {
            QStringList out;
            for (const double t : g.Graph()
                                      .months[static_cast<std::size_t>(month - 1)]
                                      .times[static_cast<std::size_t>(day - 1)]) {
                out << QString::fromLatin1(FormatHoursMinutes(t).c_str());
            }
            return out;
        };
        struct Case {
            TFormGraph* g;
            int position;
            QString label;
            int month, day;
        };
        const Case cases[] = {
            {&leap, 10, "11/1/2008", 1, 11},      {&leap, 0, "1/1/2008", 1, 1},
            {&leap, 59, "29/2/2008", 2, 29},      {&common, 59, "1/3/2009", 3, 1},
            {&leap, 365, "30/12/2008", 12, 30},   {&leap, 366, "31/12/2008", 12, 31},
            {&common, 366, "31/12/2009", 12, 31}, {&leap, 356, "21/12/2008", 12, 21},
        };
        const QRgb lime = Rgb(graph::kLime);
        for (const Case& c : cases) {
            const int oldX = graph::DayX(c.g->Cursor().month, c.g->Cursor().day);
            DayBar(*c.g).setValue(c.position);
            const QString at = c.label;
            QCOMPARE(DayLabel(*c.g).text(), c.label);
            QCOMPARE(c.g->Cursor().month, c.month - 1);
            QCOMPARE(c.g->Cursor().day, c.day - 1);
            QCOMPARE(GraphTimes(*c.g), timesOf(*c.g, c.month, c.day));
            // The cursor is drawn where the day is, and no longer where it was.
            const QImage image = Grab(*c.g);
            const int x = graph::DayX(c.month - 1, c.day - 1);
            QVERIFY2(image.pixel(x, 285) == lime && image.pixel(x, 41) == lime, qPrintable(at));
            if (oldX != x) {
                QVERIFY2(image.pixel(oldX, 285) != lime, qPrintable(at));
            }
        }
        // 21 December 2008 in Paris, as the main window gives it.
        QCOMPARE(GraphTimes(leap), ParisDecember21());
        // From the keyboard: a day, a week, the ends of the scroll range.
        DayBar(leap).setValue(0);
        QTest::keyClick(&leap, Qt::Key_Right);
        QCOMPARE(DayLabel(leap).text(), QStringLiteral("2/1/2008"));
        QTest::keyClick(&leap, Qt::Key_PageDown);
        QCOMPARE(DayLabel(leap).text(), QStringLiteral("9/1/2008"));
        QTest::keyClick(&leap, Qt::Key_Left);
        QCOMPARE(DayLabel(leap).text(), QStringLiteral("8/1/2008"));
        QTest::keyClick(&leap, Qt::Key_End);
        QCOMPARE(DayLabel(leap).text(), QStringLiteral("31/12/2008"));
        QTest::keyClick(&leap, Qt::Key_Home);
        QCOMPARE(DayLabel(leap).text(), QStringLiteral("1/1/2008"));
    }

    // The cursor lands on the date asked, in the graph's year, also where
    // the scroll bar's rule skips a day or the year lacks it.
    void theCursorOpensOnTheDayAsked() {
        const YearGraph common = Expected(Paris(), 2009);
        struct Case {
            QDate date;
            QString label;
            int position;
        };
        const Case cases[] = {
            {QDate(2026, 1, 1), "1/1/2009", 0},       {QDate(2026, 3, 15), "15/3/2009", 75},
            {QDate(2024, 2, 29), "28/2/2009", 58},  // no 29 February in 2009
            {QDate(2026, 8, 31), "30/8/2009", 243}, // the rule never shows 31 August
            {QDate(2026, 12, 31), "31/12/2009", 366},
        };
        for (const Case& c : cases) {
            TFormGraph g(common, nullptr);
            g.ShowDay(c.date);
            QCOMPARE(DayLabel(g).text(), c.label);
            QCOMPARE(DayBar(g).value(), c.position);
            QVERIFY(!GraphTimes(g).contains(QString()));
        }
    }

    // Larger than designed, the plot grows with the window; the controls
    // beside it keep their size and follow it.
    void theWindowCanBeResizedAndThePlotGrows() {
        Fixture fx;
        fx.WriteConfig();
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        QVERIFY(MakeGraph(w, 0, 2008));
        TFormGraph& g = *GraphWindowsOpen(w).at(0);
        QCOMPARE(g.minimumSize(), QSize(528, 314));
        QVERIFY(g.maximumWidth() > 528 && g.maximumHeight() > 314);
        // Twice the plot: 410 pixels of plot and 118 of panel; 294 of plot
        // and 20 under the scroll bar.
        g.resize(118 + 2 * 410, 20 + 2 * 294);
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.PlotScale(), 2.0);
        const QImage image = Grab(g);
        QCOMPARE(image.size(), QSize(938, 608));
        const DayCursor cursor = g.Cursor();
        const QRgb lime = Rgb(graph::kLime);
        const int cursorX = 2 * graph::DayX(cursor.month, cursor.day);
        for (const int y : {2 * 40, 300, 2 * 289}) {
            QCOMPARE(image.pixel(cursorX, y), lime);
        }
        int bare = 0;
        for (int m = 0; m < 12; ++m) {
            for (int d = 0; d < g.Graph().months[static_cast<std::size_t>(m)].days; ++d) {
                if (std::abs(2 * graph::DayX(m, d) - cursorX) <= 2) {
                    continue; // the cursor, two pixels wide now, covers them
                }
                for (const double t : g.Graph()
                                          .months[static_cast<std::size_t>(m)]
                                          .times[static_cast<std::size_t>(d)]) {
                    const QPoint at(2 * graph::DayX(m, d) + 1, 2 * graph::TimeY(t) + 1);
                    bare += IsPrayerColour(image.pixel(at)) ? 0 : 1;
                }
            }
        }
        QCOMPARE(bare, 0);
        // The scroll bar spans the plot's width under it; the fields stand
        // right of the plot, inside the window.
        const QRect bar = DayBar(g).geometry();
        QCOMPARE(bar.left(), 2 * graph::kX0);
        QCOMPARE(bar.width(), 2 * (graph::kPlotWidth + 1));
        QVERIFY(bar.top() >= 2 * (graph::kY0 + graph::kCursorLength));
        for (const QLineEdit* field : g.findChildren<QLineEdit*>()) {
            QVERIFY(field->x() > 2 * (graph::kX0 + graph::kPlotWidth));
            QVERIFY(g.rect().contains(field->geometry()));
        }
        // The scroll bar still moves the cursor, drawn at the new scale.
        DayBar(g).setValue(0);
        QCOMPARE(Grab(g).pixel(2 * graph::DayX(0, 0), 300), lime);
        // Back to the designed size, the designed geometry.
        g.resize(528, 314);
        QCOMPARE(g.PlotScale(), 1.0);
        QCOMPARE(DayBar(g).geometry(), QRect(30, 294, 373, 17));
        const QString wrong = FirstWrongDot(Grab(g), g.Graph(), g.Cursor());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Each window repaints from its own tables, whatever came after it.
    void twoGraphsForTwoTownsKeepTheirOwnData() {
        Fixture fx;
        fx.WriteConfig({Paris(), Cairo()}, 0);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        const Location before = LocationOf(w.State());
        QVERIFY(MakeGraph(w, 0, 2008));
        QVERIFY(MakeGraph(w, 1, 2009));
        QVERIFY(LocationOf(w.State()) == before);
        auto graphs = GraphWindowsOpen(w);
        QCOMPARE(graphs.size(), std::size_t{2});
        TFormGraph& paris = *graphs[0];
        TFormGraph& cairo = *graphs[1];
        QVERIFY(SameTables(paris.Graph(), Expected(Paris(), 2008)));
        QVERIFY(SameTables(cairo.Graph(), Expected(Cairo(), 2009)));
        DayBar(paris).setValue(100);
        DayBar(cairo).setValue(200);

        // Uncovered again after the other was made: each still its own.
        paris.hide();
        paris.show();
        QVERIFY(QTest::qWaitForWindowExposed(&paris));
        const QImage parisImage = Grab(paris);
        const QImage cairoImage = Grab(cairo);
        QString wrong = FirstWrongDot(parisImage, paris.Graph(), paris.Cursor());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        wrong = FirstWrongDot(cairoImage, cairo.Graph(), cairo.Cursor());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(parisImage != cairoImage);
        // 2009 has no 29 February: where its dots would reach, nothing.
        QCOMPARE(PrayerPixelsIn(cairoImage, graph::DayX(1, 29)), 0);
        QVERIFY(PrayerPixelsIn(parisImage, graph::DayX(1, 29)) > 0);
        QVERIFY(paris.TitleText().startsWith(QStringLiteral("France \\ Paris   latitude=")));
        QVERIFY(cairo.TitleText().startsWith(QStringLiteral("Egypt \\ Cairo   latitude=")));

        // Closing one releases it; the other goes on.
        paris.close();
        QTRY_COMPARE(GraphWindowsOpen(w).size(), std::size_t{1});
        QCOMPARE(GraphWindowsOpen(w)[0], &cairo);
        DayBar(cairo).setValue(0);
        DayBar(cairo).setValue(356);
        QCOMPARE(DayLabel(cairo).text(), QStringLiteral("21/12/2009"));
        QVERIFY(FirstWrongDot(Grab(cairo), cairo.Graph(), cairo.Cursor()).isEmpty());
    }

    void aLongPlaceNameKeepsTheCoordinatesInTheTitle() {
        const std::string longWord(31, 'W');
        const TownData town{longWord, longWord, -73.98, -33.9, -5, 0, 0};
        TFormGraph g(Expected(town, 2008), nullptr);
        const std::string full = graph::GraphTitle(town);
        const std::string coordinates = full.substr(full.find("   latitude="));
        const QString title = g.TitleText();
        QVERIFY(title.endsWith(QString::fromLatin1(coordinates.c_str())));
        QVERIFY(title.startsWith(QString::fromLatin1(longWord.substr(0, 8).c_str())));
        QVERIFY(QFontMetrics(g.TitleFont()).horizontalAdvance(title) <= 528 - 10);
        QVERIFY(title.contains(QChar(0x2026))); // shortened, and visibly so
    }

    // The graph applies the town chosen in its dialog: with a town list but
    // no town in use (a selection outside the list), it is still made, and
    // the state is left without a town as it was. Without any town there is
    // nothing to choose, and the user is told so.
    void theGraphNeedsATownInTheListNotATownInUse() {
        Fixture fx;
        fx.WriteConfig({Paris(), Cairo()}, 5);
        ApplicationWindows windows(fx.Services());
        TFormMain& w = windows.Main();
        QVERIFY(!w.State().HasTown());
        fx.messages.clear();
        QVERIFY(MakeGraph(w, 1, 2009));
        QCOMPARE(GraphWindowsOpen(w).size(), std::size_t{1});
        QVERIFY(SameTables(GraphWindowsOpen(w)[0]->Graph(), Expected(Cairo(), 2009)));
        QVERIFY(fx.messages.empty());
        QVERIFY(!w.State().HasTown());
        QCOMPARE(w.State().TownSelected, 5);
        QCOMPARE(Caption(w), NoTown());

        Fixture empty;
        ApplicationWindows none(empty.Services());
        empty.messages.clear();
        QVERIFY(!MakeGraph(none.Main(), 0, 2008));
        QVERIFY(GraphWindowsOpen(none.Main()).empty());
        QCOMPARE(empty.messages.size(), std::size_t{1});
        QVERIFY(empty.messages[0].text.startsWith(QStringLiteral("No town to draw")));
    }
};

QTEST_MAIN(GraphWindowTest)
#include "year_graph_window_test.moc"
