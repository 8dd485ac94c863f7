/*
 * Feeds texts to a voice one by one, each finished signal starting the next. Without a voice,
 * texts are dropped.
 */
#include "sound/SpeechQueue.h"

#include "sound/SpeechVoice.h"

namespace qv {

SpeechQueue::SpeechQueue(std::unique_ptr<SpeechVoice> voice, QObject* parent)
    : QObject(parent)
    , m_voice(std::move(voice)) {
    if (m_voice)
        connect(m_voice.get(), &SpeechVoice::finished, this, [this](bool) { ended(); });
}

// Destroying the voice could still emit finished, when the list that ended() uses is already gone.
SpeechQueue::~SpeechQueue() {
    if (m_voice)
        m_voice->disconnect(this);
}

void SpeechQueue::speak(const QString& text) {
    if (!m_voice)
        return;
    m_spokenStrings.append(text);
    if (m_busy)
        return;
    // Set before speaking, so that a voice that finishes inside the call leaves the queue idle,
    // not stuck busy.
    m_busy = true;
    m_voice->speak(text);
}

void SpeechQueue::ended() {
    // A failed text goes too: kept, it would be spoken again after the next one.
    if (!m_spokenStrings.isEmpty())
        m_spokenStrings.removeFirst();
    if (m_spokenStrings.isEmpty()) {
        m_busy = false;
        return;
    }
    m_voice->speak(m_spokenStrings.first());
}

void SpeechQueue::stop() {
    m_spokenStrings.clear();
    m_busy = false;
    if (m_voice)
        m_voice->stop();
}

} // namespace qv
