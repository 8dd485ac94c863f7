/*
 * Speaks through Qt's speech engine and turns its state changes into one finished signal per text.
 * The flag m_speaking links the two: it is raised by speak and lowered by the end of the text or
 * by stop. The default voice is made here too, unless a factory is installed.
 */
#include "sound/TextToSpeechVoice.h"

#include <QTextToSpeech>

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

void TextToSpeechVoice::ensureEngine() {
    if (m_engine)
        return;
    m_engine = new QTextToSpeech(this);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (!m_speaking)
            return;
        // 6.4 reports states only: Ready ends the text, Error fails it.
        if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error) {
            // Cleared before the signal, because a receiver such as SpeechQueue may call speak
            // from inside it; clearing afterwards would wipe the flag of the new text.
            m_speaking = false;
            Q_EMIT finished(state == QTextToSpeech::Ready);
        }
    });
}

void TextToSpeechVoice::speak(const QString& text) {
    ensureEngine();
    if (m_engine->state() == QTextToSpeech::Error) {
        // Ended at once, but never inside the caller's own call.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT finished(false); }, Qt::QueuedConnection);
        return;
    }
    m_speaking = true;
    m_engine->say(text);
}

void TextToSpeechVoice::stop() {
    // Lowered first, so the state change caused by stopping the engine does not report a finished
    // text.
    m_speaking = false;
    if (m_engine)
        m_engine->stop();
}

} // namespace qv
