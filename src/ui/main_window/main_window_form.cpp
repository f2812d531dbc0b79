// The main window's form and menu, as designed: a top bar (date, time,
// verbose switch), the times panel, the report panel and the status bar that
// shows the hint of what the mouse is over.

#include "main_window/main_window_ui.h"

#include "app/app_icon.h"
#include "astro/civil_calendar.h"
#include "widgets/date_picker.h"
#include "widgets/elided_label.h"
#include "widgets/prayer_names.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace duskwheel::ui {

namespace {

// Returns a bold copy of the given font; the font passed in is left as it was.
QFont BoldFont(const QFont& base) {
    QFont f = base;
    f.setBold(true);
    return f;
}

// The same text serves as the tooltip and as the status tip; the status tip is what the main
// window's status bar shows while the mouse is over the widget.
void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The bold names at the largest size at which the longest fits its column.
QFont NameFont(const QFont& base, int column) {
    // Tries 12, 11, 10 and then 9 pixels and keeps the first size at which the widest Latin name
    // fits the column. If none fits, the loop ends with 9 pixels set. For example, in a 100-pixel
    // column, a widest name of 104 pixels at 12 and 96 at 11 gives 11.
    QFont font = BoldFont(base);
    for (int px = 12; px >= 9; --px) {
        font.setPixelSize(px);
        const QFontMetrics fm(font);
        int widest = 0;
        for (const QString& name : LatinPrayerNames()) {
            widest = std::max(widest, fm.horizontalAdvance(name));
        }
        // Two pixels are kept free so that the widest name does not touch the column's edges.
        if (widest <= column - 2) {
            break;
        }
    }
    return font;
}

} // namespace

// Builds the window from top to bottom: top bar, times panel, night line, report panel, status
// bar, then menu and timer. The signal connections come last, so setting the date range and the
// first values while building calls no handler.
void TFormMain::BuildForm() {
    Ui& ui = *ui_;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Duskwheel calculation"));
    setWindowIcon(AppIcon());

    auto* central = new QWidget(this);
    setCentralWidget(central);
    ui.central = new QVBoxLayout(central);
    ui.central->setContentsMargins(0, 0, 0, 0);
    ui.central->setSpacing(0);

    // Top bar: date, time, verbose switch.
    ui.PanelTop = new QWidget(central);
    ui.PanelTop->setObjectName(QStringLiteral("PanelTop"));
    ui.PanelTop->setFixedHeight(kTopBarHeight);
    auto* top = new QHBoxLayout(ui.PanelTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->setSpacing(4);
    auto* dateLabel = new QLabel(QStringLiteral("Date"), ui.PanelTop);
    ui.DatePicker = new DatePickerEdit(ui.PanelTop);
    ui.DatePicker->setObjectName(QStringLiteral("DatePicker"));
    // The picker accepts only dates between kFirstModelDate and kLastModelDate. Every command that
    // reads the picked date therefore gets a date inside that range.
    ui.DatePicker->setDateRange(
        QDate(kFirstModelDate.year, kFirstModelDate.month, kFirstModelDate.day),
        QDate(kLastModelDate.year, kLastModelDate.month, kLastModelDate.day));
    SetHint(ui.DatePicker,
            QStringLiteral("Pick a date (for salat times or sun position calculation)"));
    dateLabel->setBuddy(ui.DatePicker);
    auto* timeLabel = new QLabel(QStringLiteral("Time"), ui.PanelTop);
    ui.TimePicker = new QTimeEdit(ui.PanelTop);
    ui.TimePicker->setObjectName(QStringLiteral("TimePicker"));
    ui.TimePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    SetHint(ui.TimePicker, QStringLiteral("Pick a time (for sun position calculation)"));
    timeLabel->setBuddy(ui.TimePicker);
    ui.CBVerbose = new QCheckBox(QStringLiteral("Verbose"), ui.PanelTop);
    ui.CBVerbose->setObjectName(QStringLiteral("CBVerbose"));
    SetHint(ui.CBVerbose, QStringLiteral("Open full text window to give calculation details"));
    top->addWidget(dateLabel);
    top->addWidget(ui.DatePicker);
    top->addSpacing(2);
    top->addWidget(timeLabel);
    top->addWidget(ui.TimePicker);
    // The stretch takes up the spare width, which pushes the Verbose box to the right end of the
    // bar.
    top->addStretch(1);
    top->addWidget(ui.CBVerbose);
    ui.central->addWidget(ui.PanelTop);

    // Times panel: Arabic names, Latin names, the six fields, town and date,
    // in six columns of one width.
    ui.PanelTimes = new QWidget(central);
    ui.PanelTimes->setObjectName(QStringLiteral("PanelTimes"));
    ui.PanelTimes->setFixedHeight(kTimesPanelHeight);
    auto* grid = new QGridLayout(ui.PanelTimes);
    constexpr int kSide = 4;
    constexpr int kGap = 3;
    grid->setContentsMargins(kSide, 0, kSide, 2);
    grid->setHorizontalSpacing(kGap);
    grid->setVerticalSpacing(0);
    // Splits the client width into six equal columns after taking off the two side margins and the
    // five gaps between columns. For a width of 500: (500 - 8 - 15) / 6 = 477 / 6 = 79 pixels,
    // with integer division dropping the remainder.
    const int column = (kClientWidth - 2 * kSide - 5 * kGap) / 6;
    const QFont nameFont = NameFont(font(), column);
    const QFont arabicFont = ArabicFont(15, true);
    // With an Ignored horizontal policy, no label's text can widen its column. The columns keep
    // their width from the equal stretch and the minimum width set below.
    const QSizePolicy cell(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (int i = 0; i < 6; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const QString& latin = LatinPrayerNames()[u];
        auto* arabic = new QLabel(ArabicPrayerNames()[u], ui.PanelTimes);
        arabic->setObjectName(QStringLiteral("Arabic") + latin);
        arabic->setFont(arabicFont);
        arabic->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        arabic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        arabic->setMinimumHeight(20);
        auto* name = new QLabel(latin, ui.PanelTimes);
        name->setObjectName(QStringLiteral("Name") + latin);
        name->setFont(nameFont);
        name->setAlignment(Qt::AlignCenter);
        name->setSizePolicy(cell);
        name->setFixedHeight(QFontMetrics(nameFont).height() + 1);
        // A reference to the slot in timeFields, so the new field is stored in the Ui structure as
        // it is created.
        QLineEdit*& field = ui.timeFields[u];
        field = new QLineEdit(ui.PanelTimes);
        field->setObjectName(QStringLiteral("Edit") + latin);
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignCenter);
        // 22 pixels as designed, taller where the font needs it (see
        // ApplyVerboseLayout).
        field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        SetHint(field, latin + QStringLiteral(" time"));
        // Each column holds the Arabic name in row 0, the Latin name in row 1 and the time field
        // in row 2. Row 3 holds the town label across all six columns.
        grid->addWidget(arabic, 0, i);
        grid->addWidget(name, 1, i);
        grid->addWidget(field, 2, i);
        grid->setColumnStretch(i, 1);
        grid->setColumnMinimumWidth(i, column);
    }
    ui.LabelVille = new ElidedLabel(QStringLiteral("Ville"), ui.PanelTimes);
    ui.LabelVille->setObjectName(QStringLiteral("LabelVille"));
    ui.LabelVille->setFont(BoldFont(font()));
    ui.LabelVille->setAlignment(Qt::AlignCenter);
    ui.LabelVille->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    ui.LabelVille->setMinimumHeight(QFontMetrics(ui.LabelVille->font()).height());
    SetHint(ui.LabelVille, QStringLiteral("Ville consid\u00E9r\u00E9e"));
    grid->addWidget(ui.LabelVille, 3, 0, 1, 6);
    // Rows 0 and 3 share the panel's spare height in the ratio 3 to 2. The name and field rows
    // keep their own heights.
    grid->setRowStretch(0, 3);
    grid->setRowStretch(3, 2);
    ui.central->addWidget(ui.PanelTimes);
    ui.LabelNight = new QLabel(central);
    ui.LabelNight->setObjectName(QStringLiteral("LabelNight"));
    ui.LabelNight->setAlignment(Qt::AlignCenter);
    SetHint(ui.LabelNight,
            QStringLiteral("Midnight and the start of the last third of the night after this day"));
    // The night line starts hidden and takes no height in the layout while hidden.
    ui.LabelNight->setHidden(true);
    ui.central->addWidget(ui.LabelNight);

    // Report panel: the verbose report, taking whatever height is left.
    ui.Memo = new QPlainTextEdit(central);
    ui.Memo->setObjectName(QStringLiteral("Memo"));
    ui.Memo->setReadOnly(true);
    ui.Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ui.Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Once the report grows past 200000 blocks, Qt drops the oldest blocks from the top, which
    // bounds the memory a long report can take.
    ui.Memo->setMaximumBlockCount(200000);
    ui.Memo->setUndoRedoEnabled(false); // a report, not a text being edited
    ui.Memo->installEventFilter(this);
    // Scrolled up by the user, the report stays where it is shown until the
    // next report comes.
    QScrollBar* reportBar = ui.Memo->verticalScrollBar();
    // Runs on each scroll action by the user. The report is followed again only when that action
    // leaves the slider at the very bottom.
    connect(reportBar, &QScrollBar::actionTriggered, this, [this, reportBar] {
        followReport_ = reportBar->sliderPosition() >= reportBar->maximum();
    });
    // The range grows as report text is added. FollowReportEnd then gets the new range, with
    // followReport_ as the user's last scroll action left it.
    connect(reportBar, &QScrollBar::rangeChanged, this, &TFormMain::FollowReportEnd);
    ui.central->addWidget(ui.Memo, 1);

    statusBar()->setSizeGripEnabled(true);
    // Called after the size grip is set, so the Hijri label is added as a permanent widget at the
    // right of the status bar.
    BuildHijriStatus();

    BuildMenu();

    // A single-shot timer fires once for each start. Timer1Timer runs only as often as the timer
    // is started again.
    ui.Timer1 = new QTimer(this);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setTimerType(Qt::PreciseTimer);
    ui.Timer1->setSingleShot(true);
    connect(ui.Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);

    // Only user-driven or programmatic changes made after this point reach the handlers. Changes
    // made under a QSignalBlocker reach none of them.
    connect(ui.DatePicker, &QDateEdit::dateChanged, this, &TFormMain::DatePickerChange);
    connect(ui.TimePicker, &QTimeEdit::timeChanged, this, &TFormMain::TimePickerChange);
    // Qt calls slots in the order they were connected. CBVerboseClick therefore sets
    // state_.Verbose before ShowVerboseDay runs for the same toggle.
    connect(ui.CBVerbose, &QCheckBox::toggled, this, &TFormMain::CBVerboseClick);
    connect(ui.CBVerbose, &QCheckBox::toggled, this, &TFormMain::ShowVerboseDay);

    // Only the width is set to the designed client width; the height stays what the layout gave
    // it.
    resize(kClientWidth, height());
}

void TFormMain::BuildMenu() {
    Ui& ui = *ui_;
    QMenu* menu = nullptr;
    // The lambda adds to whichever menu newMenu created last, because it captures menu by
    // reference. menu starts null, so newMenu must run before the first add. A null handler leaves
    // the action unconnected. The action's object name is the given Latin-1 name, and the same
    // hint serves as its tooltip and status tip.
    auto add = [this, &menu](const char* name, const QString& caption, void (TFormMain::*handler)(),
                             const QString& hint = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setStatusTip(hint);
        if (handler != nullptr) {
            connect(action, &QAction::triggered, this, handler);
        }
        return action;
    };
    // Each call appends a menu to the menu bar and makes it the target of the following add calls.
    auto newMenu = [this, &menu](const QString& caption) {
        menu = menuBar()->addMenu(caption);
        menu->setToolTipsVisible(true); // the hints tell what each item does
    };

    newMenu(QStringLiteral("&File"));
    ui.Saveconfiguration1 = add("Saveconfiguration1", QStringLiteral("&Save configuration"),
                                &TFormMain::Saveconfiguration1Click,
                                QStringLiteral("Write the conventions and towns to data.cfg"));
    ui.Loadconfiguration1 =
        add("Loadconfiguration1", QStringLiteral("&Load configuration"),
            &TFormMain::Loadconfiguration1Click,
            QStringLiteral("Read the conventions and towns again from data.cfg"));
    ui.Exit1 = add("Exit1", QStringLiteral("E&xit"), &TFormMain::Exit1Click);

    newMenu(QStringLiteral("&Compute"));
    ui.Resetdatetonow1 = add("Resetdatetonow1", QStringLiteral("&Reset date to now"),
                             &TFormMain::Resetdatetonow1Click);
    menu->addSeparator();
    ui.Oneday1 = add("Oneday1", QStringLiteral("One &day"), &TFormMain::Oneday1Click);
    ui.Onemounth1 = add("Onemounth1", QStringLiteral("One &month"), &TFormMain::Onemounth1Click,
                        QStringLiteral("Compute salat calendar for one month"));
    ui.Oneyear1 = add("Oneyear1", QStringLiteral("One &year"), &TFormMain::Oneyear1Click,
                      QStringLiteral("Compute salat calendar for one year"));
    // Items connected to NothingClick are shown and can be triggered, but they do nothing.
    ui.Wallyearcalendarhtml1 =
        add("Wallyearcalendarhtml1", QStringLiteral("Wall year calendar html"),
            &TFormMain::NothingClick);
    ui.Wallyearcalendar1 =
        add("Wallyearcalendar1", QStringLiteral("&Wall year calendar"), &TFormMain::NothingClick,
            QStringLiteral("Prepare wall year calendar"));
    ui.G1 = add("G1", QStringLiteral("&Generate graphs"), &TFormMain::G1Click,
                QStringLiteral("Generate graphs"));
    ui.ExportCalendar1 =
        add("ExportCalendar1", QStringLiteral("&Export to calendar..."),
            &TFormMain::ExportCalendar1Click,
            QStringLiteral("Write the prayer times of a range of days as an iCalendar file"));
    menu->addSeparator();
    ui.ButtonCalc_haz =
        add("ButtonCalc_haz", QStringLiteral("Sun position"), &TFormMain::ButtonCalc_hazClick,
            QStringLiteral("Compute sun position at the given time and date"));
    ui.Kibladirection1 = add(
        "Kibladirection1", QStringLiteral("Qibla direction"), &TFormMain::Kibladirection1Click,
        QStringLiteral("Show the Qibla and the Sun's direction on a compass at the given time"));
    ui.Moonposition1 =
        add("Moonposition1", QStringLiteral("&Moon position"), &TFormMain::Moonposition1Click,
            QStringLiteral("Compute moon position at the given time and date"));
    ui.Hidjraconversion1 = add("Hidjraconversion1", QStringLiteral("Hidjra conversion"),
                               &TFormMain::Hidjraconversion1Click,
                               QStringLiteral("Convert the picked date to the Hijri calendar"));

    newMenu(QStringLiteral("&Settings"));
    ui.TownsConfig = add("TownsConfig", QStringLiteral("&Towns"), &TFormMain::TownsConfigClick,
                         QStringLiteral("Choose the town, add and change towns"));
    ui.Settings1 =
        add("Settings1", QStringLiteral("&Salat times settings"), &TFormMain::Settings1Click,
            QStringLiteral("Change the prayer-time conventions"));
    ui.Options1 = add("Options1", QStringLiteral("&Options"), &TFormMain::Options1Click,
                      QStringLiteral("Detached display options"));
    ui.LCD1 = add("LCD1", QStringLiteral("LCD"), &TFormMain::NothingClick);

    newMenu(QStringLiteral("&Help"));
    ui.Help2 = add("Help2", QStringLiteral("&Help"), &TFormMain::Help2Click,
                   QStringLiteral("Open the help page"));
    // With ApplicationShortcut, F1 opens the help from any window of the application, not only
    // when the main window has focus.
    ui.Help2->setShortcut(QKeySequence(Qt::Key_F1));
    ui.Help2->setShortcutContext(Qt::ApplicationShortcut);
    ui.Che1 = add("Che1", QStringLiteral("&Check latest version"), &TFormMain::Che1Click,
                  QStringLiteral("Check whether a newer version exists"));
    ui.About1 = add("About1", QStringLiteral("&About"), &TFormMain::About1Click,
                    QStringLiteral("About Duskwheel"));
}

} // namespace duskwheel::ui
