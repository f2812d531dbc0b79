#pragma once
// Where the program's files live. Two ways of running:
//  - portable: the executable's folder holds a data.cfg and may be written
//    (the build folder, an unpacked folder): every file lies beside the
//    executable, the shared files (style.css, the help page) too;
//  - per user: anything else (an installed package under /usr): the user's
//    own files go to the XDG base directories, data.cfg, read_echo.cfg and the
//    written pages to $XDG_DATA_HOME/duskwheel, Duskwheel.ini to
//    $XDG_CONFIG_HOME/duskwheel, while the shared files stay in
//    ../share/duskwheel beside the executable's folder, where the defaults
//    for a first start are taken from.
// A folder given explicitly (the command line's --dir) wins over both.

#include <string>

namespace duskwheel {

enum class FileMode {
    Portable, // beside the executable
    PerUser,  // XDG data and config folders
    Explicit, // a folder the caller named
};

// What the decision reads; the caller finds these out (Qt's QStandardPaths
// gives the two base folders).
struct FileLocationInputs {
    std::string exeDir;            // folder of the running executable
    bool exeDirHasDataCfg = false; // a regular data.cfg lies there
    bool exeDirWritable = false;
    std::string explicitDir;    // --dir; empty when not given
    std::string userDataHome;   // $XDG_DATA_HOME or ~/.local/share
    std::string userConfigHome; // $XDG_CONFIG_HOME or ~/.config
};

struct FileLocations {
    FileMode mode = FileMode::Portable;
    std::string dataDir;   // data.cfg, read_echo.cfg, the written pages (and their style.css)
    std::string configDir; // Duskwheel.ini
    std::string sharedDir; // the installed defaults: data.cfg, style.css, help/help.html
};

inline constexpr const char* kAppFolderName = "duskwheel";

FileLocations DecideFileLocations(const FileLocationInputs& in);

// The inputs as this process finds them: the executable's folder as given,
// data.cfg and the right to write there, and the XDG base directories from
// the environment by freedesktop.org's rules
// ($XDG_DATA_HOME, else $HOME/.local/share; $XDG_CONFIG_HOME, else $HOME/.config;
// a relative value is ignored).
FileLocationInputs FindFileLocationInputs(const std::string& exeDir,
                                          const std::string& explicitDir = {});

// The user's folders for a per-user run: creates them and, where the user has
// none yet, copies the shared default data.cfg and the pages' style.css
// into the data folder. Files the user has are never replaced. False, with a
// reason, when a folder cannot be made or a default cannot be copied (the
// program then reports the missing data.cfg as it would anyway).
bool PrepareUserFiles(const FileLocations& where, std::string* error = nullptr);

} // namespace duskwheel
