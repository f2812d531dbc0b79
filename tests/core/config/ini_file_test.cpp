/*
 * Tests IniFile, which holds the lines of a Windows-style settings file: built with a path it is
 * filled by Load and written by Save, and built empty it is filled by Parse and turned back into
 * bytes by ToBytes. Values are read as strings, integers or booleans, each with a default for the
 * caller to fall back on. Writing a value changes or adds only that one line, so comments, other
 * sections and the file's line breaks survive. Parsing what ToBytes produced gives the same values
 * and the same bytes back.
 */
#include "config/ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace duskwheel {
namespace {

using test::TempDir;

// A file that does not exist is not a failure: Load returns true and every read gives its default.
TEST(IniFile, MissingFileReadsAsDefaultsAndIsNoError) {
    TempDir dir;
    IniFile ini(dir.File("Duskwheel.ini"));
    EXPECT_TRUE(ini.Load());
    EXPECT_FALSE(ini.SectionExists("COM GPS"));
    EXPECT_EQ(ini.ReadString("COM GPS", "Port COM", "COM46"), "COM46");
    EXPECT_EQ(ini.ReadInteger("COM GPS", "Baud Rate", 10), 10);
    EXPECT_FALSE(ini.ReadBool("Display", "Display On", false));
    EXPECT_TRUE(ini.ReadBool("Display", "Display On", true));
    EXPECT_EQ(ini.ToBytes(), "");
}

// A file with no earlier style gets CR LF breaks and a blank line between sections, and true is
// written as 1.
TEST(IniFile, NewFileIsAPlainWindowsIniWithBlanksUnescaped) {
    TempDir dir;
    IniFile ini(dir.File("Duskwheel.ini"));
    ini.WriteString("COM GPS", "Port COM", "COM46");
    ini.WriteInteger("COM GPS", "Baud Rate", 10);
    ini.WriteBool("Display", "Display On", true);
    ini.WriteInteger("Display", "Alpha Blend Value", 200);
    ini.WriteInteger("Display", "Window position Top", -20);
    std::string why;
    ASSERT_TRUE(ini.Save(&why)) << why;
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "[COM GPS]\r\n"
                                         "Port COM=COM46\r\n"
                                         "Baud Rate=10\r\n"
                                         "\r\n"
                                         "[Display]\r\n"
                                         "Display On=1\r\n"
                                         "Alpha Blend Value=200\r\n"
                                         "Window position Top=-20\r\n");
}

TEST(IniFile, ReadsBackWhatItWrote) {
    TempDir dir;
    {
        IniFile ini(dir.File("a.ini"));
        ini.WriteString("COM GPS", "Port COM", "/dev/ttyUSB0");
        ini.WriteInteger("COM GPS", "Baud Rate", 13);
        ini.WriteBool("Display", "Fixed", true);
        ini.WriteBool("Display", "Always On Top", false);
        // The smallest 32-bit int, spelled this way because the literal 2147483648 does not fit an
        // int; it must survive the round trip.
        ini.WriteInteger("Display", "Window position Left", -2147483647 - 1);
        ASSERT_TRUE(ini.Save());
    }
    IniFile ini(dir.File("a.ini"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("COM GPS", "Port COM", "COM46"), "/dev/ttyUSB0");
    EXPECT_EQ(ini.ReadInteger("COM GPS", "Baud Rate", 10), 13);
    EXPECT_TRUE(ini.ReadBool("Display", "Fixed", false));
    EXPECT_FALSE(ini.ReadBool("Display", "Always On Top", true));
    EXPECT_EQ(ini.ReadInteger("Display", "Window position Left", 500), -2147483647 - 1);
}

TEST(IniFile, NamesIgnoreCaseAndSurroundingBlanks) {
    IniFile ini;
    // Blanks and tabs around the brackets, the key and the value are dropped, so "COM3 " reads as
    // COM3.
    ini.Parse("  [ com gps ]  \nport com = COM3 \n\tBAUD RATE\t=\t7\n");
    EXPECT_EQ(ini.ReadString("COM GPS", "Port COM", "x"), "COM3");
    EXPECT_EQ(ini.ReadInteger("COM GPS", "Baud Rate", 10), 7);
    EXPECT_TRUE(ini.ValueExists("Com Gps", "PORT COM"));
}

TEST(IniFile, FirstSectionAndFirstKeyWin) {
    IniFile ini;
    // The second Fixed of the first section and the whole second [Display] are ignored; the first
    // Fixed=1 gives true.
    ini.Parse("[Display]\nFixed=1\nFixed=0\n[Display]\nFixed=0\n");
    EXPECT_TRUE(ini.ReadBool("Display", "Fixed", false));
}

TEST(IniFile, KeysBelongToTheirOwnSectionOnly) {
    IniFile ini;
    // A key above any section header belongs to no section, and Fixed under [Other] must not be
    // found under [Display].
    ini.Parse("Fixed=1\n[Other]\nFixed=1\n[Display]\nAlpha Blend=1\n");
    EXPECT_FALSE(ini.ReadBool("Display", "Fixed", false));
    EXPECT_TRUE(ini.ReadBool("Display", "Alpha Blend", false));
}

TEST(IniFile, ValuesThatDoNotParseGiveTheDefault) {
    IniFile ini;
    // An integer is a whole decimal number within 32-bit int range, with at most one sign, after
    // trimming blanks; 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1, so both give the
    // default.
    ini.Parse("[D]\n"
              "a=12abc\n"
              "b=\n"
              "c=0x10\n"
              "d=2147483648\n"
              "e=-2147483649\n"
              "f=1.5\n"
              "g=true\n"
              "h= +42 \n"
              "i=-0\n"
              "j=--1\n"
              "k=+\n");
    EXPECT_EQ(ini.ReadInteger("D", "a", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "b", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "c", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "d", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "e", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "f", 200), 200);
    // "true" is not an integer, so ReadBool returns whichever default it is given.
    EXPECT_FALSE(ini.ReadBool("D", "g", false)); // booleans are integers
    EXPECT_TRUE(ini.ReadBool("D", "g", true));
    EXPECT_EQ(ini.ReadInteger("D", "h", 200), 42);
    EXPECT_EQ(ini.ReadInteger("D", "i", 200), 0);
    EXPECT_EQ(ini.ReadInteger("D", "j", 200), 200);
    EXPECT_EQ(ini.ReadInteger("D", "k", 200), 200);
}

TEST(IniFile, AnyNonZeroIntegerIsTrue) {
    IniFile ini;
    ini.Parse("[D]\na=2\nb=-1\nc=0\n");
    EXPECT_TRUE(ini.ReadBool("D", "a", false));
    EXPECT_TRUE(ini.ReadBool("D", "b", false));
    EXPECT_FALSE(ini.ReadBool("D", "c", true));
}

TEST(IniFile, QuotesAroundAValueAreRemovedOnReading) {
    IniFile ini;
    // Only a matching pair of double or single quotes is stripped; a lone quote stays, and an
    // empty pair is an empty value, not a missing one.
    ini.Parse("[S]\na=\"COM 4\"\nb='x'\nc=\"unbalanced\nd=\"\"\n");
    EXPECT_EQ(ini.ReadString("S", "a", ""), "COM 4");
    EXPECT_EQ(ini.ReadString("S", "b", ""), "x");
    EXPECT_EQ(ini.ReadString("S", "c", ""), "\"unbalanced");
    EXPECT_EQ(ini.ReadString("S", "d", "default"), "");
}

TEST(IniFile, ValuesThatWouldNotReadBackAreQuotedOrCleaned) {
    IniFile ini;
    // Leading and trailing blanks, outer quotes and line breaks would not survive reading back, so
    // ToBytes quotes the first two and turns each CR and LF of "a\r\nb" into a blank, giving "a
    // b".
    ini.WriteString("S", "blanks", " padded ");
    ini.WriteString("S", "quoted", "\"q\"");
    ini.WriteString("S", "lines", "a\r\nb");
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(back.ReadString("S", "blanks", ""), " padded ");
    EXPECT_EQ(back.ReadString("S", "quoted", ""), "\"q\"");
    EXPECT_EQ(back.ReadString("S", "lines", ""), "a  b");
    // Writing the cleaned value again yields the same bytes, so repeated saves are stable.
    EXPECT_EQ(back.ToBytes(), ini.ToBytes());
}

TEST(IniFile, WritingKeepsEverythingItDoesNotOwn) {
    IniFile ini;
    ini.Parse("; settings of Duskwheel\n"
              "[COM GPS]\n"
              "Port COM=COM1\n"
              "; the speed index\n"
              "Baud Rate=7\n"
              "\n"
              "[Mine]\n"
              "Colour=blue\n");
    // The key is matched ignoring case, and the existing line keeps its spelling "Port COM" while
    // its value is replaced.
    ini.WriteString("com gps", "port com", "COM9");
    // A new key goes after the last key of its section, before the blank line that ends it.
    ini.WriteInteger("COM GPS", "Extra", 5);
    // A new section is appended at the end of the file, after a blank line.
    ini.WriteBool("Display", "Fixed", true);
    EXPECT_EQ(ini.ToBytes(), "; settings of Duskwheel\n"
                             "[COM GPS]\n"
                             "Port COM=COM9\n"
                             "; the speed index\n"
                             "Baud Rate=7\n"
                             "Extra=5\n"
                             "\n"
                             "[Mine]\n"
                             "Colour=blue\n"
                             "\n"
                             "[Display]\n"
                             "Fixed=1\n");
}

TEST(IniFile, KeepsTheLineBreaksOfTheFile) {
    IniFile crlf;
    crlf.Parse("[A]\r\nx=1\r\n");
    crlf.WriteInteger("A", "y", 2);
    EXPECT_EQ(crlf.ToBytes(), "[A]\r\nx=1\r\ny=2\r\n");

    IniFile lf;
    // The last line had no break; once written it gets one in the file's LF style.
    lf.Parse("[A]\nx=1");
    lf.WriteInteger("A", "x", 3);
    EXPECT_EQ(lf.ToBytes(), "[A]\nx=3\n");
}

TEST(IniFile, ByteOrderMarksAreSkipped) {
    // One or more byte order marks before the first line are all skipped, and ToBytes writes none
    // back.
    for (const std::string boms :
         {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"}) {
        IniFile ini;
        ini.Parse(boms + "[COM GPS]\r\nPort COM=COM3\r\n");
        EXPECT_EQ(ini.ReadString("COM GPS", "Port COM", "COM46"), "COM3") << boms.size();
        // Saved once and read again, the same value comes back.
        IniFile back;
        back.Parse(ini.ToBytes());
        EXPECT_EQ(back.ReadString("COM GPS", "Port COM", "COM46"), "COM3") << boms.size();
        EXPECT_EQ(ini.ToBytes(), "[COM GPS]\r\nPort COM=COM3\r\n") << boms.size();
    }
}

// The first line break sets the style: a stray CR elsewhere does not turn a
// file of LF line breaks into one of CR LF, nor the other way round.
TEST(IniFile, TheFirstLineBreakSetsTheStyle) {
    struct Case {
        const char* file;
        const char* written;
    };
    // A lone CR also ends a line; a file with no break at all gets CR LF as a new file does; in
    // the last case both CRs before a break are dropped in a single save.
    const Case cases[] = {
        {"[A]\nx=1\ny=2\r\n", "[A]\nx=1\ny=2\n"},
        {"[A]\nx=1\ny=2\r", "[A]\nx=1\ny=2\n"},
        {"[A]\r\nx=1\ny=2\n", "[A]\r\nx=1\r\ny=2\r\n"},
        {"[A]", "[A]\r\n"},
        // Found by fuzzing: a line ending in two CRs lost the second only at
        // the second save.
        {"; c\n[\r\r\nx=1\r\r\r\n", "; c\n[\nx=1\n"},
    };
    for (const Case& c : cases) {
        IniFile ini;
        ini.Parse(c.file);
        EXPECT_EQ(ini.ToBytes(), c.written) << c.file;
    }
}

TEST(IniFile, EightBitValuesPassThrough) {
    IniFile ini;
    // A high byte that is not valid UTF-8 on its own is kept unchanged through writing and
    // reading.
    ini.WriteString("S", "k", "caf\xE9");
    IniFile back;
    back.Parse(ini.ToBytes());
    EXPECT_EQ(back.ReadString("S", "k", ""), "caf\xE9");
}

// A folder, a pipe or a device in the place of the file reads as unreadable
// (the settings then take their defaults), at once and without an exception.
TEST(IniFile, WhatIsNotAFileIsUnreadable) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.ini"));
    ASSERT_EQ(::mkfifo(dir.File("pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.ini"));
    for (const char* name : {"folder.ini", "pipe.ini", "zero.ini"}) {
        const std::string path = dir.File(name);
        // Each load runs through test::InChild, which must give 0: Load returned false and ToBytes
        // is empty.
        EXPECT_EQ(test::InChild([&path] {
                      IniFile ini(path);
                      return !ini.Load() && ini.ToBytes().empty() ? 0 : 1;
                  }),
                  0)
            << name;
    }
}

TEST(IniFile, FailedSaveLeavesThePreviousFileAndSaysWhy) {
    TempDir dir;
    dir.Write("Duskwheel.ini", "[Display]\r\nFixed=1\r\n");
    // A path whose folder is a plain file cannot be written.
    IniFile blocked(dir.File("Duskwheel.ini") + "/inner.ini");
    blocked.WriteBool("Display", "Fixed", false);
    std::string why;
    // The save must fail with a reason, and the existing file with the same name as the blocked
    // folder keeps its bytes.
    EXPECT_FALSE(blocked.Save(&why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "[Display]\r\nFixed=1\r\n");
}

TEST(IniFile, SaveReplacesTheFileWhole) {
    TempDir dir;
    dir.Write("Duskwheel.ini", "[Display]\r\nFixed=1\r\nAlpha Blend=1\r\n");
    IniFile ini(dir.File("Duskwheel.ini"));
    ASSERT_TRUE(ini.Load());
    // Only the Fixed line changes; the other lines keep their order and CR LF breaks.
    ini.WriteBool("Display", "Fixed", false);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("Duskwheel.ini"), "[Display]\r\nFixed=0\r\nAlpha Blend=1\r\n");
    // No temporary file named after the target is left once Save succeeds.
    EXPECT_FALSE(std::filesystem::exists(dir.File("Duskwheel.ini.tmp")));
}

} // namespace
} // namespace duskwheel
