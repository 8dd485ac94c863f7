#include "sound/TextToSpeechVoice.h"

#include "sound/SpeechEngineMaker.h"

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

void TextToSpeechVoice::ensureEngine() {
    if (std::exchange(m_triedEngine, true))
        return;
    m_engine = loadSpeechEngine();
    if (!m_engine)
        return;
    m_engine->setIdleHandler([this](bool ready) {
        if (!m_speaking)
            return;
        m_speaking = false;
        Q_EMIT finished(ready);
    });
}

void TextToSpeechVoice::speak(const QString& text) {
    ensureEngine();
    m_speaking = true;
    if (m_engine && m_engine->speak(text))
        return;
    m_speaking = false;
    // Ended at once, but never inside the caller's own call.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT finished(false); }, Qt::QueuedConnection);
}

void TextToSpeechVoice::stop() {
    m_speaking = false;
    if (m_engine)
        m_engine->stop();
}

} // namespace qv
