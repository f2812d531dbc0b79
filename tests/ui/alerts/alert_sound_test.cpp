// The alert sound through a real audio server whose output is a null sink
// (the test runs under tools/with_desktop_services.sh): the stream is seen on
// the server from the start to the Stop, and files that cannot be played are
// told once.

#include "alerts/alert_sound.h"
#include "audio_server_streams.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using duskwheel::ui::AlertPlayer;
using duskwheel::ui::StreamsOnServer;

namespace {

QString Chime() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/chime.wav");
}

double Rms(const QByteArray& pcm, qsizetype from, qsizetype count) {
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const double v = qFromLittleEndian<qint16>(pcm.constData() + 2 * i);
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

} // namespace

class AlertSoundTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            QSKIP("no audio server of the test's own: run under with_desktop_services.sh");
        }
    }

    // The shipped chime: a mono 16-bit WAV of a few seconds that rings out.
    void ChimeIsAShortDecayingBell() {
        QFile f(Chime());
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(Chime()));
        const QByteArray wav = f.readAll();
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 8) == "WAVEfmt ");
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 20), quint16{1}); // PCM
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16{1}); // mono
        const quint32 rate = qFromLittleEndian<quint32>(wav.constData() + 24);
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 34), quint16{16});
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(wav.constData() + 40);
        QCOMPARE(qsizetype(44 + bytes), wav.size());
        const QByteArray pcm = wav.mid(44);
        const qsizetype samples = pcm.size() / 2;
        const double seconds = double(samples) / rate;
        QVERIFY2(seconds >= 2 && seconds <= 6, qPrintable(QString::number(seconds)));
        const double start = Rms(pcm, 0, rate / 2);
        const double end = Rms(pcm, samples - rate / 2, rate / 2);
        QVERIFY2(start > 3000, qPrintable(QString::number(start)));
        QVERIFY2(end < start / 4, qPrintable(QString::number(end)));
    }

    void PlaysOnTheServerUntilStopped() {
        AlertPlayer sound;
        QSignalSpy started(&sound, &AlertPlayer::Started);
        QSignalSpy finished(&sound, &AlertPlayer::Finished);
        QSignalSpy failed(&sound, &AlertPlayer::Failed);
        QCOMPARE(StreamsOnServer(), 0);
        QVERIFY2(sound.Play(Chime(), 60), qPrintable(sound.Error()));
        QVERIFY(sound.IsPlaying());
        QCOMPARE(started.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnServer(), 1, 10000);

        sound.Stop();
        QVERIFY(!sound.IsPlaying());
        QCOMPARE(finished.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnServer(), 0, 10000);
        QTest::qWait(300);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(finished.count(), 1);
    }

    void PlaysToItsEnd() {
        AlertPlayer sound;
        QSignalSpy finished(&sound, &AlertPlayer::Finished);
        QVERIFY(sound.Play(Chime(), 10));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
        QVERIFY(!sound.IsPlaying());
        QVERIFY(sound.Error().isEmpty());
        // The stream is given back to the audio server once the sound is over.
        QTRY_COMPARE_WITH_TIMEOUT(StreamsOnServer(), 0, 10000);
    }

    void FilesThatCannotBePlayed() {
        QTemporaryDir dir;
        AlertPlayer sound;
        QSignalSpy failed(&sound, &AlertPlayer::Failed);

        QVERIFY(!sound.Play(dir.filePath("absent.ogg"), 50));
        QVERIFY(sound.Error().contains("absent.ogg"));
        QVERIFY(!sound.IsPlaying());
        QVERIFY(!sound.Play(QString(), 50));
        QVERIFY(!sound.Play(dir.path(), 50)); // a folder

        // A file that is there but no audio: told once, by its name.
        QFile junk(dir.filePath("adhan.mp3"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        QVERIFY(sound.Play(junk.fileName(), 50));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QVERIFY(failed[0][0].toString().contains("adhan.mp3"));
        QVERIFY(!sound.IsPlaying());
        QTest::qWait(500);
        QCOMPARE(failed.count(), 1);
    }
};

QTEST_MAIN(AlertSoundTest)
#include "alert_sound_test.moc"
