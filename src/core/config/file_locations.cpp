#include "config/file_locations.h"

#include "config/atomic_file.h"
#include "config/file_lock.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace duskwheel {

namespace fs = std::filesystem;

namespace {

std::string Join(const std::string& dir, const std::string& name) {
    return (fs::path(dir) / name).lexically_normal().string();
}

// ../share/duskwheel from the executable's folder, so an unpacked package
// finds its files whatever prefix it was unpacked under.
std::string SharedBeside(const std::string& exeDir) {
    return (fs::path(exeDir) / ".." / "share" / kAppFolderName).lexically_normal().string();
}

bool CopyIfMissing(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        return true; // the user's own, or a link the user made: never replaced
    }
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(from, bytes, &why)) {
        if (error != nullptr) {
            *error = "no default file " + from + " (" + why + ")";
        }
        return false;
    }
    // Whole or not at all, so a copy cut short never passes for the user's file.
    if (!WriteFileAtomically(to, bytes, &why)) {
        if (error != nullptr) {
            *error = "cannot copy " + from + " to " + to + " (" + why + ")";
        }
        return false;
    }
    return true;
}

} // namespace

FileLocations DecideFileLocations(const FileLocationInputs& in) {
    FileLocations out;
    if (!in.explicitDir.empty()) {
        out.mode = FileMode::Explicit;
        out.dataDir = in.explicitDir;
        out.configDir = in.explicitDir;
        // Pages written there link the style sheet beside them; the defaults
        // come from wherever this program's own files are.
        out.sharedDir = in.exeDirHasDataCfg ? in.exeDir : SharedBeside(in.exeDir);
        return out;
    }
    if (in.exeDirHasDataCfg && in.exeDirWritable) {
        out.mode = FileMode::Portable;
        out.dataDir = in.exeDir;
        out.configDir = in.exeDir;
        out.sharedDir = in.exeDir;
        return out;
    }
    out.mode = FileMode::PerUser;
    out.dataDir = Join(in.userDataHome, kAppFolderName);
    out.configDir = Join(in.userConfigHome, kAppFolderName);
    out.sharedDir = SharedBeside(in.exeDir);
    return out;
}

namespace {

std::string BaseDirectory(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    const std::string base = home != nullptr && home[0] == '/' ? home : "/";
    return Join(base, fallbackBelowHome);
}

} // namespace

FileLocationInputs FindFileLocationInputs(const std::string& exeDir,
                                          const std::string& explicitDir) {
    FileLocationInputs in;
    in.exeDir = exeDir;
    in.explicitDir = explicitDir;
    std::error_code ec;
    in.exeDirHasDataCfg = fs::is_regular_file(Join(exeDir, "data.cfg"), ec);
    in.exeDirWritable = ::access(exeDir.c_str(), W_OK | X_OK) == 0;
    in.userDataHome = BaseDirectory("XDG_DATA_HOME", ".local/share");
    in.userConfigHome = BaseDirectory("XDG_CONFIG_HOME", ".config");
    return in;
}

bool PrepareUserFiles(const FileLocations& where, std::string* error) {
    if (where.mode != FileMode::PerUser) {
        return true;
    }
    std::error_code ec;
    for (const std::string& dir : {where.dataDir, where.configDir}) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir, ec)) {
            if (error != nullptr) {
                *error = "cannot create the folder " + dir;
            }
            return false;
        }
    }
    // Under data.cfg's lock: a second program starting for the first time
    // must not copy the defaults over a town the first one just added.
    const std::string dataCfg = Join(where.dataDir, "data.cfg");
    const LockAttempt locked = LockFile(dataCfg, kConfigLockWait);
    if (!locked.Held()) {
        if (error != nullptr) {
            *error = locked.error;
        }
        return false;
    }
    bool ok = CopyIfMissing(Join(where.sharedDir, "data.cfg"), dataCfg, error);
    // The pages written into the data folder link style.css beside them.
    std::string styleError;
    const bool style = CopyIfMissing(Join(where.sharedDir, "style.css"),
                                     Join(where.dataDir, "style.css"), &styleError);
    if (ok && !style && error != nullptr) {
        *error = styleError;
    }
    return ok && style;
}

} // namespace duskwheel
