#pragma once
// Program entry: the application object, the windows in their
// fixed order, the event loop, and the standard error box for failures that
// no command handles itself.

#include "main_window/main_window.h"

#include <QApplication>

#include <functional>

namespace duskwheel::ui {

// Shows a failure that escaped a command, as the toolkit's standard error
// box does; the program goes on (or, at start-up, ends with status 0).
void ShowException(const QString& message);

class DuskwheelApplication : public QApplication {
    Q_OBJECT

  public:
    DuskwheelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What a start-up probe may ask of RunDuskwheel; the program asks nothing.
struct RunHooks {
    QString filesDir; // empty: where the program's files live (beside it, or the user's folders)
    // Called once, when the main window has been painted for the first time.
    std::function<void(TFormMain&)> onFirstPaint;
};

// The whole program: returns the process exit status (always 0).
int RunDuskwheel(int& argc, char** argv, const RunHooks& hooks = {});

} // namespace duskwheel::ui
