/*
 * Decides whether a table sound or the music may play, then hands it to the output. Each effect
 * passes through soundsOn, while the music has its own setting and check. One shared manager is
 * held in a static slot that can be replaced or emptied.
 */
#include "sound/QVXSoundManager.h"

#include "records/PlayerInfo.h"
#include "session/QVCore.h"
#include "sound/SoundOutput.h"

#include <QRandomGenerator>

namespace qv {

namespace {

std::unique_ptr<QVXSoundManager>& shared() {
    static std::unique_ptr<QVXSoundManager> manager;
    return manager;
}

} // namespace

// A manager installed later destroys this one, so the reference must not be kept across
// installShared.
QVXSoundManager& QVXSoundManager::sharedManager() {
    if (!shared())
        shared() = std::make_unique<QVXSoundManager>(nullptr);
    return *shared();
}

void QVXSoundManager::installShared(std::unique_ptr<QVXSoundManager> manager) {
    shared() = std::move(manager);
}

QVXSoundManager::QVXSoundManager(std::unique_ptr<SoundOutput> output, Settings settings, Random random)
    : m_output(std::move(output))
    , m_settings(std::move(settings))
    , m_random(std::move(random)) {
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generate(); };
}

QVXSoundManager::~QVXSoundManager() = default;

PlayerSettingsPtr QVXSoundManager::settings() const {
    if (m_settings)
        return m_settings();
    const PlayerInfoPtr player = QVCore::sharedCore().player();
    return player ? player->settings() : PlayerSettingsPtr();
}

// With no player settings, the defaults of a fresh PlayerSettings decide.
bool QVXSoundManager::soundsOn() const {
    const PlayerSettingsPtr s = settings();
    return m_output && (s ? s->playSounds() : PlayerSettings().playSounds());
}

void QVXSoundManager::playACard() {
    if (!soundsOn())
        return;
    // The remainder is 0 to 6 and the names run from 1 to 7: a random 9 leaves 2 and plays
    // "CARTE3".
    const quint32 r = m_random() % 7;
    m_output->playEffect(QStringLiteral("CARTE%1").arg(r + 1));
}

void QVXSoundManager::playTrick() {
    if (soundsOn())
        m_output->playEffect(QStringLiteral("PLI"));
}

void QVXSoundManager::playDistri() {
    if (soundsOn())
        m_output->playEffect(QStringLiteral("DISTRI"));
}

void QVXSoundManager::startMusic() {
    const PlayerSettingsPtr s = settings();
    // Music already playing goes on; starting it again would jump back to its beginning.
    if (!m_output || !(s ? s->playMusic() : PlayerSettings().playMusic()) || m_output->musicIsPlaying())
        return;
    m_output->startMusicFromStart();
}

// The setting is not asked here, so music can still be stopped after the player has switched it
// off.
void QVXSoundManager::stopMusic() {
    if (m_output)
        m_output->stopMusic();
}

} // namespace qv
