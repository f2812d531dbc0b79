/*
 * Builds the modal settings dialog for the calculation conventions kept in ProgramState, and a
 * free helper that fills a combo box with the convention names. Choosing a convention in the list
 * copies its values into the fields. Modify reads every field back, runs the record checks, and
 * only then overwrites that convention and the verbose flag. The high-latitude and polar rules
 * belong to no convention: changing either combo writes ProgramState::Rules at once and emits
 * RulesChosen. Updates made from code wrap the combos in QSignalBlocker, so refilling or
 * preselecting does not run the change handlers.
 */
#include "editors/convention_editor.h"

#include "app/creation_log.h"
#include "editors/typed_fields.h"
#include "text.h"
#include "widgets/prayer_names.h"
#include "widgets/radio_group.h"

#include "config/record_checks.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace duskwheel::ui {

namespace {

// 86,400,000 ms in a day; used to fold any time into a single day.
constexpr int kMsecPerDay = 24 * 3600 * 1000;

QLineEdit* NewEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Decimal hours as the time picker's time of day (24 h is midnight again).
QTime TimeOfDay(double hours) {
    // Rounds to the nearest millisecond, then the modulus pair folds negative values and values of
    // 24 h or more into one day. For example, 24.5 h is 88,200,000 ms, which becomes 1,800,000
    // (00:30), and -0.5 h is -1,800,000 ms, which becomes 84,600,000 (23:30).
    const auto msec = static_cast<long long>(std::llround(hours * 3600000.0));
    return QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(((msec % kMsecPerDay) + kMsecPerDay) % kMsecPerDay));
}

} // namespace

void FillConventionList(QComboBox& list, const ProgramState& state) {
    // Blocked so that clearing and refilling do not fire currentIndexChanged for the passing
    // indexes; a connected handler such as LBConventionChange stays silent.
    const QSignalBlocker block(list);
    // Restored after the refill, so renaming keeps the selection. The item count is always
    // kConventionCount, so the old index stays valid, and -1 restores to no selection.
    const int current = list.currentIndex();
    list.clear();
    for (int i = 0; i < kConventionCount; ++i) {
        const std::string& name = state.Conventions[static_cast<std::size_t>(i)].Name;
        // An unnamed convention shows a placeholder carrying its index; a named one is converted
        // with FromLatin1.
        list.addItem(name.empty() ? QStringLiteral("Convention %1 (no name)").arg(i)
                                  : FromLatin1(name));
    }
    list.setCurrentIndex(current);
}

TFormSettings::TFormSettings(ProgramState& state, UiServices services, QWidget* parent)
    : QDialog(parent), state_(state), services_(std::move(services)) {
    NoteWindowCreated("TFormSettings");
    setObjectName(QStringLiteral("FormSettings"));
    setWindowTitle(QStringLiteral("Salat times settings"));
    setModal(true);
    // Removes the context-help and minimise/maximise buttons from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    BuildForm();
    // The new list had index -1, which the fill restores, so nothing is selected. The fields keep
    // their built-in defaults until Prepare picks a convention.
    RefillConventionList();
}

TFormSettings::~TFormSettings() = default;

void TFormSettings::BuildForm() {
    auto* top = new QVBoxLayout(this);

    LBConvention = new QComboBox(this);
    LBConvention->setObjectName(QStringLiteral("LBConvention"));
    LBConvention->setToolTip(QStringLiteral("The convention shown and changed by \"Modify\""));
    top->addWidget(LBConvention);

    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);

    // Left: the angles, Asr, the fixed Zuhr and the Isha rule, the report.
    auto* left = new QGridLayout;
    middle->addLayout(left, 1);
    // These starting texts show only until a convention is loaded into the fields.
    EditSunrise_setAngle = NewEdit("EditSunrise_setAngle", QStringLiteral("0.5"), this);
    EditFajrTwilightAngle = NewEdit("EditFajrTwilightAngle", QStringLiteral("18"), this);
    EditIshaTwilightAngle = NewEdit("EditIshaTwilightAngle", QStringLiteral("18"), this);
    const std::array<std::pair<QString, QLineEdit*>, 3> angles = {{
        {QStringLiteral("Sunrise/set angle (\u00B0)"), EditSunrise_setAngle},
        {QStringLiteral("Fajr twilight angle (\u00B0)"), EditFajrTwilightAngle},
        {QStringLiteral("Isha twilight angle (\u00B0)"), EditIshaTwilightAngle},
    }};
    int row = 0;
    for (const auto& [caption, edit] : angles) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        edit->setMaximumWidth(70);
        left->addWidget(label, row, 0);
        left->addWidget(edit, row, 1);
        ++row;
    }
    // Item 0 is Shafi and item 1 is Hanafi; SetFieldsFromConvention and ConventionFromFields rely
    // on this order.
    RGAsr =
        new RadioGroup(QStringLiteral("RGAsr"), QStringLiteral("Asr"),
                       {QStringLiteral("Shafi"), QStringLiteral("Hanafi")}, Qt::Horizontal, this);
    left->addWidget(RGAsr, row++, 0, 1, 2);

    CBZuhrFixe = new QCheckBox(QStringLiteral("Zuhr has fixed hour"), this);
    CBZuhrFixe->setObjectName(QStringLiteral("CBZuhrFixe"));
    TPZuhrFixeHour = new QTimeEdit(QTime(13, 20, 0), this);
    TPZuhrFixeHour->setObjectName(QStringLiteral("TPZuhrFixeHour"));
    TPZuhrFixeHour->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    left->addWidget(CBZuhrFixe, row, 0);
    left->addWidget(TPZuhrFixeHour, row++, 1);

    CBIsha_is_Maghrib = new QCheckBox(QStringLiteral("Isha is Maghrib plus"), this);
    CBIsha_is_Maghrib->setObjectName(QStringLiteral("CBIsha_is_Maghrib"));
    EditIsha_is_Maghrib_plus = NewEdit("EditIsha_is_Maghrib_plus", QStringLiteral("00"), this);
    EditIsha_is_Maghrib_plus->setMaximumWidth(70);
    EditIsha_is_Maghrib_plus->setToolTip(QStringLiteral("Minutes after Maghrib"));
    auto* ishaMinutes = new QHBoxLayout;
    ishaMinutes->addWidget(EditIsha_is_Maghrib_plus);
    auto* minutesUnit = new QLabel(QStringLiteral("min"), this);
    minutesUnit->setObjectName(QStringLiteral("LabelIshaMinutes"));
    minutesUnit->setBuddy(EditIsha_is_Maghrib_plus);
    ishaMinutes->addWidget(minutesUnit);
    left->addWidget(CBIsha_is_Maghrib, row, 0);
    left->addLayout(ishaMinutes, row++, 1);

    CBVerbose = new QCheckBox(QStringLiteral("Verbose"), this);
    CBVerbose->setObjectName(QStringLiteral("CBVerbose"));
    CBVerbose->setToolTip(QStringLiteral("Open full text window to give calculation details"));
    left->addWidget(CBVerbose, row++, 0, 1, 2);
    // The empty stretch row below keeps the left controls packed at the top.
    left->setRowStretch(row, 1);

    // Below both columns: the rules where the Sun does not go down far
    // enough, or does not rise or set; they hold for every convention.
    auto* rules = new QGridLayout;
    top->addLayout(rules);
    CBHighLatitude = new QComboBox(this);
    CBHighLatitude->setObjectName(QStringLiteral("CBHighLatitude"));
    // Items follow the order of kHighLatitudeRules, and RulesFromFields maps an index back through
    // that array. SetFieldsFromRules uses the rule's numeric value as the index, so the two agree
    // only while each rule's value equals its position; the same holds for the polar list.
    for (const HighLatitudeRule r : kHighLatitudeRules) {
        CBHighLatitude->addItem(
            QString::fromLatin1(RuleName(r).data(), static_cast<int>(RuleName(r).size())));
    }
    CBPolarRule = new QComboBox(this);
    CBPolarRule->setObjectName(QStringLiteral("CBPolarRule"));
    for (const PolarRule r : kPolarRules) {
        CBPolarRule->addItem(
            QString::fromLatin1(RuleName(r).data(), static_cast<int>(RuleName(r).size())));
    }
    auto* highLabel = new QLabel(QStringLiteral("High-latitude rule"), this);
    highLabel->setBuddy(CBHighLatitude);
    auto* polarLabel = new QLabel(QStringLiteral("Polar day and night"), this);
    polarLabel->setBuddy(CBPolarRule);
    LabelHighLatitude = new QLabel(this);
    LabelHighLatitude->setObjectName(QStringLiteral("LabelHighLatitude"));
    LabelHighLatitude->setWordWrap(true);
    rules->addWidget(highLabel, 0, 0);
    rules->addWidget(CBHighLatitude, 0, 1);
    rules->addWidget(polarLabel, 0, 2);
    rules->addWidget(CBPolarRule, 0, 3);
    rules->addWidget(LabelHighLatitude, 1, 0, 1, 4);
    rules->setColumnStretch(1, 1);
    rules->setColumnStretch(3, 1);

    // Right: the six offsets, a key column and a value column.
    auto* right = new QVBoxLayout;
    middle->addLayout(right);
    auto* offsetsLabel = new QLabel(QStringLiteral("Time to add (min)"), this);
    right->addWidget(offsetsLabel);
    // One row per prayer, with a key column and a value column.
    VLEtime2add4salat = new QTableWidget(kPrayerCount, 2, this);
    VLEtime2add4salat->setObjectName(QStringLiteral("VLEtime2add4salat"));
    VLEtime2add4salat->setHorizontalHeaderLabels(
        {QStringLiteral("Salat"), QStringLiteral("Time(mn)")});
    VLEtime2add4salat->verticalHeader()->hide();
    VLEtime2add4salat->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, including simply typing, opens a value cell for editing.
    VLEtime2add4salat->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Default offsets in minutes, shown until a convention is loaded.
    const std::array<const char*, kPrayerCount> initial = {"-5", "0", "+5", "0", "+5", "+5"};
    for (int p = 0; p < kPrayerCount; ++p) {
        const auto u = static_cast<std::size_t>(p);
        auto* key = new QTableWidgetItem(LatinPrayerNames()[u]);
        // The name cells are enabled but neither editable nor selectable.
        key->setFlags(Qt::ItemIsEnabled); // only the values are edited
        VLEtime2add4salat->setItem(p, 0, key);
        VLEtime2add4salat->setItem(p, 1, new QTableWidgetItem(QString::fromLatin1(initial[u])));
    }
    // The whole table in view: both titles and the six rows, no scroll bar.
    VLEtime2add4salat->resizeColumnsToContents();
    VLEtime2add4salat->resizeRowsToContents();
    QHeaderView* header = VLEtime2add4salat->horizontalHeader();
    // The value column is widened to at least 70 pixels if its contents are narrower.
    header->resizeSection(1, std::max(header->sectionSize(1), 70));
    // Height is the header plus the top and bottom frame plus every row, so all six rows fit
    // without scrolling.
    int tableHeight = header->sizeHint().height() + 2 * VLEtime2add4salat->frameWidth();
    for (int p = 0; p < kPrayerCount; ++p) {
        tableHeight += VLEtime2add4salat->rowHeight(p);
    }
    // Width is the header's total section length plus the left and right frame.
    VLEtime2add4salat->setFixedSize(header->length() + 2 * VLEtime2add4salat->frameWidth(),
                                    tableHeight);
    VLEtime2add4salat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VLEtime2add4salat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    offsetsLabel->setBuddy(VLEtime2add4salat);
    right->addWidget(VLEtime2add4salat);
    right->addStretch(1);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never widens
    ID_Modify = new QPushButton(QStringLiteral("Modify"), this);
    ID_Modify->setObjectName(QStringLiteral("ID_Modify"));
    ID_Modify->setToolTip(QStringLiteral("Store the values shown into the selected convention"));
    // Enter in a field stores what is typed, never closes the window over
    // it; Escape and "Exit" close it.
    ID_Modify->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Exit"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(LabelStatus, 1);
    buttons->addWidget(ID_Modify);
    buttons->addWidget(Button2);

    connect(LBConvention, &QComboBox::currentIndexChanged, this,
            &TFormSettings::LBConventionChange);
    connect(ID_Modify, &QPushButton::clicked, this, &TFormSettings::ID_ModifyClick);
    // Exit rejects the dialog without storing anything.
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Both rule combos share one handler, which rebuilds the whole DayRules from the two of them.
    connect(CBHighLatitude, &QComboBox::currentIndexChanged, this, &TFormSettings::RuleChange);
    connect(CBPolarRule, &QComboBox::currentIndexChanged, this, &TFormSettings::RuleChange);
    // The combos are filled with signals blocked inside, so this load does not run RuleChange.
    SetFieldsFromRules(state_.Rules);

    // Grows to at least kClientWidth by kClientHeight if the layout asks for less.
    resize(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight)));
}

void TFormSettings::RefillConventionList() {
    FillConventionList(*LBConvention, state_);
}

void TFormSettings::Prepare(int convention, bool verbose) {
    {
        const QSignalBlocker block(LBConvention);
        // An out-of-range convention gives index -1: nothing is selected and the fields keep
        // whatever they held.
        LBConvention->setCurrentIndex(convention >= 0 && convention < kConventionCount ? convention
                                                                                       : -1);
    }
    // Signals were blocked above, so the fields are loaded here rather than through
    // LBConventionChange.
    if (LBConvention->currentIndex() >= 0) {
        SetFieldsFromConvention(
            state_.Conventions[static_cast<std::size_t>(LBConvention->currentIndex())]);
    }
    CBVerbose->setChecked(verbose);
    // The rules are re-read from the state each time, so the combos show the current values when
    // the dialog opens.
    SetFieldsFromRules(state_.Rules);
    LabelStatus->clear();
}

void TFormSettings::SetFieldsFromRules(const DayRules& rules) {
    {
        // Without blocking, a changed index would call RuleChange, which writes the state and
        // calls back into this method.
        const QSignalBlocker blockHigh(CBHighLatitude);
        const QSignalBlocker blockPolar(CBPolarRule);
        CBHighLatitude->setCurrentIndex(static_cast<int>(rules.highLatitude));
        CBPolarRule->setCurrentIndex(static_cast<int>(rules.polar));
    }
    // The label shows both rules' explanations, one per line.
    const std::string text =
        RuleExplanation(rules.highLatitude) + "\n" + RuleExplanation(rules.polar);
    LabelHighLatitude->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

DayRules TFormSettings::RulesFromFields() const {
    // A default-constructed DayRules supplies the value for any combo whose index is out of range,
    // such as -1.
    DayRules rules;
    const int high = CBHighLatitude->currentIndex();
    const int polar = CBPolarRule->currentIndex();
    if (high >= 0 && high < static_cast<int>(kHighLatitudeRules.size())) {
        rules.highLatitude = kHighLatitudeRules[static_cast<std::size_t>(high)];
    }
    if (polar >= 0 && polar < static_cast<int>(kPolarRules.size())) {
        rules.polar = kPolarRules[static_cast<std::size_t>(polar)];
    }
    return rules;
}

// A rule takes effect when chosen, like the display options: it is no
// convention's parameter that "Modify" would store.
void TFormSettings::RuleChange() {
    // Stored first, then shown again so the explanation label matches the new choice.
    state_.Rules = RulesFromFields();
    SetFieldsFromRules(state_.Rules);
    emit RulesChosen();
}

void TFormSettings::SetFieldsFromConvention(const DuskwheelConfigStruct& c) {
    // true (Shafi) maps to radio item 0, false to item 1.
    RGAsr->SetItemIndex(c.AsrShafi ? 0 : 1);
    EditSunrise_setAngle->setText(NumberText(c.Sunrise_setAngle));
    EditFajrTwilightAngle->setText(NumberText(c.FajrTwilightAngle));
    EditIshaTwilightAngle->setText(NumberText(c.IshaTwilightAngle));
    CBIsha_is_Maghrib->setChecked(c.Isha_is_Maghrib);
    EditIsha_is_Maghrib_plus->setText(QString::number(c.Isha_is_Maghrib_plus));
    CBZuhrFixe->setChecked(c.ZuhrFixe);
    // Decimal hours become a time of day. For example, 13.3333333 h rounds to 48,000,000 ms, shown
    // as 13:20:00.
    TPZuhrFixeHour->setTime(TimeOfDay(c.ZuhrFixeHour));
    for (int p = 0; p < kPrayerCount; ++p) {
        // Each row's value cell exists because BuildForm created all kPrayerCount items.
        VLEtime2add4salat->item(p, 1)->setText(
            NumberText(c.time2add4salat[static_cast<std::size_t>(p)]));
    }
}

std::optional<DuskwheelConfigStruct>
TFormSettings::ConventionFromFields(const DuskwheelConfigStruct& base, FieldErrors& errors) const {
    // Starts from a copy of the stored convention, so members the form never edits, such as Name,
    // keep their stored values.
    DuskwheelConfigStruct c = base;
    // The typed text of each numeric field, to show in a message about it.
    std::map<RecordField, std::pair<QWidget*, QString>> typedAt;
    // On a parse failure the target keeps the base value and the error is recorded; reading goes
    // on, so every bad field is collected in one pass.
    auto real = [&](QLineEdit* edit, RecordField field, double& target) {
        typedAt[field] = {edit, edit->text()};
        if (const std::optional<double> value = NumberFromText(edit->text())) {
            target = *value;
        } else {
            errors.NotANumber(edit, field, edit->text());
        }
    };
    c.AsrShafi = RGAsr->ItemIndex() == 0;
    real(EditSunrise_setAngle, RecordField::Sunrise_setAngle, c.Sunrise_setAngle);
    real(EditFajrTwilightAngle, RecordField::FajrTwilightAngle, c.FajrTwilightAngle);
    real(EditIshaTwilightAngle, RecordField::IshaTwilightAngle, c.IshaTwilightAngle);
    c.Isha_is_Maghrib = CBIsha_is_Maghrib->isChecked();
    typedAt[RecordField::Isha_is_Maghrib_plus] = {EditIsha_is_Maghrib_plus,
                                                  EditIsha_is_Maghrib_plus->text()};
    if (const std::optional<int> minutes = WholeNumberFromText(EditIsha_is_Maghrib_plus->text())) {
        c.Isha_is_Maghrib_plus = *minutes;
    } else {
        errors.NotANumber(EditIsha_is_Maghrib_plus, RecordField::Isha_is_Maghrib_plus,
                          EditIsha_is_Maghrib_plus->text(), true);
    }
    c.ZuhrFixe = CBZuhrFixe->isChecked();
    // Back to decimal hours. For example, 13:20:00 is 48,000,000 / 3,600,000 = 13.333... h.
    c.ZuhrFixeHour = TPZuhrFixeHour->time().msecsSinceStartOfDay() / 3600000.0;
    std::array<QString, kPrayerCount> offsetTexts;
    for (int p = 0; p < kPrayerCount; ++p) {
        const auto u = static_cast<std::size_t>(p);
        offsetTexts[u] = VLEtime2add4salat->item(p, 1)->text();
        if (const std::optional<double> value = NumberFromText(offsetTexts[u])) {
            c.time2add4salat[u] = *value;
        } else {
            // Offset errors carry the row index p, so the message can name the prayer.
            errors.NotANumber(VLEtime2add4salat, RecordField::Offset, offsetTexts[u], false, p);
        }
    }
    // The range checks run even after parse errors, on the base values left in place. Any problem
    // whose field has no entry in typedAt is attached to the Zuhr time picker.
    for (const FieldProblem& p : CheckConventionParameters(c)) {
        const auto at = typedAt.find(p.field);
        if (at != typedAt.end()) {
            errors.Check(at->second.first, p, at->second.second);
        } else {
            errors.Check(TPZuhrFixeHour, p);
        }
    }
    // p.prayer indexes offsetTexts, so the message quotes the text typed in that row.
    for (const FieldProblem& p : CheckConventionOffsets(c.time2add4salat)) {
        errors.Check(VLEtime2add4salat, p, offsetTexts[static_cast<std::size_t>(p.prayer)]);
    }
    // Any error from parsing or checking returns nothing, and the caller's convention is left
    // untouched.
    if (!errors.Empty()) {
        return std::nullopt;
    }
    return c;
}

void TFormSettings::LBConventionChange() {
    const int i = LBConvention->currentIndex();
    // With no convention selected there is nothing to load.
    if (i < 0) {
        return;
    }
    SetFieldsFromConvention(state_.Conventions[static_cast<std::size_t>(i)]);
    // Clears any earlier "modified" message, which referred to another convention.
    LabelStatus->clear();
}

// Every field is read and checked before anything is stored: a bad one
// leaves the convention and the switch exactly as they were.
void TFormSettings::ID_ModifyClick() {
    const int i = LBConvention->currentIndex();
    if (i < 0) {
        return;
    }
    DuskwheelConfigStruct& convention = state_.Conventions[static_cast<std::size_t>(i)];
    // An offset still being typed (Enter, or "Modify" reached without
    // leaving the cell) counts as typed.
    // Leaving the current cell commits its editor.
    VLEtime2add4salat->setCurrentIndex({});
    FieldErrors errors;
    const std::optional<DuskwheelConfigStruct> edited = ConventionFromFields(convention, errors);
    if (!edited) {
        // Clears any earlier success message so it does not stand beside the errors.
        LabelStatus->clear();
        errors.Show(services_);
        return;
    }
    // The whole struct is replaced at once, only after every check has passed.
    convention = *edited;
    // Its name is in the list above: the line stays short.
    LabelStatus->setText(QStringLiteral("Convention %1 modified.").arg(i));
    // Verbose is stored as 1 or 0 only after a successful store; a failed Modify keeps the earlier
    // verbose setting.
    state_.Verbose = CBVerbose->isChecked() ? 1 : 0;
    emit VerboseChosen(CBVerbose->isChecked());
}

} // namespace duskwheel::ui
