/*
 * Keeps the file as a list of lines, each holding its raw text and, for headers and entries, a
 * trimmed name and value. Parse fills the list, Load reads the file and calls Parse, and ToBytes
 * joins the stored texts with the remembered line break for Save. Lookups find the section header
 * first and then search only up to the next header. Writes rewrite one line's text or insert new
 * lines, so every line the program does not touch is written back exactly as read.
 */
#include "config/ini_file.h"

#include "config/atomic_file.h"
#include "location/coordinates.h"
#include "text/ascii.h"

#include <filesystem>
#include <system_error>

namespace duskwheel {

namespace {

std::string_view Trim(std::string_view s) {
    return TrimBlanks(s);
}

bool SameName(std::string_view a, std::string_view b) {
    return EqualsIgnoringAsciiCase(a, b);
}

// Two characters at least, so a lone quote is not taken as a quoted empty value; "a" and 'a' count
// as quoted, "a' does not.
bool IsQuoted(std::string_view v) {
    return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

// A value as it must stand in the file to read back as `value`.
std::string FileValue(std::string_view value) {
    std::string v(value);
    for (char& c : v) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    // Quoted when the reader would change the value: blanks at either end would be trimmed, and an
    // already quoted value would lose one pair. For example, " x" is written with quotes, the
    // reader strips them, and " x" comes back.
    const bool needsQuotes = !v.empty() && (IsBlank(v.front()) || IsBlank(v.back()) || IsQuoted(v));
    return needsQuotes ? "\"" + v + "\"" : v;
}

} // namespace

bool IniFile::ParseInteger(std::string_view text, std::int32_t& value) {
    const std::optional<int> read = ParseMachineInt(Trim(text));
    if (read) {
        value = *read;
    }
    return read.has_value();
}

void IniFile::Parse(std::string_view bytes) {
    lines_.clear();
    // Editors that add a byte-order mark to a file that already has one
    // leave several: every one is skipped, or the first section is lost.
    while (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // The first line break sets the style, so that a stray CR on one line
    // does not change the line ends of the whole file when it is saved.
    const std::size_t firstLf = bytes.find('\n');
    // With no LF at all, CR LF is used; an LF at the very start means plain LF. For example,
    // "a\r\nb\n" sets CR LF for every line written.
    crlf_ = firstLf == std::string_view::npos || (firstLf > 0 && bytes[firstLf - 1] == '\r');

    std::size_t pos = 0;
    // A last line without a break still becomes a line, and a final LF adds no empty one, so
    // "a\nb\n" gives two lines and is written back the same.
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) {
            end = bytes.size();
        }
        std::string_view text = bytes.substr(pos, end - pos);
        // Every CR before the break: one left over would pair with the LF
        // written after it and vanish only at the next save.
        while (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        pos = last ? bytes.size() : end + 1;

        Line line;
        line.text = std::string(text);
        const std::string_view t = Trim(text);
        // A header missing its ']' takes the rest of the line as its name. Comments, lines without
        // '=' and lines with an empty key stay Other and are kept only as text.
        if (t.starts_with('[')) {
            std::string_view name = t.substr(1);
            if (const std::size_t close = name.find(']'); close != std::string_view::npos) {
                name = name.substr(0, close);
            }
            line.kind = Kind::Section;
            line.name = std::string(Trim(name));
        } else if (!t.starts_with(';') && !t.starts_with('#')) {
            if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
                const std::string_view key = Trim(t.substr(0, eq));
                if (!key.empty()) {
                    line.kind = Kind::Entry;
                    line.name = std::string(key);
                    // The key ends at the first '=', so a value may itself contain '='.
                    line.value = std::string(Trim(t.substr(eq + 1)));
                }
            }
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniFile::ToBytes() const {
    const char* const br = crlf_ ? "\r\n" : "\n";
    std::string out;
    for (const Line& line : lines_) {
        out += line.text;
        out += br;
    }
    return out;
}

bool IniFile::Load(std::string* error) {
    lines_.clear();
    // Reset first, so a file that turns out to be missing is written later with CR LF.
    crlf_ = true;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path_, ec);
    // A failure to check is reported rather than taken as a missing file, which a later Save would
    // overwrite.
    if (ec) {
        if (error != nullptr) {
            *error = ec.message();
        }
        return false;
    }
    if (!exists) {
        return true;
    }
    std::string bytes;
    if (!ReadWholeFile(path_, bytes, error)) {
        return false;
    }
    Parse(bytes);
    return true;
}

bool IniFile::Save(std::string* error) const {
    return WriteFileAtomically(path_, ToBytes(), error);
}

std::ptrdiff_t IniFile::FindSection(std::string_view section) const {
    const std::string_view wanted = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, wanted)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

std::ptrdiff_t IniFile::FindEntry(std::ptrdiff_t sectionLine, std::string_view key) const {
    if (sectionLine < 0) {
        return -1;
    }
    const std::string_view wanted = Trim(key);
    // Only the first header of that name is searched. A negative index from a failed FindSection
    // gives -1, so lookups can chain FindSection into FindEntry.
    for (std::size_t i = static_cast<std::size_t>(sectionLine) + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section) {
            break;
        }
        if (lines_[i].kind == Kind::Entry && SameName(lines_[i].name, wanted)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(section) >= 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindEntry(FindSection(section), key) >= 0;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    const std::ptrdiff_t i = FindEntry(FindSection(section), key);
    if (i < 0) {
        return std::string(fallback);
    }
    std::string_view v = lines_[static_cast<std::size_t>(i)].value;
    if (IsQuoted(v)) {
        v = v.substr(1, v.size() - 2);
    }
    return std::string(v);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const std::ptrdiff_t i = FindEntry(FindSection(section), key);
    if (i < 0) {
        return fallback;
    }
    std::int32_t value = 0;
    // Text that does not parse, such as "yes", gives the fallback just as a missing key does.
    return ParseInteger(lines_[static_cast<std::size_t>(i)].value, value) ? value : fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // The fallback passes through ReadInteger as 1 or 0, so an unparsable value yields the given
    // bool.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string fileValue = FileValue(value);
    const std::string sectionName(Trim(section));
    const std::string keyName(Trim(key));

    std::ptrdiff_t header = FindSection(sectionName);
    if (const std::ptrdiff_t i = FindEntry(header, keyName); i >= 0) {
        Line& line = lines_[static_cast<std::size_t>(i)];
        line.value = fileValue;
        // Rebuilt from the stored name, so the key keeps the spelling it had in the file, while
        // any blanks around '=' are dropped.
        line.text = line.name + "=" + fileValue;
        return;
    }

    Line entry;
    entry.kind = Kind::Entry;
    entry.name = keyName;
    entry.value = fileValue;
    entry.text = keyName + "=" + fileValue;

    if (header < 0) {
        // A blank line separates the new section unless the file is empty or already ends in a
        // blank line.
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) {
            lines_.push_back(Line{});
        }
        Line head;
        head.kind = Kind::Section;
        head.name = sectionName;
        head.text = "[" + sectionName + "]";
        lines_.push_back(std::move(head));
        lines_.push_back(std::move(entry));
        return;
    }
    // After the last key of the section, before the blank lines and comments
    // that separate it from the next one.
    std::size_t at = static_cast<std::size_t>(header) + 1;
    for (std::size_t i = at; i < lines_.size() && lines_[i].kind != Kind::Section; ++i) {
        if (lines_[i].kind == Kind::Entry) {
            at = i + 1;
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace duskwheel
