/*
 * Chooses the voice, from an installed factory or the default class, and has that class pass its
 * texts to a SpeechTurn created on first use.
 */
#include "sound/TextToSpeechVoice.h"

#include "sound/SpeechEngineMaker.h"
#include "sound/SpeechTurn.h"

namespace qv {

namespace {

SpeechVoice::Factory& factory() {
    static SpeechVoice::Factory f;
    return f;
}

} // namespace

std::unique_ptr<SpeechVoice> SpeechVoice::makeDefault() {
    if (factory())
        return factory()();
    return std::make_unique<TextToSpeechVoice>();
}

void SpeechVoice::setFactory(Factory f) {
    factory() = std::move(f);
}

TextToSpeechVoice::TextToSpeechVoice(QObject* parent)
    : SpeechVoice(parent) {}

TextToSpeechVoice::~TextToSpeechVoice() = default;

void TextToSpeechVoice::speak(const QString& text) {
    if (!m_turn) {
        m_turn = std::make_unique<SpeechTurn>(loadSpeechEngine());
        // Connected before the first text is spoken, so the end of each turn is re-emitted as this
        // voice's own finished signal.
        connect(m_turn.get(), &SpeechTurn::finished, this, &SpeechVoice::finished);
    }
    m_turn->speak(text);
}

// Stopping before any text was spoken loads no engine.
void TextToSpeechVoice::stop() {
    if (m_turn)
        m_turn->stop();
}

} // namespace qv
