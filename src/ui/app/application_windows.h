#pragma once
// The owner of every window and of the program state. It builds the windows
// in their fixed order, the main window first (its creation handler builds
// the town editor, the convention editor, the detached display and its
// options), then the browser, the Qibla window, the LCD panel and the month,
// year, wall-calendar and graph dialogs, all hidden, and hands each what it
// needs. It destroys them in the reverse order, the main window last.

#include "app/ui_services.h"
#include "main_window/main_window.h"

#include "state/program_state.h"

#include <memory>

namespace duskwheel::ui {

class TDlgSelGraph;
class TDlgSelMounth;
class TDlgSelYear;
class TDlgSelYearCalendar;
class TFormBrowser;
class TFormKibla;
class TFormLCD;

class ApplicationWindows {
  public:
    explicit ApplicationWindows(UiServices services = {});
    ~ApplicationWindows();
    ApplicationWindows(const ApplicationWindows&) = delete;
    ApplicationWindows& operator=(const ApplicationWindows&) = delete;

    ProgramState& State() { return state_; }
    TFormMain& Main() { return *main_; }
    TFormBrowser& Browser() { return *browser_; }
    TFormKibla& Kibla() { return *kibla_; }
    TFormLCD& Lcd() { return *lcd_; }
    TDlgSelMounth& MonthDialog() { return *selMounth_; }
    TDlgSelYear& YearDialog() { return *selYear_; }
    TDlgSelYearCalendar& WallCalendarDialog() { return *selYearCalendar_; }
    TDlgSelGraph& GraphDialog() { return *selGraph_; }

  private:
    ProgramState state_;
    UiServices services_;
    MainLinks links_;
    std::unique_ptr<TFormMain> main_;
    std::unique_ptr<TFormBrowser> browser_;
    std::unique_ptr<TFormKibla> kibla_;
    std::unique_ptr<TFormLCD> lcd_;
    std::unique_ptr<TDlgSelMounth> selMounth_;
    std::unique_ptr<TDlgSelYear> selYear_;
    std::unique_ptr<TDlgSelYearCalendar> selYearCalendar_;
    std::unique_ptr<TDlgSelGraph> selGraph_;
};

} // namespace duskwheel::ui
