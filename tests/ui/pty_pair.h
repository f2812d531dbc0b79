#pragma once
// A real serial line for the tests: two pseudo-terminals joined by socat
// ("socat -d -d pty,raw,echo=0 pty,raw,echo=0"). The program under test opens
// one end with QSerialPort; the test writes the receiver's sentences into the
// other at 38400 bit/s.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace duskwheel::ui::test {

class PtyPair {
  public:
    static bool SocatInstalled() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

    // Starts socat and waits for the two paths it prints; false (and
    // Error() says why) when it cannot.
    bool Start() {
        socat_.setProgram(QStringLiteral("socat"));
        socat_.setArguments({"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
        socat_.setProcessChannelMode(QProcess::SeparateChannels);
        socat_.start();
        if (!socat_.waitForStarted(5000)) {
            error_ = "socat did not start: " + socat_.errorString();
            return false;
        }
        static const QRegularExpression ptyLine(QStringLiteral("PTY is (/dev/\\S+)"));
        QByteArray log;
        const QDeadlineTimer deadline(5000);
        while (paths_.size() < 2 && !deadline.hasExpired()) {
            socat_.waitForReadyRead(100);
            log += socat_.readAllStandardError();
            paths_.clear();
            auto it = ptyLine.globalMatch(QString::fromLocal8Bit(log));
            while (it.hasNext()) {
                paths_ << it.next().captured(1);
            }
        }
        if (paths_.size() < 2) {
            error_ = "socat printed no two pseudo-terminals: " + QString::fromLocal8Bit(log);
            return false;
        }
        writer_.setPortName(paths_[1]);
        writer_.setBaudRate(38400);
        if (!writer_.open(QIODevice::WriteOnly)) {
            error_ = "cannot open " + paths_[1] + ": " + writer_.errorString();
            return false;
        }
        return true;
    }

    ~PtyPair() {
        writer_.close();
        Stop();
    }

    QString Error() const { return error_; }
    // The end the program opens.
    QString ReceiverPath() const { return paths_.value(0); }

    // The receiver sends these bytes.
    bool Send(const QByteArray& bytes) {
        writer_.write(bytes);
        return writer_.waitForBytesWritten(2000) || writer_.bytesToWrite() == 0;
    }

    // The receiver is unplugged: the line is gone.
    void Stop() {
        if (socat_.state() != QProcess::NotRunning) {
            socat_.kill();
            socat_.waitForFinished(2000);
        }
    }

  private:
    QProcess socat_;
    QSerialPort writer_;
    QStringList paths_;
    QString error_;
};

} // namespace duskwheel::ui::test
