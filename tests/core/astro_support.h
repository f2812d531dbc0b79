#pragma once
// Shared by the Sun, Qibla, Moon and Hijri tests: the reference state reporting
// into a recording sink, the reference tables and golden reports of
// tests/data, and Latin-1 expected lines written in UTF-8.

#include "test_support.h"

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace duskwheel::test {

// The reference state (Paris) with its report going to a recording sink, on
// or off. Reports are compared with a decimal point.
struct ReportingState {
    RecordingSink sink;
    ProgramState state = ReferenceState();
    explicit ReportingState(int verbose = 1) {
        std::setlocale(LC_NUMERIC, "C");
        state.Sink = &sink;
        state.Verbose = verbose;
    }
    void Town(const TownData& town) {
        state.TownList = {town};
        state.NumberOfTowns = 1;
        state.ApplyTown(0);
    }
};

// A table's rows: one a line, fields separated by blanks; lines starting with
// '#' are the table's source and notes.

struct TableRow {
    int line = 0; // in the file, for failure messages
    std::vector<std::string> fields;
    double Real(std::size_t i) const { return std::stod(fields.at(i)); }
    int Int(std::size_t i) const { return std::stoi(fields.at(i)); }
};

inline std::vector<TableRow> ReadTable(const std::string& relativePath) {
    std::ifstream in(std::string(DUSKWHEEL_TEST_DATA_DIR) + "/" + relativePath);
    std::vector<TableRow> rows;
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        ++n;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        TableRow row{n, {}};
        for (std::string f; fields >> f;) {
            row.fields.push_back(f);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A golden report of tests/data, Latin-1, one line a line.
inline std::vector<std::string> GoldenLines(const std::string& relativePath) {
    std::ifstream in(std::string(DUSKWHEEL_TEST_DATA_DIR) + "/" + relativePath, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// "2008-12-21" and "12:00:00" as numbers.
struct DateTimeFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
inline DateTimeFields ParseDateTime(const std::string& date, const std::string& time) {
    DateTimeFields f;
    std::sscanf(date.c_str(), "%d-%d-%d", &f.year, &f.month, &f.day);
    std::sscanf(time.c_str(), "%d:%d:%d", &f.hour, &f.minute, &f.second);
    return f;
}

// The report's Latin-1 bytes of a text written in UTF-8 in the test source, so
// that expected lines read as the user sees them ("à", "°", "é").
inline std::string Latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const auto c2 = static_cast<unsigned char>(utf8[i + 1]);
            out += static_cast<char>(((c & 0x1F) << 6) | (c2 & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace duskwheel::test
