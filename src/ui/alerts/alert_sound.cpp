#include "alerts/alert_sound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace duskwheel::ui {

AlertPlayer::AlertPlayer(QObject* parent)
    : QObject(parent), player_(new QMediaPlayer(this)), output_(new QAudioOutput(this)) {
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia) {
                    SetPlaying(false);
                    // Let go of the audio server's stream once the sound is over;
                    // later, not from inside the player's own signal.
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            if (!playing_) {
                                player_->setSource(QUrl());
                            }
                        },
                        Qt::QueuedConnection);
                } else if (status == QMediaPlayer::InvalidMedia && playing_) {
                    Fail(tr("The sound %1 cannot be played: it is not an audio file this "
                            "computer can read.")
                             .arg(QFileInfo(file_).fileName()));
                }
            });
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString& why) {
                if (error == QMediaPlayer::NoError || !playing_) {
                    return;
                }
                Fail(tr("The sound %1 cannot be played: %2").arg(QFileInfo(file_).fileName(), why));
            });
}

AlertPlayer::~AlertPlayer() = default;

bool AlertPlayer::Play(const QString& file, int volume) {
    Stop();
    file_ = file;
    error_.clear();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile()) {
        error_ = tr("The sound %1 is not there.").arg(file.isEmpty() ? tr("(none)") : file);
        return false;
    }
    if (!info.isReadable()) {
        error_ = tr("The sound %1 cannot be read.").arg(file);
        return false;
    }
    // The slider is linear to the ear; the output's volume is linear in
    // amplitude.
    const float linear =
        QAudio::convertVolume(std::clamp(volume, 0, 100) / 100.0f, QAudio::LogarithmicVolumeScale,
                              QAudio::LinearVolumeScale);
    output_->setVolume(linear);
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    SetPlaying(true);
    player_->play();
    return true;
}

void AlertPlayer::Stop() {
    if (!playing_) {
        return;
    }
    // Told as stopped first: the player's own stop may report a status change
    // that must not read as an error of the file.
    SetPlaying(false);
    player_->stop();
    player_->setSource(QUrl());
}

void AlertPlayer::SetPlaying(bool playing) {
    if (playing == playing_) {
        return;
    }
    playing_ = playing;
    if (playing) {
        emit Started();
    } else {
        emit Finished();
    }
}

void AlertPlayer::Fail(const QString& message) {
    error_ = message;
    SetPlaying(false);
    player_->stop();
    emit Failed(message);
}

} // namespace duskwheel::ui
