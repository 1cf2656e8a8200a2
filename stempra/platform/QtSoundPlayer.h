#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>

class QSoundEffect;

// Plays cues from the data folder through Qt Multimedia. A missing file, or
// a machine without audio, gives the desktop's default beep instead.
class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(const QString &name) override;

private:
    QHash<QString, QSoundEffect *> m_effects;
    QSoundEffect *m_playing = nullptr;
};
