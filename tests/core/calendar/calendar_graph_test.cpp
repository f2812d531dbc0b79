/*
 * Builds a year of prayer times for a listed town into a YearGraph and checks three things: how a
 * scroll position picks a day, how that day is labelled and timed, and how hours and days become
 * pixels. ComputeYearGraph reads the town's record and its convention from the list in a
 * ProgramState and writes no report. DayCursorAt maps a position to a month and day index, which
 * DayCursorLabel and DayCursorTimes format. PlotScene lays out axes, ticks, grid and labels, then
 * one dot per prayer per day.
 */
#include "calendar/calendar_data.h"
#include "calendar/year_graph.h"
#include "state/program_state.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace duskwheel {
namespace {

using graph::Dot;
using graph::Label;
using graph::Line;
using graph::Shape;

using Lines = test::RecordingSink;

// Paris (reference convention: Fajr 18, Isha 17, 0.833, Shafi, no offsets)
// selected, Cairo second with a convention of its own.
ProgramState TwoTowns() {
    // Slot 2 starts as a copy of the reference convention, so Cairo differs only in its two
    // twilight angles.
    ProgramState s = test::ReferenceState();
    s.Conventions[2] = s.Conventions[0];
    s.Conventions[2].FajrTwilightAngle = 19.5;
    s.Conventions[2].IshaTwilightAngle = 17.5;
    // Longitude comes before latitude; the fifth field is the time zone, 2 hours, which the edit
    // check below raises to 3.
    s.TownList.push_back(TownData{"Egypt", "Cairo", 31.2357, 30.0444, 2, 2, 2});
    s.NumberOfTowns = 2;
    return s;
}

YearGraph ParisGraph(int year) {
    ProgramState s = TwoTowns();
    // On failure the test still gets an empty graph, so a refused year fails at has_value and not
    // through a later out-of-range read.
    std::optional<YearGraph> g = ComputeYearGraph(s, 0, year);
    EXPECT_TRUE(g.has_value());
    return g.value_or(YearGraph{});
}

TEST(YearGraph, CursorPositions) {
    const YearGraph common = ParisGraph(2009);
    const YearGraph leap = ParisGraph(2008);
    struct Case {
        const YearGraph* graph;
        int position;
        const char* label;
    };
    // With 30.5 positions a month, position 59 in 2009 lands on day index 28 of February, past its
    // 28 days, and reads as 1 March, while 2008 shows 29 February. Position 243 is August's index
    // 29 (30 August) and 244 opens September. Positions -4 and 400 read as 1 January and 31
    // December.
    const Case cases[] = {
        {&common, 0, "1/1/2009"},     {&common, 30, "31/1/2009"}, {&common, 31, "1/2/2009"},
        {&common, 59, "1/3/2009"},    {&leap, 59, "29/2/2008"},   {&leap, 60, "1/3/2008"},
        {&common, 243, "30/8/2009"},  {&common, 244, "1/9/2009"}, {&common, 365, "30/12/2009"},
        {&common, 366, "31/12/2009"}, {&leap, 366, "31/12/2008"}, {&common, -4, "1/1/2009"},
        {&common, 400, "31/12/2009"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayCursorLabel(*c.graph, DayCursorAt(*c.graph, c.position)), c.label)
            << "position " << c.position;
    }
}

TEST(YearGraph, EveryPositionShowsARealDay) {
    for (const int year : {2008, 2009}) {
        const YearGraph g = ParisGraph(year);
        std::set<std::pair<int, int>> shown;
        DayCursor previous;
        for (int p = kDayScrollMin; p <= kDayScrollMax; ++p) {
            const DayCursor c = DayCursorAt(g, p);
            // Month and day are zero-based indices, and the day is checked against that month's
            // own length.
            ASSERT_GE(c.month, 0);
            ASSERT_LE(c.month, 11);
            ASSERT_GE(c.day, 0);
            ASSERT_LT(c.day, g.months[static_cast<std::size_t>(c.month)].days) << p;
            // The cursor never moves backwards as the scroll bar moves on.
            EXPECT_GE(c.month * 31 + c.day, previous.month * 31 + previous.day) << p;
            previous = c;
            shown.insert({c.month, c.day});
        }
        // A month takes 30.5 positions, so the 31st of a month that starts
        // half-way through a position (August, October) is never reached;
        // 31 December is, at the last position.
        const int daysInYear = year % 4 == 0 ? 366 : 365;
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(daysInYear - 2)) << year;
        EXPECT_EQ(shown.count({7, 30}), 0u) << year;
        EXPECT_EQ(shown.count({9, 30}), 0u) << year;
        EXPECT_EQ(shown.count({11, 30}), 1u) << year;
    }
}

TEST(YearGraph, CursorFieldsShowTheDaysTimes) {
    const YearGraph g = ParisGraph(2008);
    // Position 356: month 11, day index 20, that is 21 December 2008.
    const DayCursor c = DayCursorAt(g, 356);
    EXPECT_EQ(DayCursorLabel(g, c), "21/12/2008");
    const std::array<std::string, kPrayerCount> expected{"06:45", "08:42", "12:49",
                                                         "14:40", "16:56", "18:46"};
    EXPECT_EQ(DayCursorTimes(g, c), expected);
}

TEST(YearGraph, ComputedForTheListedTownWithoutTouchingTheState) {
    Lines sink;
    ProgramState s = TwoTowns();
    s.Sink = &sink;
    s.Verbose = 1;
    // Cairo is town 1 while Paris stays applied; verbose is on, yet the sink must stay empty.
    const std::optional<YearGraph> g = ComputeYearGraph(s, 1, 2008);
    ASSERT_TRUE(g.has_value());
    EXPECT_TRUE(sink.lines.empty());

    // The graph holds Cairo's year, computed with Cairo's own convention, the
    // same as with Cairo applied as the town in use.
    EXPECT_EQ(g->town, s.TownList[1]);
    EXPECT_EQ(g->year, 2008);
    ProgramState cairo = TwoTowns();
    cairo.ApplyTown(1);
    // The expected tables are the same year computed with Cairo applied as the town in use, which
    // the graph must match month by month.
    const YearTables expected =
        ComputeYearTables(cairo.CurrentPlace(), cairo.CurrentConventionRecord(), 2008);
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(g->months[m].days, expected[m].days);
        EXPECT_EQ(g->months[m].times, expected[m].times) << m;
        EXPECT_EQ(g->months[m].weekdays, expected[m].weekdays) << m;
    }
    EXPECT_EQ(g->monthNames[1], "F\xE9vrier");

    // The record as the list holds it now, even for an edit not yet applied.
    s.TownList[1].TimeZone = 3;
    // TimeZone goes from 2 to 3 without ApplyTown, so Zuhr on 1 January moves one hour later: the
    // graph reads the list record as it stands.
    const std::optional<YearGraph> edited = ComputeYearGraph(s, 1, 2008);
    ASSERT_TRUE(edited.has_value());
    EXPECT_NEAR(edited->months[0].times[0][Zuhr] - g->months[0].times[0][Zuhr], 1.0, 1e-9);
}

TEST(YearGraph, RefusedForAnUnknownTownOrYear) {
    ProgramState s = TwoTowns();
    s.ApplyTown(1);
    // Towns -1 and 2 fall outside the two-town list, and 1900 and 2100 are years the graph
    // refuses.
    for (const auto& [town, year] :
         {std::pair{-1, 2008}, std::pair{2, 2008}, std::pair{0, 1900}, std::pair{0, 2100}}) {
        EXPECT_FALSE(ComputeYearGraph(s, town, year).has_value()) << town << " " << year;
    }
}

TEST(GraphGeometry, TimesAndDaysToPixels) {
    struct Case {
        double hours;
        int top, bottom;
    };
    // TimeY is 40 plus ten pixels per hour, cut to an integer: 6.59 gives 105.9, so 105, and -0.05
    // gives 39.5, so 39. The dot runs two pixels below that.
    const Case cases[] = {
        {6.5, 105, 107},  {6.55, 105, 107}, {6.59, 105, 107}, {0.0, 40, 42},
        {24.0, 280, 282}, {25.1, 291, 293}, {-0.05, 39, 41},
    };
    for (const Case& c : cases) {
        const Dot d = graph::TimeDot(0, 0, c.hours, graph::kPrayerColours[0]);
        EXPECT_EQ(d.top, c.top) << c.hours;
        EXPECT_EQ(d.bottom, c.bottom) << c.hours;
        EXPECT_EQ(graph::TimeY(c.hours), c.top) << c.hours;
    }
    EXPECT_EQ(graph::DayX(0, 0), 30);
    EXPECT_EQ(graph::DayX(1, 0), 61); // every month starts 31 pixels after the previous one
    // DayX is 30 + 31 × month + day index, so December's index 30 gives 30 + 341 + 30 = 401.
    EXPECT_EQ(graph::DayX(11, 30), 401);
    const Dot d = graph::TimeDot(2, 14, 6.5, graph::kPrayerColours[3]);
    // Month 2, day index 14 gives 30 + 62 + 14 = 106, and the dot is two pixels wide.
    EXPECT_EQ(d.left, 106);
    EXPECT_EQ(d.right, 108);
    // A corrupt time stays on a finite pixel instead of overflowing.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300,
                             std::numeric_limits<double>::infinity()}) {
        // Only a band of 1000 pixels around kY0 is required of NaN, huge and infinite hours, not
        // any particular value.
        const int y = graph::TimeY(bad);
        EXPECT_GE(y, graph::kY0 - 1000);
        EXPECT_LE(y, graph::kY0 + 1000);
    }
}

TEST(GraphGeometry, CursorLine) {
    // The x is DayX(2, 14) = 106, and the line runs from 0h at y 40 down to y 290, the 25h row.
    const Line l = graph::CursorLine(DayCursor{2, 14});
    EXPECT_EQ(l.from, (graph::Point{106, 40}));
    EXPECT_EQ(l.to, (graph::Point{106, 290}));
    EXPECT_EQ(l.colour.Value(), 0x00FF00u);
}

TEST(GraphGeometry, PlotScene) {
    for (const int year : {2008, 2009}) {
        const YearGraph g = ParisGraph(year);
        const std::vector<Shape> scene = graph::PlotScene(g);
        std::vector<Line> lines;
        std::vector<Label> labels;
        std::vector<Dot> dots;
        for (const Shape& s : scene) {
            if (const auto* l = std::get_if<Line>(&s)) {
                lines.push_back(*l);
            } else if (const auto* t = std::get_if<Label>(&s)) {
                labels.push_back(*t);
            } else {
                dots.push_back(std::get<Dot>(s));
            }
        }
        // Axes, 25 hour ticks, 13 silver grid lines, 12 month ticks.
        EXPECT_EQ(lines.size(), 2u + 25u + 13u + 12u);
        const auto has = [&](const Line& l) {
            return std::find(lines.begin(), lines.end(), l) != lines.end();
        };
        // The vertical axis covers 0h to 24h, y 40 to 280; the horizontal axis runs along y 40
        // from x 402 back to the origin at x 30.
        EXPECT_TRUE(has(Line{{30, 40}, {30, 280}, graph::kBlack}));
        EXPECT_TRUE(has(Line{{402, 40}, {30, 40}, graph::kBlack}));
        // 13h, at 40 + 130 = 170, gets a tick but no grid line, while 12h at 160 gets both;
        // December's tick is at 30 + 31 × 11 = 371.
        EXPECT_TRUE(has(Line{{30, 170}, {25, 170}, graph::kBlack}));   // 13 h tick
        EXPECT_TRUE(has(Line{{30, 160}, {402, 160}, graph::kSilver})); // 12 h grid
        EXPECT_FALSE(has(Line{{30, 170}, {402, 170}, graph::kSilver}));
        EXPECT_TRUE(has(Line{{371, 40}, {371, 35}, graph::kBlack})); // December tick

        // Title, 13 hour labels, 6 month labels.
        ASSERT_EQ(labels.size(), 1u + 13u + 6u);
        EXPECT_EQ(labels[0].at, (graph::Point{10, 3}));
        EXPECT_EQ(labels[0].anchor, graph::Anchor::TopLeft);
        const auto label = [&](const std::string& text) {
            const auto it = std::find_if(labels.begin(), labels.end(),
                                         [&](const Label& l) { return l.text == text; });
            return it == labels.end() ? Label{} : *it;
        };
        // Hour labels sit 7 pixels above their row: 0h at 33 for y 40, 24h at 273 for y 280. A
        // missing label comes back empty, which is how 13h and February are shown to be absent.
        EXPECT_EQ(label("0h").at, (graph::Point{15, 33}));
        EXPECT_EQ(label("24h").at, (graph::Point{15, 273}));
        EXPECT_EQ(label("24h").anchor, graph::Anchor::TopCentre);
        EXPECT_EQ(label("13h").text, "");
        // Month labels start at their month's DayX: Janvier at 30, and Novembre, month 10, at 340.
        EXPECT_EQ(label("Janvier").at, (graph::Point{30, 20}));
        EXPECT_EQ(label("Novembre").at, (graph::Point{340, 20}));
        EXPECT_EQ(label("F\xE9vrier").text, "");

        // Six dots per day, Fajr to Isha, where the tables put them; the
        // scene ends with the dots so they cover the grid.
        const int days = year % 4 == 0 ? 366 : 365;
        ASSERT_EQ(dots.size(), static_cast<std::size_t>(days * kPrayerCount));
        // Checks that the element where the trailing run of dots should begin is a dot.
        EXPECT_TRUE(std::holds_alternative<Dot>(scene[scene.size() - dots.size()]));
        std::size_t k = 0;
        for (int m = 0; m < 12; ++m) {
            const MonthTables& month = g.months[static_cast<std::size_t>(m)];
            for (int i = 0; i < month.days; ++i) {
                for (std::size_t p = 0; p < kPrayerCount; ++p, ++k) {
                    const double t = month.times[static_cast<std::size_t>(i)][p];
                    // Dots are compared in month, day and prayer order, using the same 40 + 10t
                    // truncation as TimeY.
                    EXPECT_EQ(dots[k],
                              (Dot{30 + 31 * m + i, static_cast<int>(40 + 10 * t), 32 + 31 * m + i,
                                   static_cast<int>(42 + 10 * t), graph::kPrayerColours[p]}));
                }
            }
        }
        // February's columns: 29 in a leap year, 28 otherwise.
        std::set<int> february;
        for (const Dot& d : dots) {
            // February's columns are x 61 to 91, before March's first column at 92.
            if (d.left >= 61 && d.left < 92) {
                february.insert(d.left);
            }
        }
        EXPECT_EQ(february.size(), year % 4 == 0 ? 29u : 28u);
    }
}

TEST(GraphGeometry, Title) {
    // The literals are split after \xB0 because a hex escape takes every hex digit that follows,
    // so "\xB051" would be a single escape. Latitude 48.85 is 48°51'00".
    EXPECT_EQ(graph::GraphTitle(TownData{"France", "Paris", 2.35, 48.85, 1, 0, 1}),
              "France \\ Paris   latitude= 48\xB0"
              "51'00\"   longitude=  2\xB0"
              "21'00\"");
    // -73.98 gives -73°, then 0.98 × 60 = 58.8 gives -58', and 0.8 × 60 = 48 gives -48": every
    // part carries the sign.
    EXPECT_EQ(graph::GraphTitle(TownData{"USA", "NY", -73.98, 40.75, -5, 0, 1}),
              "USA \\ NY   latitude= 40\xB0"
              "45'00\"   longitude=-73\xB0-58'-48\"");
}

} // namespace
} // namespace duskwheel
