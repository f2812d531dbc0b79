/*
 * Builds the Alerts dialog as a grid with one row of widgets per prayer (notice box, sound choice,
 * file field, browse and test buttons, reminder list), then a volume slider, the countdown box, a
 * problem label and OK/Cancel. SetFieldsFromSettings copies settings into the widgets and keeps
 * them in settings_; SettingsFromFields reads the widgets back into a copy and gives up at the
 * first row it cannot read. OK goes through that copy and stores it, emits Applied and closes only
 * when every row passes; Cancel refills the fields from settings_ before closing. FollowRow runs
 * again on each change in a row, so what is enabled tracks the notice box and the sound choice.
 */
#include "alerts/alerts_window.h"

#include "state/names.h"
#include "text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace duskwheel::ui {

namespace {

// The sound choices, in the order of AlertSoundKind.
constexpr int kNoSound = 0, kChime = 1, kFile = 2;

// `prayer` must be a valid index into names::kPrayers; the entry's data and size are copied, so it
// needs no terminating zero.
QString PrayerName(std::size_t prayer) {
    return QString::fromLatin1(names::kPrayers[prayer].data(),
                               static_cast<qsizetype>(names::kPrayers[prayer].size()));
}

} // namespace

TFormAlerts::TFormAlerts(TestSound test, QWidget* parent)
    : QDialog(parent), test_(std::move(test)) {
    setObjectName(QStringLiteral("FormAlerts"));
    setWindowTitle(QStringLiteral("Alerts"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Prayer")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Sound at the time")), 0, 1, 1, 4);
    auto* remindHead = new QLabel(QStringLiteral("Reminders (minutes before)"));
    grid->addWidget(remindHead, 0, 5);
    // Grid row 0 holds the headings, so prayer p sits in row p + 1: the first prayer in row 1.
    for (std::size_t p = 0; p < rows_.size(); ++p) {
        const QString name = PrayerName(p);
        const int r = static_cast<int>(p) + 1;
        Row& row = rows_[p];
        row.notify = new QCheckBox(name);
        row.notify->setObjectName(QStringLiteral("CBNotify") + name);
        row.notify->setToolTip(QStringLiteral("A notice at %1's time").arg(name));
        row.sound = new QComboBox;
        row.sound->setObjectName(QStringLiteral("CBSound") + name);
        row.sound->addItems(
            {QStringLiteral("No sound"), QStringLiteral("Chime"), QStringLiteral("Audio file")});
        row.file = new QLineEdit;
        row.file->setObjectName(QStringLiteral("EditSound") + name);
        row.file->setPlaceholderText(QStringLiteral("Ogg, MP3 or WAV file"));
        row.file->setMinimumWidth(180);
        row.browse = new QPushButton(QStringLiteral("..."));
        row.browse->setObjectName(QStringLiteral("BtnBrowse") + name);
        row.browse->setToolTip(QStringLiteral("Choose an audio file"));
        row.browse->setMaximumWidth(32);
        row.test = new QPushButton(QStringLiteral("Test"));
        row.test->setObjectName(QStringLiteral("BtnTest") + name);
        row.test->setToolTip(QStringLiteral("Play the sound at the chosen volume"));
        row.reminders = new QLineEdit;
        row.reminders->setObjectName(QStringLiteral("EditRemind") + name);
        row.reminders->setPlaceholderText(QStringLiteral("none, or e.g. 15, 5"));
        row.reminders->setMaximumWidth(140);
        // Called for every row, so the heading's buddy ends up as the last row's reminders field.
        remindHead->setBuddy(row.reminders);

        grid->addWidget(row.notify, r, 0);
        grid->addWidget(row.sound, r, 1);
        grid->addWidget(row.file, r, 2);
        grid->addWidget(row.browse, r, 3);
        grid->addWidget(row.test, r, 4);
        grid->addWidget(row.reminders, r, 5);

        // Each lambda captures its own p by value, so a row's widgets act only on that row.
        connect(row.notify, &QCheckBox::toggled, this, [this, p] { FollowRow(p); });
        connect(row.sound, &QComboBox::currentIndexChanged, this, [this, p] { FollowRow(p); });
        connect(row.file, &QLineEdit::textChanged, this, [this, p] { FollowRow(p); });
        connect(row.browse, &QPushButton::clicked, this, [this, p] { Browse(p); });
        connect(row.test, &QPushButton::clicked, this, [this, p] { Test(p); });
    }

    volume_ = new QSlider(Qt::Horizontal);
    volume_->setObjectName(QStringLiteral("TBVolume"));
    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volumeText_ = new QLabel;
    volumeText_->setObjectName(QStringLiteral("LblVolume"));
    volumeText_->setMinimumWidth(40);
    connect(volume_, &QSlider::valueChanged, this,
            [this](int v) { volumeText_->setText(QStringLiteral("%1 %").arg(v)); });
    auto* volumeRow = new QHBoxLayout;
    auto* volumeLabel = new QLabel(QStringLiteral("&Volume"));
    volumeLabel->setBuddy(volume_);
    volumeRow->addWidget(volumeLabel);
    volumeRow->addWidget(volume_, 1);
    volumeRow->addWidget(volumeText_);

    countdown_ = new QCheckBox(
        QStringLiteral("Count down to the next prayer on the detached display and in the tray"));
    countdown_->setObjectName(QStringLiteral("CBCountdown"));

    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("LblProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    problem_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    connect(ok_, &QPushButton::clicked, this, &TFormAlerts::OkClick);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        SetFieldsFromSettings(settings_);
        reject();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(volumeRow);
    layout->addWidget(countdown_);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Fills the widgets from a default AlertSettings, so every row's enabled state is set before
    // the first show.
    SetFieldsFromSettings(settings_);
}

TFormAlerts::~TFormAlerts() = default;

void TFormAlerts::SetFieldsFromSettings(const AlertSettings& settings) {
    // Kept so that Cancel and OkClick start from the settings last set.
    settings_ = settings;
    for (std::size_t p = 0; p < rows_.size(); ++p) {
        const PrayerAlert& alert = settings.prayers[p];
        Row& row = rows_[p];
        row.notify->setChecked(alert.notify);
        // Relies on the combo items standing in the order of AlertSoundKind's values, as the
        // constants above state.
        row.sound->setCurrentIndex(static_cast<int>(alert.sound.kind));
        row.file->setText(FromFilePath(alert.sound.path));
        row.reminders->setText(QString::fromLatin1(ReminderListText(alert.reminders)));
        // Called outright: setChecked, setCurrentIndex and setText signal only when the value
        // changes, so an unchanged row would keep stale enabled states.
        FollowRow(p);
    }
    volume_->setValue(settings.volume);
    // Set here as well because setValue emits valueChanged only on a change; with the slider at 0
    // and a volume of 0, the label would stay blank.
    volumeText_->setText(QStringLiteral("%1 %").arg(volume_->value()));
    countdown_->setChecked(settings.countdownOnDisplay);
    // Clears a problem left by an earlier refused OK.
    problem_->clear();
}

bool TFormAlerts::SettingsFromFields(AlertSettings& settings, QString* problem) const {
    // Works on a copy: `settings` is written only once every row has passed, so on false the
    // caller's settings are as they were, and members this window does not show are carried over.
    AlertSettings read = settings;
    for (std::size_t p = 0; p < rows_.size(); ++p) {
        const Row& row = rows_[p];
        PrayerAlert& alert = read.prayers[p];
        alert.notify = row.notify->isChecked();
        alert.sound = SoundOfRow(p);
        // Checked whether or not the row's notice box is on; no sound or the chime with an empty
        // path passes.
        if (alert.sound.kind == AlertSoundKind::File && alert.sound.path.empty()) {
            if (problem != nullptr) {
                *problem = QStringLiteral("%1: choose the audio file to play, or another sound.")
                               .arg(PrayerName(p));
            }
            return false;
        }
        // The first row whose list gives a non-empty problem stops the reading, and its text is
        // prefixed with the prayer's name.
        const ReminderParse reminders = ParseReminderList(row.reminders->text().toStdString());
        if (!reminders.problem.empty()) {
            if (problem != nullptr) {
                *problem = QStringLiteral("%1, reminders: %2")
                               .arg(PrayerName(p), QString::fromStdString(reminders.problem));
            }
            return false;
        }
        alert.reminders = reminders.minutes;
    }
    read.volume = volume_->value();
    read.countdownOnDisplay = countdown_->isChecked();
    settings = read;
    return true;
}

AlertSound TFormAlerts::SoundOfRow(std::size_t prayer) const {
    const Row& row = rows_[prayer];
    AlertSound sound;
    // Index 0, and -1 when nothing is selected, both fall to no sound.
    switch (row.sound->currentIndex()) {
    case kChime:
        sound.kind = AlertSoundKind::DefaultChime;
        break;
    case kFile:
        sound.kind = AlertSoundKind::File;
        break;
    default:
        sound.kind = AlertSoundKind::None;
        break;
    }
    // The file is kept when another sound is chosen, so switching back and
    // forth does not lose it.
    sound.path = ToFilePath(row.file->text().trimmed());
    return sound;
}

void TFormAlerts::FollowRow(std::size_t prayer) {
    Row& row = rows_[prayer];
    // The notice box itself stays enabled, so a row switched off can be switched on again.
    const bool on = row.notify->isChecked();
    const int kind = row.sound->currentIndex();
    row.sound->setEnabled(on);
    row.file->setEnabled(on && kind == kFile);
    row.browse->setEnabled(on && kind == kFile);
    // Test needs a sound to play: with the chime it is on, with "Audio file" only once the field
    // holds non-blank text, and with no sound it is off.
    row.test->setEnabled(
        on && (kind == kChime || (kind == kFile && !row.file->text().trimmed().isEmpty())));
    row.reminders->setEnabled(on);
}

void TFormAlerts::Browse(std::size_t prayer) {
    Row& row = rows_[prayer];
    // Opens in the folder of the file already named; with an empty field the start is empty and
    // the dialog picks its own folder.
    const QString start = row.file->text().trimmed().isEmpty()
                              ? QString()
                              : QFileInfo(row.file->text().trimmed()).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("Sound for %1").arg(PrayerName(prayer)), start,
        QStringLiteral("Audio files (*.ogg *.oga *.opus *.mp3 *.wav *.flac);;All files (*)"));
    // An empty answer means the dialog was cancelled, and the field keeps its file; setText then
    // reruns FollowRow through textChanged.
    if (!chosen.isEmpty()) {
        row.file->setText(chosen);
    }
}

void TFormAlerts::Test(std::size_t prayer) {
    // The callback may be empty, and then the button does nothing.
    if (test_) {
        // Uses the slider as it stands, not the saved volume, so a test matches a volume not yet
        // applied.
        test_(SoundOfRow(prayer), volume_->value());
    }
}

void TFormAlerts::OkClick() {
    QString problem;
    // A refused OK leaves settings_ as last applied and keeps the window open with the problem
    // shown.
    AlertSettings read = settings_;
    if (!SettingsFromFields(read, &problem)) {
        problem_->setText(problem);
        return;
    }
    problem_->clear();
    // Stored before Applied is emitted, so a handler that reads Settings() sees the new values.
    settings_ = read;
    emit Applied(settings_);
    accept();
}

} // namespace duskwheel::ui
