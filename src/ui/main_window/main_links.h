#pragma once
// The windows the main window talks to that the application builds after it.
// The owner (ApplicationWindows) fills these in as it builds them; a dialog
// still missing when a command needs it, the main window makes for itself.

namespace duskwheel::ui {

class TDlgSelGraph;
class TDlgSelMounth;
class TDlgSelYear;
class TFormBrowser;
class TFormKibla;

struct MainLinks {
    TFormBrowser* browser = nullptr;
    TFormKibla* kibla = nullptr;
    TDlgSelMounth* selMounth = nullptr;
    TDlgSelYear* selYear = nullptr;
    TDlgSelGraph* selGraph = nullptr;
};

} // namespace duskwheel::ui
