/*
 * Builds and runs the first-start town dialog. The user either picks a town from the state's list
 * or types a country and town name, searches it through the lookup client, and sets the time zone,
 * summer-time rule and convention for the result. The radio buttons decide which half is live, and
 * FollowChoice recomputes every enabled state after each change. found_ and the found coordinates
 * carry a search answer to ButtonUseClick, which stores choice_ and accepts. When the dialog
 * finishes, OfferFirstTown's handler passes choice_ to ApplyFirstTown, which selects or appends
 * the town and writes data.cfg, then refreshes the main window for today.
 */
#include "dialogs/first_start_dialog.h"

#include "app/ui_services.h"
#include "location/lookup_answer.h"
#include "lookup_client.h"
#include "main_window/main_window.h"
#include "text.h"

#include "config/ini_settings.h"
#include "config/record_checks.h"
#include "config/town_input.h"
#include "state/program_state.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace duskwheel::ui {

// True only in per-user mode when data.cfg is missing from the data folder, so this must be asked
// before anything creates that file there.
bool IsFirstStart(const FileLocations& where) {
    if (where.mode != FileMode::PerUser) {
        return false;
    }
    const QString dataCfg = FromFilePath(where.dataDir) + QStringLiteral("/data.cfg");
    return !QFileInfo::exists(dataCfg);
}

namespace {

// The computer's own zone, as a first guess for a town found by name: its
// standard offset in whole hours, and the Sunday rule where it has summer
// time. The user sees both and may change them.
int GuessedTimeZone() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The standard offset leaves summer time out, so a zone at UTC+1 with summer time gives 3600
    // s, that is 1 h, even in July. lround rounds half-hour zones away from zero: 19800 s is 5.5 h
    // and becomes 6, and -12600 s becomes -4. The clamp keeps the value inside the spin box's
    // range set in the constructor.
    const int seconds = zone.standardTimeOffset(QDateTime::currentDateTimeUtc());
    const int hours = static_cast<int>(std::lround(seconds / 3600.0));
    return std::clamp(hours, static_cast<int>(kTimeZoneRange.min),
                      static_cast<int>(kTimeZoneRange.max));
}

int GuessedDst() {
    // Index 1 is "Sunday" in CBDST's items (None, Sunday, Friday), so any zone with daylight time
    // is given the Sunday rule, and the Friday rule is never guessed.
    return QTimeZone::systemTimeZone().hasDaylightTime() ? 1 : 0;
}

QString ServiceHost(const std::string& base) {
    const QUrl url = io::WebAddress(base);
    // When the base cannot be made into an address, the raw text is shown instead of a host name.
    return url.isEmpty() ? FromLatin1(base) : url.host();
}

} // namespace

// state_ is only a reference, so the ProgramState must outlive the dialog; ini_ is kept as the
// dialog's own member.
TFormFirstTown::TFormFirstTown(const ProgramState& state, const IniSettings& ini, QWidget* parent)
    : QDialog(parent), state_(state), ini_(ini), client_(std::make_unique<io::LookupClient>(this)) {
    setObjectName(QStringLiteral("FormFirstTown"));
    setWindowTitle(QStringLiteral("Welcome to Duskwheel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // With no selected town, current is null, and the intro and the Keep button use the wording
    // without a town name.
    const TownData* current = state_.SelectedTown();
    const QString currentName = current != nullptr ? FromLatin1(current->Name) : QString();
    auto* intro = new QLabel(this);
    intro->setObjectName(QStringLiteral("LabelIntro"));
    intro->setWordWrap(true);
    intro->setText(current != nullptr
                       ? tr("Duskwheel shows the prayer times of one town, now %1. Which is yours?")
                             .arg(FromLatin1(TownLabel(*current)))
                       : tr("Duskwheel shows the prayer times of one town. Which is yours?"));

    RBList = new QRadioButton(tr("&Choose from the list"), this);
    RBList->setObjectName(QStringLiteral("RBList"));
    CBTowns = new QComboBox(this);
    CBTowns->setObjectName(QStringLiteral("CBTowns"));
    for (const TownData& town : state_.TownList) {
        CBTowns->addItem(FromLatin1(TownLabel(town)));
    }
    // An out-of-range TownSelected falls back to the first town; with an empty list the combo has
    // no current item, and FollowChoice then disables Use.
    CBTowns->setCurrentIndex(state_.TownSelected >= 0 && state_.TownSelected < CBTowns->count()
                                 ? state_.TownSelected
                                 : 0);
    CBTowns->setMaxVisibleItems(15);

    // The host comes from the ini's lookup service, so the user sees which server a search would
    // contact before pressing Search.
    RBSearch = new QRadioButton(
        tr("&Search by name (asks %1 over the internet)").arg(ServiceHost(ini_.lookupService)),
        this);
    RBSearch->setObjectName(QStringLiteral("RBSearch"));
    EditCountry = new QLineEdit(this);
    EditCountry->setObjectName(QStringLiteral("EditCountry"));
    EditCountry->setPlaceholderText(tr("Country"));
    EditTown = new QLineEdit(this);
    EditTown->setObjectName(QStringLiteral("EditTown"));
    EditTown->setPlaceholderText(tr("Town"));
    ButtonSearch = new QPushButton(tr("Searc&h"), this);
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    LabelFound = new QLabel(tr("Nothing searched yet."), this);
    LabelFound->setObjectName(QStringLiteral("LabelFound"));
    LabelFound->setWordWrap(true);
    SpinTimeZone = new QSpinBox(this);
    SpinTimeZone->setObjectName(QStringLiteral("SpinTimeZone"));
    SpinTimeZone->setRange(static_cast<int>(kTimeZoneRange.min),
                           static_cast<int>(kTimeZoneRange.max));
    // Only a first guess: FoundTown reads the spin box when Use is pressed, so a correction made
    // after the search still counts.
    SpinTimeZone->setValue(GuessedTimeZone());
    SpinTimeZone->setSuffix(tr(" h"));
    SpinTimeZone->setToolTip(tr("Hours from universal time, without summer time"));
    CBDST = new QComboBox(this);
    CBDST->setObjectName(QStringLiteral("CBDST"));
    CBDST->addItems({tr("None"), tr("Sunday"), tr("Friday")});
    CBDST->setCurrentIndex(GuessedDst());
    CBConvention = new QComboBox(this);
    CBConvention->setObjectName(QStringLiteral("CBConvention"));
    for (const DuskwheelConfigStruct& convention : state_.Conventions) {
        CBConvention->addItem(FromLatin1(convention.Name));
    }
    // Convention indexes follow state_.Conventions order; a found town starts with the current
    // town's convention, or the first one when there is none.
    CBConvention->setCurrentIndex(current != nullptr ? current->Convention : 0);

    ButtonUse = new QPushButton(tr("&Use this town"), this);
    ButtonUse->setObjectName(QStringLiteral("ButtonUse"));
    ButtonKeep = new QPushButton(
        currentName.isEmpty() ? tr("&Not now") : tr("&Keep %1").arg(currentName), this);
    ButtonKeep->setObjectName(QStringLiteral("ButtonKeep"));
    // Enter in a name field searches; nothing leaves on Enter by itself.
    ButtonUse->setAutoDefault(false);
    ButtonKeep->setAutoDefault(false);
    ButtonSearch->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addWidget(RBList);
    auto* list = new QHBoxLayout;
    list->addSpacing(22);
    list->addWidget(CBTowns, 1);
    layout->addLayout(list);
    layout->addSpacing(6);
    layout->addWidget(RBSearch);
    auto* search = new QGridLayout;
    search->setColumnMinimumWidth(0, 22);
    auto* names = new QHBoxLayout;
    names->addWidget(EditCountry, 2);
    names->addWidget(EditTown, 3);
    names->addWidget(ButtonSearch);
    search->addLayout(names, 0, 1);
    search->addWidget(LabelFound, 1, 1);
    auto* form = new QFormLayout;
    form->addRow(tr("Time zone:"), SpinTimeZone);
    form->addRow(tr("Summer time:"), CBDST);
    form->addRow(tr("Convention:"), CBConvention);
    search->addLayout(form, 2, 1);
    layout->addLayout(search);
    auto* note =
        new QLabel(tr("Towns can be added or changed at any time in Settings > Towns."), this);
    note->setWordWrap(true);
    layout->addSpacing(6);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonUse);
    buttons->addWidget(ButtonKeep);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    // The dialog opens in list mode; the FollowChoice call at the end of the constructor sets the
    // enabled states to match.
    RBList->setChecked(true);
    connect(RBList, &QRadioButton::toggled, this, &TFormFirstTown::FollowChoice);
    connect(RBSearch, &QRadioButton::toggled, this, &TFormFirstTown::FollowChoice);
    // Typing a name means searching: the choice follows.
    for (QLineEdit* edit : {EditCountry, EditTown}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            RBSearch->setChecked(true);
            // Any edit invalidates an earlier find, so Use stays disabled until a new search
            // answers for the names now typed.
            found_ = false;
            FollowChoice();
        });
        // Enter goes through ButtonSearchClick, whose enabled check makes Enter do nothing with a
        // blank name or while a search runs.
        connect(edit, &QLineEdit::returnPressed, this, &TFormFirstTown::ButtonSearchClick);
    }
    // activated fires only on a user pick, not on setCurrentIndex, so only a real pick switches
    // back to list mode.
    connect(CBTowns, &QComboBox::activated, this, [this] { RBList->setChecked(true); });
    connect(ButtonSearch, &QPushButton::clicked, this, &TFormFirstTown::ButtonSearchClick);
    connect(ButtonUse, &QPushButton::clicked, this, &TFormFirstTown::ButtonUseClick);
    // Rejecting leaves choice_ at Kind::Keep, which OfferFirstTown's handler ignores.
    connect(ButtonKeep, &QPushButton::clicked, this, &QDialog::reject);
    FollowChoice();
}

TFormFirstTown::~TFormFirstTown() = default;

void TFormFirstTown::SetTiming(const io::LookupTiming& timing) {
    client_->SetTiming(timing);
}

// Search mode enables the time zone, summer time and convention fields and disables the list.
// Search needs both names non-blank after trimming and no search in flight. Use needs found_ in
// search mode and a non-empty list in list mode.
void TFormFirstTown::FollowChoice() {
    const bool searching = RBSearch->isChecked();
    CBTowns->setEnabled(!searching);
    for (QWidget* w : {static_cast<QWidget*>(SpinTimeZone), static_cast<QWidget*>(CBDST),
                       static_cast<QWidget*>(CBConvention)}) {
        w->setEnabled(searching);
    }
    const bool names =
        !EditCountry->text().trimmed().isEmpty() && !EditTown->text().trimmed().isEmpty();
    ButtonSearch->setEnabled(names && !client_->Busy());
    ButtonUse->setEnabled(searching ? found_ : CBTowns->count() > 0);
}

void TFormFirstTown::ButtonSearchClick() {
    // Also reached from returnPressed, which does not check the button's enabled state.
    if (!ButtonSearch->isEnabled()) {
        return;
    }
    RBSearch->setChecked(true);
    const LookupRequest request = MakeLookupRequest(
        ToLatin1(EditCountry->text().trimmed()), ToLatin1(EditTown->text().trimmed()),
        SpinTimeZone->value(), CBDST->currentIndex(), CBConvention->currentIndex());
    // Cleared before sending, so a stale find cannot be used while the answer is awaited.
    found_ = false;
    LabelFound->setText(tr("Searching..."));
    // When Send returns false, the label reports a search still under way. FollowChoice runs after
    // Send so that Search reflects the client's busy state.
    const bool sent =
        client_->Send(ini_.lookupService, ini_.lookupFormat, LookupQuery::FromFields(request),
                      [this](const io::LookupResult& result) { Finish(result); });
    FollowChoice();
    if (!sent) {
        LabelFound->setText(tr("A search is still under way."));
    }
}

void TFormFirstTown::Finish(const io::LookupResult& result) {
    const ParsedLookupAnswer& parsed = result.parsed;
    // Checked in order: no answer at all, then an answer that could not be parsed, then a parsed
    // answer without the found status. Only the last branch sets found_.
    if (!result.answered) {
        LabelFound->setText(FromLatin1(result.failure).trimmed());
    } else if (parsed.error != LookupAnswerError::None) {
        LabelFound->setText(FromLatin1(LookupAnswerErrorText(parsed.error)).trimmed());
    } else if (parsed.answer.status != kLookupFound) {
        LabelFound->setText(tr("Not found: check the names, or choose from the list."));
    } else {
        found_ = true;
        foundLatitude_ = parsed.answer.latitude;
        foundLongitude_ = parsed.answer.longitude;
        // Four decimals, so a latitude of 48.853412 is shown as 48.8534.
        LabelFound->setText(tr("Found: latitude %1, longitude %2.")
                                .arg(foundLatitude_, 0, 'f', 4)
                                .arg(foundLongitude_, 0, 'f', 4));
    }
    // FollowChoice runs before the signal, so listeners see Use already enabled or disabled to
    // match the answer.
    FollowChoice();
    emit SearchFinished();
}

// The record takes the fields as they stand when Use is pressed, not the values sent with the
// search. problem stays empty when the town is usable.
TownData TFormFirstTown::FoundTown(QString& problem) const {
    TownData town;
    town.Country = TownWordFromInput(ToLatin1(EditCountry->text()));
    town.Name = TownWordFromInput(ToLatin1(EditTown->text()));
    town.latitude = foundLatitude_;
    town.longitude = foundLongitude_;
    town.TimeZone = SpinTimeZone->value();
    town.DST = CBDST->currentIndex();
    town.Convention = CBConvention->currentIndex();
    for (const QLineEdit* edit : {EditCountry, EditTown}) {
        const QString text = edit->text();
        // A round trip through Latin-1 changes any character outside it into '?', so a mismatch
        // means the field cannot be stored. Country is checked before town, and only the first
        // failing field is reported.
        if (QString::fromLatin1(text.toLatin1()) != text) {
            const RecordField field =
                edit == EditCountry ? RecordField::Country : RecordField::TownName;
            problem = QString::fromUtf8(NotLatin1Text(field, text.toStdString()));
            return town;
        }
    }
    // With both names in Latin-1, CheckTown's findings decide; an empty text means no problem.
    problem = FromLatin1(ProblemsText(CheckTown(town)));
    return town;
}

void TFormFirstTown::ButtonUseClick() {
    if (RBList->isChecked()) {
        // Accepted at once: Use is only enabled in list mode when the list has towns, so the index
        // is one of them.
        choice_ = {FirstTownChoice::Kind::FromList, CBTowns->currentIndex(), {}};
        accept();
        return;
    }
    if (!found_) {
        return;
    }
    QString problem;
    TownData town = FoundTown(problem);
    if (!problem.isEmpty()) {
        // The reason is shown in place of the find, and the dialog stays open for a correction.
        LabelFound->setText(problem);
        return;
    }
    // The index stays -1 because the found town only gets one when ApplyFirstTown appends it.
    choice_ = {FirstTownChoice::Kind::Found, -1, std::move(town)};
    accept();
}

// Keep changes nothing and writes nothing. FromList applies the given index; Found appends the
// town first and applies the index AppendTown returns. data.cfg is written only when ApplyTown
// succeeds.
bool ApplyFirstTown(ProgramState& state, const FirstTownChoice& choice) {
    int index = -1;
    switch (choice.kind) {
    case FirstTownChoice::Kind::Keep:
        return true;
    case FirstTownChoice::Kind::FromList:
        index = choice.index;
        break;
    case FirstTownChoice::Kind::Found:
        index = state.AppendTown(choice.town);
        break;
    }
    if (!state.ApplyTown(index)) {
        return false;
    }
    return state.WriteConfigFile();
}

TFormFirstTown* OfferFirstTown(TFormMain& main, const UiServices& services) {
    // The search asks the service the user's Duskwheel.ini names, as the
    // main window read it at start-up (the defaults when it could not).
    const IniSettings ini = LoadIniSettings(ToFilePath(main.IniPath()));
    // WA_DeleteOnClose makes the dialog delete itself once closed, so the returned pointer is only
    // good until then.
    auto* dialog = new TFormFirstTown(main.State(), ini, &main);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Window-modal blocks the main window alone, and open() returns at once.
    dialog->setWindowModality(Qt::WindowModal);
    // services is captured by copy, and the choice is read inside the finished handler while the
    // dialog still exists.
    QObject::connect(dialog, &QDialog::finished, &main, [dialog, &main, services] {
        // Nothing is applied when the answer arrives while the main window is closing.
        if (main.IsClosing()) {
            return;
        }
        const FirstTownChoice choice = dialog->Choice();
        if (choice.kind == FirstTownChoice::Kind::Keep) {
            return;
        }
        ProgramState& state = main.State();
        // The result is not checked here: HasTown decides whether there is a day to show.
        ApplyFirstTown(state, choice);
        if (!state.HasTown()) {
            return;
        }
        // The date is set from the services' clock and the times are computed before
        // UpdateAffichage, which shows what they produced.
        const QDate today = services.Now().date();
        state.SetDate(today.year(), today.month(), today.day());
        state.ComputePrayerTimes();
        main.UpdateAffichage();
        // The detached display and the tray hint take the town at the next tick.
        state.LastRefreshDate = 0;
    });
    dialog->open();
    return dialog;
}

} // namespace duskwheel::ui
