// data.cfg and read_echo.cfg on disk: read, parse, apply, then tell the user;
// and the state serialised back. The file format itself is config_file.cpp.

#include "astro/formatters.h"
#include "astro/time_zones.h"
#include "config/atomic_file.h"
#include "config/config_file.h"
#include "config/file_lock.h"
#include "config/latin1.h"
#include "config/record_checks.h"
#include "state/program_state.h"

#include <cerrno>
#include <iterator>
#include <span>
#include <sys/stat.h>
#include <utility>

namespace duskwheel {

namespace {

// The towns whose zone this system's database does not know (an old name, a
// typing slip, an older tzdata): told once, in one message. The name stays in
// the town, so the file keeps it, and the town's clock is its whole-hour
// fields until the database knows the zone.
std::string UnknownZonesText(const TownDataArray& towns) {
    std::string text;
    for (const TownData& town : towns) {
        if (!town.Zone.empty() && !IsKnownZone(town.Zone)) {
            text += (text.empty() ? "" : "\n") + std::string("Unknown time zone \"") + town.Zone +
                    "\" for " + TownLabel(town) + ": its times use the town's own time zone (" +
                    std::to_string(town.TimeZone) + ") and daylight-saving fields";
        }
    }
    return text;
}

} // namespace

ReadStatus ProgramState::ApplyConfig(ParsedConfig parsed) {
    if (parsed.changesState) {
        townApplied_ = false;
    }
    for (std::size_t i = 0; i < Conventions.size(); ++i) {
        const ConventionLines& lines = parsed.conventions[i];
        lines.ApplyTo(Conventions[i]);
        ConventionsRead[i] = lines.hasName && lines.hasParameters && lines.hasOffsets;
    }
    if (const std::optional<CountLine>& count = parsed.count) {
        NumberOfTowns = count->numberOfTowns;
        TownSelected = count->townSelected;
        Verbose = count->verbose;
        TownList = std::move(parsed.towns);
    } else {
        TownList.insert(TownList.end(), std::make_move_iterator(parsed.towns.begin()),
                        std::make_move_iterator(parsed.towns.end()));
    }
    // What the file holds now, also when it stopped early: only what the
    // user changes after this counts as unsaved.
    savedConfig_.Remember(Conventions, TownList);

    if (parsed.status == ParseStatus::ReadError) {
        return ReadStatus::ReadError;
    }
    if (static_cast<long long>(TownList.size()) != NumberOfTowns) {
        return ReadStatus::CountMismatch;
    }
    if (TownSelected < 0 || TownSelected >= NumberOfTowns) {
        return ReadStatus::SelectionOutOfRange;
    }
    ApplyTown(TownSelected);
    return ReadStatus::Ok;
}

ReadStatus ProgramState::ReadConfigFile() {
    const std::string path = DataCfgPath();
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, text, &why)) {
        // A missing file needs no reason; a folder or a device in its place does.
        struct stat st {};
        const bool missing = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
        ShowError(FileErrorText("File open error", path, missing ? "" : why), "Error");
        return ReadStatus::OpenFailed;
    }

    StopPredicate escape;
    if (HostUi != nullptr) {
        escape = [host = HostUi] { return host->IsEscapeDown(); };
    }
    ParsedConfig parsed = ParseConfig(text, escape);
    // The transcript is a by-product of the reading: when it cannot be
    // written the user hears of it, and the towns are read all the same.
    // Written whole or not at all, it never leaves an empty or cut file.
    const WriteResult echo =
        WriteFileAtomically(EchoPath(), parsed.transcript, WriteOptions{.durable = false});
    if (echo.failure == WriteFailure::Open) {
        ShowError("read_echo.cfg file open error", "Error");
    } else if (echo.failure == WriteFailure::Link) {
        // Nothing is wrong with the file itself: say which link was not followed.
        ShowError("read_echo.cfg file open error (" + Utf8ToLatin1(echo.reason) + ")", "Error");
    } else if (echo.failure == WriteFailure::Write) {
        ShowError("read_echo.cfg file write error", "Error");
    }

    const std::vector<std::string> warnings = std::move(parsed.warnings);
    const int errorLine = parsed.errorLine;
    const std::string errorReason = std::move(parsed.errorReason);
    const ReadStatus status = ApplyConfig(std::move(parsed));
    for (const std::string& warning : warnings) {
        ShowError(warning, "Read config file Error");
    }
    if (const std::string unknown = UnknownZonesText(TownList); !unknown.empty()) {
        ShowError(unknown, "Read config file Error");
    }
    switch (status) {
    case ReadStatus::ReadError:
        ShowError("ReadError !!! " + Utf8ToLatin1(path) + ", line " + std::to_string(errorLine) +
                      ": " + errorReason,
                  "Error");
        return status;
    case ReadStatus::CountMismatch:
        ShowError("Number of towns does not match NTowns", "Error");
        return status;
    default:
        break;
    }
    // The counts agree: the lists of convention names show what was read.
    if (HostUi != nullptr) {
        HostUi->ConventionListsChanged();
    }
    if (status == ReadStatus::SelectionOutOfRange) {
        ShowError(TownList.empty() ? "The file " + Utf8ToLatin1(path) + " holds no towns"
                                   : std::string("Selected town out of range"),
                  "Error");
        return status;
    }
    if (Verbose != 0) {
        const TownData& town = TownList[static_cast<std::size_t>(TownSelected)];
        Report("Lieu actuel : ");
        Report("Lieu : " + town.Country + ", " + town.Name);
        Report("latitude=" + FormatDegrees(CurrentLatitude) +
               "   longitude=" + FormatDegrees(CurrentLongitude));
        Report("Convention " + std::to_string(CurrentConvention));
    }
    return status;
}

namespace {

// The first record the reader would refuse, named for the user; empty when
// every record can be written and read back.
std::string UnwritableRecord(std::span<const DuskwheelConfigStruct, kConventionCount> conventions,
                             const TownDataArray& towns) {
    for (std::size_t i = 0; i < conventions.size(); ++i) {
        if (const FieldProblems p = CheckConvention(conventions[i]); !p.empty()) {
            return "convention " + std::to_string(i) + ": " + ProblemsText(p);
        }
    }
    for (std::size_t i = 0; i < towns.size(); ++i) {
        if (const FieldProblems p = CheckTown(towns[i]); !p.empty()) {
            return "town " + std::to_string(i) + " (" + TownLabel(towns[i]) +
                   "): " + ProblemsText(p);
        }
    }
    return {};
}

} // namespace

bool ProgramState::WriteConfigFile() {
    const std::string path = DataCfgPath();
    // A file the reader would refuse would stop every later start: keep the
    // previous file instead.
    if (const std::string bad = UnwritableRecord(Conventions, TownList); !bad.empty()) {
        // The record's names are Latin-1 already: only the path is converted.
        ShowError("File write error " + Utf8ToLatin1(path) + " (" + bad +
                      "); the previous file is unchanged",
                  "Error");
        return false;
    }
    const std::string out = SerializeConfig(Conventions, TownList, TownSelected, Verbose);
    if (TownList.empty()) {
        ShowError("Invalid number of towns", "Read config file Error");
    }
    const WriteResult written = WriteFileAtomically(path, out, WriteOptions{});
    if (!written) {
        ShowError(WriteFailureText(path, written) + "; the previous file is unchanged", "Error");
        return false;
    }
    savedConfig_.Remember(Conventions, TownList);
    return true;
}

bool ProgramState::SaveConfigFile() {
    const std::string path = DataCfgPath();
    const LockAttempt locked = LockFile(path, kConfigLockWait);
    if (!locked.Held()) {
        ShowError(FileErrorText("File open error", path) + ": " + Utf8ToLatin1(locked.error) +
                      "; the previous file is unchanged",
                  "Error");
        return false;
    }
    return WriteConfigFile();
}

} // namespace duskwheel
