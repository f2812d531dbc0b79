/*
 * Tests how the program state keeps its town list, the selected index and the current location
 * apart. ApplyTown copies a town into the Current fields: the longitude and latitude as radians,
 * the time zone, DST and convention. Appending, changing and deleting edit the list and keep
 * TownSelected on the same town where it still exists, but they leave the current location as it
 * is. HasTown tells whether the current location is still the selected town's, which a deletion or
 * the first append ends until the next apply. After each edit, NumberOfTowns is checked to equal
 * the list size.
 */
#include "astro/solar_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace duskwheel {
namespace {

// The list is assigned directly here, so the count has to be set by hand to match it.
ProgramState TwoTowns() {
    ProgramState s;
    s.TownList = {TownData{"USA", "New_York", -73.98, 40.75, -5, 8, 1},
                  TownData{"South_Africa", "Cape_Town", 18.42, -33.9, 2, 3, 0}};
    s.NumberOfTowns = 2;
    return s;
}

TEST(ApplyTown, CopiesTheTownIntoTheCurrentLocation) {
    ProgramState s = TwoTowns();
    ASSERT_TRUE(s.ApplyTown(0));
    EXPECT_LT(s.CurrentLongitude, 0);
    // The degrees are stored as radians: -73.98 times kDegToRad.
    EXPECT_DOUBLE_EQ(s.CurrentLongitude, -73.98 * kDegToRad);
    EXPECT_EQ(s.CurrentTimeZone, -5);
    EXPECT_EQ(s.CurrentDST, 1);
    EXPECT_EQ(s.CurrentConvention, 8);
    // CurrentConventionRecord looks up Conventions by the CurrentConvention index when it is
    // called, so a later edit of entry 8 shows through at once, unlike an edit of a town.
    s.Conventions[8].FajrTwilightAngle = 15;
    EXPECT_EQ(s.CurrentConventionRecord().FajrTwilightAngle, 15);

    ASSERT_TRUE(s.ApplyTown(1));
    EXPECT_EQ(s.TownSelected, 1);
    EXPECT_LT(s.CurrentLatitude, 0);
    // TownLabel joins the country and the name with " : ".
    EXPECT_EQ(TownLabel(*s.SelectedTown()), "South_Africa : Cape_Town");
}

TEST(ApplyTown, EditingATownInPlaceWaitsForTheNextApply) {
    ProgramState s = TwoTowns();
    s.ApplyTown(1);
    // The entry is edited after it was applied. The Current fields keep -33.9 degrees and zone 2
    // until ApplyTown runs again.
    s.TownList[1].latitude = 10;
    s.TownList[1].TimeZone = 5;
    EXPECT_DOUBLE_EQ(s.CurrentLatitude, -33.9 * kDegToRad);
    EXPECT_EQ(s.CurrentTimeZone, 2);
}

TEST(ApplyTown, AnIndexOutsideTheListChangesNothing) {
    ProgramState s = TwoTowns();
    s.ApplyTown(1);
    // These are a negative index, the list size and an index far past it. Each one returns false
    // and leaves both the selection and the location unchanged.
    for (int bad : {-1, 2, 100}) {
        EXPECT_FALSE(s.ApplyTown(bad)) << bad;
        EXPECT_EQ(s.TownSelected, 1);
        EXPECT_EQ(s.CurrentTimeZone, 2);
    }
    // Only the list is cleared, and the Current fields stay set. HasTown still reports false, and
    // there is no selected town.
    s.TownList.clear();
    EXPECT_FALSE(s.HasTown());
    EXPECT_EQ(s.SelectedTown(), nullptr);
}

} // namespace
} // namespace duskwheel

namespace duskwheel {
namespace {

// Four towns whose time zones tell them apart: A 1, B 2, C 3, D 4.
ProgramState FourTowns(int applied) {
    ProgramState s;
    for (int i = 0; i < 4; ++i) {
        const std::string name(1, static_cast<char>('A' + i));
        // The longitude and latitude grow by 10 and 5 per town, and the time zone is i + 1, which
        // is how the cases tell the towns apart.
        s.AppendTown(TownData{"Land", name, 10.0 * i, 5.0 * i, i + 1, 0, 0});
    }
    s.ApplyTown(applied);
    return s;
}

// The single-letter names are joined, so a list reads as "ABCD", or as "ABeeCD" after a change.
std::string Names(const ProgramState& s) {
    std::string out;
    for (const TownData& t : s.TownList) {
        out += t.Name;
    }
    return out;
}

TEST(TownList, DeleteKeepsTheSelectionOnTheSameTownOrDropsIt) {
    struct Case {
        int applied, deleted;
        TownEdit status;
        const char* names;   // the list after
        int selected;        // TownSelected after
        bool hasTown;        // whether the current location is still the selected town's
        const char* current; // the selected town's name after
    };
    // Deleting a town before the selection shifts the index down and keeps the town in use. For
    // example, with C applied at 2, deleting 0 gives BCD with the selection at 1, still C.
    // Deleting the selected town keeps its index, which now names the next town, not applied. If
    // that was the last town, the index moves to the new last one. An index outside the list
    // returns NoSuchTown and changes nothing.
    const Case cases[] = {
        {2, 0, TownEdit::Done, "BCD", 1, true, "C"}, // one before: the index follows the town
        {2, 1, TownEdit::Done, "ACD", 1, true, "C"},
        {2, 3, TownEdit::Done, "ABC", 2, true, "C"},  // one after: nothing moves
        {2, 2, TownEdit::Done, "ABD", 2, false, "D"}, // the town in use: its place, not applied
        {3, 3, TownEdit::Done, "ABC", 2, false, "C"}, // the last one in use: the new last
        {0, 0, TownEdit::Done, "BCD", 0, false, "B"},
        {1, 4, TownEdit::NoSuchTown, "ABCD", 1, true, "B"},
        {1, -1, TownEdit::NoSuchTown, "ABCD", 1, true, "B"},
    };
    for (const Case& c : cases) {
        const std::string what =
            "applied " + std::to_string(c.applied) + ", deleted " + std::to_string(c.deleted);
        ProgramState s = FourTowns(c.applied);
        // The zone is taken before the deletion, so the test can show that the deletion does not
        // move the location.
        const int zoneInUse = s.CurrentTimeZone;
        EXPECT_EQ(s.DeleteTown(c.deleted), c.status) << what;
        EXPECT_EQ(Names(s), c.names) << what;
        EXPECT_EQ(s.NumberOfTowns, static_cast<int>(s.TownList.size())) << what;
        EXPECT_EQ(s.TownSelected, c.selected) << what;
        // Every case leaves a selection inside the list, so the name check after it can safely
        // dereference.
        ASSERT_NE(s.SelectedTown(), nullptr) << what;
        EXPECT_EQ(s.SelectedTown()->Name, c.current) << what;
        EXPECT_EQ(s.HasTown(), c.hasTown) << what;
        // Deleting never moves the current location; only applying does.
        EXPECT_EQ(s.CurrentTimeZone, zoneInUse) << what;
        if (c.hasTown) {
            EXPECT_EQ(s.CurrentTimeZone, s.SelectedTown()->TimeZone) << what;
        }
    }
}

TEST(TownList, TheLastTownCannotBeDeleted) {
    ProgramState s;
    s.AppendTown(TownData{"France", "Paris", 2.35, 48.85, 1, 0, 1});
    s.ApplyTown(0);
    // A list of one town refuses the deletion with LastTown and keeps the town in use.
    EXPECT_EQ(s.DeleteTown(0), TownEdit::LastTown);
    EXPECT_EQ(s.TownList.size(), 1u);
    EXPECT_EQ(s.NumberOfTowns, 1);
    EXPECT_TRUE(s.HasTown());
    // The message is built from the status, the index and the list size.
    EXPECT_EQ(TownEditText(TownEdit::LastTown, 0, 1),
              "the last town cannot be deleted: the times need a town to be computed for");
    EXPECT_EQ(TownEditText(TownEdit::NoSuchTown, 7, 1),
              "there is no town 7: the list has 1 town, numbered from 0");
}

TEST(TownList, ChangeInPlaceLeavesTheCurrentLocation) {
    ProgramState s = FourTowns(1);
    const double longitude = s.CurrentLongitude;
    // ChangeTown replaces entry 1 in place. The location keeps B's zone 2 and longitude until
    // ApplyTown(1) copies in zone -7.
    EXPECT_EQ(s.ChangeTown(1, TownData{"Land", "Bee", 100, -40, -7, 8, 2}), TownEdit::Done);
    EXPECT_EQ(s.TownList[1].Name, "Bee");
    EXPECT_EQ(s.TownList[1].TimeZone, -7);
    EXPECT_EQ(s.CurrentTimeZone, 2);
    EXPECT_EQ(s.CurrentLongitude, longitude);
    EXPECT_EQ(s.TownSelected, 1);
    EXPECT_TRUE(s.HasTown());
    s.ApplyTown(1);
    EXPECT_EQ(s.CurrentTimeZone, -7);

    // Indexes 4 and -1 return NoSuchTown, and the list stays "ABeeCD".
    EXPECT_EQ(s.ChangeTown(4, TownData{}), TownEdit::NoSuchTown);
    EXPECT_EQ(s.ChangeTown(-1, TownData{}), TownEdit::NoSuchTown);
    EXPECT_EQ(Names(s), "ABeeCD");
}

TEST(TownList, AppendAndClearKeepTheCountAndSelection) {
    ProgramState s = FourTowns(2);
    s.NumberOfTowns = 9; // out of step, as a failed reading can leave it
    // AppendTown recounts from the list rather than adding to the stale 9: it returns the new
    // index 4 and leaves the count at 5.
    EXPECT_EQ(s.AppendTown(TownData{"Land", "E", 0, 0, 5, 0, 0}), 4);
    EXPECT_EQ(s.NumberOfTowns, 5);
    EXPECT_EQ(s.TownSelected, 2);
    EXPECT_TRUE(s.HasTown()); // a new town is not applied

    // ClearTowns both empties the list and sets the count to 0.
    s.ClearTowns();
    EXPECT_TRUE(s.TownList.empty());
    EXPECT_EQ(s.NumberOfTowns, 0);
    EXPECT_FALSE(s.HasTown());
    EXPECT_EQ(s.SelectedTown(), nullptr);

    // The first town of an empty list is selectable but not in use.
    EXPECT_EQ(s.AppendTown(TownData{"Land", "F", 0, 0, 6, 0, 0}), 0);
    EXPECT_EQ(s.TownSelected, 0);
    EXPECT_FALSE(s.HasTown());
    EXPECT_TRUE(s.ApplyTown(0));
    EXPECT_TRUE(s.HasTown());

    // A selection left outside the list by a reading comes back inside it.
    ProgramState stale = FourTowns(0);
    stale.TownSelected = 7;
    // Bringing the selection back to 0 is not applying, so HasTown is false even though town 0 was
    // applied earlier.
    stale.AppendTown(TownData{"Land", "G", 0, 0, 0, 0, 0});
    EXPECT_EQ(stale.TownSelected, 0);
    EXPECT_FALSE(stale.HasTown());
    EXPECT_EQ(stale.DeleteTown(1), TownEdit::Done);
    // A negative selection also comes back to 0 after the deletion, and it is not in use.
    stale.TownSelected = -3;
    EXPECT_EQ(stale.DeleteTown(0), TownEdit::Done);
    EXPECT_EQ(stale.TownSelected, 0);
    EXPECT_FALSE(stale.HasTown());
}

} // namespace
} // namespace duskwheel
