// The convention editor driven through its controls, as a user does: opened
// from the menu, a convention picked, values typed, "Modify", "Exit".

#include "editor_test_support.h"
#include "settings.h"

#include <QComboBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace duskwheel;
using namespace duskwheel::ui;
using namespace duskwheel::ui::test;

namespace {

// Looks up an editor control by its Latin-1 object name through Find, so a missing control stops
// the whole test program instead of returning null.
template <typename T> T& In(TFormSettings& s, const char* name) {
    return Find<T>(s, QString::fromLatin1(name));
}
QLineEdit& Edit(TFormSettings& s, const char* name) {
    return In<QLineEdit>(s, name);
}
// The offsets table: column 0 holds the prayer names and column 1 holds the minutes. Its rows
// follow the order of PrayerNames, so PrayerNames().indexOf gives the row number.
QTableWidget& Offsets(TFormSettings& s) {
    return In<QTableWidget>(s, "VLEtime2add4salat");
}
// Reads column 1 of all six rows, Fajr first, so a whole column can be compared in one check.
QStringList OffsetTexts(TFormSettings& s) {
    QStringList texts;
    for (int row = 0; row < 6; ++row) {
        texts << Offsets(s).item(row, 1)->text();
    }
    return texts;
}
void Click(TFormSettings& s, const char* button) {
    In<QPushButton>(s, button).click();
}

// Opens the editor from the menu, runs `act` while it is shown, and tells
// whether it showed.
bool InSettings(TFormMain& w, const std::function<void(TFormSettings&)>& act) {
    // The ModalAnswer must exist before Trigger. The menu command runs the editor's modal loop and
    // does not return until the editor closes, and the answer's timer fires inside that loop. If
    // `act` leaves the editor open, the answer rejects it. The result is false when the editor
    // never became visible, so `act` never ran.
    TFormSettings& settings = w.Settings();
    ModalAnswer answer(&settings, [&] { act(settings); });
    Trigger(w, QStringLiteral("Settings1"));
    return answer.Shown();
}

} // namespace

// Each slot builds its own Fixture and program from the shipped configuration, so no stored edit
// carries over from one slot to the next.
class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // Picking another convention only refills the controls. "Exit" (Button2) drops that choice, so
    // reopening the editor shows the convention in use again.
    void opensOnTheConventionInUseWhateverWasShownLast() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // The shipped configuration puts convention 5 in use, and every later check on
        // Conventions[5] relies on this.
        QCOMPARE(w.State().CurrentConvention, 5);

        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QCOMPARE(s.windowTitle(), QStringLiteral("Settings"));
            QVERIFY(s.isModal());
            QVERIFY(s.width() >= TFormSettings::kClientWidth);
            QVERIFY(s.height() >= TFormSettings::kClientHeight);
            auto& list = In<QComboBox>(s, "LBConvention");
            QCOMPARE(list.count(), 9);
            QCOMPARE(list.itemText(0), QStringLiteral("Muslim World League"));
            QCOMPARE(list.currentIndex(), 5);
            QCOMPARE(Edit(s, "EditFajrTwilightAngle").text(), QStringLiteral("12"));
            QCOMPARE(Edit(s, "EditIshaTwilightAngle").text(), QStringLiteral("12"));
            QCOMPARE(Edit(s, "EditSunrise_setAngle").text(), QStringLiteral("0.833"));
            QVERIFY(In<QRadioButton>(s, "RGAsr_Shafi").isChecked());
            QCOMPARE(OffsetTexts(s), QStringList(6, QStringLiteral("0")));
            QCOMPARE(Offsets(s).horizontalHeaderItem(0)->text(), QStringLiteral("Salat"));
            QCOMPARE(Offsets(s).horizontalHeaderItem(1)->text(), QStringLiteral("Time(mn)"));
            QCOMPARE(Offsets(s).item(3, 0)->text(), QStringLiteral("Asr"));
            QVERIFY(!(Offsets(s).item(3, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(Offsets(s).item(3, 1)->flags() & Qt::ItemIsEditable);
            QVERIFY(!In<QCheckBox>(s, "CBVerbose").isChecked());
            // Another convention fills every control from it.
            list.setCurrentIndex(3);
            QCOMPARE(Edit(s, "EditFajrTwilightAngle").text(), QStringLiteral("18.5"));
            QCOMPARE(Edit(s, "EditIshaTwilightAngle").text(), QStringLiteral("0"));
            QVERIFY(In<QCheckBox>(s, "CBIsha_is_Maghrib").isChecked());
            QCOMPARE(Edit(s, "EditIsha_is_Maghrib_plus").text(), QStringLiteral("90"));
            // Button2 is "Exit": it closes the editor without storing anything.
            Click(s, "Button2");
        }));
        // Nothing was stored by looking.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QCOMPARE(In<QComboBox>(s, "LBConvention").currentIndex(), 5);
            QCOMPARE(Edit(s, "EditFajrTwilightAngle").text(), QStringLiteral("12"));
            QVERIFY(!In<QCheckBox>(s, "CBIsha_is_Maghrib").isChecked());
        }));
        // Neither opening produced an error message.
        QVERIFY(fx.messages.empty());
    }

    // Each value typed, stored with "Modify" and shown again on reopening.
    void modifyStoresWhatIsTyped_data() {
        // `control` is either a prayer name, which means a row of the offsets table, or the object
        // name of a line edit. `stored` checks the convention after the edit is stored.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::function<bool(const DuskwheelConfigStruct&)>>("stored");
        QTest::addColumn<QString>("shownAgain");
        using Check = std::function<bool(const DuskwheelConfigStruct&)>;
        // Isha is index 5, which is both table row 5 and time2add4salat[5]. The leading plus is
        // accepted and is not shown again.
        QTest::newRow("+5 offset")
            << "Isha"
            << "+5" << Check([](const auto& c) { return c.time2add4salat[5] == 5; }) << "5";
        // The spaces around the text are accepted. Fajr is row 0, so the offset lands in
        // time2add4salat[0].
        QTest::newRow("fractional offset")
            << "Fajr"
            << " -2.5 " << Check([](const auto& c) { return c.time2add4salat[0] == -2.5; })
            << "-2.5";
        // 1440 is the upper bound of the offset range (-1440..1440), so it is still stored.
        QTest::newRow("a day of offset")
            << "Maghrib"
            << "1440" << Check([](const auto& c) { return c.time2add4salat[4] == 1440; }) << "1440";
        QTest::newRow("Fajr angle")
            << "EditFajrTwilightAngle"
            << "19.5" << Check([](const auto& c) { return c.FajrTwilightAngle == 19.5; }) << "19.5";
        // A negative angle lies inside the accepted range of -90..90.
        QTest::newRow("negative angle, stored as typed")
            << "EditSunrise_setAngle"
            << "-0.5" << Check([](const auto& c) { return c.Sunrise_setAngle == -0.5; }) << "-0.5";
        QTest::newRow("Isha minutes")
            << "EditIsha_is_Maghrib_plus"
            << "+75" << Check([](const auto& c) { return c.Isha_is_Maghrib_plus == 75; }) << "75";
    }
    void modifyStoresWhatIsTyped() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(std::function<bool(const DuskwheelConfigStruct&)>, stored);
        QFETCH(QString, shownAgain);
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A row of -1 means `control` is not a prayer name, so it names a line edit.
        const int row = PrayerNames().indexOf(control);
        QString shown;
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            if (row >= 0) {
                Offsets(s).item(row, 1)->setText(typed);
            } else {
                Find<QLineEdit>(s, control).setText(typed);
            }
            // "Modify" stores into the convention the list shows, which is 5 here because the list
            // was left untouched. "Exit" then closes the editor.
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        QVERIFY(fx.messages.empty());
        QVERIFY(stored(w.State().Conventions[5]));
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            // The text is captured here and compared after the editor has closed.
            shown = row >= 0 ? Offsets(s).item(row, 1)->text() : Find<QLineEdit>(s, control).text();
        }));
        // Shown again as the number it was read as.
        QCOMPARE(shown, shownAgain);
    }

    void hanafiAndTheFixedZuhrAreStoredAndShownAgain() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            In<QRadioButton>(s, "RGAsr_Hanafi").click();
            In<QCheckBox>(s, "CBZuhrFixe").setChecked(true);
            // A time of 12:45 is stored as hours, 12 + 45/60 = 12.75.
            In<QTimeEdit>(s, "TPZuhrFixeHour").setTime(QTime(12, 45, 0));
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        const DuskwheelConfigStruct& c = w.State().Conventions[5];
        QVERIFY(!c.AsrShafi);
        QVERIFY(c.ZuhrFixe);
        QCOMPARE(c.ZuhrFixeHour, 12.75);
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QVERIFY(In<QRadioButton>(s, "RGAsr_Hanafi").isChecked());
            QVERIFY(!In<QRadioButton>(s, "RGAsr_Shafi").isChecked());
            QVERIFY(In<QCheckBox>(s, "CBZuhrFixe").isChecked());
            QCOMPARE(In<QTimeEdit>(s, "TPZuhrFixeHour").time(), QTime(12, 45, 0));
        }));
        // The edit counts from the next computation: the fixed hour shows
        // once the day is computed again.
        QCOMPARE(FieldTexts(w)[2], QStringLiteral("12:49"));
        DatePicker(w).setDate(QDate(2008, 12, 21));
        Trigger(w, QStringLiteral("Oneday1"));
        QCOMPARE(FieldTexts(w)[2], QStringLiteral("12:45"));
    }

    void anotherConventionIsModifiedNotTheOneInUse() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // A copy of the convention in use, taken before the edit, so it can be compared with the
        // value afterwards.
        const DuskwheelConfigStruct inUse = w.State().Conventions[5];
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            // Index 8 is a convention other than the one in use (5), so "Modify" must store into 8
            // only.
            In<QComboBox>(s, "LBConvention").setCurrentIndex(8);
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("17"));
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        QCOMPARE(w.State().Conventions[8].FajrTwilightAngle, 17.0);
        QVERIFY(w.State().Conventions[8].Name == "Kuwait"); // the name is not edited here
        // The whole struct is compared, so any field written into convention 5 would fail this
        // check.
        QVERIFY(w.State().Conventions[5] == inUse);
    }

    // One bad field refuses the whole "Modify": one message naming the field
    // and the text, and nothing stored, the verbose switch included.
    void aBadFieldStoresNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The message quotes the text when it cannot be read as a number. It shows the bare number
        // when the text was read but falls outside its range.
        QTest::newRow("not a number") << "EditFajrTwilightAngle"
                                      << "abc"
                                      << "Fajr twilight angle \"abc\" is not a number";
        QTest::newRow("empty") << "EditSunrise_setAngle"
                               << ""
                               << "sunrise/set angle \"\" is not a number";
        QTest::newRow("angle past 90") << "EditIshaTwilightAngle"
                                       << "91"
                                       << "Isha twilight angle 91 is outside -90..90";
        QTest::newRow("fractional minutes")
            << "EditIsha_is_Maghrib_plus"
            << "2.5"
            << "Isha after Maghrib minutes \"2.5\" is not a whole number";
        QTest::newRow("negative minutes") << "EditIsha_is_Maghrib_plus"
                                          << "-1"
                                          << "Isha after Maghrib minutes -1 is outside 0..1440";
        QTest::newRow("offset past a day") << "Isha"
                                           << "1441"
                                           << "Isha offset 1441 is outside -1440..1440";
        QTest::newRow("offset with a unit") << "Fajr"
                                            << "5 min"
                                            << "Fajr offset \"5 min\" is not a number";
    }
    void aBadFieldStoresNothing() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // All conventions are copied before the edit, so the check can prove that nothing, in any
        // convention, was stored.
        const auto before = w.State().Conventions;
        const int row = PrayerNames().indexOf(control);
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            // Good values in the other fields, stored only with the bad one mended.
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("19"));
            // Valid edits to other controls, including a ticked verbose box, show that one bad
            // field blocks the whole "Modify" and not just that field.
            In<QRadioButton>(s, "RGAsr_Hanafi").click();
            Offsets(s).item(1, 1)->setText(QStringLiteral("3"));
            In<QCheckBox>(s, "CBVerbose").setChecked(true);
            if (row >= 0) {
                Offsets(s).item(row, 1)->setText(typed);
            } else {
                Find<QLineEdit>(s, control).setText(typed);
            }
            Click(s, "ID_Modify");
            // A refused "Modify" leaves the editor visible, so "Exit" is still needed to close it.
            QVERIFY(s.isVisible()); // the editor stays open to mend the field
            Click(s, "Button2");
        }));
        // Exactly one message, even though several fields were edited.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        // Only the first line is compared, because the message may carry further lines.
        QCOMPARE(fx.messages[0].text.split('\n').first(), message);
        QVERIFY(w.State().Conventions == before);
        // The verbose switch stays off even though its box was ticked, because the refused
        // "Modify" stored none of it.
        QCOMPARE(w.State().Verbose, 0);
        QVERIFY(!Verbose(w).isChecked());
        QVERIFY(Memo(w).isHidden());
    }

    // "Modify" switches the report at once through the main window's box;
    // whatever closes the editor, the window follows the switch.
    void theVerboseSwitch() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        // The window is shown so that its heights are real. `compact` is its height with the
        // report hidden.
        TFormMain& w = Shown(program->Main());
        const int compact = w.height();
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            In<QCheckBox>(s, "CBVerbose").setChecked(true);
            // Ticking the box alone does not change the program state.
            QCOMPARE(w.State().Verbose, 0); // not before "Modify"
            Click(s, "ID_Modify");
            QCOMPARE(w.State().Verbose, 1);
            QVERIFY(Verbose(w).isChecked());
            QVERIFY(Memo(w).isVisible());
            Click(s, "Button2");
        }));
        // The resize is settled through the event loop, so the check polls until the report
        // reaches its height.
        QTRY_COMPARE(Memo(w).height(), TFormMain::kVerboseReportHeight);
        QVERIFY(w.height() > compact);
        // Unticked but left with "Exit": the switch, and the window, stay on.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            // The editor reopens showing the stored switch.
            QVERIFY(In<QCheckBox>(s, "CBVerbose").isChecked());
            In<QCheckBox>(s, "CBVerbose").setChecked(false);
            Click(s, "Button2");
        }));
        QCOMPARE(w.State().Verbose, 1);
        QVERIFY(Memo(w).isVisible());
        // Unticked and modified: off at once, the small window.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            In<QCheckBox>(s, "CBVerbose").setChecked(false);
            // There is no "Exit" here: ModalAnswer rejects the editor, which is still open after
            // `act`.
            Click(s, "ID_Modify");
        }));
        QCOMPARE(w.State().Verbose, 0);
        QVERIFY(!Verbose(w).isChecked());
        QVERIFY(Memo(w).isHidden());
        // The check polls until the window shrinks back to its compact height.
        QTRY_COMPARE(w.height(), compact);
    }

    // Numbers are shown and read in the user's notation; a point is still
    // understood, as numbers copied from elsewhere are written.
    void numbersInTheUsersLocale() {
        // Declared first, so it outlives the program built after it and covers all of its parsing
        // and display.
        const DefaultLocale french(QLocale(QLocale::French, QLocale::France));
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            // The shipped value 0.833 is shown with the French decimal comma.
            QCOMPARE(Edit(s, "EditSunrise_setAngle").text(), QStringLiteral("0,833"));
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("19,5"));
            // A text with a decimal point is read as 17.5 even under the French locale.
            Edit(s, "EditIshaTwilightAngle").setText(QStringLiteral("17.5"));
            // "+2,5" is read as 2.5 in time2add4salat[0].
            Offsets(s).item(0, 1)->setText(QStringLiteral("+2,5"));
            // The French group separator is not taken: "1 440" is never 1440.
            Offsets(s).item(1, 1)->setText(QStringLiteral("1\u202F440"));
            // This first "Modify" is refused because of row 1 (Chourouk). The field is then mended
            // to 0 and "Modify" runs again, this time storing every value.
            Click(s, "ID_Modify");
            Offsets(s).item(1, 1)->setText(QStringLiteral("0"));
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        // The single message comes from the refused first "Modify"; the second one stored without
        // error.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text.split('\n').first(),
                 QStringLiteral("Chourouk offset \"1\u202F440\" is not a number"));
        const DuskwheelConfigStruct& c = w.State().Conventions[5];
        QCOMPARE(c.FajrTwilightAngle, 19.5);
        QCOMPARE(c.IshaTwilightAngle, 17.5);
        // The Fajr offset was stored from the retried "Modify".
        QCOMPARE(c.time2add4salat[0], 2.5);
    }
};

// Creates the application object and runs every private slot in turn, with each `_data` slot
// feeding the slot of the same name.
QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
