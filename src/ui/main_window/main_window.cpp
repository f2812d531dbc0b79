// The main window's life: construction and the creation handler, the end of
// the program, the window's heights, the display of the picked day, and what
// the core asks of its host (the report panel, error messages, Escape).

#include "main_window/main_window_ui.h"

#include "app/creation_log.h"
#include "display/detached_display.h"
#include "display/display_options_window.h"
#include "editors/convention_editor.h"
#include "editors/town_editor.h"
#include "text.h"
#include "widgets/elided_label.h"
#include "widgets/prayer_names.h"

#include "state/display_text.h"
#include "state/program_state.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace duskwheel::ui {

TFormMain::TFormMain(ProgramState& state, UiServices services, const MainLinks& links)
    : state_(state), services_(std::move(services)), links_(links), ui_(std::make_unique<Ui>()) {
    NoteWindowCreated("TFormMain");
    state_.FilesDir = ToFilePath(services_.FilesDir());
    state_.Sink = this;
    state_.HostUi = this;
    BuildForm();
    FormCreate();
}

TFormMain::~TFormMain() {
    qApp->removeEventFilter(this);
    state_.Sink = nullptr;
    state_.HostUi = nullptr;
    ui_->Timer1->stop();
}

void TFormMain::FormCreate() {
    // Menu entries this version does not offer.
    ui_->Wallyearcalendar1->setVisible(false);
    ui_->Wallyearcalendarhtml1->setVisible(false);
    ui_->LCD1->setVisible(false);

    // The report starts quiet; the name tables come before any text is made.
    state_.Verbose = 0;
    state_.FillNameTables();

    // The four windows it owns, in this order, each handed what it needs.
    towns_ = new TFormTowns(
        state_, ini_, *this, services_, [this] { SwitchReportOn(); }, this);
    connect(towns_, &TFormTowns::HelpRequested, this, &TFormMain::Help2Click);
    settings_ = new TFormSettings(state_, services_, this);
    connect(settings_, &TFormSettings::VerboseChosen, ui_->CBVerbose, &QCheckBox::setChecked);
    display_ = std::make_unique<TFormDisplay>();
    options_ = new TFormOptions(*display_, this);
    connect(settings_, &TFormSettings::RulesChosen, this, &TFormMain::RulesOrNightChanged);
    connect(options_, &TFormOptions::NightTimesChosen, this, [this](bool on) {
        nightTimes_ = on;
        RulesOrNightChanged();
    });
    BuildAlerts();

    // The settings first (they place the display), then the towns and conventions.
    iniPath_ = QDir(services_.IniDir()).filePath(QStringLiteral("Duskwheel.ini"));
    Read_ini();
    state_.ReadConfigFile();

    ShowConfigRead();

    CreateTrayIcon();

    // Escape, as the reader of data.cfg polls it, and the end of a session.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { Write_ini(); });

    // The first tick as soon as the event loop runs, then on every second.
    if (services_.startTimer) {
        ui_->Timer1->start(0);
    }
    ready_ = true;
}

void TFormMain::closeEvent(QCloseEvent* event) {
    if (!closing_ && askOnClose_ && !MayDropUnsaved(QStringLiteral("before closing"))) {
        event->ignore(); // the run goes on, with what the user typed
        return;
    }
    // FormClose: Duskwheel.ini.
    closing_ = true;
    ui_->Timer1->stop();
    display_->SetProgramEnding();
    Write_ini();
    event->accept();
    // The main window's end is the program's end, whatever else is open.
    display_->hide();
    options_->hide();
    if (tray_ != nullptr) {
        tray_->hide();
    }
    QCoreApplication::quit();
}

void TFormMain::CloseUnasked() {
    askOnClose_ = false;
    close();
}

// data.cfg is written only when asked; towns and conventions edited since it
// was read or saved would otherwise go with the program, or with a new
// reading of the file, without a word.
bool TFormMain::MayDropUnsaved(const QString& when) {
    if (!state_.HasUnsavedChanges()) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Duskwheel"),
                    QStringLiteral("The towns or conventions have changed since data.cfg was "
                                   "last read or saved."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("UnsavedChangesBox"));
    box.setInformativeText(
        QStringLiteral("Save them to %1 %2?")
            .arg(QDir::toNativeSeparators(FromFilePath(state_.DataCfgPath())), when));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        // As the menu's command saves; a write that failed has been shown,
        // and the program stays open with the changes.
        Saveconfiguration1Click();
        return !state_.HasUnsavedChanges();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

// The designed 173 and 580 pixels were outer heights, title bar included;
// here the window takes the height its content needs on this style and font:
// the menu bar, the top bar, the times panel and the status bar, plus the
// report's designed 420 pixels when it is open. Closed, the window cannot be
// stretched into an empty band.
void TFormMain::ApplyVerboseLayout(bool verbose) {
    ensurePolished(); // the style's sizes, not the unpolished ones
    // The fields, the top bar and the times panel keep their designed
    // heights unless this style or font needs more.
    for (QLineEdit* field : ui_->timeFields) {
        field->setMinimumHeight(std::max(22, field->sizeHint().height()));
    }
    ui_->PanelTop->setFixedHeight(
        std::max(kTopBarHeight, ui_->PanelTop->layout()->minimumSize().height()));
    ui_->PanelTimes->setFixedHeight(
        std::max(kTimesPanelHeight, ui_->PanelTimes->layout()->minimumSize().height()));
    // The content's own height, measured with the report closed.
    ui_->Memo->setVisible(false);
    setMaximumHeight(QWIDGETSIZE_MAX);
    ui_->central->invalidate();
    centralWidget()->updateGeometry(); // the main window's layout caches its size
    layout()->invalidate();
    layout()->activate();
    const int content = sizeHint().height();
    ui_->Memo->setVisible(verbose);
    if (!verbose) {
        setMaximumHeight(content);
    }
    resize(FitReportWidth(verbose), verbose ? content + kVerboseReportHeight : content);
    // Widened, the window stays on its screen.
    const QScreen* screen = this->screen();
    if (screen != nullptr && isVisible()) {
        const int over = frameGeometry().right() - screen->availableGeometry().right();
        if (over > 0) {
            move(std::max(screen->availableGeometry().left(), x() - over), y());
        }
    }
}

// The designed 332 pixels show a third of a report line: open, the report
// gets the width of its longest lines (as far as the screen allows), and
// closed, the window goes back to the width it had, unless the user has
// changed it meanwhile.
int TFormMain::FitReportWidth(bool verbose) {
    if (!verbose) {
        const int back =
            widthBeforeReport_ > 0 && width() == widthForReport_ ? widthBeforeReport_ : width();
        widthBeforeReport_ = widthForReport_ = 0;
        return back;
    }
    if (widthBeforeReport_ > 0) {
        return width(); // already open
    }
    const QFontMetrics fm(ui_->Memo->font());
    const int frame = 2 * ui_->Memo->frameWidth();
    const int margins = 2 * static_cast<int>(std::ceil(ui_->Memo->document()->documentMargin()));
    const int bar = ui_->Memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui_->Memo);
    int wanted =
        fm.horizontalAdvance(QString(kReportColumns, QLatin1Char('0'))) + frame + margins + bar + 4;
    if (const QScreen* screen = this->screen()) {
        // Room for the window's own frame too.
        const int frameExtra = std::max(0, frameGeometry().width() - width());
        wanted = std::min(wanted, screen->availableGeometry().width() - frameExtra);
    }
    widthBeforeReport_ = width();
    widthForReport_ = std::max(width(), wanted);
    return widthForReport_;
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        ApplyVerboseLayout(ui_->CBVerbose->isChecked());
    }
}

void TFormMain::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect avail = screen->availableGeometry();
    move(avail.center() - QPoint(width() / 2, height() / 2));
}

void TFormMain::UpdateAffichage() {
    ui_->LabelVille->setText(FromLatin1(TownDateCaption(state_)));
    const auto times = ShownTimes(state_);
    // A time the Sun does not reach, with no rule to give one, says why and
    // where a rule is chosen rather than showing a bare 00:00.
    const auto notices = NotReachedNotices(state_);
    for (std::size_t i = 0; i < times.size(); ++i) {
        ui_->timeFields[i]->setText(FromLatin1(times[i]));
        ui_->timeFields[i]->setToolTip(notices[i].empty()
                                           ? LatinPrayerNames()[i] + QStringLiteral(" time")
                                           : FromLatin1(notices[i]));
    }
    if (const std::string notice = NotReachedNotice(state_); !notice.empty()) {
        statusBar()->showMessage(FromLatin1(notice));
    } else if (notReachedShown_) {
        statusBar()->clearMessage();
    }
    notReachedShown_ = !NotReachedNotice(state_).empty();
    ui_->LabelNight->setVisible(nightTimes_);
    if (nightTimes_) {
        const auto night = ShownNightTimes(state_);
        ui_->LabelNight->setText(
            night[0].empty()
                ? QString()
                : QStringLiteral("%1 %2     %3 %4")
                      .arg(QString::fromLatin1(kNightTimeNames[0]), FromLatin1(night[0]),
                           QString::fromLatin1(kNightTimeNames[1]), FromLatin1(night[1])));
    }
    ShowHijriDate();
    shownFor_ = DayInputsNow();
}

void TFormMain::RulesOrNightChanged() {
    if (!ready_) {
        ui_->LabelNight->setVisible(nightTimes_);
        return; // the settings being read: the first day comes after data.cfg
    }
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
    state_.LastRefreshDate = 0; // the display and the tray hint at the next tick
}

// Ticked by the user, the report shows the picked day at once rather than an
// empty panel until the date changes. The commands that open the report for
// a report of their own do not come here.
void TFormMain::ShowVerboseDay(bool on) {
    if (!on || !state_.HasTown()) {
        return;
    }
    if (memoHasLines_) {
        state_.Report("");
    }
    DateFromPicker();
    ComputeDay();
    UpdateAffichage();
}

std::optional<TFormMain::DayInputs> TFormMain::DayInputsNow() const {
    const TownData* town = state_.HasTown() ? state_.SelectedTown() : nullptr;
    if (town == nullptr) {
        return std::nullopt;
    }
    const bool known = town->Convention >= 0 && town->Convention < kConventionCount;
    return DayInputs{*town,
                     state_.Conventions[static_cast<std::size_t>(known ? town->Convention : 0)]};
}

// ---------------------------------------------------------------------------
// What the core asks of its host.

void TFormMain::AppendLine(const std::string& line) {
    // One line per call, an empty one too (QPlainTextEdit::appendPlainText
    // would drop an empty first line).
    QTextCursor cursor(ui_->Memo->document());
    cursor.movePosition(QTextCursor::End);
    if (memoHasLines_ || !ui_->Memo->document()->isEmpty()) {
        cursor.insertBlock();
    }
    cursor.insertText(FromLatin1(line));
    memoHasLines_ = true;
    // The report just asked for is what the user wants to see.
    followReport_ = true;
    FollowReportEnd();
}

void TFormMain::FollowReportEnd() {
    // Also called when the report's scroll range grows, which the text view
    // does after the line is in.
    if (followReport_ && ui_->Memo->isVisible()) {
        QScrollBar* bar = ui_->Memo->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
}

void TFormMain::ShowError(const std::string& text, const std::string& title) {
    services_.ShowError(FromLatin1(text), FromLatin1(title));
}

void TFormMain::ConventionListsChanged() {
    towns_->RefillConventionList();
    settings_->RefillConventionList();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            escapeDown_ = event->type() == QEvent::KeyPress;
            // In the main window, Escape first silences a sound that plays.
            if (escapeDown_ && QApplication::activeWindow() == this && StopAdhanOnEscape()) {
                return true;
            }
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        escapeDown_ = false;
        break;
    case QEvent::Show:
    case QEvent::Resize:
        // The report panel opened or changed size: its newest line stays in view.
        if (watched == ui_->Memo) {
            QTimer::singleShot(0, this, [this] { FollowReportEnd(); });
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace duskwheel::ui
