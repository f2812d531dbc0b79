// What the program reads and writes when the files are not what they seem:
// folders, pipes and devices in place of a file, links the user set up,
// restricted permissions, another program saving at the same time, a full
// disk.

#include "config/atomic_file.h"
#include "config/file_lock.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace duskwheel {
namespace {

using test::InChild;
using test::LimitFileSize;
using test::TempDir;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

TEST(ReadWholeFile, ReadsOnlyRegularFilesAndNeverBlocks) {
    TempDir dir;
    dir.Write("plain", "bytes\r\n");
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    std::filesystem::create_symlink("plain", dir.File("link"));
    std::filesystem::create_symlink("missing", dir.File("dangling"));
    {
        // A sparse file far larger than any real data.cfg.
        const int fd = ::open(dir.File("huge").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{256} << 20), 0);
        ::close(fd);
    }
    struct Case {
        const char* name;
        bool readable;
    };
    const Case cases[] = {
        {"plain", true}, {"link", true},      {"folder", false}, {"pipe", false},
        {"zero", false}, {"dangling", false}, {"huge", false},   {"missing", false},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        const bool readable = c.readable;
        EXPECT_EQ(InChild([&] {
                      std::string bytes = "stale";
                      const bool ok = ReadWholeFile(path, bytes);
                      if (ok != readable) {
                          return 1;
                      }
                      return ok && bytes != "bytes\r\n" ? 2 : 0;
                  }),
                  0)
            << c.name;
    }
}

TEST(WriteFileAtomically, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        const std::string path = dir.File("data.cfg");
        dir.Write("data.cfg", "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string why;
        ASSERT_TRUE(WriteFileAtomically(path, "new", &why)) << why;
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(dir.Read("data.cfg"), "new");
    }
    // A new file gets what the user's umask allows, as any program's would.
    const mode_t old = ::umask(027);
    ASSERT_TRUE(WriteFileAtomically(dir.File("fresh.html"), "page"));
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.File("fresh.html")), mode_t{0640});
}

// A file the user made read-only stays as it is, as it would for a program
// that opens it for writing.
TEST(WriteFileAtomically, LeavesAWriteProtectedFileAlone) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not hold for root";
    }
    TempDir dir;
    const std::string path = dir.File("data.cfg");
    dir.Write("data.cfg", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const WriteResult result = WriteFileAtomically(path, "new", WriteOptions{});
    EXPECT_EQ(result.failure, WriteFailure::Open) << result.reason;
    EXPECT_EQ(dir.Read("data.cfg"), "old");
    EXPECT_EQ(ModeOf(path), mode_t{0444});
    EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(WriteFileAtomically, WritesThroughSymbolicLinksToTheirTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "real" / "deeper");
    dir.Write("real/deeper/data.cfg", "old");
    ASSERT_EQ(::chmod(dir.File("real/deeper/data.cfg").c_str(), 0600), 0);
    // A relative link to a relative link; and an absolute link.
    std::filesystem::create_symlink("deeper/data.cfg", dir.File("real/hop.cfg"));
    std::filesystem::create_symlink("real/hop.cfg", dir.File("data.cfg"));
    std::filesystem::create_symlink(dir.File("real/deeper/data.cfg"), dir.File("absolute.cfg"));

    std::string why;
    ASSERT_TRUE(WriteFileAtomically(dir.File("data.cfg"), "via two links", &why)) << why;
    EXPECT_TRUE(IsLink(dir.File("data.cfg")));
    EXPECT_TRUE(IsLink(dir.File("real/hop.cfg")));
    EXPECT_EQ(dir.Read("real/deeper/data.cfg"), "via two links");
    EXPECT_EQ(ModeOf(dir.File("real/deeper/data.cfg")), mode_t{0600});

    ASSERT_TRUE(WriteFileAtomically(dir.File("absolute.cfg"), "via one link", &why)) << why;
    EXPECT_TRUE(IsLink(dir.File("absolute.cfg")));
    EXPECT_EQ(dir.Read("real/deeper/data.cfg"), "via one link");

    // A link whose target does not exist yet: the target is created.
    std::filesystem::create_symlink("real/new.cfg", dir.File("dangling.cfg"));
    ASSERT_TRUE(WriteFileAtomically(dir.File("dangling.cfg"), "created", &why)) << why;
    EXPECT_TRUE(IsLink(dir.File("dangling.cfg")));
    EXPECT_EQ(dir.Read("real/new.cfg"), "created");

    // Nothing but the files themselves is left in either folder.
    EXPECT_EQ(dir.Names().size(), 4u); // real, and the three links
    std::size_t inReal = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "real")) {
        inReal += e.path().filename().string().starts_with(".") ? 100 : 1;
    }
    EXPECT_EQ(inReal, 3u); // deeper, hop.cfg, new.cfg
}

// A link someone else planted in a folder they may write to is not followed
// (the save would replace whatever file of the user's it names); a link the
// user or root made is, as before. Changing a link's owner needs root.
constexpr uid_t kNobody = 65534;

TEST(WriteFileAtomically, FollowsOnlyLinksOfTheUserOrRoot) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    TempDir dir;
    dir.Write("precious", "the user's own file");
    std::filesystem::create_symlink(dir.File("precious"), dir.File("planted"));
    ASSERT_EQ(::lchown(dir.File("planted").c_str(), kNobody, kNobody), 0);
    // The user's own link leading to the planted one is no way round it.
    std::filesystem::create_symlink("planted", dir.File("own-to-planted"));

    for (const char* name : {"planted", "own-to-planted"}) {
        const WriteResult result =
            WriteFileAtomically(dir.File(name), "overwritten", WriteOptions{});
        EXPECT_EQ(result.failure, WriteFailure::Link) << name;
        EXPECT_NE(result.reason.find("not following the symbolic link " + dir.File("planted") +
                                     ": it belongs to nobody (uid 65534)"),
                  std::string::npos)
            << name << ": " << result.reason;
        EXPECT_EQ(WriteFailureText(dir.File(name), result).rfind("File open error ", 0), 0u);
        // Nor is the lock of data.cfg taken through it.
        EXPECT_FALSE(LockFile(dir.File(name), std::chrono::milliseconds(0)).Held()) << name;
    }
    EXPECT_EQ(dir.Read("precious"), "the user's own file");
    EXPECT_TRUE(IsLink(dir.File("planted")));
    EXPECT_EQ(dir.Names().size(), 3u) << "a temporary or lock file was left";

    // Run as another user: its own link and root's are followed.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    dir.Write("nobodys", "old");
    ASSERT_EQ(::chown(dir.File("nobodys").c_str(), kNobody, kNobody), 0);
    std::filesystem::create_symlink("nobodys", dir.File("roots-link"));
    const std::string folder = dir.Dir();
    EXPECT_EQ(InChild([&folder] {
                  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                      return 1;
                  }
                  std::filesystem::create_symlink("nobodys", folder + "/own-link");
                  for (const char* name : {"/own-link", "/roots-link"}) {
                      std::string why;
                      if (!WriteFileAtomically(folder + name, name, &why)) {
                          return 2;
                      }
                      if (test::ReadFile(folder + "/nobodys") != name) {
                          return 3;
                      }
                  }
                  return 0;
              }),
              0);
    EXPECT_TRUE(IsLink(dir.File("own-link")));
    EXPECT_TRUE(IsLink(dir.File("roots-link")));
}

// A pipe or a device where the file should be is left alone: replacing it
// would break what the user set up (and as root could replace a device).
TEST(WriteFileAtomically, RefusesToReplaceWhatIsNotARegularFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", dir.File("to-pipe"));
    std::filesystem::create_directory(dir.File("folder"));
    for (const char* name : {"pipe", "to-pipe", "folder"}) {
        std::string why;
        EXPECT_FALSE(WriteFileAtomically(dir.File(name), "bytes", &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("pipe")));
    EXPECT_TRUE(IsLink(dir.File("to-pipe")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(dir.Names().size(), 3u); // no temporary file left behind
}

TEST(WriteFileAtomically, AnyNameTheFolderTakesCanBeWritten) {
    TempDir dir;
    const std::string longest(255, 'p'); // the longest name of most file systems
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(dir.File(longest), "page", &why)) << why;
    EXPECT_EQ(dir.Read(longest), "page");
    ASSERT_TRUE(WriteFileAtomically(dir.File("x"), "short", &why)) << why;
    // Names with UTF-8 letters are cut, if at all, between whole characters.
    const std::string accents = "Montr\xC3\xA9"
                                "al_\xC3\xA9t\xC3\xA9_Ao\xC3\xBBt2008.html";
    ASSERT_TRUE(WriteFileAtomically(dir.File(accents), "page", &why)) << why;
    EXPECT_EQ(dir.Names().size(), 3u);
}

TEST(WriteFileAtomically, AFailedWriteKeepsThePreviousFile) {
    TempDir dir;
    const std::string previous(2000, 'o');
    dir.Write("data.cfg", previous);
    const std::string path = dir.File("data.cfg");
    EXPECT_EQ(InChild([&] {
                  LimitFileSize(4096);
                  std::string why;
                  if (WriteFileAtomically(path, std::string(100000, 'n'), &why)) {
                      return 1;
                  }
                  return why.empty() ? 2 : 0;
              }),
              0);
    EXPECT_EQ(dir.Read("data.cfg"), previous);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.cfg"});
}

// Two programs saving the same file in a loop while a third reads it: no save
// reports a failure, and every reading sees one whole version, never a part.
TEST(WriteFileAtomically, ConcurrentSavesNeverFailNorShowAPartialFile) {
    TempDir dir;
    const std::string path = dir.File("data.cfg");
    auto version = [](char c) { return std::string(48 * 1024, c); };
    dir.Write("data.cfg", version('0'));
    constexpr int kRounds = 150;
    pid_t writers[2];
    int statuses[2] = {-1, -1};
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) {
                failures += WriteFileAtomically(path, version(static_cast<char>('a' + w))) ? 0 : 1;
            }
            ::_exit(failures > 100 ? 100 : failures);
        }
    }
    int reads = 0;
    int partial = 0;
    while (statuses[0] < 0 || statuses[1] < 0) {
        std::string bytes;
        const bool ok = ReadWholeFile(path, bytes);
        ++reads;
        if (!ok || (bytes != version('0') && bytes != version('a') && bytes != version('b'))) {
            ++partial;
        }
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (statuses[w] < 0 && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) {
                statuses[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 200;
            }
        }
    }
    EXPECT_EQ(statuses[0], 0) << "failed saves of the first writer";
    EXPECT_EQ(statuses[1], 0) << "failed saves of the second writer";
    EXPECT_EQ(partial, 0) << "of " << reads << " readings";
    const std::string last = dir.Read("data.cfg");
    EXPECT_TRUE(last == version('a') || last == version('b'));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.cfg"});
}

} // namespace
} // namespace duskwheel
