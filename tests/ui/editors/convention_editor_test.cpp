// The convention editor driven through its controls, as a user does: opened
// from the menu, a convention picked, values typed, "Modify", "Exit".

#include "display/detached_display.h"
#include "editor_test_support.h"
#include "editors/convention_editor.h"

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

// Looks up a child of type T under a Latin-1 object name, so callers can pass string literals.
template <typename T> T& In(TFormSettings& s, const char* name) {
    return Find<T>(s, QString::fromLatin1(name));
}
QLineEdit& Edit(TFormSettings& s, const char* name) {
    return In<QLineEdit>(s, name);
}
// Column 0 of this table holds the prayer names and column 1 the offset minutes. Rows follow
// PrayerNames: row 0 is Fajr, row 4 Maghrib and row 5 Isha.
QTableWidget& Offsets(TFormSettings& s) {
    return In<QTableWidget>(s, "VLEtime2add4salat");
}
// Collects the minute texts of the six rows, top to bottom.
QStringList OffsetTexts(TFormSettings& s) {
    QStringList texts;
    for (int row = 0; row < 6; ++row) {
        texts << Offsets(s).item(row, 1)->text();
    }
    return texts;
}
// click() runs the button's handlers before it returns, so the state can be checked straight
// afterwards.
void Click(TFormSettings& s, const char* button) {
    In<QPushButton>(s, button).click();
}

// Opens the editor from the menu, runs `act` while it is shown, and tells
// whether it showed.
bool InSettings(TFormMain& w, const std::function<void(TFormSettings&)>& act) {
    // The answer is prepared before the menu command is triggered, because act must run while the
    // modal editor is shown. Shown reports whether that happened.
    TFormSettings& settings = ConventionWindow(w);
    ModalAnswer answer(&settings, [&] { act(settings); });
    Trigger(w, QStringLiteral("Settings1"));
    return answer.Shown();
}

} // namespace

// Every case loads the shipped configuration into a fresh fixture, so convention 5 is in use at
// the start of each case.
class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // The editor reopens on convention 5 even after the list was moved to 3. Leaving with Exit,
    // which is Button2 here, stores nothing.
    void opensOnTheConventionInUseWhateverWasShownLast() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QCOMPARE(w.State().CurrentConvention, 5);

        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QCOMPARE(s.windowTitle(), QStringLiteral("Salat times settings"));
            // Each field named by its label, the unit of the Isha minutes too.
            QStringList captions;
            // Pairs each field's object name with the text of the label whose buddy it is.
            // Captions are therefore checked through the buddy link, not by position.
            for (const QLabel* label : s.findChildren<QLabel*>()) {
                if (label->buddy() != nullptr) {
                    captions << label->buddy()->objectName() + ": " + label->text();
                }
            }
            QVERIFY(captions.contains("EditIshaTwilightAngle: Isha twilight angle (\u00B0)"));
            QVERIFY(captions.contains("EditFajrTwilightAngle: Fajr twilight angle (\u00B0)"));
            QVERIFY(captions.contains("EditIsha_is_Maghrib_plus: min"));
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
            // The prayer-name column is read-only; only the minutes column can be edited.
            QVERIFY(!(Offsets(s).item(3, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(Offsets(s).item(3, 1)->flags() & Qt::ItemIsEditable);
            QVERIFY(!In<QCheckBox>(s, "CBVerbose").isChecked());
            // Another convention fills every control from it.
            list.setCurrentIndex(3);
            QCOMPARE(Edit(s, "EditFajrTwilightAngle").text(), QStringLiteral("18.5"));
            QCOMPARE(Edit(s, "EditIshaTwilightAngle").text(), QStringLiteral("0"));
            QVERIFY(In<QCheckBox>(s, "CBIsha_is_Maghrib").isChecked());
            QCOMPARE(Edit(s, "EditIsha_is_Maghrib_plus").text(), QStringLiteral("90"));
            Click(s, "Button2");
        }));
        // Nothing was stored by looking.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QCOMPARE(In<QComboBox>(s, "LBConvention").currentIndex(), 5);
            QCOMPARE(Edit(s, "EditFajrTwilightAngle").text(), QStringLiteral("12"));
            QVERIFY(!In<QCheckBox>(s, "CBIsha_is_Maghrib").isChecked());
        }));
        // fx.messages collects the message boxes shown; empty means no error was reported.
        QVERIFY(fx.messages.empty());
    }

    // Each value typed, stored with "Modify" and shown again on reopening.
    void modifyStoresWhatIsTyped_data() {
        // control is either a prayer name, meaning an offset row, or a line edit's object name.
        // stored checks the saved convention, and shownAgain is the text expected on reopening.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::function<bool(const DuskwheelConfigStruct&)>>("stored");
        QTest::addColumn<QString>("shownAgain");
        using Check = std::function<bool(const DuskwheelConfigStruct&)>;
        QTest::newRow("+5 offset")
            << "Isha"
            << "+5" << Check([](const auto& c) { return c.time2add4salat[5] == 5; }) << "5";
        QTest::newRow("fractional offset")
            << "Fajr"
            << " -2.5 " << Check([](const auto& c) { return c.time2add4salat[0] == -2.5; })
            << "-2.5";
        // 1440 minutes, one day, is the largest offset accepted; 1441 is refused in
        // aBadFieldStoresNothing.
        QTest::newRow("a day of offset")
            << "Maghrib"
            << "1440" << Check([](const auto& c) { return c.time2add4salat[4] == 1440; }) << "1440";
        QTest::newRow("Fajr angle")
            << "EditFajrTwilightAngle"
            << "19.5" << Check([](const auto& c) { return c.FajrTwilightAngle == 19.5; }) << "19.5";
        QTest::newRow("negative angle, stored as typed")
            << "EditSunrise_setAngle"
            << "-0.5" << Check([](const auto& c) { return c.Sunrise_setAngle == -0.5; }) << "-0.5";
        QTest::newRow("Isha minutes")
            << "EditIsha_is_Maghrib_plus"
            << "+75" << Check([](const auto& c) { return c.Isha_is_Maghrib_plus == 75; }) << "75";
    }
    // The row index is at least 0 for a prayer name and -1 for a line edit's name, which picks
    // which control gets the text.
    void modifyStoresWhatIsTyped() {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(std::function<bool(const DuskwheelConfigStruct&)>, stored);
        QFETCH(QString, shownAgain);
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        const int row = PrayerNames().indexOf(control);
        QString shown;
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            if (row >= 0) {
                Offsets(s).item(row, 1)->setText(typed);
            } else {
                Find<QLineEdit>(s, control).setText(typed);
            }
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        QVERIFY(fx.messages.empty());
        // Checks convention 5, the one selected when the editor opens.
        QVERIFY(stored(w.State().Conventions[5]));
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            shown = row >= 0 ? Offsets(s).item(row, 1)->text() : Find<QLineEdit>(s, control).text();
        }));
        // Shown again as the number it was read as.
        QCOMPARE(shown, shownAgain);
    }

    // Picking Hanafi clears AsrShafi. The fixed Zuhr time 12:45 is stored as decimal hours: 12 +
    // 45/60 = 12.75.
    void hanafiAndTheFixedZuhrAreStoredAndShownAgain() {
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            In<QRadioButton>(s, "RGAsr_Hanafi").click();
            In<QCheckBox>(s, "CBZuhrFixe").setChecked(true);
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
        // The convention in use: the fixed hour is shown as the editor closes.
        QCOMPARE(FieldTexts(w)[2], QStringLiteral("12:45"));
    }

    // Another convention changed, or the one in use changed and typed back:
    // nothing to compute again.
    void anotherConventionIsModifiedNotTheOneInUse() {
        // Typing 18 and then 12 back into convention 5 leaves it equal to before, and convention 8
        // is not in use. So the refresh date and the shown times must not change.
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        // One tick sets LastRefreshDate, which must still hold the same value at the end.
        w.Timer1Timer();
        const double refreshed = w.State().LastRefreshDate;
        QVERIFY(refreshed != 0.0);
        const QStringList shown = FieldTexts(w);
        const DuskwheelConfigStruct inUse = w.State().Conventions[5];
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("18"));
            Click(s, "ID_Modify");
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("12"));
            Click(s, "ID_Modify");
            In<QComboBox>(s, "LBConvention").setCurrentIndex(8);
            // Picking another convention clears the status line.
            QCOMPARE(In<QLabel>(s, "LabelStatus").text(), QString());
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("17"));
            Click(s, "ID_Modify");
            QCOMPARE(In<QLabel>(s, "LabelStatus").text(), QStringLiteral("Convention 8 modified."));
            Click(s, "Button2");
        }));
        QCOMPARE(w.State().Conventions[8].FajrTwilightAngle, 17.0);
        QVERIFY(w.State().Conventions[8].Name == "Kuwait"); // the name is not edited here
        QVERIFY(w.State().Conventions[5] == inUse);
        QCOMPARE(w.State().LastRefreshDate, refreshed);
        QCOMPARE(FieldTexts(w), shown);
    }

    // The convention in use changed: the main window shows the new times as
    // the editor closes, the detached display and the tray hint at the next
    // tick.
    void theConventionInUseChangedShowsAtOnce() {
        // Changing the convention in use updates the main window's fields as the editor closes. It
        // also clears LastRefreshDate to 0, so the next tick refreshes the detached display and
        // the tray hint.
        Fixture fx;
        WriteShippedConfig(fx);
        fx.tray = TrayUse::Always; // the hint as its icon shows it
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        w.Timer1Timer();
        const QStringList before = FieldTexts(w);
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("18"));
            Offsets(s).item(4, 1)->setText(QStringLiteral("+3"));
            Click(s, "ID_Modify");
            QVERIFY(In<QLabel>(s, "LabelStatus").text().startsWith("Convention 5 "));
            Click(s, "Button2");
        }));
        // The same day computed apart, with the new values.
        ProgramState apart;
        apart.FilesDir = ToFilePath(fx.Dir());
        apart.ReadConfigFile();
        apart.Conventions[5].FajrTwilightAngle = 18;
        apart.Conventions[5].time2add4salat[4] = 3;
        apart.SetDate(2008, 12, 21);
        apart.ComputePrayerTimes();
        QStringList expected;
        for (const std::string& t : ShownTimes(apart)) {
            expected << FromLatin1(t);
        }
        // Makes sure the edits really move Fajr and the row-4 time, so the comparison that follows
        // can fail.
        QVERIFY(expected[0] != before[0] && expected[4] != before[4]);
        QCOMPARE(FieldTexts(w), expected);
        QCOMPARE(w.State().LastRefreshDate, 0.0);
        w.Timer1Timer();
        QCOMPARE(TextsOf<QLabel>(DisplayWindow(), QStringLiteral("Label")), expected);
        QVERIFY(TrayHintShown(w).contains(QStringLiteral("Fajr ") + expected[0]));
    }

    // Enter in a field stores what is typed, as "Modify" does, and leaves
    // the editor open.
    void enterStoresAndKeepsTheEditorOpen() {
        // Exit is not the default button, so Return in a field runs Modify and the editor stays
        // open.
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QVERIFY(!In<QPushButton>(s, "Button2").isDefault());
            QLineEdit& fajr = Edit(s, "EditFajrTwilightAngle");
            fajr.setText(QStringLiteral("16"));
            fajr.setFocus();
            QTest::keyClick(&fajr, Qt::Key_Return);
            QVERIFY(s.isVisible());
            QTableWidget& offsets = Offsets(s);
            offsets.setCurrentCell(5, 1);
            offsets.editItem(offsets.item(5, 1));
            // The default delegate edits a cell with a QLineEdit inside the viewport.
            auto* cell = offsets.viewport()->findChild<QLineEdit*>();
            QVERIFY(cell != nullptr);
            cell->selectAll();
            QTest::keyClicks(cell, QStringLiteral("7"));
            // The first Enter ends the cell's editing, as in any table; the
            // next one stores.
            QTest::keyClick(cell, Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY(s.isVisible());
            // Waits, since the cell may commit its text after the key event.
            QTRY_COMPARE(offsets.item(5, 1)->text(), QStringLiteral("7"));
            QTest::keyClick(&offsets, Qt::Key_Return);
            QVERIFY(s.isVisible());
            // Only the "Convention 5" prefix is compared; the rest of the status text is not
            // checked.
            QCOMPARE(In<QLabel>(s, "LabelStatus").text().left(12), QStringLiteral("Convention 5"));
        }));
        QCOMPARE(w.State().Conventions[5].FajrTwilightAngle, 16.0);
        QCOMPARE(w.State().Conventions[5].time2add4salat[5], 7.0);
        QVERIFY(fx.messages.empty());
    }

    // One bad field refuses the whole "Modify": one message naming the field
    // and the text, and nothing stored, the verbose switch included.
    void aBadFieldStoresNothing_data() {
        // message is the first line of the expected error. Angles must lie in -90..90. Isha
        // minutes must be a whole number in 0..1440. Offsets must lie in -1440..1440.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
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
        const auto before = w.State().Conventions;
        const int row = PrayerNames().indexOf(control);
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            // Good values in the other fields, stored only with the bad one mended.
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("19"));
            In<QRadioButton>(s, "RGAsr_Hanafi").click();
            Offsets(s).item(1, 1)->setText(QStringLiteral("3"));
            In<QCheckBox>(s, "CBVerbose").setChecked(true);
            if (row >= 0) {
                Offsets(s).item(row, 1)->setText(typed);
            } else {
                Find<QLineEdit>(s, control).setText(typed);
            }
            Click(s, "ID_Modify");
            QVERIFY(s.isVisible()); // the editor stays open to mend the field
            Click(s, "Button2");
        }));
        // Exactly one message, even though other fields hold good values.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].title, QStringLiteral("Error"));
        // Only the first line is compared, since the message text may go on after a newline.
        QCOMPARE(fx.messages[0].text.split('\n').first(), message);
        QVERIFY(w.State().Conventions == before);
        // The verbose box was ticked in the editor, but the refused Modify leaves the switch off,
        // the main box unchecked and the report hidden.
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
        // The main window is shown so that its height is real and can be compared.
        TFormMain& w = Shown(program->Main());
        const int compact = w.height();
        QVERIFY(InSettings(w, [&](TFormSettings& s) {
            In<QCheckBox>(s, "CBVerbose").setChecked(true);
            QCOMPARE(w.State().Verbose, 0); // not before "Modify"
            Click(s, "ID_Modify");
            QCOMPARE(w.State().Verbose, 1);
            QVERIFY(Verbose(w).isChecked());
            QVERIFY(Memo(w).isVisible());
            Click(s, "Button2");
        }));
        // QTRY_COMPARE waits for the report and the window to reach their new heights.
        QTRY_COMPARE(Memo(w).height(), TFormMain::kVerboseReportHeight);
        QVERIFY(w.height() > compact);
        // Unticked but left with "Exit": the switch, and the window, stay on.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            QVERIFY(In<QCheckBox>(s, "CBVerbose").isChecked());
            In<QCheckBox>(s, "CBVerbose").setChecked(false);
            Click(s, "Button2");
        }));
        // The switch changes only on Modify, so untick and Exit leave it on.
        QCOMPARE(w.State().Verbose, 1);
        QVERIFY(Memo(w).isVisible());
        // Unticked and modified: off at once, the small window.
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            In<QCheckBox>(s, "CBVerbose").setChecked(false);
            Click(s, "ID_Modify");
        }));
        QCOMPARE(w.State().Verbose, 0);
        QVERIFY(!Verbose(w).isChecked());
        QVERIFY(Memo(w).isHidden());
        QTRY_COMPARE(w.height(), compact);
    }

    // Numbers are shown and read in the user's notation; a point is still
    // understood, as numbers copied from elsewhere are written.
    void numbersInTheUsersLocale() {
        // Sets French as the default locale for this test. The guard is declared first, so it is
        // destroyed last and restores the previous locale after the program and the fixture are
        // gone.
        const DefaultLocale french(QLocale(QLocale::French, QLocale::France));
        Fixture fx;
        WriteShippedConfig(fx);
        auto program = fx.MakeProgram();
        TFormMain& w = program->Main();
        QVERIFY(InSettings(w, [](TFormSettings& s) {
            // Shown with the French decimal comma.
            QCOMPARE(Edit(s, "EditSunrise_setAngle").text(), QStringLiteral("0,833"));
            Edit(s, "EditFajrTwilightAngle").setText(QStringLiteral("19,5"));
            Edit(s, "EditIshaTwilightAngle").setText(QStringLiteral("17.5"));
            Offsets(s).item(0, 1)->setText(QStringLiteral("+2,5"));
            // The French group separator is not taken: "1 440" is never 1440.
            Offsets(s).item(1, 1)->setText(QStringLiteral("1\u202F440"));
            Click(s, "ID_Modify");
            Offsets(s).item(1, 1)->setText(QStringLiteral("0"));
            Click(s, "ID_Modify");
            Click(s, "Button2");
        }));
        // Only the first Modify produced a message.
        QCOMPARE(fx.messages.size(), std::size_t{1});
        QCOMPARE(fx.messages[0].text.split('\n').first(),
                 QStringLiteral("Chourouk offset \"1\u202F440\" is not a number"));
        const DuskwheelConfigStruct& c = w.State().Conventions[5];
        QCOMPARE(c.FajrTwilightAngle, 19.5);
        QCOMPARE(c.IshaTwilightAngle, 17.5);
        // "+2,5" is read as 2.5: the sign is accepted and the comma is read as the decimal point.
        QCOMPARE(c.time2add4salat[0], 2.5);
    }
};

// Generates main, which runs every slot of SettingsTest. The moc include is needed for the
// Q_OBJECT class.
QTEST_MAIN(SettingsTest)
#include "convention_editor_test.moc"
