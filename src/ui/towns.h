#pragma once
// Town editor, with the GPS receiver and the web location lookup. Created by
// the main window's creation handler, owned by it, hidden; its editing comes
// with the town editor. The GPS receiver will take its port and speed from
// the Duskwheel.ini settings it is handed.

#include <QDialog>

namespace duskwheel {
class ProgramState;
struct IniSettings;
} // namespace duskwheel

namespace duskwheel::ui {

class TFormTowns : public QDialog {
    Q_OBJECT

  public:
    TFormTowns(ProgramState& state, IniSettings& settings, QWidget* parent);
    ~TFormTowns() override;

    // data.cfg was read with a matching town count: the convention list shows
    // the nine convention names again.
    void RefillConventionList();

  private:
    [[maybe_unused]] ProgramState& state_;   // read by the window's commands, still to come
    [[maybe_unused]] IniSettings& settings_; // the serial port's name and speed
};

} // namespace duskwheel::ui
