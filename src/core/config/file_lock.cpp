#include "config/file_lock.h"

#include "config/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace duskwheel {

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void FileLock::Release() {
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file lets go of its lock.
        ::close(fd_);
        fd_ = -1;
    }
}

std::string LockPathFor(const std::string& path) {
    std::string target;
    return (ResolveWriteTarget(path, target) ? target : path) + ".lock";
}

LockAttempt LockFile(const std::string& path, std::chrono::milliseconds wait) {
    LockAttempt attempt;
    std::string target;
    if (!ResolveWriteTarget(path, target, &attempt.error)) {
        return attempt;
    }
    const std::string lockPath = target + ".lock";
    // Read-only is enough for flock, and lets a user lock a lock file that
    // another account (root, once) created. O_NOFOLLOW: a link planted in
    // its place is refused rather than followed to create a file elsewhere.
    const int fd =
        ::open(lockPath.c_str(),
               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        attempt.error = "cannot open the lock file " + lockPath + ": " +
                        (code == ELOOP ? "it is a symbolic link" : std::strerror(code));
        return attempt;
    }
    FileLock held(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        attempt.error = "cannot use the lock file " + lockPath + ": it is not a regular file";
        return attempt;
    }
    // Polled rather than blocking, so that the wait has an end without a
    // signal handler; the pause grows so that a long wait costs little.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    while (true) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            break;
        }
        const int code = errno;
        if (code == EINTR) {
            continue;
        }
        if (code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS) {
            break; // no locks here: go on unguarded, as before there were any
        }
        if (code != EWOULDBLOCK) {
            attempt.error = "cannot lock " + lockPath + ": " + std::strerror(code);
            return attempt;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            const auto seconds = std::chrono::duration<double>(wait).count();
            char waited[32];
            std::snprintf(waited, sizeof waited, "%g", seconds);
            attempt.error = "another program is changing " + path + " (it holds " + lockPath +
                            "; waited " + waited + " s)";
            return attempt;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(25));
    }
    attempt.lock = std::move(held);
    return attempt;
}

} // namespace duskwheel
