// Duskwheel.ini: any bytes parse; written and read again they keep their
// values and bytes; a value the program writes reads back as written.

#include "config/ini_file.h"
#include "config/ini_settings.h"
#include "fuzz_check.h"

#include <cstdint>
#include <cstring>

using namespace duskwheel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input: the file, then after a NUL byte a value to write.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view value;
    if (const std::size_t nul = input.find('\0'); nul != std::string_view::npos) {
        value = input.substr(nul + 1);
        input = input.substr(0, nul);
    }

    IniFile file;
    file.Parse(input);
    const std::string once = file.ToBytes();
    IniFile back;
    back.Parse(once);
    fuzz::Check(back.ToBytes() == once, "written twice, the bytes are the same");
    fuzz::Check(SettingsFromIni(back) == SettingsFromIni(file), "every setting reads back");

    std::string expected(value);
    for (char& c : expected) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    std::int32_t number = 0;
    if (!value.empty()) {
        std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
    }
    file.WriteString("COM GPS", "Port COM", value);
    file.WriteInteger("Display", "Alpha Blend Value", number);
    file.WriteBool("Display", "Fixed", (number & 1) != 0);
    IniFile written;
    written.Parse(file.ToBytes());
    fuzz::Check(written.ReadString("COM GPS", "Port COM", "\x01") == expected,
                "a written text reads back");
    fuzz::Check(written.ReadInteger("Display", "Alpha Blend Value", ~number) == number,
                "a written integer reads back");
    fuzz::Check(written.ReadBool("Display", "Fixed", (number & 1) == 0) == ((number & 1) != 0),
                "a written switch reads back");
    fuzz::Check(written.ToBytes() == file.ToBytes(), "a written file is stable");
    return 0;
}
