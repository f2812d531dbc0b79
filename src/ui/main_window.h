#pragma once
// The main window: the picked date's six times, the verbose report and the
// menu of every command; its one-second timer keeps the clock, the detached
// display and the tray hint on today. A view on the program state it is
// given: the texts come from the core's display rules, the computations and
// the files from the core. Its parts: the form (main_window_form.cpp), the
// commands (main_window_commands.cpp), the timer and the tray
// (main_window_live.cpp), Duskwheel.ini (main_window_settings.cpp).

#include "config/ini_settings.h"
#include "state/host.h"
#include "ui_services.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QSystemTrayIcon;

namespace duskwheel {
class ProgramState;
struct PageWriteResult;
} // namespace duskwheel

namespace duskwheel::ui {

class TDlgSelGraph;
class TDlgSelMounth;
class TDlgSelYear;
class TFormBrowser;
class TFormDisplay;
class TFormGraph;
class TFormKibla;
class TFormOptions;
class TFormSettings;
class TFormTowns;

// The windows the main window talks to that the application builds after it.
// The owner fills these in as it builds them; a dialog still missing when a
// command needs it, the main window makes for itself.
struct MainLinks {
    TFormBrowser* browser = nullptr;
    TFormKibla* kibla = nullptr;
    TDlgSelMounth* selMounth = nullptr;
    TDlgSelYear* selYear = nullptr;
    TDlgSelGraph* selGraph = nullptr;
};

class TFormMain : public QMainWindow, private ReportSink, private Host {
    Q_OBJECT

  public:
    static constexpr int kClientWidth = 332;
    static constexpr int kTopBarHeight = 28;
    static constexpr int kTimesPanelHeight = 77;
    static constexpr int kVerboseReportHeight = 420;

    // Builds the form and runs the creation handler: the four windows it
    // owns, Duskwheel.ini, data.cfg, today's times, the tray icon.
    TFormMain(ProgramState& state, UiServices services, const MainLinks& links);
    ~TFormMain() override;

    ProgramState& State() { return state_; }

    TFormTowns& Towns() const { return *towns_; }
    TFormSettings& Settings() const { return *settings_; }
    TFormDisplay& Display() const { return *display_; }
    TFormOptions& Options() const { return *options_; }
    // The year graph windows still open, oldest first.
    std::vector<TFormGraph*> GraphWindows() const;

    // Duskwheel.ini: the settings as last read or written (the serial port's
    // part lives only here), read at start-up and written at the end.
    QString IniPath() const { return iniPath_; }
    IniSettings& IniValues() { return ini_; }
    void Read_ini();
    bool Write_ini(); // false when it could not be written; the user has been told

    // The town-and-date caption and the six fields, from the state.
    void UpdateAffichage();
    // The tray icon's hint as it stands ("Duskwheel" until the first tick),
    // also where there is no tray.
    QString TrayHint() const { return trayHint_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    // A single click on the tray icon: hide the main window into the tray or
    // bring it back (without a tray: minimise or restore).
    void TrayIconClick();
    void CenterOnScreen();
    bool IsClosing() const { return closing_; }
    bool IsReady() const { return ready_; }

  public slots:
    // The one-second timer: the clock, and today's times once a day.
    void Timer1Timer();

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
    void Options1Click();
    void NothingClick(); // the hidden LCD and wall-calendar items
    void Kibladirection1Click();

  private:
    struct Ui;

    void AppendLine(const std::string& line) override;
    void ShowError(const std::string& text, const std::string& title) override;
    bool IsEscapeDown() override { return escapeDown_; }
    void ConventionListsChanged() override;

    void BuildForm();
    void BuildMenu();
    void FormCreate();
    void CreateTrayIcon();
    void ApplyVerboseLayout(bool verbose); // the heights for the verbose switch
    void FollowReportEnd();
    void ShowConfigRead();
    void SetPickersToNow();
    void DateFromPicker();
    void ComputeDay();
    void RefreshKiblaIfVisible();
    void SetTrayHint(const QString& hint);
    void ScheduleNextTick();
    bool TownInUse(const QString& what);
    void OpenPage(const PageWriteResult& page);
    template <typename Dialog> Dialog& DialogOf(Dialog* linked);

    ProgramState& state_;
    UiServices services_;
    const MainLinks& links_;
    std::unique_ptr<Ui> ui_;
    QString iniPath_;
    IniSettings ini_;
    QString trayHint_;
    bool escapeDown_ = false;
    bool closing_ = false;
    bool ready_ = false;
    bool memoHasLines_ = false; // an empty first line leaves the document empty
    bool followReport_ = true;  // the report view keeps to its newest line
    TFormTowns* towns_ = nullptr;
    TFormSettings* settings_ = nullptr;
    std::unique_ptr<TFormDisplay> display_;
    TFormOptions* options_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
};

} // namespace duskwheel::ui
