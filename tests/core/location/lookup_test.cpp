/*
 * Tests for the town lookup from request to answer. A request is built from country, town, time
 * zone, DST and convention, turned into a query for the one-line service or for Nominatim, and
 * placed in a service address. The returned page is reduced to text, read as four items or mapped
 * from a Nominatim reply, and handed to LocationPanels. The panel holds the last place found, the
 * label that explains the answer and the texts for "Use Answer". Number formatting follows
 * LC_NUMERIC, so the fixture resets it to "C" before each test, and the one test that switches to
 * a comma locale sets it back.
 */
#include "astro/formatters.h"
#include "location/coordinate_search.h"
#include "location/html_text.h"
#include "location/lookup_answer.h"
#include "location/lookup_request.h"
#include "location/nominatim.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <string>
#include <vector>

namespace duskwheel {
namespace {

class LookupTest : public ::testing::Test {
  protected:
    // Run before each test so that no locale left by an earlier test can turn points into commas.
    void SetUp() override { std::setlocale(LC_NUMERIC, "C"); }
};

// A one-line service's page reaching the town window: into the report, then
// its answer into the panel, as the window hands them over.
bool PageArrives(LocationPanels& panels, std::string_view page, ReportSink& report) {
    // The page is written to the report before it is parsed, so even a refused page is recorded.
    // The return value is ApplyLookupAnswer's, which is true only when the panel takes a new
    // place.
    ReportLookupPage(page, report);
    return panels.ApplyLookupAnswer(ParseLookupAnswer(page));
}

// What a web service makes of a query: keys and values, percent-decoded.
std::map<std::string, std::string> DecodeQuery(const std::string& query) {
    // Each "%XX" becomes the byte with that hex value. A '%' without two characters after it is
    // kept as it is, and '+' stays '+' rather than turning into a space.
    const auto decode = [](const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    std::map<std::string, std::string> values;
    std::size_t pos = 0;
    // The loop runs while pos is at most the size, so an empty part after a trailing '&' still
    // becomes the key "" with an empty value. The key-count checks below would therefore notice
    // any stray separator.
    while (pos <= query.size()) {
        std::size_t amp = query.find('&', pos);
        if (amp == std::string::npos) {
            amp = query.size();
        }
        const std::string pair = query.substr(pos, amp - pos);
        const std::size_t eq = pair.find('=');
        // A key repeated later in the query overwrites the earlier one. A pair without '=' gets an
        // empty value.
        values[decode(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        pos = amp + 1;
    }
    return values;
}

TEST_F(LookupTest, SetRequestBuildsTheServiceText) {
    const LookupRequest paris = MakeLookupRequest("France", "Paris", 1, 1, 2);
    // The request text keeps names raw, with spaces unencoded. For plain ASCII names without
    // special characters, the query matches it exactly.
    EXPECT_EQ(LookupRequestText(paris), "paysinput=France&villeinput=Paris&adresseinput=Paris&"
                                        "Timezoneinput=1&DSTinput=1&ConventionSelected=2");
    EXPECT_EQ(LookupRequestQuery(paris), LookupRequestText(paris));
    EXPECT_EQ(LookupRequestText(MakeLookupRequest("USA", "New York", -5, 0, 0)),
              "paysinput=USA&villeinput=New York&adresseinput=New York&"
              "Timezoneinput=-5&DSTinput=0&ConventionSelected=0");
}

// A name must come back from the decoded query exactly as it was. Spaces become %20 and '&'
// becomes %26, and '+' becomes %2B so no server reads it as a space. A Latin-1 byte is sent as its
// UTF-8 bytes, percent-encoded.
TEST_F(LookupTest, NamesReachTheServiceIntact) {
    struct Case {
        const char* country;
        const char* town;
        const char* encodedTown;
        const char* townOnTheWire; // what the service decodes, UTF-8
    };
    const Case cases[] = {
        {"France", "Saint-Denis & Co", "Saint-Denis%20%26%20Co", "Saint-Denis & Co"},
        {"Canada",
         "Montr\xE9"
         "al",
         "Montr%C3%A9al",
         "Montr\xC3\xA9"
         "al"},
        {"A=B", "x+y/z?#%", "x%2By%2Fz%3F%23%25", "x+y/z?#%"},
        // A name that looks like more of the request stays one value.
        {"France", "Paris&Timezoneinput=zz", "Paris%26Timezoneinput%3Dzz",
         "Paris&Timezoneinput=zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.town);
        const LookupRequest request = MakeLookupRequest(c.country, c.town, 1, 1, 2);
        const std::string query = LookupRequestQuery(request);
        EXPECT_NE(query.find(std::string("villeinput=") + c.encodedTown + "&"), std::string::npos)
            << query;
        const auto values = DecodeQuery(query);
        // Six keys prove that a name containing '&' or '=' did not add parameters of its own.
        EXPECT_EQ(values.size(), 6u);
        EXPECT_EQ(values.at("paysinput"), c.country);
        EXPECT_EQ(values.at("villeinput"), c.townOnTheWire);
        EXPECT_EQ(values.at("adresseinput"), c.townOnTheWire);
        EXPECT_EQ(values.at("Timezoneinput"), "1");
        EXPECT_EQ(values.at("ConventionSelected"), "2");

        const auto nominatim = DecodeQuery(NominatimQuery(request));
        // The five Nominatim keys are format, addressdetails, country, city and limit.
        EXPECT_EQ(nominatim.size(), 5u);
        EXPECT_EQ(nominatim.at("addressdetails"), "1");
        EXPECT_EQ(nominatim.at("country"), c.country);
        EXPECT_EQ(nominatim.at("city"), c.townOnTheWire);
    }
}

// Edited text is sent as typed. Only spaces, Latin-1 bytes (as UTF-8) and a '%' not followed by
// two hex digits are encoded. So "100%" becomes "100%25", a valid escape such as "%41" passes
// through, and '&' and '=' still separate the pairs.
TEST_F(LookupTest, EditedRequestsAreSentAsTyped) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"paysinput=France&villeinput=Lyon&adresseinput=Lyon 3e&Timezoneinput=1&DSTinput=1&"
         "ConventionSelected=2",
         "paysinput=France&villeinput=Lyon&adresseinput=Lyon%203e&Timezoneinput=1&DSTinput=1&"
         "ConventionSelected=2"},
        // A time zone that is not a number: no longer the request's shape.
        {"paysinput=France&villeinput=Lyon&adresseinput=Lyon&Timezoneinput=one&DSTinput=1&"
         "ConventionSelected=2",
         "paysinput=France&villeinput=Lyon&adresseinput=Lyon&Timezoneinput=one&DSTinput=1&"
         "ConventionSelected=2"},
        {"ville=Saint \xC9tienne&x=%41", "ville=Saint%20%C3%89tienne&x=%41"},
        {"100%", "100%25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedLookupQuery(c.typed), c.sent) << c.typed;
    }
}

// A typed text in the request's form asks Nominatim for its country and
// town, read as a web server reads a query; any other text is a free search.
TEST_F(LookupTest, TypedNominatimQueries) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    // When a key is repeated, the first value is used: France, not Spain. DecodeQuery above keeps
    // the last, so these tests check the expected text directly.
    const Case cases[] = {
        {"paysinput=France&villeinput=Lyon&adresseinput=Lyon&Timezoneinput=1&DSTinput=1&"
         "ConventionSelected=2",
         "format=jsonv2&addressdetails=1&country=France&city=Lyon&limit=1"},
        {"villeinput=Saint \xC9tienne",
         "format=jsonv2&addressdetails=1&country=&city=Saint%20%C3%89tienne&limit=1"},
        {"paysinput=France&paysinput=Spain&villeinput=Lyon",
         "format=jsonv2&addressdetails=1&country=France&city=Lyon&limit=1"},
        {"Lyon, France", "format=jsonv2&addressdetails=1&q=Lyon%2C%20France&limit=1"},
        {"a&b=c", "format=jsonv2&addressdetails=1&q=a%26b%3Dc&limit=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypedNominatimQuery(c.typed), c.sent) << c.typed;
    }
}

// Four blank-separated items are read from the first line of text: status, accuracy, latitude,
// longitude. Leading blank lines, extra blanks and anything after the end of that line are
// ignored. Too few items on that line give MissingItem, even when the fourth is on the next line.
// A fifth item, a comma decimal, nan, or a status too large for an int give NotANumber. Latitude
// beyond 90 or longitude beyond 180 gives OffTheEarth.
TEST_F(LookupTest, AnswerLineIsReadWholeOrNotAtAll) {
    struct Case {
        const char* page;
        LookupAnswerError error;
        LookupAnswer answer;
    };
    // The two HTML pages show that the item count is checked before the values. A single unbroken
    // word gives MissingItem, while the same page with spaces has enough items and fails on the
    // first one as NotANumber.
    const Case cases[] = {
        {"200 6 48.8566 2.3522", LookupAnswerError::None, {200, 6, 48.8566, 2.3522}},
        {"  200   6\t48.8566  -2.3522\r\n<p>footer</p>",
         LookupAnswerError::None,
         {200, 6, 48.8566, -2.3522}},
        {"200 6 48.8566 2.3522  \n", LookupAnswerError::None, {200, 6, 48.8566, 2.3522}},
        {"\r\n 200 6 48.8566 2.3522", LookupAnswerError::None, {200, 6, 48.8566, 2.3522}},
        {"602 0 0 0", LookupAnswerError::None, {602, 0, 0, 0}},
        {"200 4 1.0E-5 -179.5", LookupAnswerError::None, {200, 4, 1e-5, -179.5}},
        {"", LookupAnswerError::MissingItem, {}},
        {"200 6 48.8566", LookupAnswerError::MissingItem, {}},
        {"200 6 48.8566\n2.3522", LookupAnswerError::MissingItem, {}},
        {"200 6 48,8566 2,3522", LookupAnswerError::NotANumber, {}},
        {"200 6 48.8566 2.3522 extra", LookupAnswerError::NotANumber, {}},
        {"200 six 48.8566 2.3522", LookupAnswerError::NotANumber, {}},
        {"<html><head><title>404 Not Found</title></head></html>",
         LookupAnswerError::MissingItem,
         {}},
        {"<html> <head> <title>404 Not Found</title></head></html>",
         LookupAnswerError::NotANumber,
         {}},
        {"200 6 nan 2.3522", LookupAnswerError::NotANumber, {}},
        {"99999999999 6 48.8566 2.3522", LookupAnswerError::NotANumber, {}},
        {"200 6 91 2.3522", LookupAnswerError::OffTheEarth, {}},
        {"200 6 48.8566 -180.5", LookupAnswerError::OffTheEarth, {}},
    };
    for (const Case& c : cases) {
        const ParsedLookupAnswer parsed = ParseLookupAnswer(c.page);
        EXPECT_EQ(parsed.error, c.error) << '"' << c.page << '"';
        // The answer is compared only on success, because a refused page's answer is not defined.
        if (c.error == LookupAnswerError::None) {
            EXPECT_EQ(parsed.answer, c.answer) << '"' << c.page << '"';
        }
    }
}

// The first line repeats the four fields with two spaces between them. The next line explains the
// status, and the last one names the accuracy level; 6 names the street level.
TEST_F(LookupTest, ExplainedAnswer) {
    EXPECT_EQ(ExplainLookupAnswer({200, 6, 48.8566, 2.3522}),
              "Status=200  Accuracy=6  Latitude=48.8566  Longitude=2.3522\n"
              "Coordonn\xE9"
              "es corrects.\n"
              "Pr\xE9"
              "cision de la localisation : Rue.\n");
    // An accuracy with no name, such as 9 or -1, leaves the text after " : " empty, without a
    // final newline.
    const std::string nine = ExplainLookupAnswer({200, 9, 1, 2});
    EXPECT_TRUE(nine.ends_with("\nPr\xE9"
                               "cision de la localisation : "))
        << nine;

    // 601 and 0 share the unknown-status text. With accuracy 0, the last line names an unknown
    // location.
    const std::map<int, std::string> statusTexts = {
        {500, "Erreur du serveur de localisation.\n"},
        {602, "L'adresse est inconnue ou ne donne pas de coordonn\xE9"
              "es corrects.\n"},
        {603, "L'adresse ne permet pas de donner des coordonn\xE9"
              "es corrects pour des raisons l\xE9gales ou contractuelles.\n"},
        {601, "Statut inconnu.\n"},
        {0, "Statut inconnu.\n"},
    };
    for (const auto& [status, text] : statusTexts) {
        const std::string label = ExplainLookupAnswer({status, 0, 0, 0});
        EXPECT_EQ(label, "Status=" + std::to_string(status) +
                             "  Accuracy=0  Latitude=0  Longitude=0\n" + text +
                             "Pr\xE9"
                             "cision de la localisation : Emplacement inconnu.\n");
    }
    EXPECT_TRUE(ExplainLookupAnswer({200, -1, 0, 0}).ends_with(" : "));
}

// The value is rounded once, to six decimals or to eight significant digits, whichever keeps fewer
// decimals, and then printed with six. So 123.4567891 rounds to 123.45679 and prints as
// "123.456790". But 1.23456749 goes straight to six decimals, 1.234567, and never passes through
// 1.2345675. A negative value that rounds to zero prints without a minus sign.
TEST_F(LookupTest, UseAnswerText) {
    struct Case {
        double degrees;
        const char* text;
    };
    const Case cases[] = {
        {48.8566, "48.856600"},
        {2.3522, "2.352200"},
        {-48.8566, "-48.856600"},
        {11.516666666666667, "11.516667"},
        {123.4567891, "123.456790"}, // eight significant digits leave five decimals
        {179.99999999, "180.000000"},
        {-179.99999999, "-180.000000"},
        {99.9999996, "100.000000"},
        {9.9999996, "10.000000"},
        {1.23456749, "1.234567"}, // one rounding: no 1.2345675 on the way
        {0, "0.000000"},
        {-0.0000001, "0.000000"},
        {-0.0000006, "-0.000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatUseAnswer(c.degrees), c.text) << c.degrees;
    }
}

TEST_F(LookupTest, UseAnswerAndLabelsFollowTheUsersSeparator) {
    // If neither comma locale is installed, the test is skipped rather than run in "C".
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    }
    // The service still writes points; the user reads commas.
    LocationPanels panels;
    test::RecordingSink sink;
    EXPECT_TRUE(PageArrives(panels, "200 6 48.8566 2.3522", sink));
    // The service still writes points, but the label and "Use Answer" show the user's comma.
    EXPECT_TRUE(panels.LookupLabel().starts_with(
        "Status=200  Accuracy=6  Latitude=48,8566  Longitude=2,3522\n"));
    EXPECT_EQ(panels.UseAnswer().latitude, "48,856600");
    EXPECT_EQ(FormatUseAnswer(-179.99999999), "-180,000000");
    // The command line's fix line is for scripts: a point whatever the locale.
    EXPECT_EQ(FormatReal(11.516666666666667), "11,5166666666667");
    EXPECT_EQ(FormatRealPoint(11.516666666666667), "11.5166666666667");
    EXPECT_EQ(FormatRealPoint(-0.000012), "-0.000012");
    // Put back the "C" locale for any code that runs after this test in the same process.
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(LookupTest, PanelKeepsTheAnswerAndRefusesPartialOnes) {
    LocationPanels panels;
    // A panel that has received nothing shows "Invalide".
    EXPECT_EQ(panels.LookupLabel(), "Invalide");
    test::RecordingSink sink;
    EXPECT_TRUE(PageArrives(panels, "200 6 48.8566 2.3522\r\n", sink));
    // The report gets a heading line and then the page, with its "\r\n" removed.
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"________ HTML recuperation ________",
                                                    "200 6 48.8566 2.3522"}));
    EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
    EXPECT_EQ(panels.LookupLabel(), ExplainLookupAnswer({200, 6, 48.8566, 2.3522}));
    const UseAnswerTexts texts = panels.UseAnswer();
    EXPECT_EQ(texts.latitude, "48.856600");
    EXPECT_EQ(texts.longitude, "2.352200");

    // Three good items then a bad one: nothing of it is kept but the reason.
    for (const char* bad :
         {"602 0 12.5 oops", "602 0 12.5", "<html>\n<body>Erreur</body>\n</html>"}) {
        SCOPED_TRACE(bad);
        sink.lines.clear();
        EXPECT_FALSE(PageArrives(panels, bad, sink));
        EXPECT_EQ(sink.lines.front(), "________ HTML recuperation ________");
        EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
        EXPECT_EQ(panels.LookupLabel(), LookupAnswerErrorText(ParseLookupAnswer(bad).error));
        EXPECT_FALSE(panels.LookupLabel().empty());
    }
    // The sink is cleared on each pass, so it holds only the last page: the heading and that
    // HTML's three lines.
    EXPECT_EQ(sink.lines.size(), 4u); // the heading and the page's three lines

    // LookupFailed replaces only the label; the pending place stays.
    panels.LookupFailed("Pas de r\xE9ponse du serveur.");
    EXPECT_EQ(panels.LookupLabel(), "Pas de r\xE9ponse du serveur.");
    EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
}

// A place not found, or a server in trouble, says so in the label but keeps
// the coordinates of the last place found: its zeros are no place.
TEST_F(LookupTest, AnswersWithoutAPlaceKeepThePendingAnswer) {
    LocationPanels panels;
    test::RecordingSink sink;
    ASSERT_TRUE(PageArrives(panels, "200 6 48.8566 2.3522", sink));
    // Any status other than 200 counts as no place, even "601 4 10 20", which has coordinates. The
    // label explains that status, and the place from the earlier 200 answer stays.
    for (const char* page : {"602 0 0 0", "500 0 0 0", "603 0 0 0", "601 4 10 20"}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(PageArrives(panels, page, sink));
        const LookupAnswer answer = ParseLookupAnswer(page).answer;
        EXPECT_EQ(panels.LookupLabel(), ExplainLookupAnswer(answer));
        EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
        EXPECT_EQ(panels.UseAnswer().latitude, "48.856600");
    }
    // Nominatim's "nothing found" reads the same way.
    EXPECT_FALSE(panels.ApplyLookupAnswer(MapNominatimReply({})));
    EXPECT_TRUE(panels.LookupLabel().starts_with("Status=602  Accuracy=0")) << panels.LookupLabel();
    EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
    // Before any place was found there is still nothing for "Use Answer".
    LocationPanels fresh;
    EXPECT_FALSE(PageArrives(fresh, "602 0 0 0", sink));
    // An answer that is not a place never creates a pending answer.
    EXPECT_FALSE(fresh.HasPendingAnswer());
}

// For the line format, "maj.php?" and the query are added to the base address. For Nominatim,
// "search?" is added. A base without a trailing slash gets one: ".../geo" becomes
// ".../geo/maj.php".
TEST_F(LookupTest, ServiceAddresses) {
    const LookupQuery paris =
        LookupQuery::FromFields(MakeLookupRequest("France", "Saint-Denis & Co", 1, 1, 2));
    struct Case {
        const char* base;
        LookupFormat format;
        LookupQuery query;
        const char* address;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", LookupFormat::Line, paris,
         "http://127.0.0.1:8080/maj.php?paysinput=France&villeinput=Saint-Denis%20%26%20Co&"
         "adresseinput=Saint-Denis%20%26%20Co&Timezoneinput=1&DSTinput=1&ConventionSelected=2"},
        {"https://example.org/geo", LookupFormat::Line, LookupQuery::Typed("x=1"),
         "https://example.org/geo/maj.php?x=1"},
        {kDefaultLookupService, LookupFormat::Nominatim, paris,
         "https://nominatim.openstreetmap.org/"
         "search?format=jsonv2&addressdetails=1&country=France&city=Saint-Denis%20%26%20Co&limit="
         "1"},
        {"https://example.org/nominatim", LookupFormat::Nominatim, LookupQuery::Typed("Lyon"),
         "https://example.org/nominatim/search?format=jsonv2&addressdetails=1&q=Lyon&limit=1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookupAddress(c.base, c.format, c.query), c.address) << c.base;
    }
    // Blank-only typed text counts as empty. A query built from empty fields does not, because it
    // still carries all its keys.
    EXPECT_TRUE(LookupQuery::Typed(" \t").IsEmpty());
    EXPECT_FALSE(LookupQuery::FromFields({}).IsEmpty());
    // With an empty base, the path alone is returned.
    EXPECT_EQ(ServiceAddress("", "maj.php?x=1"), "maj.php?x=1");
}

TEST_F(LookupTest, FormatNames) {
    for (const LookupFormat f : {LookupFormat::Nominatim, LookupFormat::Line}) {
        // Each format's name parses back to that same format.
        EXPECT_EQ(ParseLookupFormat(LookupFormatName(f)), f);
    }
    EXPECT_STREQ(LookupFormatName(LookupFormat::Nominatim), "osm");
    // Names are trimmed and read in any case; a blank inside a name is refused.
    EXPECT_EQ(ParseLookupFormat(" LINE "), LookupFormat::Line);
    EXPECT_EQ(ParseLookupFormat("Osm"), LookupFormat::Nominatim);
    for (const char* bad : {"", "json", "osm2", "li ne"}) {
        EXPECT_EQ(ParseLookupFormat(bad), std::nullopt) << bad;
    }
}

// A service that speaks the one-line protocol through a PHP page answers with
// an HTML page; its text, as a browser shows it, is the answer.
TEST_F(LookupTest, HtmlPagesAreReadAsTheirText) {
    // The text is what a browser would show. Tags, comments and the contents of title, style and
    // script are dropped, so a title's numbers never look like an answer. Closing body and p tags
    // and br tags give newlines. Entities are decoded, with &nbsp; becoming byte A0 and characters
    // beyond Latin-1 becoming '?'. Unknown entities and entities with no ';' are kept, and a '<'
    // that does not begin a tag stays. An unfinished tag or an unclosed script drops the rest of
    // the page.
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"200 6 48.8566 2.3522", "200 6 48.8566 2.3522"},
        {"<html><head><title>maj 2 3 4</title><style>p{x:1}</style></head>"
         "<body>200 6 48.8566 2.3522</body></html>",
         "200 6 48.8566 2.3522\n"},
        {"<!-- 1 2 3 4 --><p>200&nbsp;4 &#52;8.5 2.5</p>", "200\xA0"
                                                           "4 48.5 2.5\n"},
        {"<SCRIPT>var a='<p>';</SCRIPT>a &lt; b &amp;&amp; c&gt;d<br>&quot;x&apos;",
         "a < b && c>d\n\"x'"},
        {"&#x20AC; &#233; &bogus; &amp", "? \xE9 &bogus; &amp"},
        {"1 < 2 <3 <", "1 < 2 <3 <"},
        {"before <b unfinished", "before "},
        {"<script>never closed", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlPageText(c.html), c.text) << c.html;
    }
    // An HTML page reduced to its text reads as a normal answer.
    const ParsedLookupAnswer parsed = ParseLookupAnswer(HtmlPageText(cases[1].html));
    EXPECT_EQ(parsed.error, LookupAnswerError::None);
    EXPECT_EQ(parsed.answer, (LookupAnswer{200, 6, 48.8566, 2.3522}));
}

TEST_F(LookupTest, FailureTextsSayWhatHappened) {
    // The timeout text includes the number of seconds given, and the HTTP text includes the status
    // line.
    EXPECT_EQ(LookupFailureText(LookupFailure::TimedOut, "15"),
              "Pas de r\xE9ponse compl\xE8te du serveur de localisation en 15 secondes.\n");
    EXPECT_EQ(LookupFailureText(LookupFailure::HttpError, "404 Not Found"),
              "Le serveur de localisation a r\xE9pondu par une erreur HTTP 404 Not Found.\n");
    // The system's error text is shown in parentheses.
    EXPECT_EQ(LookupFailureText(LookupFailure::NoNetwork, "Connection refused"),
              "Serveur de localisation injoignable (Connection refused).\n");
    // A bad service address is quoted in the message, and an empty request points the user to the
    // Set Request button.
    EXPECT_NE(LookupFailureText(LookupFailure::BadService, "ftp://x").find("\"ftp://x\""),
              std::string::npos);
    EXPECT_NE(LookupFailureText(LookupFailure::EmptyRequest).find("Set Request"),
              std::string::npos);
}

// A GPS read and a lookup write the same pending answer, and whichever comes last is what "Use
// Answer" shows.
TEST_F(LookupTest, GpsReadAndLookupShareThePendingAnswer) {
    LocationPanels panels;
    test::RecordingSink sink;
    EXPECT_FALSE(panels.HasPendingAnswer());
    PageArrives(panels, "200 6 48.8566 2.3522", sink);
    EXPECT_TRUE(panels.HasPendingAnswer());
    // No fix yet: Read leaves the lookup's answer, never 0 and 0.
    EXPECT_FALSE(panels.ReadGps());
    EXPECT_EQ(panels.Pending(), (GeoPoint{48.8566, 2.3522}));
    PageArrives(panels, "200 4 -33.9 151.2", sink);
    EXPECT_EQ(panels.UseAnswer().latitude, "-33.900000");
    EXPECT_EQ(panels.UseAnswer().longitude, "151.200000");
}

// A reply lists, in order: a server-error flag, found, the address type, type, category, latitude,
// longitude and country code. A found place maps to status 200 with the accuracy from
// NominatimAccuracy. Nothing found maps to 602 and a server error to 500, both with zero
// coordinates. Bad coordinates give the same three errors as the one-line page.
TEST_F(LookupTest, NominatimRepliesMapToTheSameAnswer) {
    struct Case {
        const char* name;
        NominatimReply reply;
        LookupAnswerError error;
        LookupAnswer answer;
    };
    const Case cases[] = {
        {"city",
         {false, true, "city", "administrative", "boundary", "48.8588897", "2.3200410", ""},
         LookupAnswerError::None,
         {200, 4, 48.8588897, 2.320041}},
        {"road",
         {false, true, "road", "residential", "highway", "48.8530", "2.3499", ""},
         LookupAnswerError::None,
         {200, 6, 48.853, 2.3499}},
        {"no result",
         {false, false, "", "", "", "", "", ""},
         LookupAnswerError::None,
         {602, 0, 0, 0}},
        {"server error",
         {true, false, "", "", "", "", "", ""},
         LookupAnswerError::None,
         {500, 0, 0, 0}},
        {"latitude not a number",
         {false, true, "city", "", "", "abc", "2.35", ""},
         LookupAnswerError::NotANumber,
         {}},
        {"latitude missing",
         {false, true, "city", "", "", "", "2.35", ""},
         LookupAnswerError::MissingItem,
         {}},
        {"off the Earth",
         {false, true, "city", "", "", "-91", "2.35", ""},
         LookupAnswerError::OffTheEarth,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedLookupAnswer parsed = MapNominatimReply(c.reply);
        EXPECT_EQ(parsed.error, c.error);
        if (c.error == LookupAnswerError::None) {
            EXPECT_EQ(parsed.answer, c.answer);
        }
    }
    // Through the panel, the label reads as for the one-line service.
    LocationPanels panels;
    EXPECT_TRUE(panels.ApplyLookupAnswer(MapNominatimReply(cases[1].reply)));
    // A road reply through the panel ends with the street-level accuracy text, just as a one-line
    // answer with accuracy 6 does.
    EXPECT_TRUE(panels.LookupLabel().ends_with(" : Rue.\n"));
}

// The found place's country comes with the answer, lower-cased, and reaches
// "Use Answer"; a code that is not two letters is none, and a GPS fix read
// later names no country.
TEST_F(LookupTest, NominatimCountryCodeFollowsTheFoundPlace) {
    // The code is kept, lower-cased, only when it is exactly two ASCII letters. A third letter, a
    // digit, a byte outside ASCII or a trailing blank all give "".
    struct Case {
        const char* sent;
        const char* kept;
    };
    const Case cases[] = {
        {"in", "in"}, {"US", "us"}, {"", ""},      {"usa", ""},
        {"i", ""},    {"1n", ""},   {"\xE9s", ""}, {"in ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        NominatimReply reply;
        reply.found = true;
        reply.addressType = "city";
        reply.lat = "28.6139";
        reply.lon = "77.209";
        reply.countryCode = c.sent;
        const ParsedLookupAnswer parsed = MapNominatimReply(reply);
        ASSERT_EQ(parsed.error, LookupAnswerError::None);
        EXPECT_EQ(parsed.countryCode, c.kept);
        LocationPanels panels;
        ASSERT_TRUE(panels.ApplyLookupAnswer(parsed));
        EXPECT_EQ(panels.UseAnswer().countryCode, c.kept);
    }
    // Only a found place names a country; a later failure keeps the answer whole.
    LocationPanels panels;
    NominatimReply delhi;
    delhi.found = true;
    delhi.lat = "28.6139";
    delhi.lon = "77.209";
    delhi.countryCode = "in";
    ASSERT_TRUE(panels.ApplyLookupAnswer(MapNominatimReply(delhi)));
    NominatimReply nothing;
    nothing.countryCode = "fr";
    // A reply that finds nothing brings no country, so "in" from Delhi is kept along with the rest
    // of the answer.
    EXPECT_FALSE(panels.ApplyLookupAnswer(MapNominatimReply(nothing)));
    EXPECT_EQ(panels.UseAnswer().countryCode, "in");
    // A GPS fix is a place without a country.
    test::RecordingSink sink;
    // In this RMC sentence, 4807.038,N is 48 degrees and 7.038 minutes. That is 48 + 7.038/60 =
    // 48.1173, which shows as "48.117300".
    panels.HandleGpsPacket(
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", sink);
    ASSERT_TRUE(panels.ReadGps());
    // A fix from ReadGps replaces the whole answer, so the country code becomes empty.
    EXPECT_EQ(panels.UseAnswer().countryCode, "");
    EXPECT_EQ(panels.UseAnswer().latitude, "48.117300");
}

// Accuracy comes from the address type. Country gives 1; state, region and province give 2; county
// and municipality give 3. City, town, village, hamlet and suburb give 4, postcode 5, road 6, and
// house, building or amenity 8. Without an address type, the type and then the category decide.
// Anything else gives 0.
TEST_F(LookupTest, NominatimPlaceKindsToAccuracy) {
    struct Case {
        const char* addressType;
        const char* type;
        const char* category;
        int accuracy;
    };
    const Case cases[] = {
        {"country", "administrative", "boundary", 1},
        {"state", "administrative", "boundary", 2},
        {"region", "administrative", "boundary", 2},
        {"province", "administrative", "boundary", 2},
        {"county", "administrative", "boundary", 3},
        {"municipality", "administrative", "boundary", 3},
        {"city", "administrative", "boundary", 4},
        {"town", "town", "place", 4},
        {"village", "village", "place", 4},
        {"hamlet", "hamlet", "place", 4},
        {"suburb", "suburb", "place", 4},
        {"postcode", "postcode", "place", 5},
        {"road", "primary", "highway", 6},
        {"house", "house", "place", 8},
        {"building", "yes", "building", 8},
        {"amenity", "place_of_worship", "amenity", 8},
        {"", "village", "place", 4}, // an older server without addresstype
        {"", "yes", "building", 8},  // only the category tells
        {"", "residential", "highway", 6},
        {"peak", "peak", "natural", 0}, // no level a geocoder's accuracy names
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NominatimAccuracy(c.addressType, c.type, c.category), c.accuracy)
            << c.addressType << "/" << c.type << "/" << c.category;
    }
}

} // namespace
} // namespace duskwheel
