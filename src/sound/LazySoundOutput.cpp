/*
 * Puts off making the real output until an effect or music is started, then forwards each call to
 * it. Stopping or asking about music leaves it unmade.
 */
#include "sound/LazySoundOutput.h"

#include <utility>

namespace qv {

LazySoundOutput::LazySoundOutput(Maker maker)
    : m_maker(std::move(maker)) {}

LazySoundOutput::~LazySoundOutput() = default;

SoundOutput* LazySoundOutput::output() {
    // The exchange empties the maker before it runs, so it runs once even when it answers null.
    if (m_maker)
        m_output = std::exchange(m_maker, {})();
    return m_output.get();
}

void LazySoundOutput::playEffect(const QString& name) {
    if (SoundOutput* out = output())
        out->playEffect(name);
}

void LazySoundOutput::startMusicFromStart() {
    if (SoundOutput* out = output())
        out->startMusicFromStart();
}

void LazySoundOutput::stopMusic() {
    if (m_output)
        m_output->stopMusic();
}

bool LazySoundOutput::musicIsPlaying() const {
    return m_output && m_output->musicIsPlaying();
}

} // namespace qv
