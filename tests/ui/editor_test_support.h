#pragma once
// What the two editors' tests share: the shipped data.cfg in the test's
// folder, and a locale for the length of a test.

#include "editors/town_editor.h"
#include "ui_test_support.h"

#include <QLocale>

namespace duskwheel::ui::test {

// The shipped data.cfg: nine named conventions, Paris (convention 5) in use.
inline void WriteShippedConfig(const Fixture& fx) {
    QFile f(QStringLiteral(DUSKWHEEL_SOURCE_DATA_DIR "/data.cfg"));
    const bool opened = f.open(QIODevice::ReadOnly);
    Q_ASSERT(opened);
    fx.WriteFile(QStringLiteral("data.cfg"), f.readAll());
}

// Opens the town window through its menu command and runs `act` in it while
// it is shown; false when it never showed.
inline bool InTowns(TFormMain& w, const std::function<void(TFormTowns&)>& act) {
    TFormTowns& towns = TownWindow(w);
    ModalAnswer answer(&towns, [&] { act(towns); });
    Trigger(w, QStringLiteral("TownsConfig"));
    return answer.Shown();
}

class DefaultLocale {
  public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(before_); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

  private:
    QLocale before_;
};

} // namespace duskwheel::ui::test
