#pragma once
// Reading and replacing the program's files (data.cfg, read_echo.cfg,
// Duskwheel.ini, the calendar pages) so that what the user set up survives:
// only regular files are read, and a file is replaced whole or not at all,
// keeping its permissions and the symbolic links that lead to it. A link is
// followed for writing only when the user or root made it, so that a link
// planted in a shared folder cannot point a save at another user's file.

#include <cstddef>
#include <string>
#include <string_view>

namespace duskwheel {

// Far above any real file of the program (a data.cfg of 100,000 towns is
// about 9 MB), low enough that a wrong path cannot exhaust memory.
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

// The whole of a regular file, following symbolic links. A folder, a named
// pipe, a device or a file larger than kMaxReadBytes is refused without
// reading a byte and without waiting: false, with a short reason in `error`
// (when given) and `bytes` left empty.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

enum class WriteFailure {
    None,
    Open,  // nothing could be created: the previous file was not touched
    Write, // the temporary file could not be written or put in place
    Link,  // a symbolic link on the way belongs to another user: nothing was touched
};

struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    std::string reason; // a short reason, UTF-8 like the path, when failure is not None
    explicit operator bool() const { return failure == WriteFailure::None; }
};

struct WriteOptions {
    // Waits until the bytes and the new name are on the disk before
    // returning, so a crash or power loss right after a save leaves the new
    // file. A transcript that is rewritten at every start can skip it.
    bool durable = true;
};

// Replaces the file at `path` with `bytes`: a temporary file of a short,
// unique name is written in the target's folder and renamed over it once
// complete, so a reader (even another program saving at the same moment)
// sees the old file or the new one, never a part of either. A symbolic link
// is followed and its target replaced; the link stays. A link owned by
// anyone but the user running the program or root is not followed (a Link
// failure), as the kernel's protected-symlinks rule has it for shared
// folders, but in every folder: the program cannot tell who else may write
// there. The new file keeps the
// permissions (and, where allowed, the owner) of the one it replaces; a new
// file gets those the umask allows. A target that exists but is not a
// regular file (a folder, a pipe, a device), or one the user may not write
// to, is left alone and is an Open failure. On any failure the previous file is unchanged and no
// temporary file remains.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const WriteOptions& options);
// The same, durable; false on failure with the reason in `error` (when given).
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// The file a write to `path` replaces: `path` itself, or where its symbolic
// links lead, followed as WriteFileAtomically follows them. False, with the
// reason in `error` (when given), for a link it would not follow.
bool ResolveWriteTarget(const std::string& path, std::string& target, std::string* error = nullptr);

// A file error as the user reads it: "<heading> <path>", then " (<reason>)"
// when there is one. Paths and reasons come from the file system in UTF-8;
// the message is Latin-1 like every text the program shows.
std::string FileErrorText(std::string_view heading, std::string_view path,
                          std::string_view reason = {});
// The message of a failed write: "File open error" when nothing could be
// created (or a link was not followed), "File write error" when the writing
// itself failed.
std::string WriteFailureText(std::string_view path, const WriteResult& written);

} // namespace duskwheel
