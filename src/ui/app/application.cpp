#include "app/application.h"

#include "app/app_icon.h"
#include "app/application_windows.h"
#include "dialogs/first_start_dialog.h"
#include "text.h"

#include "config/file_locations.h"

#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <exception>

#include <sys/socket.h>
#include <unistd.h>

namespace duskwheel::ui {

void ShowException(const QString& message) {
    static bool showing = false;
    if (showing) {
        return; // a failure while telling of a failure: the first one is shown
    }
    showing = true;
    QMessageBox::critical(nullptr, QStringLiteral("Duskwheel"), message);
    showing = false;
}

DuskwheelApplication::DuskwheelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DuskwheelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

namespace {

// Tells once that the main window has been painted.
class FirstPaintWatcher : public QObject {
  public:
    FirstPaintWatcher(TFormMain& main, std::function<void(TFormMain&)> done)
        : QObject(&main), main_(main), done_(std::move(done)) {
        main.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &main_ && event->type() == QEvent::Paint && done_) {
            auto done = std::move(done_);
            done_ = nullptr;
            // After this paint has finished.
            QMetaObject::invokeMethod(
                this, [this, done] { done(main_); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    TFormMain& main_;
    std::function<void(TFormMain&)> done_;
};

// SIGTERM, SIGINT and SIGHUP (a shutdown, a kill, a closed terminal) end the
// program as its main window's close does, so Duskwheel.ini is written. The
// handler only writes the signal's number into a socket; the event loop does
// the rest.
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void CatchTerminationSignals(QObject* owner, TFormMain& main) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [window = QPointer<TFormMain>(&main)] {
                         unsigned char byte = 0;
                         if (::read(signalPipe[0], &byte, 1) != 1) {
                             return;
                         }
                         if (!window.isNull() && window->IsReady()) {
                             window->CloseUnasked();
                             return;
                         }
                         // The windows are gone: end as the signal would.
                         std::signal(byte, SIG_DFL);
                         std::raise(byte);
                     });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

// Beside the executable when it is a portable folder, else the user's XDG
// folders, prepared with the installed defaults on the first start. A folder
// that cannot be prepared is not fatal: the reading of data.cfg then tells
// the user what is missing.
UiServices FilesOfThisRun(const RunHooks& hooks, bool& firstStart) {
    UiServices services;
    firstStart = false;
    if (!hooks.filesDir.isEmpty()) {
        services.filesDir = hooks.filesDir;
        return services;
    }
    const FileLocations where = DecideFileLocations(
        FindFileLocationInputs(ToFilePath(QCoreApplication::applicationDirPath())));
    // Asked before the defaults are copied in: afterwards the user has a
    // data.cfg, and this start is the only first one.
    firstStart = IsFirstStart(where);
    PrepareUserFiles(where);
    services.filesDir = FromFilePath(where.dataDir);
    services.iniDir = FromFilePath(where.configDir);
    services.sharedDir = FromFilePath(where.sharedDir);
    return services;
}

} // namespace

int RunDuskwheel(int& argc, char** argv, const RunHooks& hooks) {
    DuskwheelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Duskwheel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("duskwheel"));
    QApplication::setWindowIcon(AppIcon());
    // Only the main window's end ends the program, even when the detached
    // display stays open or the main window sits in the tray.
    QApplication::setQuitOnLastWindowClosed(false);

    try {
        // The windows, in their order. A signal before they stand ends the
        // program at once: there is nothing to save yet.
        bool firstStart = false;
        const UiServices services = FilesOfThisRun(hooks, firstStart);
        ApplicationWindows windows(services);
        TFormMain& main = windows.Main();
        CatchTerminationSignals(&app, main);
        if (hooks.onFirstPaint) {
            new FirstPaintWatcher(main, hooks.onFirstPaint);
        }
        main.CenterOnScreen();
        main.show();
        if (firstStart) {
            // Over the main window once it stands, so the user sees what the
            // choice changes.
            QMetaObject::invokeMethod(
                &main, [&main, services] { OfferFirstTown(main, services); }, Qt::QueuedConnection);
        }
        QApplication::exec();
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return 0;
}

} // namespace duskwheel::ui
