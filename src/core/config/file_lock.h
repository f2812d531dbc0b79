#pragma once
// An advisory lock shared by every program that changes a file: the command
// line and the desktop program take it around each change of data.cfg, so
// that two of them changing it at once take turns instead of the last
// rename silently undoing the other's change. Readers do not take it: each
// save renames a whole new file into place, so a reader sees one version or
// the other.
//
// The lock is flock(2) on a lock file beside the file it guards
// ("data.cfg.lock"). The lock file stays: removing it would let a program
// that opened it before the removal and one that creates it anew both hold
// "the" lock. flock belongs to the open file, not the process, so two
// descriptors of one process exclude each other as two programs do, and the
// lock goes with the descriptor, even when the program is killed.

#include <chrono>
#include <string>

namespace duskwheel {

struct LockAttempt;

// What a program waits for the lock of data.cfg before giving up: far more
// than any save takes (reading, checking and writing a file of thousands of
// towns is milliseconds; a slow disk's sync a second or two), short enough
// that a user is not left wondering.
inline constexpr std::chrono::milliseconds kConfigLockWait{5000};

class FileLock {
  public:
    FileLock() = default; // holds nothing
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    // Lets go of the lock now rather than at destruction.
    void Release();

  private:
    friend LockAttempt LockFile(const std::string& path, std::chrono::milliseconds wait);
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct LockAttempt {
    FileLock lock;     // held when the lock was had
    std::string error; // UTF-8, when not held: why, for the user
    bool Held() const { return lock.Held(); }
};

// The lock file that guards `path`: beside the file a save through `path`
// replaces, so that every name leading to one file (a link the user made)
// shares one lock.
std::string LockPathFor(const std::string& path);

// Takes the lock guarding `path`, waiting at most `wait` for another holder
// to let go. The lock file is made (with the permissions the umask allows)
// when missing; a symbolic link, a folder or anything else that is not a
// regular file in its place is refused, as is a link to `path` that belongs
// to another user. A file system without locks lets the caller go on: the
// lock then guards nothing, as it did before there was one.
LockAttempt LockFile(const std::string& path, std::chrono::milliseconds wait);

} // namespace duskwheel
