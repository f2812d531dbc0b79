// data.cfg: whatever the reader accepts, the writer writes so that it reads
// back; written, read and written again, the bytes are the same.

#include "config/config_file.h"
#include "fuzz_check.h"
#include "state/program_state.h"

#include <cstdint>

using namespace duskwheel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ParsedConfig parsed = ParseConfig(bytes);
    const std::string transcript = parsed.transcript;
    const bool complete = parsed.status == ParseStatus::Complete;

    // What the reading kept, even up to a failing line, is what a save writes.
    ProgramState state;
    state.ApplyConfig(std::move(parsed));
    const std::string once =
        SerializeConfig(state.Conventions, state.TownList, state.TownSelected, state.Verbose);

    ParsedConfig again = ParseConfig(once);
    fuzz::Check(again.status == ParseStatus::Complete, "a written file reads back",
                "line " + std::to_string(again.errorLine) + ": " + again.errorReason);
    ProgramState back;
    back.ApplyConfig(std::move(again));
    fuzz::Check(back.TownList.size() == state.TownList.size(), "every town reads back");
    fuzz::Check(back.TownSelected == state.TownSelected && back.Verbose == state.Verbose,
                "the selection and the switch read back");
    const std::string twice =
        SerializeConfig(back.Conventions, back.TownList, back.TownSelected, back.Verbose);
    fuzz::Check(twice == once, "written twice, the bytes are the same");

    // The transcript of a file read whole reads as a configuration file too.
    if (complete) {
        const ParsedConfig echo = ParseConfig(transcript);
        fuzz::Check(echo.status == ParseStatus::Complete, "the transcript reads",
                    "line " + std::to_string(echo.errorLine) + ": " + echo.errorReason);
    }
    return 0;
}
