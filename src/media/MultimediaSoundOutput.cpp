/*
 * Plays bundled WAV resources through QSoundEffect, loading them all at construction so that
 * playing is only a lookup by name. A sound whose resource is absent is left out, and later
 * requests for it do nothing.
 */
#include "media/MultimediaSoundOutput.h"

#include "sound/QVXSoundManager.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace qv {

MultimediaSoundOutput::MultimediaSoundOutput(QObject* parent)
    : QObject(parent) {
    for (int i = 1; i <= 7; ++i)
        load(QStringLiteral("CARTE%1").arg(i));
    // Stays null when the resource is absent, hence the check in each music method.
    m_music = load(QVXSoundManager::kMusic);
    if (m_music)
        m_music->setLoopCount(QSoundEffect::Infinite);
    load(QStringLiteral("PLI"));
    load(QStringLiteral("DISTRI"));
}

bool MultimediaSoundOutput::hasDevice() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

QSoundEffect* MultimediaSoundOutput::load(const QString& name) {
    const QString path = QStringLiteral(":/sounds/%1.wav").arg(name);
    if (!QFile::exists(path))
        return nullptr;
    // The parent owns the effect; the hash and m_music only borrow it.
    auto* effect = new QSoundEffect(this);
    // QFile takes ":/sounds/PLI.wav", while the URL form is "qrc:/sounds/PLI.wav".
    effect->setSource(QUrl(QStringLiteral("qrc") + path));
    m_effects.insert(name, effect);
    return effect;
}

void MultimediaSoundOutput::playEffect(const QString& name) {
    if (QSoundEffect* effect = m_effects.value(name))
        effect->play();
}

void MultimediaSoundOutput::startMusicFromStart() {
    if (!m_music)
        return;
    m_music->stop();
    m_music->play();
}

void MultimediaSoundOutput::stopMusic() {
    if (m_music)
        m_music->stop();
}

bool MultimediaSoundOutput::musicIsPlaying() const {
    return m_music && m_music->isPlaying();
}

} // namespace qv
