// The lock that makes changes of data.cfg take turns: held by another
// descriptor or another process, it is waited for up to the bound and then
// refused with a reason; let go (or its holder killed), it is had again.

#include "config/file_lock.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace duskwheel {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// A child process that takes the lock of `path`, says so on a pipe, and
// holds it until it is killed or `holdFor` has passed.
class Holder {
  public:
    Holder(const std::string& path, std::chrono::milliseconds holdFor) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            LockAttempt held = LockFile(path, 0ms);
            const char said = held.Held() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t w = ::write(fds[1], &said, 1);
            ::usleep(static_cast<useconds_t>(holdFor.count() * 1000));
            ::_exit(0);
        }
        ::close(fds[1]);
        char said = 0;
        holding_ = pid_ > 0 && ::read(fds[0], &said, 1) == 1 && said == 'y';
        ::close(fds[0]);
    }
    ~Holder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool Holding() const { return holding_; }
    void Kill() {
        ::kill(pid_, SIGKILL);
        Wait();
    }

  private:
    void Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    bool holding_ = false;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(FileLock, AnotherDescriptorWaitsItsBoundThenIsRefused) {
    TempDir dir;
    const std::string path = dir.File("data.cfg");
    LockAttempt first = LockFile(path, 0ms);
    ASSERT_TRUE(first.Held()) << first.error;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("data.cfg.lock")));

    const auto start = std::chrono::steady_clock::now();
    const LockAttempt second = LockFile(path, 300ms);
    EXPECT_FALSE(second.Held());
    EXPECT_GE(SecondsSince(start), 0.3) << "gave up before its bound";
    EXPECT_NE(second.error.find("another program is changing " + path), std::string::npos)
        << second.error;
    EXPECT_NE(second.error.find(dir.File("data.cfg.lock")), std::string::npos) << second.error;

    first.lock.Release();
    const LockAttempt third = LockFile(path, 0ms);
    EXPECT_TRUE(third.Held()) << third.error;
}

TEST(FileLock, AnotherProcessHoldingItIsWaitedForThenRefused) {
    TempDir dir;
    const std::string path = dir.File("data.cfg");
    Holder holder(path, 60000ms);
    ASSERT_TRUE(holder.Holding());
    EXPECT_FALSE(LockFile(path, 200ms).Held());
    // The kernel lets go of a killed holder's lock: nothing stays locked for good.
    holder.Kill();
    const LockAttempt after = LockFile(path, 0ms);
    EXPECT_TRUE(after.Held()) << after.error;
}

TEST(FileLock, AHolderThatLetsGoWithinTheBoundIsWaitedFor) {
    TempDir dir;
    const std::string path = dir.File("data.cfg");
    Holder holder(path, 300ms);
    ASSERT_TRUE(holder.Holding());
    const auto start = std::chrono::steady_clock::now();
    const LockAttempt waited = LockFile(path, 10000ms);
    EXPECT_TRUE(waited.Held()) << waited.error;
    EXPECT_GE(SecondsSince(start), 0.1) << "had the lock while the holder held it";
}

// Every name of one file shares one lock: a link the user made to data.cfg
// and the file itself exclude each other.
TEST(FileLock, TheLockSitsBesideTheFileALinkLeadsTo) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    dir.Write("real/data.cfg", "towns");
    std::filesystem::create_symlink("real/data.cfg", dir.File("data.cfg"));
    EXPECT_EQ(LockPathFor(dir.File("data.cfg")), dir.File("real") + "/data.cfg.lock");
    LockAttempt viaLink = LockFile(dir.File("data.cfg"), 0ms);
    ASSERT_TRUE(viaLink.Held()) << viaLink.error;
    EXPECT_FALSE(LockFile(dir.File("real/data.cfg"), 0ms).Held());
    EXPECT_FALSE(std::filesystem::exists(dir.File("data.cfg.lock")));
}

// Something planted where the lock file goes is neither followed nor used.
TEST(FileLock, RefusesALockFileThatIsNotARegularFile) {
    TempDir dir;
    std::filesystem::create_symlink(dir.File("elsewhere"), dir.File("link.cfg.lock"));
    std::filesystem::create_directory(dir.File("folder.cfg.lock"));
    for (const char* name : {"link.cfg", "folder.cfg"}) {
        const LockAttempt attempt = LockFile(dir.File(name), 0ms);
        EXPECT_FALSE(attempt.Held()) << name;
        EXPECT_NE(attempt.error.find(dir.File(std::string(name) + ".lock")), std::string::npos)
            << name << ": " << attempt.error;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere")));
}

} // namespace
} // namespace duskwheel
