#pragma once
// The alert's sound player: one file played through Qt Multimedia at a volume, until
// it ends or the user stops it. A file that cannot be played is told once, in
// words a user can act on; the notice it came with is shown all the same.

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace duskwheel::ui {

class AlertPlayer : public QObject {
    Q_OBJECT

  public:
    explicit AlertPlayer(QObject* parent = nullptr);
    ~AlertPlayer() override;

    // Starts `file` at `volume` (0 to 100), in place of a sound already
    // playing. False, with the reason in Error(), when the file is not there
    // or cannot be read; a file the back end refuses later is told by Failed.
    bool Play(const QString& file, int volume);
    void Stop();
    bool IsPlaying() const { return playing_; }
    QString Error() const { return error_; }

  signals:
    void Started();
    // The sound is over: played to its end, stopped, or failed.
    void Finished();
    void Failed(const QString& message);

  private:
    void SetPlaying(bool playing);
    void Fail(const QString& message);

    QMediaPlayer* player_;
    QAudioOutput* output_;
    QString file_;
    QString error_;
    bool playing_ = false;
};

} // namespace duskwheel::ui
