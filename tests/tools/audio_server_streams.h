#pragma once
// What the tests' own audio server is playing, asked of it as a user would
// ask it (pactl), so a sound is seen to start and stop on a real server.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace duskwheel::ui {

// The streams the audio server is playing now; -1 when it cannot be asked.
inline int StreamsOnServer() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {"list", "short", "sink-inputs"});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) {
        return -1;
    }
    const QByteArray out = pactl.readAllStandardOutput().trimmed();
    return out.isEmpty() ? 0 : static_cast<int>(out.count('\n')) + 1;
}

} // namespace duskwheel::ui
