// The town editor driven through its controls, as a user does: opened from
// the menu, a town chosen, fields typed, the buttons pressed.

#include "display/detached_display.h"
#include "editor_test_support.h"
#include "editors/town_editor.h"
#include "fake_geocoder.h"
#include "location/gps_panel.h"
#include "location/lookup_answer.h"
#include "location/lookup_panel.h"

#include "astro/time_zones.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// TownData fields: Country, Name, longitude, latitude, TimeZone, Convention, DST.
TownData Sydney() {
    // South latitude and east longitude give the "south, east" row of the field test; the last
    // field, DST, is 0, so the editor shows the "None" choice.
    return {"Australia", "Sydney", 151.2, -33.9, 10, 0, 0};
}
TownData NewYork() {
    // DST is 1 here; the field test expects the "Sunday" radio button for it, and "Set Request"
    // sends it as DSTinput=1.
    return {"USA", "New_York", -74.0, 40.7, -5, 0, 1};
}
TownData Quito() {
    // A latitude only just below zero still has a minus sign, so the echo shows "S", as for a far
    // southern town.
    return {"Ecuador", "Quito", -78.5, -0.2, -5, 0, 0};
}
// This is a fifth town, so that deleting the third of five leaves towns on both sides of the gap.
TownData Makkah() {
    return {"Saudi_Arabia", "Makkah", 39.8262, 21.4225, 3, 0, 0};
}

// Every control lookup goes through this helper, converting the Latin-1 object name to a QString
// for Find; the test only works while the editor keeps these object names.
template <typename T> T& In(TFormTowns& t, const char* name) {
    return Find<T>(t, QString::fromLatin1(name));
}
QLineEdit& Edit(TFormTowns& t, const char* name) {
    return In<QLineEdit>(t, name);
}
QComboBox& Combo(TFormTowns& t, const char* name) {
    return In<QComboBox>(t, name);
}
// QAbstractButton::click emits the same signals as a user's press, and does nothing on a disabled
// button. A press on a disabled button therefore passes silently, and the test must check its
// effect.
void Click(TFormTowns& t, const char* button) {
    In<QPushButton>(t, button).click();
}
// Copies the item texts in order, so a whole list can be compared with one QCOMPARE.
QStringList Items(QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        items << list.itemText(i);
    }
    return items;
}
// Reads the labels from the program's stored town list rather than the editor's combo box, so
// checks see what was kept, not only what is shown.
QStringList Labels(const ProgramState& state) {
    QStringList labels;
    for (const TownData& t : state.TownList) {
        labels << FromLatin1(TownLabel(t));
    }
    return labels;
}

// The fields of a new town, typed as a user types them.
struct Typed {
    // Typed as raw text, so the editor's own parsing, trimming and range checks apply to them.
    QString country, name, latitude, longitude;
    // This is written into the zone list as its decimal text; for example -5 selects the item
    // "-5".
    int timeZone = 0; // the list's text
    // This becomes the suffix of the radio button's object name: "None", "Sunday" or "Friday" give
    // RGDST_None, RGDST_Sunday or RGDST_Friday.
    const char* dst = "None";
    // This is an index into the conventions list, where item 0 is "Reference".
    int convention = 0;
};
// Fills the fields in the order a user would. Setting the coordinate texts also updates the N/S
// and E/W echoes, and click() on the radio button sends its signals as a real press does.
void Type(TFormTowns& t, const Typed& typed) {
    Edit(t, "EditCountryName").setText(typed.country);
    Edit(t, "EditTownName").setText(typed.name);
    Edit(t, "IDC_latitude").setText(typed.latitude);
    Edit(t, "IDC_longitude").setText(typed.longitude);
    Combo(t, "CBTimeZoneTown").setCurrentText(QString::number(typed.timeZone));
    // The concatenated QByteArray is a temporary that lives until the end of the full expression,
    // so constData() stays valid for the whole In call.
    In<QRadioButton>(t, (QByteArray("RGDST_") + typed.dst).constData()).click();
    Combo(t, "LBConvention").setCurrentIndex(typed.convention);
}
// The accented letter is outside ASCII but inside Latin-1, which data.cfg can hold. The town uses
// zone -5, the Sunday DST rule and convention 1.
const Typed kMontreal{QStringLiteral("Canada"),
                      QStringLiteral("Montr\u00E9al"),
                      QStringLiteral("45.5019"),
                      QStringLiteral("-73.5674"),
                      -5,
                      "Sunday",
                      1};

// Presses "Delete town" and answers its question with "Delete" or, when
// `confirm` is false, with Escape. Returns the question; empty when none
// was asked.
QString DeleteChosen(TFormTowns& t, bool confirm) {
    // Stays empty unless the answer callback runs, so a delete refused with no question returns an
    // empty string.
    QString asked;
    // Searches again by object name on each call, so it yields the open question or null, never a
    // stale pointer.
    const auto box = [&t] { return t.findChild<QMessageBox*>(QStringLiteral("ConfirmDelete")); };
    // The answer is registered before the press, so it is ready when the question appears.
    ModalAnswer answer(std::function<QDialog*()>(box), [&] {
        QMessageBox* b = box();
        // Joins the main text and the informative text with a newline; callers compare or search
        // this whole string.
        asked = b->text() + '\n' + b->informativeText();
        // The default button must be a reject button, so that Enter on the question keeps the
        // town.
        QVERIFY(b->defaultButton() != nullptr);
        QCOMPARE(b->buttonRole(b->defaultButton()), QMessageBox::RejectRole);
        for (QAbstractButton* button : b->buttons()) {
            // Only a confirming call presses the destructive button; otherwise nothing here is
            // clicked and the town must survive.
            if (confirm && b->buttonRole(button) == QMessageBox::DestructiveRole) {
                button->click();
            }
        }
    });
    Click(t, "ButtonDelete");
    // Here the question has been answered and closed, and any deletion has already happened.
    return asked;
}

// The six times of a town on 21 December 2008, computed apart.
QStringList TimesOf(const TownData& town) {
    // Builds a separate reference state that the editor never touches, so the main window's times
    // are checked against an independent computation for the tests' fixed date.
    ProgramState s = duskwheel::test::ReferenceState();
    s.TownList = {town};
    // Applies index 0 because the list holds only this one town.
    s.ApplyTown(0);
    s.SetDate(2008, 12, 21);
    s.ComputePrayerTimes();
    QStringList times;
    // ShownTimes yields std::string values, converted as Latin-1 to match the main window's field
    // texts.
    for (const std::string& t : ShownTimes(s)) {
        times << FromLatin1(t);
    }
    return times;
}

// The zone field's items after "Fixed offset (fields above)", up to the
// separator that closes a country's zones (all of them when none was found).
QStringList ZonesListedFirst(QComboBox& zones) {
    QStringList first;
    // Starts at 1 to skip the fixed-offset entry, and stops at the first empty item text, which is
    // how a separator appears. For items [fixed offset, "Asia/Kolkata  UTC+05:30", separator, …],
    // only the Kolkata entry is returned.
    for (int i = 1; i < zones.count() && !zones.itemText(i).isEmpty(); ++i) {
        first << zones.itemText(i);
    }
    return first;
}

// The Nominatim answer for New Delhi, its country code as given.
QByteArray DelhiAnswer(const QByteArray& countryCode) {
    QFile f(QStringLiteral(DUSKWHEEL_TEST_DATA_DIR "/location/nominatim_delhi.json"));
    // qFatal aborts the whole test run, since every lookup test would be meaningless without the
    // fixture.
    if (!f.open(QIODevice::ReadOnly)) {
        qFatal("the Nominatim fixture is missing");
    }
    // A literal byte replacement, so it only takes effect while the fixture writes the pair with
    // no spaces. For example "us" yields "country_code":"us", keeping the caller's case.
    return f.readAll().replace("\"country_code\":\"in\"",
                               "\"country_code\":\"" + countryCode + "\"");
}

} // namespace

// Each private slot is a test, run in turn by QTEST_MAIN; a slot ending in _data supplies the rows
// for the slot of the same name, one run per row.
class TownsTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowAsDesigned() {
        Fixture fx;
        // Writes the config with no town-in-use index, and the status below expects the first
        // town, Paris.
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        // Runs the checks inside the open editor, and verifies InTowns's result as well, so the
        // test fails when the editor cannot be opened or closed.
        QVERIFY(InTowns(program->Main(), [](TFormTowns& t) {
            QCOMPARE(t.windowTitle(), QStringLiteral("Town coordinate settings"));
            QVERIFY(t.isModal());
            QVERIFY(t.width() >= TFormTowns::kClientWidth);
            QVERIFY(t.height() >= TFormTowns::kClientHeight);
            QStringList zones;
            // The zone list must hold every whole hour from -12 to 13, in order: 26 items.
            for (int z = -12; z <= 13; ++z) {
                zones << QString::number(z);
            }
            QCOMPARE(Items(Combo(t, "CBTimeZoneTown")), zones);
            QCOMPARE(Items(Combo(t, "CBTowns")),
                     QStringList({"France : Paris", "Australia : Sydney"}));
            QCOMPARE(Combo(t, "LBConvention").count(), 9);
            QCOMPARE(Combo(t, "LBConvention").itemText(0), QStringLiteral("Reference"));
            // The N/S and E/W lists are disabled because they only echo the sign of the typed
            // coordinates and are not chosen by the user.
            QVERIFY(!Combo(t, "CBlatitude").isEnabled());
            QVERIFY(!Combo(t, "CBlongitude").isEnabled());
            // With towns present, every action button is enabled; the empty-list test checks the
            // opposite case.
            for (const char* button : {"ButtonAdd", "ButtonModify", "ButtonDelete",
                                       "ButtonSaveTowns", "ID_OK", "Button2"}) {
                QVERIFY2(In<QPushButton>(t, button).isEnabled(), button);
            }
            QCOMPARE(In<QPushButton>(t, "ButtonDelete").text(), QStringLiteral("Delete town"));
            QVERIFY(In<QPushButton>(t, "ButtonHelp").isEnabled());
            QCOMPARE(In<QGroupBox>(t, "LookupArea").title(),
                     QStringLiteral("Search longitude / latitude via OpenStreetMap (internet)"));
            QCOMPARE(In<QGroupBox>(t, "GpsArea").title(),
                     QStringLiteral("Search longitude / latitude via GPS (on Serial COM port)"));
            QCOMPARE(In<QLabel>(t, "LabelStatus").text(),
                     QStringLiteral("Town in use: France : Paris."));
        }));
    }

    // Each town's fields, the N/S and E/W echo of the signs included.
    void choosingATownShowsItsFields_data() {
        // The town index given here is the combo index in the four-town list written by the test.
        QTest::addColumn<int>("town");
        QTest::addColumn<QStringList>("shown"); // latitude, N/S, longitude, E/W, zone, names
        QTest::addColumn<QString>("dst");
        QTest::newRow("south, east")
            << 1 << QStringList{"-33.9", "S", "151.2", "E", "10", "Australia", "Sydney"} << "None";
        // New_York's longitude is stored as -74.0 and must be shown as "-74": trailing zeros are
        // dropped from the displayed text.
        QTest::newRow("north, west")
            << 2 << QStringList{"40.7", "N", "-74", "W", "-5", "USA", "New_York"} << "Sunday";
        QTest::newRow("south, west")
            << 3 << QStringList{"-0.2", "S", "-78.5", "W", "-5", "Ecuador", "Quito"} << "None";
        // Paris is checked last, at index 0, after another town was shown first, so its fields are
        // seen to be written again when it is chosen.
        QTest::newRow("north, east")
            << 0 << QStringList{"48.85", "N", "2.35", "E", "1", "France", "Paris"} << "Sunday";
    }
    void choosingATownShowsItsFields() {
        QFETCH(int, town);
        QFETCH(QStringList, shown);
        QFETCH(QString, dst);
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney(), NewYork(), Quito()});
        auto program = fx.MakeProgram();
        QVERIFY(InTowns(program->Main(), [&](TFormTowns& t) {
            // setCurrentIndex emits currentIndexChanged, so the editor fills the fields just as it
            // does for a user's choice.
            Combo(t, "CBTowns").setCurrentIndex(town);
            QCOMPARE(
                QStringList({Edit(t, "IDC_latitude").text(), Combo(t, "CBlatitude").currentText(),
                             Edit(t, "IDC_longitude").text(), Combo(t, "CBlongitude").currentText(),
                             Combo(t, "CBTimeZoneTown").currentText(),
                             Edit(t, "EditCountryName").text(), Edit(t, "EditTownName").text()}),
                shown);
            QVERIFY(Find<QRadioButton>(t, "RGDST_" + dst).isChecked());
            // All four towns store convention 0, so the list must show "Reference".
            QCOMPARE(Combo(t, "LBConvention").currentIndex(), 0);
            // Typing a sign changes the echo.
            Edit(t, "IDC_latitude").setText(QStringLiteral("-12"));
            QCOMPARE(Combo(t, "CBlatitude").currentText(), QStringLiteral("S"));
            Edit(t, "IDC_longitude").setText(QStringLiteral("12"));
            QCOMPARE(Combo(t, "CBlongitude").currentText(), QStringLiteral("E"));
        }));
    }

    void deletingTheThirdOfFiveKeepsTheTownInUse() {
        Fixture fx;
        // Town 3, Quito, is in use; deleting index 2 shifts it down one place.
        fx.WriteConfig({Paris(), Sydney(), NewYork(), Quito(), Makkah()}, 3);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const QString caption = Caption(w);
        const QStringList times = FieldTexts(w);
        QVERIFY(caption.startsWith(QStringLiteral("Ecuador, Quito")));
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // Deletes New_York at index 2, which sits before the town in use.
            Combo(t, "CBTowns").setCurrentIndex(2);
            QCOMPARE(DeleteChosen(t, true),
                     QStringLiteral("Delete the town USA : New_York?\n"
                                    "Its coordinates are lost once the towns are saved."));
            QCOMPARE(Items(Combo(t, "CBTowns")),
                     QStringList({"France : Paris", "Australia : Sydney", "Ecuador : Quito",
                                  "Saudi_Arabia : Makkah"}));
            // The town now at the deleted one's place is shown.
            QCOMPARE(Combo(t, "CBTowns").currentIndex(), 2);
            QCOMPARE(Edit(t, "EditTownName").text(), QStringLiteral("Quito"));
            // Leaves with "Exit"; the deletion still stands in memory, as the checks after the
            // window show.
            Click(t, "Button2");
        }));
        const ProgramState& s = w.State();
        QCOMPARE(s.NumberOfTowns, 4);
        QCOMPARE(Labels(s), QStringList({"France : Paris", "Australia : Sydney", "Ecuador : Quito",
                                         "Saudi_Arabia : Makkah"}));
        // The selection index follows the shift from 3 to 2, so the same town stays in use and the
        // caption and times do not change.
        QCOMPARE(s.TownSelected, 2);
        QVERIFY(s.HasTown());
        QCOMPARE(Caption(w), caption);
        QCOMPARE(FieldTexts(w), times);
        QVERIFY(fx.messages.empty());
    }

    // The town in use deleted and no other chosen: the town now at its place
    // is used, and the caption and the status bar say which.
    void deletingTheTownInUse_data() {
        // For each row, the deleted town is the one the combo shows when the editor opens, which
        // is the town in use.
        QTest::addColumn<int>("inUse");
        QTest::addColumn<QString>("now");
        // Paris, Sydney, New_York with Sydney in use: deleting it moves New_York up to index 1.
        QTest::newRow("one in the middle") << 1 << "USA : New_York";
        // Paris, New_York, Sydney with Sydney in use: nothing follows the deleted last town, so
        // the one before it, New_York, is used.
        QTest::newRow("the last one") << 2 << "USA : New_York";
        // Deleting Paris at index 0 moves Sydney up to index 0.
        QTest::newRow("the first one") << 0 << "Australia : Sydney";
    }
    void deletingTheTownInUse() {
        QFETCH(int, inUse);
        QFETCH(QString, now);
        Fixture fx;
        const std::vector<TownData> three = inUse == 2 ? std::vector{Paris(), NewYork(), Sydney()}
                                                       : std::vector{Paris(), Sydney(), NewYork()};
        fx.WriteConfig(three, inUse);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        DatePicker(w).setDate(QDate(2008, 12, 21));
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            QVERIFY(DeleteChosen(t, true).contains(QStringLiteral("It is the town in use")));
            QVERIFY(In<QLabel>(t, "LabelStatus").text().contains(now + " takes its place"));
            Click(t, "Button2");
        }));
        const ProgramState& s = w.State();
        QVERIFY(s.HasTown());
        QCOMPARE(FromLatin1(TownLabel(*s.SelectedTown())), now);
        // The caption writes the label's " : " as ", ", for example "USA, New_York".
        QVERIFY(Caption(w).startsWith(QString(now).replace(" : ", ", ")));
        QCOMPARE(FieldTexts(w), TimesOf(*s.SelectedTown()));
        QVERIFY(w.statusBar()->currentMessage().endsWith(now));
        // The editor clears the refresh date; the later tests show the detached display catching
        // up at the next Timer1Timer tick.
        QCOMPARE(s.LastRefreshDate, 0.0);
    }

    // The question names the town; anything but "Delete" keeps it.
    void deletingAsksFirst() {
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney(), NewYork()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            Combo(t, "CBTowns").setCurrentIndex(1);
            // Answered without the destructive button, so the town must stay, and the question
            // must still name the chosen town.
            QVERIFY(DeleteChosen(t, false).startsWith(
                QStringLiteral("Delete the town Australia : Sydney?\n")));
            QCOMPARE(Combo(t, "CBTowns").count(), 3);
            QCOMPARE(Combo(t, "CBTowns").currentText(), QStringLiteral("Australia : Sydney"));
            // The status keeps its "Town in use" text, since nothing was deleted.
            QVERIFY(In<QLabel>(t, "LabelStatus").text().startsWith("Town in use"));
        }));
        QCOMPARE(Labels(w.State()),
                 QStringList({"France : Paris", "Australia : Sydney", "USA : New_York"}));
        QCOMPARE(w.State().NumberOfTowns, 3);
    }

    void theLastTownCannotBeDeleted() {
        Fixture fx;
        // A single town, so deleting it would leave nothing to compute the times for.
        fx.WriteConfig({Paris()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // Refused at once, with no question to answer first.
        QVERIFY(InTowns(w, [](TFormTowns& t) { QCOMPARE(DeleteChosen(t, true), QString()); }));
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text,
                 QStringLiteral(
                     "the last town cannot be deleted: the times need a town to be computed for"));
        QCOMPARE(w.State().NumberOfTowns, 1);
        QVERIFY(w.State().HasTown());
        // The times stay those of Paris, which remains the only town and the town in use.
        QCOMPARE(FieldTexts(w), ParisDecember21());
    }

    // A new user with no data.cfg: empty fields, only "Add" and "Exit", no
    // error; a town added and chosen is computed at once.
    void anEmptyListOpensEmpty() {
        Fixture fx;
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The missing data.cfg produced a message at start-up; it is cleared so the count below
        // sees only the editor's message.
        fx.messages.clear(); // the missing data.cfg
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            QCOMPARE(Combo(t, "CBTowns").count(), 0);
            for (const char* edit :
                 {"EditCountryName", "EditTownName", "IDC_latitude", "IDC_longitude"}) {
                QVERIFY2(Edit(t, edit).text().isEmpty(), edit);
            }
            // An index of -1 means nothing is chosen. Add must refuse this case rather than read a
            // default.
            QCOMPARE(Combo(t, "CBTimeZoneTown").currentIndex(), -1);
            QCOMPARE(Combo(t, "LBConvention").currentIndex(), -1);
            for (const char* button : {"ButtonAdd", "Button2"}) {
                QVERIFY2(In<QPushButton>(t, button).isEnabled(), button);
            }
            for (const char* button :
                 {"ButtonModify", "ButtonDelete", "ButtonSaveTowns", "ID_OK"}) {
                QVERIFY2(!In<QPushButton>(t, button).isEnabled(), button);
            }
            // Nothing chosen in the lists: each is named, nothing added.
            Edit(t, "EditCountryName").setText(QStringLiteral("Canada"));
            Edit(t, "EditTownName").setText(QStringLiteral("Laval"));
            Edit(t, "IDC_latitude").setText(QStringLiteral("45.6"));
            Edit(t, "IDC_longitude").setText(QStringLiteral("-73.7"));
            Click(t, "ButtonAdd");
            QCOMPARE(Combo(t, "CBTowns").count(), 0);
            // With Type's full record, the lists are set and the same Add succeeds.
            Type(t, kMontreal);
            Click(t, "ButtonAdd");
            QCOMPARE(Items(Combo(t, "CBTowns")), QStringList({"Canada : Montr\u00E9al"}));
            for (const char* button :
                 {"ButtonModify", "ButtonDelete", "ButtonSaveTowns", "ID_OK"}) {
                QVERIFY2(In<QPushButton>(t, button).isEnabled(), button);
            }
            // "Select town and Exit" applies the new town, so the main window computes its times
            // at once.
            Click(t, "ID_OK");
        }));
        QCOMPARE(fx.messages.size(), std::size_t{1});
        // Only the first three lines are compared, one per unset list, from the refused first Add.
        QCOMPARE(fx.messages[0].text.split('\n').mid(0, 3),
                 QStringList({"time zone: none chosen (choose one of -12 to 13)",
                              "DST rule: none chosen (choose None, Sunday or Friday)",
                              "convention: none chosen (choose one of the conventions)"}));
        QVERIFY(w.State().HasTown());
        // The literal is split because "\xE9al" would read the a as a further hex digit; stored
        // names are Latin-1 bytes.
        QVERIFY(w.State().TownList[0].Name == "Montr\xE9"
                                              "al");
        QVERIFY(Caption(w).startsWith(QStringLiteral("Canada, Montr\u00E9al  le ")));
        QVERIFY(!FieldTexts(w)[0].isEmpty());
    }

    // "Set Request" reads the fields; a list with nothing chosen (a new
    // user's cleared fields) asks with the list's default, never an index
    // the service cannot read.
    void setRequestReadsTheFields_data() {
        QTest::addColumn<bool>("newUser");
        QTest::addColumn<QString>("request");
        // With a town shown, the request carries its zone, DST and convention, and adresseinput
        // repeats the town name.
        QTest::newRow("a town shown")
            << false
            << QStringLiteral("paysinput=USA&villeinput=New_York&adresseinput=New_York&"
                              "Timezoneinput=-5&DSTinput=1&ConventionSelected=0");
        // A new user's unset lists are sent as 0, a value the request can carry, instead of the -1
        // "nothing chosen" index.
        QTest::newRow("a new user, nothing chosen")
            << true
            << QStringLiteral("paysinput=Canada&villeinput=Laval&adresseinput=Laval&"
                              "Timezoneinput=0&DSTinput=0&ConventionSelected=0");
    }
    void setRequestReadsTheFields() {
        QFETCH(bool, newUser);
        QFETCH(QString, request);
        Fixture fx;
        if (!newUser) {
            fx.WriteConfig({NewYork()});
        }
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            if (newUser) {
                Edit(t, "EditCountryName").setText(QStringLiteral("Canada"));
                Edit(t, "EditTownName").setText(QStringLiteral("Laval"));
            }
            Click(t, "ButtonGenereRequette");
            QCOMPARE(Edit(t, "EditRequest").text(), request);
        }));
    }

    void addingThenExitKeepsTheTownInMemoryUntilSaved() {
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A byte copy of data.cfg, to prove that Add and Exit leave the file untouched.
        const QByteArray before = fx.ReadFile("data.cfg");
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // The blanks around the country are trimmed, and the two blanks inside the town name
            // become one underscore on storing.
            Type(t, {QStringLiteral(" Canada "), QStringLiteral("Saint  Jean"),
                     QStringLiteral("45.3"), QStringLiteral("-73.26"), -5, "Sunday", 0});
            Click(t, "ButtonAdd");
            // Selected, and shown as stored: blanks made one underscore.
            QCOMPARE(Combo(t, "CBTowns").currentText(), QStringLiteral("Canada : Saint_Jean"));
            QCOMPARE(Edit(t, "EditTownName").text(), QStringLiteral("Saint_Jean"));
            QCOMPARE(Edit(t, "EditCountryName").text(), QStringLiteral("Canada"));
            Click(t, "Button2");
        }));
        const ProgramState& s = w.State();
        QCOMPARE(s.NumberOfTowns, 3);
        // The stored record is in field order, longitude before latitude: -73.26 then 45.3. The
        // Sunday rule is stored as DST 1.
        QVERIFY((s.TownList[2] == TownData{"Canada", "Saint_Jean", -73.26, 45.3, -5, 0, 1}));
        // "Exit" keeps the added town but does not apply it, so Paris stays in use and its times
        // are unchanged.
        QCOMPARE(s.TownSelected, 0); // added, not applied
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QCOMPARE(fx.ReadFile("data.cfg"), before);
        // "Save Towns and config" writes it; a new start shows it.
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            Click(t, "ButtonSaveTowns");
            QCOMPARE(In<QLabel>(t, "LabelStatus").text(),
                     QStringLiteral("Saved to %1.").arg(fx.File("data.cfg")));
        }));
        // Destroying the program and starting a new one proves the town was read back from the
        // saved file, not from memory.
        program.reset();
        auto again = fx.MakeProgram();
        QCOMPARE(Labels(again->State()),
                 QStringList({"France : Paris", "Australia : Sydney", "Canada : Saint_Jean"}));
        QVERIFY(fx.messages.empty());
    }

    // Chosen and left with "Select town and Exit": that town's times for the
    // picked date at once, the detached display at the next tick; any
    // other way out changes nothing.
    void selectTownAndExitRecomputesAtOnce() {
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        // A fixed clock, so the first timer tick sets a nonzero refresh date that later checks can
        // see cleared.
        fx.now = QDateTime(QDate(2009, 3, 10), QTime(8, 0, 0));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        QVERIFY(w.State().LastRefreshDate != 0.0);
        // The date picker sets the day that ParisDecember21 expects, and TimesOf uses the same
        // day.
        DatePicker(w).setDate(QDate(2008, 12, 21));
        QCOMPARE(FieldTexts(w), ParisDecember21());
        // Closed by its title bar, then by "Exit": nothing applied.
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            Combo(t, "CBTowns").setCurrentIndex(1);
            // Closing by the title bar must not apply the town chosen in the combo.
            t.close();
        }));
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // Reopened, the combo shows the town in use again, so an unapplied choice is not
            // remembered.
            QCOMPARE(Combo(t, "CBTowns").currentIndex(), 0); // the town in use again
            Combo(t, "CBTowns").setCurrentIndex(1);
            Click(t, "Button2");
        }));
        QCOMPARE(w.State().TownSelected, 0);
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            Combo(t, "CBTowns").setCurrentIndex(1);
            Click(t, "ID_OK");
        }));
        // Only "Select town and Exit" applies the chosen town.
        QCOMPARE(w.State().TownSelected, 1);
        QCOMPARE(Caption(w), QStringLiteral("Australia, Sydney  le Dimanche 21/12/2008"));
        QCOMPARE(FieldTexts(w), TimesOf(Sydney()));
        // Cleared so that the next tick repaints the detached display with the new town.
        QCOMPARE(w.State().LastRefreshDate, 0.0);
        w.Timer1Timer();
        QVERIFY(Find<QLabel>(DisplayWindow(), "LabelVille").text().startsWith("Australia, Sydney"));
    }

    // The town in use changed in place: whatever closes the window, the
    // main window shows its new times, and the detached display at the next
    // tick. Another town changed, or a change typed back, recomputes nothing.
    void changingTheTownInUseShowsWhenTheWindowCloses() {
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        QVERIFY(w.State().LastRefreshDate != 0.0);
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // Sydney is not the town in use, so modifying it must recompute nothing.
            Combo(t, "CBTowns").setCurrentIndex(1);
            Edit(t, "IDC_latitude").setText(QStringLiteral("-34"));
            Click(t, "ButtonModify");
            Combo(t, "CBTowns").setCurrentIndex(0);
            // Paris's latitude is set to 49 and then back to 48.85. The net change is nothing, so
            // the times and the refresh date must stay as they were.
            Edit(t, "IDC_latitude").setText(QStringLiteral("49"));
            Click(t, "ButtonModify");
            Edit(t, "IDC_latitude").setText(QStringLiteral("48.85"));
            Click(t, "ButtonModify");
            Click(t, "Button2");
        }));
        QCOMPARE(FieldTexts(w), ParisDecember21());
        QVERIFY(w.State().LastRefreshDate != 0.0);

        QVERIFY(InTowns(w, [](TFormTowns& t) {
            Edit(t, "IDC_latitude").setText(QStringLiteral("60"));
            // The blank in "Paris Nord" is stored as an underscore, as the list check below shows.
            Edit(t, "EditTownName").setText(QStringLiteral("Paris Nord"));
            Click(t, "ButtonModify");
            QCOMPARE(Items(Combo(t, "CBTowns")),
                     QStringList({"France : Paris_Nord", "Australia : Sydney"}));
            QVERIFY(In<QLabel>(t, "LabelStatus").text().contains("It is the town in use"));
            t.close(); // as the title bar's close box does
        }));
        // Builds the expected record by hand from Paris with the two modified fields, for an
        // independent computation of the times.
        TownData north = Paris();
        north.Name = "Paris_Nord";
        north.latitude = 60;
        QCOMPARE(FieldTexts(w), TimesOf(north));
        QVERIFY(FieldTexts(w) != ParisDecember21());
        QCOMPARE(Caption(w), QStringLiteral("France, Paris_Nord  le Dimanche 21/12/2008"));
        QCOMPARE(w.State().TownSelected, 0);
        QCOMPARE(w.State().LastRefreshDate, 0.0);
        w.Timer1Timer();
        // After the tick, the detached display's labels show the same recomputed times.
        QCOMPARE(TextsOf<QLabel>(DisplayWindow(), QStringLiteral("Label")), TimesOf(north));
        QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("Paris_Nord")));
    }

    // Enter in a field leaves the window open with what was typed: it goes
    // on to the next field, and no button answers it (not "Exit", not a
    // panel's button picked as default when the window shows).
    void enterInAFieldKeepsTheInput() {
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // No push button may be default; otherwise Return in a field would press it and close
            // the window or start an action.
            for (const QPushButton* b : t.findChildren<QPushButton*>()) {
                QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
            }
            Type(t, kMontreal);
            for (const char* name :
                 {"EditCountryName", "EditTownName", "IDC_latitude", "IDC_longitude"}) {
                QLineEdit& edit = Edit(t, name);
                edit.setFocus();
                // Return moves the focus on from the field and leaves the window open; keypad
                // Enter is checked the same way.
                QTest::keyClick(&edit, Qt::Key_Return);
                QVERIFY2(t.isVisible(), name);
                QVERIFY2(t.focusWidget() != &edit, name);
                QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
                QVERIFY2(t.isVisible(), name);
            }
            QCOMPARE(Edit(t, "EditTownName").text(), QStringLiteral("Montr\u00E9al"));
            // Empty because Return did not trigger "Set Request" either.
            QCOMPARE(Edit(t, "EditRequest").text(), QString()); // "Set Request" did not run
            QCOMPARE(Combo(t, "CBTowns").count(), 2);
            Click(t, "ButtonAdd");
            Click(t, "Button2");
        }));
        QCOMPARE(Labels(w.State()),
                 QStringList({"France : Paris", "Australia : Sydney", "Canada : Montr\u00E9al"}));
        // The typing and the Enter presses modified nothing: town 0 stays exactly as loaded.
        QCOMPARE(w.State().TownList[0], Paris());
    }

    // A long lookup answer takes the room it needs below; the town's
    // fields above keep theirs, the DST choices whole.
    void aLongLookupAnswerClipsNothingAbove() {
        duskwheel::test::FakeGeocoder service;
        QVERIFY(service.Listen());
        // A failure whose reason runs over several lines of the answer label.
        service.reply.status = 503;
        service.reply.reason =
            "Saint-Jean-sur-Richelieu, Le Haut-Richelieu, Monteregie, Quebec, Canada: the "
            "service answered with a reason that runs over several lines of this label, as the "
            "long names of OpenStreetMap do, and more besides, and more again, to fill a fifth "
            "and a sixth line of the panel";
        Fixture fx;
        fx.WriteConfig({Paris()});
        fx.WriteIni(LookupAt(service.Base()));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            // Waits until the window is exposed, so the layout has real geometry to measure.
            QVERIFY(QTest::qWaitForWindowExposed(&t));
            Click(t, "ButtonGenereRequette");
            Click(t, "ButtonMAJ");
            const QLabel& answer = In<QLabel>(t, "LabelAnswer");
            // The answer arrives asynchronously; QTRY_VERIFY polls until it does.
            QTRY_VERIFY(answer.text().contains(QStringLiteral("Saint-Jean")));
            // A short wait for the layout to settle after the label's text has grown.
            QTest::qWait(50);
            // The label must be at least as tall as its wrapped text needs at its current width.
            QVERIFY(answer.height() >= answer.heightForWidth(answer.width()));
            for (const char* name : {"RGDST_None", "RGDST_Sunday", "RGDST_Friday"}) {
                const QRadioButton& b = In<QRadioButton>(t, name);
                QVERIFY2(b.height() >= b.sizeHint().height(), name);
                // Maps each radio button's rectangle into the group's coordinates; it must lie
                // wholly inside the group, so no DST choice is clipped.
                const QRect inGroup(b.mapTo(&In<QWidget>(t, "RGDST"), QPoint(0, 0)), b.size());
                QVERIFY2(In<QWidget>(t, "RGDST").rect().contains(inGroup), name);
            }
            for (const char* name : {"CBTimeZoneTown", "IDC_latitude", "EditTownName"}) {
                const QWidget& field = In<QWidget>(t, name);
                QVERIFY2(field.height() >= field.minimumSizeHint().height(), name);
            }
        }));
    }

    // The lookup area names where the requests go.
    void theLookupAreaNamesItsService() {
        Fixture fx;
        fx.WriteConfig({Paris()});
        IniSettings settings;
        // Only the host part of this URL appears in the area's title.
        settings.lookupService = "http://127.0.0.1:8765/geo/";
        fx.WriteIni(settings);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            QCOMPARE(In<QGroupBox>(t, "LookupArea").title(),
                     QStringLiteral("Search longitude / latitude via 127.0.0.1 (internet)"));
        }));
    }

    // One bad field refuses the whole "Add" or "Modify": one message naming
    // the field and the text; no record changed, no list item without its
    // record.
    void aBadFieldStoresNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // An out-of-range number is quoted as typed without quotation marks, but text that is not
        // a number is quoted inside them.
        QTest::newRow("latitude past 90") << "IDC_latitude"
                                          << "95"
                                          << "latitude 95 is outside -90..90";
        QTest::newRow("longitude not a number") << "IDC_longitude"
                                                << "73W"
                                                << "longitude \"73W\" is not a number";
        QTest::newRow("longitude past 180") << "IDC_longitude"
                                            << "-180.5"
                                            << "longitude -180.5 is outside -180..180";
        // The blanks are trimmed before the check, so the message shows an empty name.
        QTest::newRow("empty name") << "EditTownName"
                                    << "  "
                                    << "town name \"\" is not one word of 1..31 characters "
                                       "without control characters";
        // Thirty-two characters is one more than the 31 allowed.
        QTest::newRow("32 characters")
            << "EditCountryName" << QString(32, 'x')
            << "country \"" + QString(32, 'x') +
                   "\" is not one word of 1..31 characters without control characters";
        // These characters lie outside Latin-1, so data.cfg cannot hold them even though the name
        // is one word.
        QTest::newRow("beyond Latin-1")
            << "EditTownName" << QStringLiteral("\u6771\u4EAC")
            << QStringLiteral("town name \"\u6771\u4EAC\" has characters that data.cfg cannot "
                              "hold (Latin-1 letters only)");
    }
    void aBadFieldStoresNothing() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const TownDataArray before = w.State().TownList;
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            // Starts from Sydney; the good edits around the bad one must be lost along with it.
            Combo(t, "CBTowns").setCurrentIndex(1);
            // Good changes in the fields before and after the bad one.
            Edit(t, "IDC_latitude").setText(QStringLiteral("-34"));
            Edit(t, "IDC_longitude").setText(QStringLiteral("151"));
            Edit(t, "EditTownName").setText(QStringLiteral("Bondi"));
            Combo(t, "CBTimeZoneTown").setCurrentText(QStringLiteral("11"));
            Find<QLineEdit>(t, control).setText(typed);
            // Both Modify and Add are pressed, and each must be refused whole with its own
            // message, so two messages are expected.
            Click(t, "ButtonModify");
            Click(t, "ButtonAdd");
            // The list still has two items, and item 1 is still Sydney's label: no new entry and
            // no renamed entry.
            QCOMPARE(Combo(t, "CBTowns").count(), 2);
            QCOMPARE(Combo(t, "CBTowns").itemText(1), QStringLiteral("Australia : Sydney"));
            // The bad field has the focus, to be mended.
            QCOMPARE(t.focusWidget(), &Find<QLineEdit>(t, control));
        }));
        QCOMPARE(fx.messages.size(), std::size_t{2});
        for (const Message& m : fx.messages) {
            QCOMPARE(m.title, QStringLiteral("Error"));
            // Each message is the reason, a blank line, and "Nothing was stored.".
            QCOMPARE(m.text, message + "\n\nNothing was stored.");
        }
        QVERIFY(w.State().TownList == before);
        QCOMPARE(w.State().NumberOfTowns, 2);
    }

    // Every problem of the fields in one message, in the record's order.
    void severalBadFieldsInOneMessage() {
        Fixture fx;
        fx.WriteConfig({Paris()});
        auto program = fx.MakeProgram();
        QVERIFY(InTowns(program->Main(), [](TFormTowns& t) {
            // An empty country, a non-numeric latitude and an out-of-range longitude give three
            // reasons in one message. The name "X" is valid, so it adds none.
            Type(t, {QString(), QStringLiteral("X"), QStringLiteral("abc"), QStringLiteral("200"),
                     0, "None", 0});
            Click(t, "ButtonAdd");
        }));
        QCOMPARE(fx.messages.size(), std::size_t{1});
        // The reasons follow the record's order (country, latitude, longitude), not the order in
        // which Type filled the fields.
        QCOMPARE(fx.messages[0].text.split('\n').mid(0, 3),
                 QStringList(
                     {"country \"\" is not one word of 1..31 characters without control characters",
                      "latitude \"abc\" is not a number", "longitude 200 is outside -180..180"}));
    }

    // "Use Answer" of either panel: the pending answer in the user's notation,
    // read back by "Add" as the same number.
    void useAnswerFillsTheCoordinates() {
        // The French locale writes decimals with a comma, so the latitude shows as "48,85" and Add
        // must read commas back.
        const DefaultLocale french(QLocale(QLocale::French, QLocale::France));
        Fixture fx;
        fx.WriteConfig({Paris()});
        duskwheel::test::FakeGeocoder service;
        QVERIFY(service.Listen());
        service.reply.body = "200 6 -33.8688 151.2093";
        fx.WriteIni(LookupAt(service.Base()));
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [](TFormTowns& t) {
            QCOMPARE(Edit(t, "IDC_latitude").text(), QStringLiteral("48,85"));
            Click(t, "ButtonGenereRequette");
            Click(t, "ButtonMAJ");
            // The lookup is asynchronous; "Use Answer" becomes enabled once an answer is pending.
            QTRY_VERIFY(In<QPushButton>(t, "ButtonUseAnswer").isEnabled());
            t.UseAnswer();
            // The answer is written with six decimals in the user's notation; Add then parses it
            // back to the exact stored doubles.
            QCOMPARE(Edit(t, "IDC_latitude").text(), QStringLiteral("-33,868800"));
            QCOMPARE(Edit(t, "IDC_longitude").text(), QStringLiteral("151,209300"));
            QCOMPARE(Combo(t, "CBlatitude").currentText(), QStringLiteral("S"));
            QCOMPARE(Combo(t, "CBlongitude").currentText(), QStringLiteral("E"));
            Edit(t, "EditTownName").setText(QStringLiteral("Sydney"));
            Click(t, "ButtonAdd");
        }));
        QVERIFY(fx.messages.empty());
        QCOMPARE(w.State().TownList[1].latitude, -33.8688);
        QCOMPARE(w.State().TownList[1].longitude, 151.2093);
    }

    // A zone found by typing part of its name, chosen in the completer's
    // list: the fields above show its whole-hour approximation, locked; the
    // town added and saved carries the zone.
    void aZonePickedByTypingIsStoredWithTheTown() {
        Fixture fx;
        fx.WriteConfig({Paris()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The expected whole-hour zone and DST for the zone, computed apart, to compare with what
        // the editor locks in.
        const std::optional<WholeHourZone> approximation =
            WholeHourApproximation("Asia/Kolkata", 2008);
        QVERIFY(approximation.has_value());
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            QVERIFY(QTest::qWaitForWindowExposed(&t));
            QComboBox& zone = Combo(t, "CBZoneTown");
            QCOMPARE(zone.currentText(), QStringLiteral("Fixed offset (fields above)"));
            QVERIFY(Combo(t, "CBTimeZoneTown").isEnabled());
            Type(t, {QStringLiteral("India"), QStringLiteral("Delhi"), QStringLiteral("28.6139"),
                     QStringLiteral("77.209"), 1, "Sunday", 0});
            zone.setFocus();
            zone.lineEdit()->selectAll();
            // "kOLK" matches the zone's name as a part, in any case, and yields exactly one
            // completion.
            QTest::keyClicks(zone.lineEdit(), QStringLiteral("kOLK"));
            QCompleter* completer = zone.completer();
            QTRY_VERIFY(completer->popup()->isVisible());
            QCOMPARE(completer->completionCount(), 1);
            QCOMPARE(completer->currentCompletion(), QStringLiteral("Asia/Kolkata  UTC+05:30"));
            // Down selects the popup's single row and Return accepts it, as a keyboard user does.
            QTest::keyClick(completer->popup(), Qt::Key_Down);
            QTest::keyClick(completer->popup(), Qt::Key_Return);
            QCOMPARE(zone.currentText(), QStringLiteral("Asia/Kolkata  UTC+05:30"));
            QCOMPARE(Combo(t, "CBTimeZoneTown").currentText(),
                     QString::number(approximation->timeZone));
            // Once a named zone is chosen, the whole-hour fields and the DST choices are disabled,
            // since the zone decides them.
            QVERIFY(!Combo(t, "CBTimeZoneTown").isEnabled());
            QVERIFY(!In<QWidget>(t, "RGDST").isEnabled());
            Click(t, "ButtonAdd");
            Click(t, "ButtonSaveTowns");
            // As stored: the zone chosen again.
            QCOMPARE(zone.currentText(), QStringLiteral("Asia/Kolkata  UTC+05:30"));
        }));
        QVERIFY2(fx.messages.empty(),
                 qPrintable(fx.messages.empty() ? QString() : fx.messages[0].text));
        QCOMPARE(w.State().TownList.size(), std::size_t{2});
        const TownData& delhi = w.State().TownList[1];
        QCOMPARE(delhi.Zone, std::string("Asia/Kolkata"));
        QCOMPARE(delhi.TimeZone, approximation->timeZone);
        QCOMPARE(delhi.DST, approximation->dst);
        QVERIFY(fx.ReadFile(QStringLiteral("data.cfg")).contains("Asia/Kolkata"));
    }

    // The zone's name typed whole, in any case, is the zone; a name the
    // database does not know is refused at once, and nothing is stored.
    void aTypedZoneIsCheckedLikeTheCommandLines_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        // A whole name in its stored case is kept as typed.
        QTest::newRow("whole name") << "Asia/Kolkata"
                                    << "Asia/Kolkata";
        // A whole name in another case is stored in the database's own case.
        QTest::newRow("other case") << "america/st_johns"
                                    << "America/St_Johns";
        QTest::newRow("misspelt") << "Asia/Kolkatta" << QString();
        // A part of a name is not enough when typed and not picked from the completer; it is
        // refused like a misspelling.
        QTest::newRow("part of a name") << "Kolkata" << QString();
    }
    void aTypedZoneIsCheckedLikeTheCommandLines() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Fixture fx;
        fx.WriteConfig({Paris(), Sydney()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const TownDataArray before = w.State().TownList;
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            Combo(t, "CBTowns").setCurrentIndex(1);
            Combo(t, "CBZoneTown").setEditText(typed);
            Click(t, "ButtonModify");
            if (stored.isEmpty()) {
                // A refused zone leaves the focus on the zone field so it can be corrected.
                QCOMPARE(t.focusWidget(), &Combo(t, "CBZoneTown"));
            }
        }));
        if (stored.isEmpty()) {
            QCOMPARE(fx.messages.size(), std::size_t{1});
            QCOMPARE(fx.messages[0].text,
                     QStringLiteral("unknown time zone \"%1\": the system's time zone database "
                                    "has no such name (choose one from the list, or \"Fixed "
                                    "offset (fields above)\")\n\nNothing was stored.")
                         .arg(typed));
            QVERIFY(w.State().TownList == before);
        } else {
            QVERIFY(fx.messages.empty());
            QCOMPARE(FromLatin1(w.State().TownList[1].Zone), stored);
        }
    }

    // A zoned town shows its zone, and its fields locked; back to the fixed
    // offset, the fields are the user's again and the town keeps no zone. A
    // zone the database no longer knows is shown as stored, to be mended.
    void aTownsZoneAndBackToAFixedOffset() {
        Fixture fx;
        TownData stJohns{"Canada", "St_Johns", -52.71, 47.56, -4, 0, 1};
        stJohns.Zone = "America/St_Johns";
        fx.WriteConfig({Paris(), stJohns});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // Set directly in the loaded state, to mimic a stored zone that the database does not
        // know.
        w.State().TownList[0].Zone = "Mars/Olympus_Mons";
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            QComboBox& zone = Combo(t, "CBZoneTown");
            // The unknown name is shown as stored, without an offset, and the whole-hour fields
            // stay enabled.
            QCOMPARE(zone.currentText(), QStringLiteral("Mars/Olympus_Mons"));
            QVERIFY(Combo(t, "CBTimeZoneTown").isEnabled());
            Combo(t, "CBTowns").setCurrentIndex(1);
            // Newfoundland's winter clock on the test's day, 21 December 2008.
            QCOMPARE(zone.currentText(), QStringLiteral("America/St_Johns  UTC-03:30"));
            QVERIFY(!Combo(t, "CBTimeZoneTown").isEnabled());
            // Index 0 is "Fixed offset (fields above)", which unlocks the fields.
            zone.setCurrentIndex(0);
            QVERIFY(Combo(t, "CBTimeZoneTown").isEnabled());
            QVERIFY(In<QWidget>(t, "RGDST").isEnabled());
            Combo(t, "CBTimeZoneTown").setCurrentText(QStringLiteral("-3"));
            In<QRadioButton>(t, "RGDST_None").click();
            Click(t, "ButtonModify");
        }));
        QVERIFY(fx.messages.empty());
        const TownData& town = w.State().TownList[1];
        // Modify stores the fixed offset, -3 with no DST, and clears the zone name.
        QCOMPARE(town.Zone, std::string());
        QCOMPARE(town.TimeZone, -3);
        QCOMPARE(town.DST, 0);
    }

    // "Use Answer" after a web lookup that names the country: a country
    // with one zone has it chosen; a country with several has them listed
    // first, and the choice is left to the user.
    void theLookupsCountryOffersItsZones() {
        duskwheel::test::FakeGeocoder service;
        QVERIFY(service.Listen());
        service.reply.contentType = "application/json; charset=utf-8";
        Fixture fx;
        fx.WriteConfig({Paris()});
        IniSettings ini = LookupAt(service.Base());
        ini.lookupFormat = LookupFormat::Nominatim;
        fx.WriteIni(ini);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InTowns(w, [&](TFormTowns& t) {
            QComboBox& zone = Combo(t, "CBZoneTown");
            // Each lookup sets the reply, builds the request, presses "ButtonMAJ", waits for
            // LookupFinished and presses "Use Answer".
            const auto lookUp = [&t](const QByteArray& answer,
                                     duskwheel::test::FakeGeocoder& geocoder) {
                geocoder.reply.body = answer;
                Click(t, "ButtonGenereRequette");
                QSignalSpy finished(&Find<LookupPanel>(t, "LookupPanel"),
                                    &LookupPanel::LookupFinished);
                Click(t, "ButtonMAJ");
                // Checks the count first because the signal may already have fired before wait()
                // starts; otherwise waits up to 8000 ms.
                QVERIFY(finished.count() == 1 || finished.wait(8000));
                Click(t, "ButtonUseAnswer");
            };

            // A lowercase "us" code for the same place: the country has many zones, so none is
            // chosen for the user.
            lookUp(DelhiAnswer("us"), service);
            QCOMPARE(Edit(t, "IDC_latitude").text(), QStringLiteral("28.613895"));
            QCOMPARE(zone.currentIndex(), 0); // nothing chosen for the user
            QVERIFY(Combo(t, "CBTimeZoneTown").isEnabled());
            const QStringList us = ZonesListedFirst(zone);
            QVERIFY2(us.size() > 20, qPrintable(us.join(',')));
            // The country's zones come first in the list, New_York first; Honolulu is included
            // with the America/ zones.
            QCOMPARE(us.first(), QStringLiteral("America/New_York  UTC-05:00"));
            QVERIFY(us.contains(QStringLiteral("America/Los_Angeles  UTC-08:00")));
            QVERIFY(us.contains(QStringLiteral("Pacific/Honolulu  UTC-10:00")));
            for (const QString& z : us) {
                QVERIFY2(z.startsWith(QStringLiteral("America/")) ||
                             z.startsWith(QStringLiteral("Pacific/Honolulu")),
                         qPrintable(z));
            }
            // Other countries' zones come after the country's own zones and their separator.
            QVERIFY(zone.findText(QStringLiteral("Europe/Paris  UTC+01:00")) > us.size());
            QVERIFY(In<QLabel>(t, "LabelStatus").text().contains(QStringLiteral("US")));

            // An uppercase code is read as well; India has one zone, so it is chosen and the
            // fields are locked.
            lookUp(DelhiAnswer("IN"), service);
            QCOMPARE(zone.currentText(), QStringLiteral("Asia/Kolkata  UTC+05:30"));
            QCOMPARE(ZonesListedFirst(zone),
                     QStringList{QStringLiteral("Asia/Kolkata  UTC+05:30")});
            QVERIFY(!Combo(t, "CBTimeZoneTown").isEnabled());
            Edit(t, "EditCountryName").setText(QStringLiteral("India"));
            Edit(t, "EditTownName").setText(QStringLiteral("New_Delhi"));
            Click(t, "ButtonAdd");
        }));
        QVERIFY(fx.messages.empty());
        QCOMPARE(w.State().TownList.back().Zone, std::string("Asia/Kolkata"));
    }

    // The GPS panel closes its port on FormClose, whatever closes the window.
    void everyWayOutRunsFormClose() {
        Fixture fx;
        fx.WriteConfig({Paris()});
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // Counts FormClose across three openings, one for each way of closing the window.
        QSignalSpy closed(&TownWindow(w), &TFormTowns::FormClose);
        QVERIFY(InTowns(w, [](TFormTowns& t) { Click(t, "Button2"); }));
        QVERIFY(InTowns(w, [](TFormTowns& t) { Click(t, "ID_OK"); }));
        QVERIFY(InTowns(w, [](TFormTowns& t) { t.close(); }));
        QCOMPARE(closed.count(), 3);
        // After the last close, the GPS answer label reads "Not valid".
        QCOMPARE(In<QLabel>(TownWindow(w), "LabelGPSAnswer").text(), QStringLiteral("Not valid"));
        // The two panels sit in their areas.
        QVERIFY(In<QGroupBox>(TownWindow(w), "LookupArea").findChild<LookupPanel*>() != nullptr);
        QVERIFY(In<QGroupBox>(TownWindow(w), "GpsArea").findChild<GpsPanel*>() != nullptr);
    }
};

// QTEST_MAIN creates the application object and runs every private slot of TownsTest.
QTEST_MAIN(TownsTest)
#include "town_editor_test.moc"
