/*
 * Builds the main window first, giving it the program state, the services and the link table, then
 * the browser, the Qibla window, the LCD panel and four dialogs that are children of the main
 * window. It fills the link table last, once every window it points to exists. The destructor
 * clears the links and then frees the windows in reverse order.
 */
#include "app/application_windows.h"

#include "dialogs/graph_dialog.h"
#include "dialogs/month_dialog.h"
#include "dialogs/wall_calendar_dialog.h"
#include "dialogs/year_dialog.h"
#include "display/lcd_panel.h"
#include "reports/browser_window.h"
#include "reports/qibla_window.h"

namespace duskwheel::ui {

ApplicationWindows::ApplicationWindows(UiServices services) : services_(std::move(services)) {
    // links_ is still empty at this point; it is filled at the end, once the windows it refers to
    // exist.
    main_ = std::make_unique<TFormMain>(state_, services_, links_);
    // The others are top-level windows of their own (the browser, the
    // compass, the LCD panel) or dialogs over the main window.
    browser_ = std::make_unique<TFormBrowser>();
    kibla_ = std::make_unique<TFormKibla>();
    lcd_ = std::make_unique<TFormLCD>();
    selMounth_ = std::make_unique<TDlgSelMounth>(main_.get());
    selYear_ = std::make_unique<TDlgSelYear>(main_.get());
    selYearCalendar_ = std::make_unique<TDlgSelYearCalendar>(main_.get());
    selGraph_ = std::make_unique<TDlgSelGraph>(main_.get());
    links_ =
        MainLinks{browser_.get(), kibla_.get(), selMounth_.get(), selYear_.get(), selGraph_.get()};
}

ApplicationWindows::~ApplicationWindows() {
    // Cleared first so that nothing can reach a window through the links while the windows are
    // freed; the main window goes last, after the dialogs that are its children.
    links_ = MainLinks{};
    selGraph_.reset();
    selYearCalendar_.reset();
    selYear_.reset();
    selMounth_.reset();
    lcd_.reset();
    kibla_.reset();
    browser_.reset();
    main_.reset();
}

} // namespace duskwheel::ui
