/*
 * Plays cues from the data folder. One QSoundEffect is created per name on first use and kept
 * until the player is destroyed.
 */
#include "platform/QtSoundPlayer.h"

#include "platform/DataPaths.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer()
{
    qDeleteAll(m_effects);
}

void QtSoundPlayer::play(const QString &name)
{
    const QString path = DataPaths::dataFile(name);
    // Checked on every call, so a cue whose file has gone falls back to the beep.
    if (!QFileInfo::exists(path)) {
        QApplication::beep();
        return;
    }
    QSoundEffect *effect = m_effects.value(name);
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
        m_effects.insert(name, effect);
    }
    // Stops the other cue still playing, so that only one sounds at a time.
    if (m_playing && m_playing != effect)
        m_playing->stop();
    m_playing = effect;
    effect->play();
}
