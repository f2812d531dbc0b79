#pragma once
// Convention editor. Created by the main window's creation handler, hidden;
// its editing comes with the convention editor.

#include <QDialog>

namespace duskwheel {
class ProgramState;
}

namespace duskwheel::ui {

class TFormSettings : public QDialog {
    Q_OBJECT

  public:
    TFormSettings(ProgramState& state, QWidget* parent);
    ~TFormSettings() override;

    // data.cfg was read with a matching town count: the convention list shows
    // the nine convention names again.
    void RefillConventionList();

  private:
    [[maybe_unused]] ProgramState& state_; // read by the window's commands, still to come
};

} // namespace duskwheel::ui
