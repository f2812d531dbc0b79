#pragma once
// The main window: the picked date's six times, the verbose report and the
// menu of every command; its one-second timer keeps the clock, the detached
// display and the tray hint on today. A view on the program state it is
// given; the texts, computations and files are the core's. Its parts: the
// form (main_window_form.cpp), the commands (_commands), the timer and the
// tray (_live), Duskwheel.ini (_settings), the rest (main_window.cpp).

#include "app/ui_services.h"
#include "config/ini_settings.h"
#include "main_window/main_links.h"
#include "state/host.h"
#include "state/records.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;

namespace duskwheel {
class IniFile;
class ProgramState;
struct LocalDateTime;
struct PageWriteResult;
} // namespace duskwheel

namespace duskwheel::ui {

class AlertController;
class TFormAlerts;
class TFormDisplay;
class TFormOptions;
class TFormSettings;
class TFormTowns;

class TFormMain : public QMainWindow, private ReportSink, private Host {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 332, kTopBarHeight = 28, kTimesPanelHeight = 77;
    static constexpr int kVerboseReportHeight = 420;
    // The longest report lines (the Sun and Moon reports), in characters.
    static constexpr int kReportColumns = 96;

    // Builds the form and runs the creation handler: the four windows it
    // owns, Duskwheel.ini, data.cfg, today's times, the tray icon.
    TFormMain(ProgramState& state, UiServices services, const MainLinks& links);
    // The links are kept by reference: they must outlive the window.
    TFormMain(ProgramState& state, UiServices services, MainLinks&& links) = delete;
    ~TFormMain() override;

    ProgramState& State() { return state_; }

    // Duskwheel.ini, its values read at start-up and written at the end (the
    // serial port's live only here). Write_ini is false when the file could
    // not be written; the user has been told.
    QString IniPath() const { return iniPath_; }
    void Read_ini();
    bool Write_ini();

    void UpdateAffichage(); // the caption and the six fields, from the state
    // Into the tray or back (without a tray: minimise or restore).
    void TrayIconClick();
    void CenterOnScreen();
    bool IsClosing() const { return closing_; }
    // Ends the program without asking about unsaved towns and conventions:
    // for a termination signal, when nobody may be there to answer.
    void CloseUnasked();
    bool IsReady() const { return ready_; }

  public slots:
    void Timer1Timer(); // the clock, and today's times once a day

    // The Help menu (main_window_help.cpp): the help page (also the town
    // window's "Help"), the update check's page in the browser window, and
    // the About box.
    void Help2Click();
    void Che1Click();
    void About1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void DatePickerChange();
    void TimePickerChange();
    void CBVerboseClick();
    void Oneday1Click();
    void Resetdatetonow1Click();
    void Loadconfiguration1Click();
    void Saveconfiguration1Click();
    void Exit1Click();
    void Onemounth1Click();
    void Oneyear1Click();
    void G1Click();
    void ExportCalendar1Click();
    void Options1Click();
    void NothingClick(); // the hidden LCD and wall-calendar items

    // The two editors (main_window_editors.cpp).
    void TownsConfigClick();
    void Settings1Click();
    void ShowAppliedTown();      // a town was applied: its day, at once and at the next tick
    void ShowChangedTownInUse(); // after an editor: the day again if its town or convention changed
    void ShowVerboseDay(bool on); // the box ticked: the picked day's report

  private:
    struct Ui;

    void AppendLine(const std::string& line) override;
    void ShowError(const std::string& text, const std::string& title) override;
    bool IsEscapeDown() override { return escapeDown_; }
    void ConventionListsChanged() override;

    // What the times of the town in use are computed from: its record and
    // its convention, as the editors may change them.
    struct DayInputs {
        TownData town;
        DuskwheelConfigStruct convention;
        bool operator==(const DayInputs&) const = default;
    };
    std::optional<DayInputs> DayInputsNow() const;
    // Nothing unsaved, or the user chose to save or drop it; `when` ends the
    // question ("before closing").
    bool MayDropUnsaved(const QString& when);

    void BuildForm();
    void BuildMenu();
    void FormCreate();
    void CreateTrayIcon();
    void ApplyVerboseLayout(bool verbose);
    int FitReportWidth(bool verbose);
    void FollowReportEnd();
    void ShowConfigRead();
    void SetPickersToNow();
    void DateFromPicker();
    void ComputeDay();
    // The day again after a rule or the night-times switch changed: the
    // times shown, and the display and tray at the next tick.
    void RulesOrNightChanged();
    void RefreshKiblaIfVisible();
    void SetTrayHint(const QString& hint);
    void ScheduleNextTick();
    bool TownInUse(const QString& what);
    // `what` names the file in the message when nothing opens it ("page").
    void OpenPage(const PageWriteResult& page, const QString& what = QStringLiteral("page"));
    template <typename Dialog> Dialog& DialogOf(Dialog* linked);

    ProgramState& state_;
    UiServices services_;
    const MainLinks& links_;
    std::unique_ptr<Ui> ui_;
    QString iniPath_, trayHint_;
    IniSettings ini_;
    bool escapeDown_ = false, closing_ = false, ready_ = false;
    bool askOnClose_ = true;
    int widthBeforeReport_ = 0, widthForReport_ = 0; // while the report is open
    std::optional<DayInputs> shownFor_; // what the main window's times were computed from
    bool notReachedShown_ = false;      // the status bar tells of a time not reached
    bool nightTimes_ = false;           // midnight and the last third shown (display options)
    bool memoHasLines_ = false;         // an empty first line leaves the document empty
    bool followReport_ = true;          // the report view keeps to its newest line
    TFormTowns* towns_ = nullptr;
    TFormSettings* settings_ = nullptr;
    std::unique_ptr<TFormDisplay> display_;
    TFormOptions* options_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;

    // The Sun, Qibla, Moon and Hijri commands and the picked date's Hijri
    // date in the status bar (main_window_astro.cpp).
  private slots:
    void ButtonCalc_hazClick();
    void Kibladirection1Click();
    void Moonposition1Click();
    void Hidjraconversion1Click();

  private:
    void BuildHijriStatus();
    void ShowHijriDate();
    void SwitchReportOn();
    bool StartReport(const QString& what);
    void ComputeKibla(bool command);
    LocalDateTime PickedInstant() const;
    QLabel* hijriStatus_ = nullptr;

    // The prayer alerts: Settings > Alerts, the countdown, the current
    // prayer, the sound's Stop (main_window_alerts.cpp).
  private slots:
    void Alerts1Click();
    void ShowSoundState(bool playing);
    void ShowCountdown();

  private:
    void BuildAlerts();
    void AddAlertItemsToTray(QMenu& menu);
    void ReadAlertSettings(const IniFile& file);
    void WriteAlertSettings(IniFile& file) const;
    void AlertsTick();
    bool StopAdhanOnEscape();
    AlertController* alerts_ = nullptr;
    TFormAlerts* alertsWindow_ = nullptr;
    QLabel* countdownStatus_ = nullptr;
    QPushButton* stopAdhan_ = nullptr;
    QAction* stopAdhanTray_ = nullptr;
};

} // namespace duskwheel::ui
