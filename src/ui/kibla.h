#pragma once
// Qibla compass: the Qibla bearing and the Sun's bearing drawn on a compass,
// for the town in use at the picked date and time. Created hidden at
// start-up; what it shows comes with the Qibla command.

#include <QWidget>

namespace duskwheel {
class ProgramState;
}

namespace duskwheel::ui {

class TFormKibla : public QWidget {
    Q_OBJECT

  public:
    explicit TFormKibla(ProgramState& state, QWidget* parent = nullptr);
    ~TFormKibla() override;

  private:
    [[maybe_unused]] ProgramState& state_; // read by the window's commands, still to come
};

} // namespace duskwheel::ui
