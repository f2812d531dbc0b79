#include "state/about.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace duskwheel {
namespace {

class AboutTest : public ::testing::Test {
  protected:
    void SetUp() override { std::setlocale(LC_NUMERIC, "C"); }
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
};

TEST_F(AboutTest, AboutBoxText) {
    const std::string text = AboutText();
    EXPECT_TRUE(text.starts_with("Duskwheel v1.4\n"
                                 "\n"
                                 "Logiciel de calcul de la position du soleil\n"
                                 "et des heures de pri\xE8res muslumanes\n"
                                 "\n"))
        << text;
    EXPECT_TRUE(text.ends_with("V1.4")) << text;
    // Name and version, blank, two lines of description, blank, two lines
    // asking for prayers, blank, the credit line.
    std::size_t lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 9u);
    EXPECT_NE(text.find("pri\xE8res et vos invocations"), std::string::npos);
}

TEST_F(AboutTest, VersionFollowsTheUsersDecimalSeparator) {
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    EXPECT_EQ(VersionText(), "1,4");
    EXPECT_TRUE(AboutText().starts_with("Duskwheel v1,4\n"));
    EXPECT_TRUE(AboutText().ends_with("V1,4"));
    EXPECT_EQ(VersionCheckAddress("https://example.org/dw"),
              "https://example.org/dw/checkversion.php?pcversion=1,4");
    EXPECT_NE(NoUpdateServiceText("Duskwheel.ini").find("Duskwheel v1,4 is running."),
              std::string::npos);
    // A header is no place for the user's separator.
    EXPECT_EQ(UserAgent().substr(0, 14), "Duskwheel/1.4 ");
}

TEST_F(AboutTest, UpdateCheckAddress) {
    EXPECT_EQ(VersionCheckAddress("http://127.0.0.1:9000/"),
              "http://127.0.0.1:9000/checkversion.php?pcversion=1.4");
    EXPECT_EQ(VersionCheckAddress(""), "");
}

// The page tells where the settings file really is (an installed program
// keeps it in the user's configuration folder, not beside itself), in the
// Latin-1 the window shows.
TEST_F(AboutTest, WithoutAnUpdateServiceThePageNamesTheSettingsFile) {
    const std::string text = NoUpdateServiceText("/home/l\xC3\xA9"
                                                 "a/.config/duskwheel/Duskwheel.ini");
    EXPECT_TRUE(text.starts_with("Duskwheel v1.4 is running.\n")) << text;
    EXPECT_NE(text.find("\"Version Service\" of the section [Internet] of "
                        "/home/l\xE9"
                        "a/.config/duskwheel/Duskwheel.ini, while the program is closed."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("program's folder"), std::string::npos) << text;
}

TEST_F(AboutTest, AnUpdateServiceThatIsNoAddressIsNamed) {
    const std::string text = BadUpdateServiceText("ftp:nowhere");
    EXPECT_NE(text.find("\"ftp:nowhere\""), std::string::npos) << text;
    EXPECT_NE(text.find("key \"Version Service\""), std::string::npos) << text;
    EXPECT_NE(text.find("not a web address"), std::string::npos) << text;
}

} // namespace
} // namespace duskwheel
