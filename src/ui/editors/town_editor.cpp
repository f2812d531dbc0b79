/*
 * A modal dialog that edits the program state's list of towns and picks the town in use. The
 * constructor builds the controls and the two coordinate panels, then Prepare(-1) shows an empty
 * form. Prepare runs again before each showing: it refills the town combo from state_.TownList and
 * copies the chosen town into the fields. Add, Modify and Delete first change the state through
 * AppendTown, ChangeTown or DeleteTown, then mirror the change in CBTowns with signals blocked.
 * The zone combo's item 0 is the fixed-offset entry; each later item carries a database zone name
 * as its data. A chosen zone fills in and locks the whole-hour offset and DST controls. The lookup
 * and GPS panels share panels_ and hand their answer back through UseAnswer.
 */
#include "editors/town_editor.h"

#include "app/creation_log.h"
#include "editors/convention_editor.h"
#include "editors/typed_fields.h"
#include "location/gps_panel.h"
#include "location/lookup_panel.h"
#include "reports/browser_window.h"
#include "text.h"
#include "widgets/radio_group.h"

#include "astro/time_zones.h"
#include "astro/zone_offer.h"
#include "astro/zone_table.h"
#include "config/config_file.h"
#include "config/record_checks.h"
#include "config/town_input.h"
#include "state/program_state.h"

#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace duskwheel::ui {

namespace {

// Item i of CBTimeZoneTown stands for the offset kFirstTimeZone + i. These bounds fix the list's
// length and every index-to-offset conversion in this file, so the two must stay in step.
constexpr int kFirstTimeZone = static_cast<int>(kTimeZoneRange.min);
constexpr int kLastTimeZone = static_cast<int>(kTimeZoneRange.max);

// autoDefault is off so that a button never takes Enter typed in a field. BuildForm relies on this
// for every button it makes.
QPushButton* NewButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NewEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// A disabled two-item combo: index 0 is the positive hemisphere and index 1 the negative. Zero
// counts as positive wherever it is set, so 0.0 shows N or E.
QComboBox* NewEcho(const char* name, const QString& positive, const QString& negative,
                   QWidget* parent) {
    auto* echo = new QComboBox(parent);
    echo->setObjectName(QString::fromLatin1(name));
    echo->addItems({positive, negative});
    echo->setEnabled(false); // it only shows the sign of the number beside it
    echo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return echo;
}

// A point-decimal text in the user's notation, for the fields read back
// with it.
QString InUserNotation(const std::string& pointText) {
    // For example, "6.1875" is shown as "6,1875" when the locale's decimal point is a comma.
    QString text = FromLatin1(pointText);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString LabelOf(const TownData& town) {
    return FromLatin1(TownLabel(town));
}

// The zones the system's tables list for a country. zone.tab first: it
// names each country's own zone ("Europe/Oslo"), where zone1970.tab gives
// one zone for several countries whose clocks agree ("Europe/Berlin").
std::vector<std::string> SystemZonesOfCountry(const std::string& countryCode) {
    // An empty code opens no file and offers no country zones.
    if (countryCode.empty()) {
        return {};
    }
    // The first table that yields any zone for the code wins. A table that cannot be opened, or
    // that lists nothing for the code, falls through to the next one, and if both fail the result
    // is empty.
    for (const char* path : {"/usr/share/zoneinfo/zone.tab", "/usr/share/zoneinfo/zone1970.tab"}) {
        QFile table(QString::fromLatin1(path));
        if (table.open(QIODevice::ReadOnly)) {
            const QByteArray text = table.readAll();
            std::vector<std::string> zones = ZonesOfCountry(
                std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                countryCode);
            if (!zones.empty()) {
                return zones;
            }
        }
    }
    return {};
}

} // namespace

// The order matters here. BuildForm creates lookupArea_ and gpsArea_, which BuildPanels fills.
// LBConvention must already hold its items before Prepare, because SetFieldsFromTown checks a
// convention index against its count.
TFormTowns::TFormTowns(ProgramState& state, IniSettings& ini, ReportSink& report,
                       UiServices services, std::function<void()> switchReportOn, QWidget* parent)
    : QDialog(parent), state_(state), services_(std::move(services)) {
    NoteWindowCreated("TFormTowns");
    setObjectName(QStringLiteral("FormTowns"));
    setWindowTitle(QStringLiteral("Town coordinate settings"));
    setModal(true);
    // Only the close button is kept: the help and minimise/maximise buttons are removed.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    BuildForm();
    BuildPanels(ini, report, std::move(switchReportOn));
    RefillConventionList();
    Prepare(-1);
}

TFormTowns::~TFormTowns() = default;

void TFormTowns::BuildForm() {
    auto* top = new QVBoxLayout(this);

    // The town's fields.
    auto* fields = new QGridLayout;
    top->addLayout(fields);
    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(buddy);
        return l;
    };
    // Item i of CBTowns is always state_.TownList[i]. Every handler below that changes the list
    // updates both sides, so this correspondence holds.
    CBTowns = new QComboBox(this);
    CBTowns->setObjectName(QStringLiteral("CBTowns"));
    CBTowns->setMaxVisibleItems(15);
    CBTowns->setToolTip(QStringLiteral("The town shown below"));
    fields->addWidget(label(QStringLiteral("Country : Town"), CBTowns), 0, 0);
    fields->addWidget(CBTowns, 0, 1, 1, 4);

    EditCountryName = NewEdit("EditCountryName", {}, this);
    EditCountryName->setToolTip(
        QStringLiteral("One word of at most 31 characters; blanks become underscores"));
    EditTownName = NewEdit("EditTownName", {}, this);
    EditTownName->setToolTip(EditCountryName->toolTip());
    fields->addWidget(label(QStringLiteral("Country"), EditCountryName), 1, 0);
    fields->addWidget(EditCountryName, 1, 1);
    fields->addWidget(label(QStringLiteral("Town"), EditTownName), 1, 2);
    fields->addWidget(EditTownName, 1, 3, 1, 2);

    IDC_latitude = NewEdit("IDC_latitude", QStringLiteral("48.7"), this);
    IDC_latitude->setToolTip(QStringLiteral("Degrees, -90 to 90; negative is south"));
    CBlatitude = NewEcho("CBlatitude", QStringLiteral("N"), QStringLiteral("S"), this);
    IDC_longitude = NewEdit("IDC_longitude", QStringLiteral("6.1875"), this);
    IDC_longitude->setToolTip(QStringLiteral("Degrees, -180 to 180; negative is west"));
    CBlongitude = NewEcho("CBlongitude", QStringLiteral("E"), QStringLiteral("W"), this);
    auto* latitude = new QHBoxLayout;
    latitude->addWidget(IDC_latitude, 1);
    latitude->addWidget(CBlatitude);
    auto* longitude = new QHBoxLayout;
    longitude->addWidget(IDC_longitude, 1);
    longitude->addWidget(CBlongitude);
    fields->addWidget(label(QStringLiteral("Latitude"), IDC_latitude), 2, 0);
    fields->addLayout(latitude, 2, 1);
    fields->addWidget(label(QStringLiteral("Longitude"), IDC_longitude), 2, 2);
    fields->addLayout(longitude, 2, 3, 1, 2);

    CBTimeZoneTown = new QComboBox(this);
    CBTimeZoneTown->setObjectName(QStringLiteral("CBTimeZoneTown"));
    // The range is inclusive: the list holds kLastTimeZone - kFirstTimeZone + 1 items.
    for (int zone = kFirstTimeZone; zone <= kLastTimeZone; ++zone) {
        CBTimeZoneTown->addItem(QString::number(zone));
    }
    CBTimeZoneTown->setMaxVisibleItems(15);
    CBTimeZoneTown->setToolTip(QStringLiteral("Hours from UTC outside daylight saving"));
    RGDST =
        new RadioGroup(QStringLiteral("RGDST"), QStringLiteral("DST"),
                       {QStringLiteral("None"), QStringLiteral("Sunday"), QStringLiteral("Friday")},
                       Qt::Horizontal, this);
    // The item order None, Sunday, Friday is the town's DST value itself: SetFieldsFromTown passes
    // town.DST to SetItemIndex unchanged.
    RGDST->SetItemIndex(0);
    // The fields keep their height; the panels below give way first.
    RGDST->setSizePolicy(RGDST->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    fields->addWidget(label(QStringLiteral("Time Zone"), CBTimeZoneTown), 3, 0);
    fields->addWidget(CBTimeZoneTown, 3, 1);
    fields->addWidget(RGDST, 3, 2, 1, 3);

    // A zone of the system's database, typed or chosen: any part of its name
    // finds it ("Kolk", "york"), whatever the case.
    CBZoneTown = new QComboBox(this);
    CBZoneTown->setObjectName(QStringLiteral("CBZoneTown"));
    CBZoneTown->setEditable(true);
    CBZoneTown->setInsertPolicy(QComboBox::NoInsert);
    CBZoneTown->setMaxVisibleItems(15);
    CBZoneTown->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBZoneTown->setMinimumContentsLength(24);
    CBZoneTown->setToolTip(
        QStringLiteral("The town's clock: a time zone of the system's database, each with its "
                       "offset today, or the fixed offset and DST rule above. Type any part of "
                       "a name to find it."));
    // The completer shares the combo's model, so it sees the items again after each FillZoneList
    // refill.
    auto* completer = new QCompleter(CBZoneTown->model(), CBZoneTown);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    CBZoneTown->setCompleter(completer);
    fields->addWidget(label(QStringLiteral("Time zone"), CBZoneTown), 4, 0);
    fields->addWidget(CBZoneTown, 4, 1, 1, 4);

    // The items come from RefillConventionList. An item's index is the convention number stored in
    // a town.
    LBConvention = new QComboBox(this);
    LBConvention->setObjectName(QStringLiteral("LBConvention"));
    fields->addWidget(label(QStringLiteral("Convention"), LBConvention), 5, 0);
    fields->addWidget(LBConvention, 5, 1, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    // What is done with them.
    auto* edits = new QHBoxLayout;
    top->addLayout(edits);
    ButtonAdd = NewButton("ButtonAdd", QStringLiteral("Add a new town"), this);
    ButtonAdd->setToolTip(QStringLiteral("Append a town made of the fields above"));
    ButtonModify = NewButton("ButtonModify", QStringLiteral("Modify selected town"), this);
    ButtonModify->setToolTip(QStringLiteral("Store the fields above into the chosen town"));
    ButtonDelete = NewButton("ButtonDelete", QStringLiteral("Delete town"), this);
    ButtonDelete->setToolTip(QStringLiteral("Delete the chosen town from the list"));
    edits->addWidget(ButtonAdd);
    edits->addWidget(ButtonModify);
    edits->addWidget(ButtonDelete);
    edits->addStretch(1);

    // The two coordinate panels, each put in later as a widget of its own.
    auto area = [this, top](const char* name, const QString& caption) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(box);
        top->addWidget(box, 1);
        return box;
    };
    // The lookup box starts without a title; ShowLookupService sets it at once.
    lookupArea_ = area("LookupArea", QString());
    ShowLookupService(QStringLiteral("OpenStreetMap"));
    gpsArea_ =
        area("GpsArea", QStringLiteral("Search longitude / latitude via GPS (on Serial COM port)"));

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    top->addWidget(LabelStatus);

    auto* closing = new QHBoxLayout;
    top->addLayout(closing);
    ButtonHelp = NewButton("ButtonHelp", QStringLiteral("Help"), this);
    ButtonHelp->setToolTip(QStringLiteral("Open the help page"));
    ButtonSaveTowns = NewButton("ButtonSaveTowns", QStringLiteral("Save Towns and config"), this);
    ButtonSaveTowns->setToolTip(QStringLiteral("Write the towns and conventions to data.cfg"));
    ID_OK = NewButton("ID_OK", QStringLiteral("Select town and Exit"), this);
    ID_OK->setToolTip(QStringLiteral("Compute the times for the chosen town from now on"));
    Button2 = NewButton("Button2", QStringLiteral("Exit"), this);
    closing->addWidget(ButtonHelp);
    closing->addStretch(1);
    closing->addWidget(ButtonSaveTowns);
    closing->addWidget(ID_OK);
    closing->addWidget(Button2);

    // CBTownsChange runs only for user choices: every programmatic change of CBTowns below is
    // wrapped in a QSignalBlocker.
    connect(CBTowns, &QComboBox::currentIndexChanged, this, &TFormTowns::CBTownsChange);
    connect(IDC_latitude, &QLineEdit::textChanged, this, &TFormTowns::EchoHemispheres);
    connect(IDC_longitude, &QLineEdit::textChanged, this, &TFormTowns::EchoHemispheres);
    connect(CBZoneTown, &QComboBox::currentIndexChanged, this, &TFormTowns::CBZoneTownChange);
    // A typed zone name is resolved both when the field loses focus and when a completer entry is
    // picked.
    connect(CBZoneTown->lineEdit(), &QLineEdit::editingFinished, this, &TFormTowns::ZoneTyped);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            &TFormTowns::ZoneTyped);
    connect(ButtonAdd, &QPushButton::clicked, this, &TFormTowns::ButtonAddClick);
    connect(ButtonModify, &QPushButton::clicked, this, &TFormTowns::ButtonModifyClick);
    connect(ButtonDelete, &QPushButton::clicked, this, &TFormTowns::ButtonDeleteClick);
    connect(ButtonSaveTowns, &QPushButton::clicked, this, &TFormTowns::ButtonSaveTownsClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TFormTowns::HelpRequested);
    connect(ID_OK, &QPushButton::clicked, this, &QDialog::accept);
    // No button answers Enter: which of "Add" and "Modify" a user means
    // cannot be told, and "Exit" would drop what was typed. Enter in a field
    // goes on to the next one, as Tab does.
    for (QLineEdit* edit :
         {EditCountryName, EditTownName, IDC_latitude, IDC_longitude, CBZoneTown->lineEdit()}) {
        // Enter in a field moves the focus on, so a pressed Enter never triggers a button.
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // The window is the larger of the layout's own size and the fixed client size.
    resize(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight)));
}

// Rebuilds the convention names from state_. The chosen entry is kept by FillConventionList.
void TFormTowns::RefillConventionList() {
    FillConventionList(*LBConvention, state_);
}

// Opening is emitted last, so the panels refresh after the town fields are set.
void TFormTowns::Prepare(int selected) {
    // Today's offsets: a window kept open across a change of the clocks
    // shows the new ones once reopened.
    if (zonesFilledOn_ != services_.Now().date()) {
        FillZoneList(zoneCountry_);
    }
    FillTownList(selected);
    // FillTownList turns a negative or out-of-range selected into -1. Prepare(-1) therefore clears
    // every field.
    const int chosen = CBTowns->currentIndex();
    if (chosen >= 0) {
        SetFieldsFromTown(state_.TownList[static_cast<std::size_t>(chosen)]);
    } else {
        ClearFields();
    }
    UpdateButtons();
    // The status line starts each showing with the town in use, replacing the last action's
    // message.
    ShowStatus(TownInUseText());
    emit Opening();
}

// For example, CBTimeZoneTown's item 0 gives kFirstTimeZone, while nothing chosen gives 0 rather
// than kFirstTimeZone - 1.
LookupRequest TFormTowns::RequestFromFields() const {
    // As typed: the request shows the names as the user wrote them. A list
    // with nothing chosen (a new user's cleared fields) asks with the
    // default, UTC, no DST, the first convention, rather than an index the
    // service cannot read.
    const int zone = CBTimeZoneTown->currentIndex();
    return MakeLookupRequest(ToLatin1(EditCountryName->text()), ToLatin1(EditTownName->text()),
                             zone < 0 ? 0 : zone + kFirstTimeZone, std::max(RGDST->ItemIndex(), 0),
                             std::max(LBConvention->currentIndex(), 0));
}

int TFormTowns::ChosenTown() const {
    return CBTowns->currentIndex();
}

// Signals are blocked so that clearing and refilling do not run CBTownsChange once per item. The
// caller sets the fields afterwards. For example, selected 5 with three towns gives -1.
void TFormTowns::FillTownList(int selected) {
    const QSignalBlocker block(CBTowns);
    CBTowns->clear();
    for (const TownData& town : state_.TownList) {
        CBTowns->addItem(LabelOf(town));
    }
    const bool valid = selected >= 0 && selected < CBTowns->count();
    CBTowns->setCurrentIndex(valid ? selected : -1);
}

// A TimeZone or Convention outside the lists shows as nothing chosen. TownFromFields then refuses
// to store the town until the user picks one.
void TFormTowns::SetFieldsFromTown(const TownData& town) {
    IDC_longitude->setText(NumberText(town.longitude));
    CBlongitude->setCurrentIndex(town.longitude >= 0 ? 0 : 1);
    IDC_latitude->setText(NumberText(town.latitude));
    CBlatitude->setCurrentIndex(town.latitude >= 0 ? 0 : 1);
    // A town whose TimeZone equals kFirstTimeZone gives item 0; one below it gives a negative
    // index and so no item.
    const int zone = town.TimeZone - kFirstTimeZone;
    CBTimeZoneTown->setCurrentIndex(zone >= 0 && zone < CBTimeZoneTown->count() ? zone : -1);
    RGDST->SetItemIndex(town.DST);
    LBConvention->setCurrentIndex(
        town.Convention >= 0 && town.Convention < LBConvention->count() ? town.Convention : -1);
    EditCountryName->setText(FromLatin1(town.Country));
    EditTownName->setText(FromLatin1(town.Name));
    {
        // CBZoneTownChange must not run mid-update. ShowZoneChoice runs once after the block ends,
        // with every field in place.
        const QSignalBlocker block(CBZoneTown);
        if (town.Zone.empty()) {
            CBZoneTown->setCurrentIndex(0);
        } else if (const int item = ZoneItem(town.Zone); item > 0) {
            CBZoneTown->setCurrentIndex(item);
        } else {
            // A name the database does not know: shown as stored, so that the
            // user sees it and mends it; the town runs on the fields above.
            CBZoneTown->setCurrentIndex(-1);
            CBZoneTown->setEditText(FromLatin1(town.Zone));
        }
    }
    // A zone the database knows overrides the TimeZone and DST just shown with its own
    // approximation, and disables those two controls.
    ShowZoneChoice();
}

// Nothing to show: no number that could be taken for a town's, and the
// lists with nothing chosen, so that a new town's every field is chosen.
void TFormTowns::ClearFields() {
    // The hemisphere echoes go back to N and E because their numbers are empty.
    IDC_longitude->clear();
    CBlongitude->setCurrentIndex(0);
    IDC_latitude->clear();
    CBlatitude->setCurrentIndex(0);
    CBTimeZoneTown->setCurrentIndex(-1);
    RGDST->SetItemIndex(-1);
    LBConvention->setCurrentIndex(-1);
    EditCountryName->clear();
    EditTownName->clear();
    {
        const QSignalBlocker block(CBZoneTown);
        // The fixed-offset item, so the offset and DST controls are enabled for a new town.
        CBZoneTown->setCurrentIndex(0);
    }
    ShowZoneChoice();
}

// Every field is read and every problem is added to errors; it does not stop at the first. A town
// is returned only when errors is empty afterwards, so an entry already in errors also refuses it.
std::optional<TownData> TFormTowns::TownFromFields(FieldErrors& errors) const {
    TownData town;
    auto word = [&errors](QLineEdit* edit, RecordField field, std::string& target) {
        if (const std::optional<std::string> latin1 = TownWordFromText(edit->text())) {
            target = *latin1;
        } else {
            errors.NotLatin1(edit, field, edit->text());
        }
    };
    auto real = [&errors](QLineEdit* edit, RecordField field, double& target) {
        if (const std::optional<double> value = NumberFromText(edit->text())) {
            target = *value;
        } else {
            errors.NotANumber(edit, field, edit->text());
        }
    };
    // The index is returned even when negative. A negative TimeZone or Convention never leaves
    // this method, because the error it adds makes errors non-empty.
    auto chosen = [&errors](QWidget* control, int index, RecordField field, const QString& what) {
        if (index < 0) {
            errors.Add(control, field,
                       QStringLiteral("%1: none chosen (choose %2)")
                           .arg(FromLatin1(FieldName(field)), what));
        }
        return index;
    };
    word(EditCountryName, RecordField::Country, town.Country);
    word(EditTownName, RecordField::TownName, town.Name);
    real(IDC_latitude, RecordField::Latitude, town.latitude);
    real(IDC_longitude, RecordField::Longitude, town.longitude);
    const QString typedZone = CBZoneTown->currentText().trimmed();
    std::optional<WholeHourZone> wholeHours;
    // The fixed-offset text leaves town.Zone at its default and wholeHours empty, so the offset
    // and DST come from their own controls.
    if (typedZone != QLatin1String(kFixedOffset)) {
        // The command line's check, on the name in the database's own spelling.
        const std::optional<std::string> zone = ZoneOfTyped(ToLatin1(typedZone), zoneNames_);
        // An empty result stands for the fixed offset. Otherwise the name must be valid zone-name
        // text and known to the database, or the town is refused.
        if (zone && (zone->empty() || (IsZoneNameText(*zone) && IsKnownZone(*zone)))) {
            town.Zone = *zone;
            if (!zone->empty()) {
                wholeHours = WholeHourApproximation(*zone, ZoneYear());
            }
        } else {
            errors.Add(CBZoneTown, RecordField::TimeZone,
                       QStringLiteral("unknown time zone \"%1\": the system's time zone database "
                                      "has no such name (choose one from the list, or \"%2\")")
                           .arg(typedZone, QLatin1String(kFixedOffset)));
        }
    }
    // A zone whose approximation is known overrides the offset and DST controls, even if the user
    // changed them while they were enabled.
    if (wholeHours) {
        // The zone decides; the fields above only carry its approximation.
        town.TimeZone = wholeHours->timeZone;
        town.DST = wholeHours->dst;
    } else {
        town.TimeZone =
            chosen(CBTimeZoneTown, CBTimeZoneTown->currentIndex(), RecordField::TimeZone,
                   QStringLiteral("one of %1 to %2").arg(kFirstTimeZone).arg(kLastTimeZone)) +
            kFirstTimeZone;
        town.DST = chosen(RGDST, RGDST->ItemIndex(), RecordField::DST,
                          QStringLiteral("None, Sunday or Friday"));
    }
    // Conventions are chosen by index: item i stores convention i.
    town.Convention = chosen(LBConvention, LBConvention->currentIndex(), RecordField::Convention,
                             QStringLiteral("one of the conventions"));
    // The text fields that CheckTown's problems can be shown on. Every other field goes to its
    // combo or radio group below.
    const std::map<RecordField, QLineEdit*> edits = {
        {RecordField::Country, EditCountryName},
        {RecordField::TownName, EditTownName},
        {RecordField::Latitude, IDC_latitude},
        {RecordField::Longitude, IDC_longitude},
    };
    for (const FieldProblem& p : CheckTown(town)) {
        const auto at = edits.find(p.field);
        // Both coordinate fields are in the map, so at->second exists here. Their text is passed
        // with the problem.
        if (p.field == RecordField::Latitude || p.field == RecordField::Longitude) {
            errors.Check(at->second, p, at->second->text());
        } else if (at != edits.end()) {
            errors.Check(at->second, p);
        } else {
            // TimeZone goes to CBTimeZoneTown, DST to RGDST, and anything else to LBConvention.
            errors.Check(p.field == RecordField::TimeZone ? static_cast<QWidget*>(CBTimeZoneTown)
                         : p.field == RecordField::DST    ? static_cast<QWidget*>(RGDST)
                                                          : static_cast<QWidget*>(LBConvention),
                         p);
        }
    }
    if (!errors.Empty()) {
        return std::nullopt;
    }
    return town;
}

// Unreadable text leaves an echo as it was. For example, "-3.5" in latitude shows S.
void TFormTowns::EchoHemispheres() {
    if (const std::optional<double> latitude = NumberFromText(IDC_latitude->text())) {
        CBlatitude->setCurrentIndex(*latitude >= 0 ? 0 : 1);
    }
    if (const std::optional<double> longitude = NumberFromText(IDC_longitude->text())) {
        CBlongitude->setCurrentIndex(*longitude >= 0 ? 0 : 1);
    }
}

// The panels' coordinates replace the fields. A country code in the answer also brings that
// country's zones to the top of the zone list.
void TFormTowns::UseAnswer() {
    const UseAnswerTexts texts = panels_.UseAnswer();
    IDC_longitude->setText(InUserNotation(texts.longitude));
    IDC_latitude->setText(InUserNotation(texts.latitude));
    if (!texts.countryCode.empty()) {
        OfferZonesOf(texts.countryCode);
    }
}

// The list is refilled with the country's zones first. A single listed zone is chosen at once,
// without a signal blocker, so ShowZoneChoice sets the offset and DST. Several zones only produce
// a status message, and no zone leaves the choice unchanged.
void TFormTowns::OfferZonesOf(const std::string& countryCode) {
    FillZoneList(countryCode);
    const std::vector<std::string> zones = SystemZonesOfCountry(countryCode);
    const QString country = FromLatin1(countryCode).toUpper();
    if (zones.size() == 1 && ZoneItem(zones.front()) > 0) {
        CBZoneTown->setCurrentIndex(ZoneItem(zones.front()));
        ShowStatus(QStringLiteral("Time zone %1: the one zone of the country found (%2).")
                       .arg(FromLatin1(zones.front()), country));
    } else if (zones.size() > 1) {
        ShowStatus(QStringLiteral("The country found (%1) has %2 time zones: they are listed "
                                  "first under \"Time zone\". Choose the town's.")
                       .arg(country)
                       .arg(zones.size()));
    }
}

// The whole-hour approximation is taken for the current year of services_.Now().
int TFormTowns::ZoneYear() const {
    return services_.Now().date().year();
}

// The database's names are read once and kept. The country and the day of this fill are recorded
// for Prepare's daily refill check.
void TFormTowns::FillZoneList(const std::string& countryCode) {
    if (zoneNames_.empty()) {
        zoneNames_ = ZoneNames();
    }
    zoneCountry_ = countryCode;
    const QDateTime now = services_.Now();
    zonesFilledOn_ = now.date();
    const std::vector<ZoneOffer> offers =
        OfferZones(zoneNames_, SystemZonesOfCountry(countryCode), now.toSecsSinceEpoch());
    const QSignalBlocker block(CBZoneTown);
    const QString shown = CBZoneTown->currentText();
    const int before = CBZoneTown->currentIndex();
    // itemData of -1 is an empty variant, so a typed, unmatched text gives an empty chosen value.
    const QString chosen = CBZoneTown->itemData(before).toString();
    CBZoneTown->clear();
    CBZoneTown->addItem(QLatin1String(kFixedOffset), QString());
    bool countryDone = false;
    for (const ZoneOffer& offer : offers) {
        // A single separator is inserted between the country's zones and the rest, and only if
        // country zones precede. For example, offers A and B of the country then C and D give:
        // fixed offset, A, B, separator, C, D.
        if (!countryDone && !offer.ofCountry && CBZoneTown->count() > 1) {
            CBZoneTown->insertSeparator(CBZoneTown->count());
        }
        countryDone = countryDone || !offer.ofCountry;
        CBZoneTown->addItem(FromLatin1(offer.text), FromLatin1(offer.name));
    }
    // The previous choice is kept across the refill. The fixed offset stays item 0, a zone is
    // found again by its name, and otherwise the shown text is put back as typed.
    if (before == 0) {
        CBZoneTown->setCurrentIndex(0);
    } else if (const int item = chosen.isEmpty() ? -1 : ZoneItem(ToLatin1(chosen)); item > 0) {
        CBZoneTown->setCurrentIndex(item);
    } else {
        CBZoneTown->setCurrentIndex(-1);
        CBZoneTown->setEditText(shown);
    }
}

// An empty name returns -1 rather than matching item 0's empty data. Otherwise findData returns -1
// when the name is absent.
int TFormTowns::ZoneItem(const std::string& zone) const {
    if (zone.empty()) {
        return -1;
    }
    return CBZoneTown->findData(FromLatin1(zone));
}

void TFormTowns::CBZoneTownChange() {
    ShowZoneChoice();
}

// A typed name (or an offered text) becomes its item once the user leaves
// the field, so the fields above show what the zone gives at once; a name
// the database does not know stays as typed, to be refused on storing.
void TFormTowns::ZoneTyped() {
    // This compares the trimmed text the same way TownFromFields does.
    const QString typed = CBZoneTown->currentText().trimmed();
    if (typed == QLatin1String(kFixedOffset)) {
        CBZoneTown->setCurrentIndex(0);
        return;
    }
    const std::optional<std::string> zone = ZoneOfTyped(ToLatin1(typed), zoneNames_);
    // An empty result means the fixed offset.
    if (zone && zone->empty()) {
        CBZoneTown->setCurrentIndex(0);
    } else if (const int item = zone ? ZoneItem(*zone) : -1; item > 0) {
        CBZoneTown->setCurrentIndex(item);
    }
}

// The offset and DST controls are enabled only when no database zone is chosen or its
// approximation cannot be made.
void TFormTowns::ShowZoneChoice() {
    const int item = CBZoneTown->currentIndex();
    const std::string zone = item > 0 ? ToLatin1(CBZoneTown->itemData(item).toString()) : "";
    const std::optional<WholeHourZone> wholeHours =
        zone.empty() ? std::nullopt : WholeHourApproximation(zone, ZoneYear());
    if (wholeHours) {
        // The approximation's offset becomes an item index the same way as in SetFieldsFromTown.
        CBTimeZoneTown->setCurrentIndex(wholeHours->timeZone - kFirstTimeZone);
        RGDST->SetItemIndex(wholeHours->dst);
    }
    const bool fixed = !wholeHours;
    CBTimeZoneTown->setEnabled(fixed);
    RGDST->setEnabled(fixed);
}

// With no town chosen, the fields keep what they show, but the buttons still follow.
void TFormTowns::CBTownsChange() {
    const int i = CBTowns->currentIndex();
    if (i >= 0) {
        SetFieldsFromTown(state_.TownList[static_cast<std::size_t>(i)]);
    }
    UpdateButtons();
}

// Every field is read and checked first: a town is added whole or not at
// all, and the list never gets an item without its record.
void TFormTowns::ButtonAddClick() {
    FieldErrors errors;
    const std::optional<TownData> town = TownFromFields(errors);
    if (!town) {
        errors.Show(services_);
        return;
    }
    // The new town is appended at the end of CBTowns, so its item index equals the index
    // AppendTown returns.
    const int index = state_.AppendTown(*town);
    {
        const QSignalBlocker block(CBTowns);
        CBTowns->addItem(LabelOf(*town));
        CBTowns->setCurrentIndex(index);
    }
    SetFieldsFromTown(state_.TownList[static_cast<std::size_t>(index)]); // as it is stored
    UpdateButtons();
    ShowStatus(QStringLiteral("Added %1. It is used once chosen with \"Select town and Exit\", "
                              "and kept in data.cfg once saved.")
                   .arg(LabelOf(*town)));
}

// The whole record or nothing; the current location stays as it was
// applied, even for the town in use, until the town is chosen again.
void TFormTowns::ButtonModifyClick() {
    const int i = CBTowns->currentIndex();
    // No town chosen: nothing happens. UpdateButtons keeps the button disabled in that case.
    if (i < 0) {
        return;
    }
    FieldErrors errors;
    const std::optional<TownData> town = TownFromFields(errors);
    if (!town) {
        errors.Show(services_);
        return;
    }
    // The record is stored first. Only then does the label change, with signals blocked so
    // CBTownsChange does not reload the fields.
    state_.ChangeTown(i, *town);
    {
        const QSignalBlocker block(CBTowns);
        CBTowns->setItemText(i, LabelOf(*town));
        CBTowns->setCurrentIndex(i);
    }
    // The fields are redrawn from the record just built, so a zone's approximation shows in the
    // offset and DST controls.
    SetFieldsFromTown(*town);
    QString status = QStringLiteral("Changed %1.").arg(LabelOf(*town));
    if (state_.HasTown() && i == state_.TownSelected) {
        status += QStringLiteral(" It is the town in use: its times follow when this window "
                                 "closes.");
    }
    ShowStatus(status);
}

void TFormTowns::ButtonDeleteClick() {
    const int i = CBTowns->currentIndex();
    if (i < 0) {
        return;
    }
    const TownData deleted = state_.TownList[static_cast<std::size_t>(i)];
    // Whether the town is in use and the count are taken before the deletion, from the indices as
    // they were.
    const bool inUse = state_.HasTown() && i == state_.TownSelected;
    const int count = static_cast<int>(state_.TownList.size());
    // The last town is refused below without a question to answer first.
    if (count > 1 && !ConfirmDelete(deleted, inUse)) {
        return;
    }
    // With a single town no confirmation is asked; DeleteTown's refusal is reported through
    // TownEditText.
    const TownEdit edit = state_.DeleteTown(i);
    // A refused deletion changes neither the list nor the fields.
    if (edit != TownEdit::Done) {
        services_.ShowError(FromLatin1(TownEditText(edit, i, count)), QStringLiteral("Error"));
        return;
    }
    {
        const QSignalBlocker block(CBTowns);
        CBTowns->removeItem(i);
        // The next town moves into the place, or the previous one when the last was deleted. For
        // example, deleting item 3 of 4 chooses item 2, and deleting item 1 of 4 chooses the
        // former item 2.
        CBTowns->setCurrentIndex(std::min(i, CBTowns->count() - 1));
    }
    // Called by hand because the blocker kept the index change silent.
    CBTownsChange();
    QString status = QStringLiteral("Deleted %1.").arg(LabelOf(deleted));
    if (inUse) {
        // The main window takes the town now in its place when this window
        // closes, unless another one is chosen.
        status += QStringLiteral(" It was the town in use: %1 takes its place unless you choose "
                                 "another with \"Select town and Exit\".")
                      .arg(LabelOf(*state_.SelectedTown()));
    }
    ShowStatus(status);
}

// Cancel is both the default and the escape button, so Enter and Esc keep the town. The method
// returns true only when "Delete" itself was clicked.
bool TFormTowns::ConfirmDelete(const TownData& town, bool inUse) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Delete town"),
                    QStringLiteral("Delete the town %1?").arg(LabelOf(town)), QMessageBox::NoButton,
                    this);
    box.setObjectName(QStringLiteral("ConfirmDelete"));
    box.setInformativeText(
        inUse ? QStringLiteral("It is the town in use. Its coordinates are lost once the towns "
                               "are saved.")
              : QStringLiteral("Its coordinates are lost once the towns are saved."));
    QPushButton* remove = box.addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == remove;
}

void TFormTowns::ButtonSaveTownsClick() {
    // A failed save leaves the status line as it was.
    if (state_.SaveConfigFile()) {
        ShowStatus(QStringLiteral("Saved to %1.").arg(FromFilePath(state_.DataCfgPath())));
    }
}

// accept and reject both pass through done in Qt, so FormClose is emitted for "Select town and
// Exit", "Exit" and Esc alike.
void TFormTowns::done(int result) {
    // The GPS panel closes its port and clears its labels on FormClose.
    emit FormClose();
    QDialog::done(result);
}

void TFormTowns::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    KeepOnScreen();
    // Once the window manager has framed and placed it, again.
    QTimer::singleShot(50, this, &TFormTowns::KeepOnScreen);
}

// Centred on a tall main window near the screen's edge, the editor would
// start beyond it, its title bar and buttons out of reach.
void TFormTowns::KeepOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr || !isVisible()) {
        return;
    }
    const QRect avail = screen->availableGeometry();
    // If the frame is taller than the client area, it already counts the title bar; otherwise the
    // style's title bar height is added as an estimate.
    const int titleBar =
        frameGeometry().height() > height() ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize outer = frameGeometry().size() + QSize(0, titleBar);
    QPoint p = frameGeometry().topLeft();
    // For example, with an available area 1920 wide from x 0 and a frame 400 wide, x is kept
    // within 0 to 1520. The max keeps x at the left edge when the window is wider than the screen.
    p.setX(
        std::clamp(p.x(), avail.left(), std::max(avail.left(), avail.right() + 1 - outer.width())));
    p.setY(
        std::clamp(p.y(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - outer.height())));
    if (p != frameGeometry().topLeft()) {
        move(p);
    }
}

bool TFormTowns::event(QEvent* event) {
    // The base handler runs first, so the layout has been redone before FitContent measures it.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        FitContent();
    }
    return handled;
}

// A wrapped text (a long lookup answer) needs more height at this width than
// the window's minimum tells the window manager: the window grows to it
// rather than squeeze the rows above.
void TFormTowns::FitContent() {
    if (layout() == nullptr || !layout()->hasHeightForWidth()) {
        return;
    }
    // The height the layout needs at the current width, counting wrapped labels.
    const int needed = layout()->totalHeightForWidth(width());
    if (height() < needed) {
        resize(width(), needed);
    }
}

// Modify, Delete and "Select town and Exit" need a chosen town; saving needs at least one town.
void TFormTowns::UpdateButtons() {
    const bool chosen = CBTowns->currentIndex() >= 0;
    ButtonModify->setEnabled(chosen);
    ButtonDelete->setEnabled(chosen);
    ID_OK->setEnabled(chosen);
    ButtonSaveTowns->setEnabled(!state_.TownList.empty());
}

void TFormTowns::ShowStatus(const QString& text) {
    LabelStatus->setText(text);
    // The window's minimum counts a wrapped label as one line: the room for
    // its other lines would be taken from the panels' buttons.
    LabelStatus->setMinimumHeight(LabelStatus->heightForWidth(LabelStatus->width()));
}

// Quotes the state's selected town, not the one chosen in this window.
QString TFormTowns::TownInUseText() const {
    if (!state_.HasTown()) {
        return QStringLiteral("No town in use: choose one and press \"Select town and Exit\".");
    }
    return QStringLiteral("Town in use: %1.").arg(LabelOf(*state_.SelectedTown()));
}

// The panel becomes the only widget in its group box's layout.
void TFormTowns::PlacePanel(QGroupBox* area, QWidget* panel) {
    area->layout()->addWidget(panel);
    // A button of a dialog takes Enter once shown unless told otherwise: the
    // panels' buttons must not answer Enter typed in a town field either.
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
    }
}

void TFormTowns::ShowLookupService(const QString& service) {
    lookupArea_->setTitle(
        QStringLiteral("Search longitude / latitude via %1 (internet)").arg(service));
}

// The two coordinate panels share the pending answer; the web lookup shows
// its page in a browser window of this window's own, the one kind the modal
// town window leaves usable.
void TFormTowns::BuildPanels(IniSettings& ini, ReportSink& report,
                             std::function<void()> switchReportOn) {
    // The lookup panel reads the current fields through RequestFromFields when it asks. Its answer
    // page opens in a browser window owned by this dialog.
    auto* lookup = new LookupPanel(
        panels_, ini, report,
        LookupPanelLinks{
            [this] { return RequestFromFields(); }, std::move(switchReportOn),
            [this] { return &BrowserOver(*this, QStringLiteral("FormLookupAnswer")); }});
    PlacePanel(lookupArea_, lookup);
    auto* gps = new GpsPanel(panels_, ini, report, services_);
    PlacePanel(gpsArea_, gps);
    connect(lookup, &LookupPanel::UseAnswerRequested, this, &TFormTowns::UseAnswer);
    connect(gps, &GpsPanel::UseAnswerRequested, this, &TFormTowns::UseAnswer);
    // Each Prepare has both panels show their current state. On closing, the GPS panel is told
    // through WindowClosed.
    connect(this, &TFormTowns::Opening, lookup, &LookupPanel::ShowAnswer);
    connect(this, &TFormTowns::Opening, gps, &GpsPanel::ShowLabels);
    connect(this, &TFormTowns::FormClose, gps, &GpsPanel::WindowClosed);
}

} // namespace duskwheel::ui
