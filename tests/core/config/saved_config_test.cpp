// Whether the towns and conventions differ from data.cfg as last read or
// written: the values decide, not the edits made on the way.

#include "config/config_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace duskwheel {
namespace {

using test::RecordingHost;
using test::TempDir;

struct Fixture {
    TempDir dir;
    RecordingHost host;
    ProgramState state;
    Fixture() {
        state.FilesDir = dir.Path().string();
        state.HostUi = &host;
    }
    // data.cfg with two towns and the reference convention, read in.
    void ReadTwoTowns() {
        ProgramState writer;
        writer.Conventions[0] = test::ReferenceConvention();
        writer.TownList = {test::ReferenceParis(),
                           TownData{"Australia", "Sydney", 151.2, -33.9, 10, 0, 0}};
        writer.NumberOfTowns = 2;
        dir.Write("data.cfg", SerializeConfig(writer.Conventions, writer.TownList, 0, 0));
        ASSERT_EQ(state.ReadConfigFile(), ReadStatus::Ok);
    }
};

TEST(SavedConfig, ANewStateHasNothingToSave) {
    ProgramState state;
    EXPECT_FALSE(state.HasUnsavedChanges());
    state.AppendTown(test::ReferenceParis());
    EXPECT_TRUE(state.HasUnsavedChanges());
}

struct Change {
    const char* what;
    std::function<void(ProgramState&)> make;
    std::function<void(ProgramState&)> undo;
    bool unsaved;
};

TEST(SavedConfig, EachChangeCountsUntilUndoneByHand) {
    const Change changes[] = {
        {"a town's latitude", [](ProgramState& s) { s.TownList[1].latitude = -34; },
         [](ProgramState& s) { s.TownList[1].latitude = -33.9; }, true},
        {"a town's name", [](ProgramState& s) { s.TownList[0].Name = "Lyon"; },
         [](ProgramState& s) { s.TownList[0].Name = "Paris"; }, true},
        {"a town added", [](ProgramState& s) { s.AppendTown(test::ReferenceParis()); },
         [](ProgramState& s) { s.DeleteTown(2); }, true},
        {"a town deleted", [](ProgramState& s) { s.DeleteTown(1); },
         [](ProgramState& s) {
             s.AppendTown(TownData{"Australia", "Sydney", 151.2, -33.9, 10, 0, 0});
         },
         true},
        {"a convention in use", [](ProgramState& s) { s.Conventions[0].FajrTwilightAngle = 15; },
         [](ProgramState& s) { s.Conventions[0].FajrTwilightAngle = 18; }, true},
        {"a convention not in use", [](ProgramState& s) { s.Conventions[8].time2add4salat[4] = 3; },
         [](ProgramState& s) { s.Conventions[8].time2add4salat[4] = 0; }, true},
        // What the user does with the day, not with the data kept.
        {"another town chosen", [](ProgramState& s) { s.ApplyTown(1); },
         [](ProgramState& s) { s.ApplyTown(0); }, false},
        {"the verbose switch", [](ProgramState& s) { s.Verbose = 1; },
         [](ProgramState& s) { s.Verbose = 0; }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Fixture fx;
        fx.ReadTwoTowns();
        EXPECT_FALSE(fx.state.HasUnsavedChanges());
        c.make(fx.state);
        EXPECT_EQ(fx.state.HasUnsavedChanges(), c.unsaved);
        c.undo(fx.state);
        EXPECT_FALSE(fx.state.HasUnsavedChanges());
    }
}

TEST(SavedConfig, AWrittenFileIsTheNewReferenceAFailedWriteIsNot) {
    Fixture fx;
    fx.ReadTwoTowns();
    fx.state.TownList[0].longitude = 2.4;
    ASSERT_TRUE(fx.state.WriteConfigFile());
    EXPECT_FALSE(fx.state.HasUnsavedChanges());

    // A record the writer refuses: the file stays, and so does the change.
    fx.state.TownList[1].latitude = 95;
    EXPECT_FALSE(fx.state.WriteConfigFile());
    EXPECT_TRUE(fx.state.HasUnsavedChanges());
    fx.state.TownList[1].latitude = -33.9;
    EXPECT_FALSE(fx.state.HasUnsavedChanges());

    // A folder that cannot be written.
    fx.state.TownList[1].latitude = -35;
    ASSERT_EQ(::chmod(fx.dir.Dir().c_str(), 0500), 0);
    const bool written = fx.state.WriteConfigFile();
    ::chmod(fx.dir.Dir().c_str(), 0700);
    if (::geteuid() != 0) { // root writes anyway
        EXPECT_FALSE(written);
        EXPECT_TRUE(fx.state.HasUnsavedChanges());
    }
}

// Whatever a reading leaves in memory is what the file holds as far as the
// user can tell: a short or broken file asks for no save at the end.
TEST(SavedConfig, AReadingIsTheNewReferenceEvenWhenItStops) {
    Fixture fx;
    fx.ReadTwoTowns();
    fx.state.TownList[0].Name = "Lyon";
    ASSERT_TRUE(fx.state.HasUnsavedChanges());
    // Reading again drops the change.
    ASSERT_EQ(fx.state.ReadConfigFile(), ReadStatus::Ok);
    EXPECT_FALSE(fx.state.HasUnsavedChanges());

    const std::string file = fx.dir.Read("data.cfg");
    fx.dir.Write("data.cfg", file.substr(0, file.find("8 - Town location")) + "9 what\r\n");
    EXPECT_EQ(fx.state.ReadConfigFile(), ReadStatus::ReadError);
    EXPECT_TRUE(fx.state.TownList.empty());
    EXPECT_FALSE(fx.state.HasUnsavedChanges());

    // A file that cannot be opened changes nothing in memory, nor what counts.
    fx.state.AppendTown(test::ReferenceParis());
    fx.dir.Write("data.cfg", "");
    ASSERT_EQ(::unlink(fx.dir.File("data.cfg").c_str()), 0);
    EXPECT_EQ(fx.state.ReadConfigFile(), ReadStatus::OpenFailed);
    EXPECT_TRUE(fx.state.HasUnsavedChanges());
}

} // namespace
} // namespace duskwheel
