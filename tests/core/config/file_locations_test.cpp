// Where the files live: portable beside the executable, per user in the XDG
// folders, or in a folder named on the command line; and the first start of
// a per-user run.

#include "config/file_locations.h"
#include "core/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

namespace duskwheel {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

struct FolderCase {
    const char* what;
    bool hasDataCfg;
    bool writable;
    const char* explicitDir;
    FileMode mode;
    const char* dataDir;
    const char* configDir;
    const char* sharedDir;
};

TEST(FileLocations, TheRuleAsATable) {
    const FolderCase cases[] = {
        {"build or unpacked folder", true, true, "", FileMode::Portable, "/opt/dw/bin",
         "/opt/dw/bin", "/opt/dw/bin"},
        {"installed: read-only folder with a data.cfg", true, false, "", FileMode::PerUser,
         "/home/u/.local/share/duskwheel", "/home/u/.config/duskwheel", "/opt/dw/share/duskwheel"},
        {"writable folder without data.cfg", false, true, "", FileMode::PerUser,
         "/home/u/.local/share/duskwheel", "/home/u/.config/duskwheel", "/opt/dw/share/duskwheel"},
        {"--dir wins over a portable folder", true, true, "/tmp/towns", FileMode::Explicit,
         "/tmp/towns", "/tmp/towns", "/opt/dw/bin"},
        {"--dir wins over an installed program", false, false, "/tmp/towns", FileMode::Explicit,
         "/tmp/towns", "/tmp/towns", "/opt/dw/share/duskwheel"},
    };
    // Every row starts from fresh inputs, so nothing set for one case carries into the next.
    for (const FolderCase& c : cases) {
        FileLocationInputs in;
        in.exeDir = "/opt/dw/bin";
        in.exeDirHasDataCfg = c.hasDataCfg;
        in.exeDirWritable = c.writable;
        in.explicitDir = c.explicitDir;
        in.userDataHome = "/home/u/.local/share";
        // The trailing slash is deliberate: the expected configDir is /home/u/.config/duskwheel,
        // so joining must not leave a doubled or dangling separator.
        in.userConfigHome = "/home/u/.config/";
        const FileLocations where = DecideFileLocations(in);
        // Streaming c.what labels a failure with its row's description, since all rows run inside
        // one test.
        EXPECT_EQ(where.mode, c.mode) << c.what;
        EXPECT_EQ(where.dataDir, c.dataDir) << c.what;
        EXPECT_EQ(where.configDir, c.configDir) << c.what;
        EXPECT_EQ(where.sharedDir, c.sharedDir) << c.what;
    }
}

// Builds a fake installation under a temporary root: usr/bin as the executable's folder without a
// data.cfg, defaults in usr/share/duskwheel, and no home folders yet. That combination sends
// DecideFileLocations to PerUser with dataDir and configDir still absent.
class FirstStart : public ::testing::Test {
  protected:
    FirstStart() {
        fs::create_directories(root.Path() / "usr/bin");
        fs::create_directories(root.Path() / "usr/share/duskwheel");
        // The CRLF ending lets the later read-back show the copy is byte for byte, with no
        // line-ending translation.
        root.Write("usr/share/duskwheel/data.cfg", "default towns\r\n");
        root.Write("usr/share/duskwheel/style.css", "table.tb {}\n");
        FileLocationInputs in;
        in.exeDir = root.File("usr/bin");
        in.userDataHome = root.File("home/.local/share");
        in.userConfigHome = root.File("home/.config");
        where = DecideFileLocations(in);
    }
    TempDir root;
    FileLocations where;
};

TEST_F(FirstStart, CopiesTheDefaultsIntoNewUserFolders) {
    ASSERT_EQ(where.mode, FileMode::PerUser);
    std::string why;
    // The user's umask says who may read the copies, as for any new file.
    const mode_t umask = ::umask(077);
    const bool prepared = PrepareUserFiles(where, &why);
    ::umask(umask);
    ASSERT_TRUE(prepared) << why;
    EXPECT_EQ(ReadFile(root.File("home/.local/share/duskwheel/data.cfg")), "default towns\r\n");
    EXPECT_EQ(ReadFile(root.File("home/.local/share/duskwheel/style.css")), "table.tb {}\n");
    EXPECT_EQ(fs::status(root.Path() / "home/.local/share/duskwheel/data.cfg").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The config folder must exist after preparation even though no file is copied into it.
    EXPECT_TRUE(fs::is_directory(root.Path() / "home/.config/duskwheel"));
    // Nothing half-copied is left behind: the copies and data.cfg's lock file.
    std::set<std::string> names;
    // Names go into a set so the comparison ignores directory order; any leftover temporary file
    // would appear as an extra name.
    for (const auto& entry : fs::directory_iterator(root.Path() / "home/.local/share/duskwheel")) {
        names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, (std::set<std::string>{"data.cfg", "data.cfg.lock", "style.css"}));
}

// The user's own data.cfg exists before the first run; both runs must succeed and leave it and the
// packaged default unchanged.
TEST_F(FirstStart, NeverReplacesTheUsersOwnFiles) {
    fs::create_directories(root.Path() / "home/.local/share/duskwheel");
    root.Write("home/.local/share/duskwheel/data.cfg", "my towns\r\n");
    ASSERT_TRUE(PrepareUserFiles(where));
    ASSERT_TRUE(PrepareUserFiles(where)); // and a second start changes nothing
    EXPECT_EQ(ReadFile(root.File("home/.local/share/duskwheel/data.cfg")), "my towns\r\n");
    EXPECT_EQ(ReadFile(root.File("usr/share/duskwheel/data.cfg")), "default towns\r\n");
}

// With the default data.cfg gone, preparation must fail, name the missing file in its message and
// create no user copy.
TEST_F(FirstStart, SaysWhenTheDefaultsAreMissing) {
    fs::remove(root.Path() / "usr/share/duskwheel/data.cfg");
    std::string why;
    EXPECT_FALSE(PrepareUserFiles(where, &why));
    EXPECT_NE(why.find("data.cfg"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(root.Path() / "home/.local/share/duskwheel/data.cfg"));
}

TEST_F(FirstStart, SaysWhenTheUserFolderCannotBeMade) {
    // A file where the data folder's parent should be.
    fs::create_directories(root.Path() / "home/.local");
    // A regular file at home/.local/share blocks creating the duskwheel folder beneath it.
    root.Write("home/.local/share", "not a folder");
    std::string why;
    EXPECT_FALSE(PrepareUserFiles(where, &why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}

// In Explicit mode preparation succeeds without creating any of the three folders, even though
// none of them exists.
TEST(FileLocations, OtherModesPrepareNothing) {
    TempDir dir;
    FileLocations where{FileMode::Explicit, dir.File("missing/data"), dir.File("missing/cfg"),
                        dir.File("missing/share")};
    EXPECT_TRUE(PrepareUserFiles(where));
    EXPECT_FALSE(fs::exists(dir.Path() / "missing"));
}

// The environment as a test sets it, put back afterwards.
class ScopedEnv {
  public:
    // The old value is copied into a std::string because a later setenv may invalidate the pointer
    // getenv returned. A null value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Restores the saved value, or removes the variable if it was not set before.
    ~ScopedEnv() {
        if (had_) {
            ::setenv(name_, old_.c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Copying is deleted so the restore in the destructor runs only once per scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The first block shows fallbacks: unset XDG_DATA_HOME gives HOME/.local/share, and a relative
// XDG_CONFIG_HOME is ignored in favour of HOME/.config. Its scopes end before the second block,
// where absolute XDG values are used as given, the newly written data.cfg is detected and the
// given folder still gives Explicit mode.
TEST(FileLocations, FindsTheXdgFoldersAndTheExecutablesFolder) {
    TempDir dir;
    {
        ScopedEnv home("HOME", "/home/amina");
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
        const FileLocationInputs in = FindFileLocationInputs(dir.Dir(), "");
        EXPECT_EQ(in.userDataHome, "/home/amina/.local/share");
        EXPECT_EQ(in.userConfigHome, "/home/amina/.config");
        EXPECT_FALSE(in.exeDirHasDataCfg);
        EXPECT_TRUE(in.exeDirWritable);
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/srv/data");
        ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
        dir.Write("data.cfg", "towns");
        const FileLocationInputs in = FindFileLocationInputs(dir.Dir(), "/given");
        EXPECT_EQ(in.userDataHome, "/srv/data");
        EXPECT_EQ(in.userConfigHome, "/srv/config");
        EXPECT_TRUE(in.exeDirHasDataCfg);
        EXPECT_EQ(in.explicitDir, "/given");
        EXPECT_EQ(DecideFileLocations(in).mode, FileMode::Explicit);
    }
}

} // namespace
} // namespace duskwheel
