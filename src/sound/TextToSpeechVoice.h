#pragma once

#include "sound/SpeechVoice.h"

namespace qv {

class SpeechEngine;

// The platform's speech synthesizer with its default voice. It is made at the first text, so a
// machine without speech costs nothing until something is spoken; a backend error ends the text.
class TextToSpeechVoice : public SpeechVoice {
    Q_OBJECT
public:
    explicit TextToSpeechVoice(QObject* parent = nullptr);
    ~TextToSpeechVoice() override;

    void speak(const QString& text) override;
    void stop() override;

private:
    void ensureEngine();

    std::unique_ptr<SpeechEngine> m_engine;
    bool m_triedEngine = false;
    bool m_speaking = false;
};

} // namespace qv
