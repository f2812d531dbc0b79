// data.cfg and read_echo.cfg on disk: read, parse, apply, then tell the user;
// and the state serialised back. The file format itself is config_file.cpp.

#include "astro/primitives.h"
#include "config/atomic_file.h"
#include "config/config_file.h"
#include "state/program_state.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace duskwheel {

ReadStatus ProgramState::ApplyConfig(ParsedConfig parsed) {
    if (parsed.changesState) {
        townApplied_ = false;
    }
    for (std::size_t i = 0; i < Conventions.size(); ++i) {
        parsed.conventions[i].ApplyTo(Conventions[i]);
    }
    if (const CountLine* count = parsed.LastCountLine()) {
        NumberOfTowns = count->numberOfTowns;
        TownSelected = count->townSelected;
        Verbose = count->verbose;
        TownList = std::move(parsed.towns);
    } else {
        TownList.insert(TownList.end(), std::make_move_iterator(parsed.towns.begin()),
                        std::make_move_iterator(parsed.towns.end()));
    }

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
    if (!ReadWholeFile(path, text)) {
        ShowError("File open error " + path, "Error");
        return ReadStatus::OpenFailed;
    }
    std::ofstream echo(EchoPath(), std::ios::binary | std::ios::trunc);
    if (!echo) {
        ShowError("read_echo.cfg file open error", "Error");
        return ReadStatus::EchoOpenFailed;
    }

    StopPredicate escape;
    if (HostUi != nullptr) {
        escape = [host = HostUi] { return host->IsEscapeDown(); };
    }
    ParsedConfig parsed = ParseConfig(text, escape);
    echo << parsed.transcript;
    echo.close();

    const std::vector<ConfigWarning> warnings = std::move(parsed.warnings);
    const ReadStatus status = ApplyConfig(std::move(parsed));
    for (const ConfigWarning& warning : warnings) {
        ShowError(warning.text, "Read config file Error");
    }
    switch (status) {
    case ReadStatus::ReadError:
        ShowError("ReadError !!! " + path, "Error");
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
        ShowError("Selected town out of range", "Error");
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

bool ProgramState::WriteConfigFile() {
    const std::string path = DataCfgPath();
    const std::string out = SerializeConfig(Conventions, TownList, TownSelected, Verbose);
    if (TownList.empty()) {
        ShowError("Invalid number of towns", "Read config file Error");
    }
    std::string why;
    if (!WriteFileAtomically(path, out, &why)) {
        // A file that could not even be created is an open error; anything later a write error.
        const bool opened = why.rfind("cannot create", 0) != 0;
        ShowError(std::string(opened ? "File write error " : "File open error ") + path + " (" +
                      why + "); the previous file is unchanged",
                  "Error");
        return false;
    }
    return true;
}

} // namespace duskwheel
