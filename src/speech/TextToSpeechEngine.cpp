/*
 * Speaks through one QTextToSpeech that engine() makes on demand and the other methods share. A
 * text goes in through speak(), and its end comes back later as a state change passed to the idle
 * handler.
 */
#include "speech/TextToSpeechEngine.h"

#include <QTextToSpeech>
#include <QVoice>

namespace qv {

TextToSpeechEngine::TextToSpeechEngine() = default;

TextToSpeechEngine::~TextToSpeechEngine() = default;

QTextToSpeech& TextToSpeechEngine::engine() {
    if (!m_engine) {
        m_engine = std::make_unique<QTextToSpeech>();
        // The handler is read when the state changes, so it may be set, replaced or left empty
        // after this connection is made.
        QObject::connect(m_engine.get(), &QTextToSpeech::stateChanged, m_engine.get(),
                         [this](QTextToSpeech::State state) {
                             // 6.4 reports states only: Ready ends a text, Error fails it.
                             if (m_idle && (state == QTextToSpeech::Ready || state == QTextToSpeech::Error))
                                 m_idle(state == QTextToSpeech::Ready);
                         });
    }
    return *m_engine;
}

void TextToSpeechEngine::setIdleHandler(std::function<void(bool ready)> handler) {
    m_idle = std::move(handler);
}

bool TextToSpeechEngine::speak(const QString& text) {
    QTextToSpeech& speech = engine();
    // False means nothing was queued, so the caller should not wait for the idle handler.
    if (speech.state() == QTextToSpeech::Error)
        return false;
    speech.say(text);
    return true;
}

void TextToSpeechEngine::stop() {
    // Stopping before anything was spoken must not start the synthesizer.
    if (m_engine)
        m_engine->stop();
}

QStringList TextToSpeechEngine::voiceNames() {
    QStringList names;
    for (const QVoice& voice : engine().availableVoices())
        names.append(voice.name());
    return names;
}

void TextToSpeechEngine::setVoiceName(const QString& name) {
    QTextToSpeech& speech = engine();
    // An unknown name leaves the voice as it was; if several voices share the name, the last one
    // listed wins.
    for (const QVoice& voice : speech.availableVoices())
        if (voice.name() == name)
            speech.setVoice(voice);
}

} // namespace qv
