// POSIX calls rather than streams: a stream can neither refuse a pipe before
// blocking on it nor fsync, and it turns a read error into an exception.

#include "config/atomic_file.h"

#include "config/latin1.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace duskwheel {

namespace {

std::string Errno(int code) {
    return std::strerror(code);
}

// Closes a descriptor on every way out of a function.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now; the result of close() tells whether buffered data made it.
    int Close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::string DirName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "nobody (uid 65534)", or the number alone when the system has no name for it.
std::string UserText(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::string buffer(4096, '\0');
    const std::string number = "uid " + std::to_string(uid);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return std::string(found->pw_name) + " (" + number + ")";
    }
    return number;
}

// The file a path finally names: symbolic links followed one by one (a
// relative target counts from the link's own folder), so that the temporary
// file lands beside the real file and the rename replaces it, not the link.
// Only links of the user or of root are followed: anyone who may write in a
// folder may plant a link there, and a save through it would replace a file
// of the user's (or, run as root, any file) that the link's owner could not.
bool ResolveLinks(std::string path, std::string& target, std::string& why, bool& refused) {
    refused = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            refused = true;
            why = "not following the symbolic link " + path + ": it belongs to " +
                  UserText(st.st_uid) + ", not to you or root";
            return false;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0) {
            why = "cannot follow the link " + path + ": " + Errno(errno);
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        path = link.starts_with('/') ? link : DirName(path) + "/" + link;
    }
    why = "too many symbolic links from " + path;
    return false;
}

// ".<start of the name>.XXXXXX": short enough to fit wherever the final name
// fits, recognisable should a crash ever leave one behind. The name is cut
// between whole UTF-8 characters.
std::string TemporaryName(const std::string& name, std::mt19937_64& random) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::size_t keep = std::min<std::size_t>(name.size(), 16);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    std::string tmp = "." + name.substr(0, keep) + ".";
    for (int i = 0; i < 6; ++i) {
        tmp += kLetters[random() % (sizeof kLetters - 1)];
    }
    return tmp;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error) {
    bytes.clear();
    auto fail = [&](const std::string& why) {
        bytes.clear();
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    // Look before opening: opening a device can have effects of its own (a
    // serial line raises its control lines), and a pipe would wait for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return fail(Errno(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(KindOf(st.st_mode));
    }
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        return fail(Errno(errno));
    }
    // What was opened may have been swapped in after the look.
    if (::fstat(fd.Get(), &st) != 0) {
        return fail(Errno(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(KindOf(st.st_mode));
    }
    const std::string tooLarge =
        "larger than " + std::to_string(kMaxReadBytes >> 20) + " MB: not a file of this program";
    if (static_cast<unsigned long long>(st.st_size) > kMaxReadBytes) {
        return fail(tooLarge);
    }
    // One byte more than the size, so that the end shows in the first pass.
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == bytes.size()) {
            // The file grew since fstat: read on, within the limit.
            if (have > kMaxReadBytes) {
                return fail(tooLarge);
            }
            bytes.resize(std::min(kMaxReadBytes + 1, have * 2));
        }
        const ssize_t n = ::read(fd.Get(), bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(Errno(errno));
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    if (have > kMaxReadBytes) {
        return fail(tooLarge);
    }
    return true;
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const WriteOptions& options) {
    auto failed = [](WriteFailure kind, std::string why) {
        return WriteResult{kind, std::move(why)};
    };
    std::string target;
    std::string why;
    bool refused = false;
    if (!ResolveLinks(path, target, why, refused)) {
        return failed(refused ? WriteFailure::Link : WriteFailure::Open, why);
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        return failed(WriteFailure::Open,
                      "cannot replace " + target + ": it is " + KindOf(old.st_mode));
    }
    // The rename below would pass over a file the user protected from
    // writing; opening it for writing would not, and neither does this.
    if (replacing && ::access(target.c_str(), W_OK) != 0) {
        return failed(WriteFailure::Open, "cannot replace " + target + ": " + Errno(errno));
    }

    const std::string folder = DirName(target);
    std::mt19937_64 random{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()};
    std::string tmp;
    int created = -1;
    for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
        tmp = folder + "/" + TemporaryName(BaseName(target), random);
        // 0666 before the umask, as any new file of the user's; the mode of
        // a file being replaced is put back below.
        created = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (created < 0 && errno != EEXIST) {
            return failed(WriteFailure::Open,
                          "cannot create a temporary file in " + folder + ": " + Errno(errno));
        }
    }
    if (created < 0) {
        return failed(WriteFailure::Open, "cannot create a temporary file in " + folder);
    }
    Fd fd(created);
    auto abandon = [&](const std::string& what) {
        const int code = errno;
        ::unlink(tmp.c_str());
        return failed(WriteFailure::Write, what + ": " + Errno(code));
    };
    if (replacing) {
        // The owner first: changing it may clear the set-id bits the mode restores.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd.Get(), old.st_uid, old.st_gid);
        }
        if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) {
            return abandon("cannot give " + target + " its permissions");
        }
    }
    if (!WriteAll(fd.Get(), bytes)) {
        return abandon("cannot write " + target);
    }
    if (options.durable && ::fsync(fd.Get()) != 0) {
        return abandon("cannot write " + target);
    }
    if (fd.Close() != 0) {
        return abandon("cannot write " + target);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        return abandon("cannot replace " + target);
    }
    if (options.durable) {
        // The new name on the disk too. The file is in place by now, so a
        // failure here is not reported: it would say the save failed when
        // every reader already sees the new file.
        Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.Get() >= 0) {
            ::fsync(dir.Get());
        }
    }
    return {};
}

bool ResolveWriteTarget(const std::string& path, std::string& target, std::string* error) {
    std::string why;
    bool refused = false;
    if (ResolveLinks(path, target, why, refused)) {
        return true;
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    const WriteResult result = WriteFileAtomically(path, bytes, WriteOptions{});
    if (!result && error != nullptr) {
        *error = result.reason;
    }
    return static_cast<bool>(result);
}

std::string FileErrorText(std::string_view heading, std::string_view path,
                          std::string_view reason) {
    std::string text = std::string(heading) + " " + Utf8ToLatin1(path);
    if (!reason.empty()) {
        text += " (" + Utf8ToLatin1(reason) + ")";
    }
    return text;
}

std::string WriteFailureText(std::string_view path, const WriteResult& written) {
    const bool created = written.failure == WriteFailure::Write;
    return FileErrorText(created ? "File write error" : "File open error", path, written.reason);
}

} // namespace duskwheel
