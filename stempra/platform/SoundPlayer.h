#pragma once

#include <QString>

// Plays the program's short cues ("beep.wav", "close.wav") without waiting.
// A new cue cuts off the one still playing. Tests put a recorder in its place.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // name is a file name in the program's data folder.
    virtual void play(const QString &name) = 0;
};
