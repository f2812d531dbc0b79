/*
 * Collects the choices for exporting prayer times to an iCalendar file: a date range, the prayers,
 * an optional reminder and the file path. Preselect sets the range, the town and the folder. Each
 * change of date or prayer box, and each file pick, runs Update. Update shows the path and any
 * problem, and enables Export only when there is no problem. Choice reads the widgets back into a
 * CalendarExportChoice, whose path stays empty unless the user picked a file.
 */
#include "dialogs/export_calendar_dialog.h"

#include "calendar/prayer_export.h"
#include "dialogs/dialog_support.h"
#include "state/names.h"
#include "text.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace duskwheel::ui {

namespace {

CivilDate CivilOf(const QDate& d) {
    return {d.year(), d.month(), d.day()};
}

QDateEdit* NewDateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    // Dates outside the model's range can be neither typed nor picked from the calendar.
    edit->setDateRange(QDate(kFirstModelDate.year, kFirstModelDate.month, kFirstModelDate.day),
                       QDate(kLastModelDate.year, kLastModelDate.month, kLastModelDate.day));
    return edit;
}

} // namespace

ExportCalendarDialog::ExportCalendarDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DlgExportCalendar"));
    setAttribute(Qt::WA_QuitOnClose, false);

    fromEdit_ = NewDateEdit(this, "ExportFrom");
    toEdit_ = NewDateEdit(this, "ExportTo");
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("&From:"), fromEdit_);
    dates->addRow(QStringLiteral("&To:"), toEdit_);

    auto* prayers = new QGroupBox(QStringLiteral("Prayers"), this);
    auto* prayerGrid = new QGridLayout(prayers);
    // One box per prayer; the index p is also the Prayer value that Choice casts back. Boxes fill
    // columns of three, so p = 4 sits at row 1, column 1.
    for (std::size_t p = 0; p < prayerBoxes_.size(); ++p) {
        // Built from data and size, so the name needs no terminating null.
        const QString name = QString::fromLatin1(names::kPrayers[p].data(),
                                                 static_cast<qsizetype>(names::kPrayers[p].size()));
        auto* box = new QCheckBox(name, prayers);
        box->setObjectName(QStringLiteral("Export") + name);
        // Sunrise ends Fajr's time but is no prayer: on request only.
        box->setChecked(p != Chourouk);
        prayerGrid->addWidget(box, static_cast<int>(p % 3), static_cast<int>(p / 3));
        prayerBoxes_[p] = box;
        // Unticking the last prayer disables Export at once through Update.
        connect(box, &QCheckBox::toggled, this, &ExportCalendarDialog::Update);
    }

    alarmBox_ = new QCheckBox(QStringLiteral("&Reminder"), this);
    alarmBox_->setObjectName(QStringLiteral("ExportAlarm"));
    alarmMinutes_ = new QSpinBox(this);
    alarmMinutes_->setObjectName(QStringLiteral("ExportAlarmMinutes"));
    // A reminder can be from 0 minutes up to a whole day ahead. The box starts at 15 and stays
    // disabled until Reminder is ticked.
    alarmMinutes_->setRange(0, 24 * 60);
    alarmMinutes_->setValue(15);
    alarmMinutes_->setSuffix(QStringLiteral(" min before"));
    alarmMinutes_->setEnabled(false);
    auto* alarm = new QHBoxLayout;
    alarm->addWidget(alarmBox_);
    alarm->addWidget(alarmMinutes_);
    alarm->addStretch(1);
    // The minutes follow the Reminder box; Choice reads them only while that box is ticked.
    connect(alarmBox_, &QCheckBox::toggled, alarmMinutes_, &QSpinBox::setEnabled);

    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("ExportFile"));
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fileLabel_->setWordWrap(true);
    // Gives long paths room to wrap instead of widening the dialog without limit.
    fileLabel_->setMinimumWidth(360);
    chooseButton_ = new QPushButton(QStringLiteral("&Choose file..."), this);
    chooseButton_->setObjectName(QStringLiteral("ExportChooseFile"));
    connect(chooseButton_, &QPushButton::clicked, this, &ExportCalendarDialog::ChooseFile);
    auto* file = new QHBoxLayout;
    file->addWidget(fileLabel_, 1);
    file->addWidget(chooseButton_);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("ExportProblem"));
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00000"));

    exportButton_ = new QPushButton(QStringLiteral("&Export"), this);
    exportButton_->setObjectName(QStringLiteral("ExportOK"));
    exportButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ExportCancel"));
    // Export only accepts; whether it can be pressed is decided by Update.
    connect(exportButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addWidget(prayers);
    layout->addLayout(alarm);
    layout->addWidget(new QLabel(QStringLiteral("File:"), this));
    layout->addLayout(file);
    layout->addWidget(problemLabel_);
    layout->addLayout(buttons);

    connect(fromEdit_, &QDateEdit::dateChanged, this, &ExportCalendarDialog::Update);
    connect(toEdit_, &QDateEdit::dateChanged, this, &ExportCalendarDialog::Update);
    // Called after the layout exists, since SetDialogFrame adds its caption strut to the layout.
    SetDialogFrame(this, QStringLiteral("Export to calendar"));
    // Brings the label, the problem text and the button into line with the starting widgets before
    // any Preselect.
    Update();
}

ExportCalendarDialog::~ExportCalendarDialog() = default;

void ExportCalendarDialog::Preselect(const QDate& from, const QDate& to, const QString& townName,
                                     const QString& folder) {
    townName_ = townName;
    folder_ = folder;
    // A file picked on an earlier opening is forgotten, so the default name follows the new town
    // and dates.
    pickedPath_.clear();
    // setDate emits dateChanged only when the date actually changes, so Update is also called
    // below for an unchanged range with a new town or folder.
    fromEdit_->setDate(from);
    toEdit_->setDate(to);
    Update();
}

CalendarExportChoice ExportCalendarDialog::Choice() const {
    CalendarExportChoice choice;
    choice.from = CivilOf(fromEdit_->date());
    choice.to = CivilOf(toEdit_->date());
    for (std::size_t p = 0; p < prayerBoxes_.size(); ++p) {
        if (prayerBoxes_[p]->isChecked()) {
            choice.prayers.push_back(static_cast<Prayer>(p));
        }
    }
    // With Reminder off, alarmMinutes keeps CalendarExportChoice's default.
    if (alarmBox_->isChecked()) {
        choice.alarmMinutes = alarmMinutes_->value();
    }
    // Stays empty when no file was picked; DefaultPath is not filled in here.
    choice.path = pickedPath_;
    return choice;
}

QString ExportCalendarDialog::DefaultPath() const {
    // The file name is built from the town name in Latin-1 together with the chosen range, inside
    // the folder given to Preselect.
    const std::string name = CalendarExportFileName(ToLatin1(townName_), CivilOf(fromEdit_->date()),
                                                    CivilOf(toEdit_->date()));
    return QDir(folder_).filePath(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void ExportCalendarDialog::ChooseFile() {
    // The save dialog opens on the last pick, else on the default name in the preselected folder.
    const QString start = pickedPath_.isEmpty() ? DefaultPath() : pickedPath_;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export to calendar"), start,
                                                QStringLiteral("iCalendar files (*.ics)"));
    if (path.isEmpty()) {
        return; // cancelled: the file shown stays
    }
    // ".ics" is added only when the name has no suffix at all: "fajr" becomes "fajr.ics", while
    // "fajr.txt" and "fajr.ICS" stay as they are.
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive) &&
        QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".ics");
    }
    pickedPath_ = path;
    Update();
}

void ExportCalendarDialog::Update() {
    const QString path = pickedPath_.isEmpty() ? DefaultPath() : pickedPath_;
    fileLabel_->setText(QDir::toNativeSeparators(path));
    QString problem =
        FromLatin1(ExportRangeProblem(CivilOf(fromEdit_->date()), CivilOf(toEdit_->date())));
    // A range problem takes precedence; the prayer check runs only when the range is acceptable.
    if (problem.isEmpty() && Choice().prayers.empty()) {
        problem = QStringLiteral("Choose at least one prayer to export.");
    }
    problemLabel_->setText(problem);
    // Hidden while empty, so a valid choice leaves no blank gap above the buttons.
    problemLabel_->setVisible(!problem.isEmpty());
    exportButton_->setEnabled(problem.isEmpty());
}

void ExportCalendarDialog::showEvent(QShowEvent* event) {
    // Centred on every showing, after the base handler, using the frame size the dialog has at
    // that moment.
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

} // namespace duskwheel::ui
