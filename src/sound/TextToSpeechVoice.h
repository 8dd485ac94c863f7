#pragma once

#include "sound/SpeechVoice.h"

class QTextToSpeech;

namespace qv {

// The platform's speech synthesizer with its default voice. It is made at the first text, so a
// machine without speech costs nothing until something is spoken; a backend error ends the text.
class TextToSpeechVoice : public SpeechVoice {
    Q_OBJECT
public:
    using SpeechVoice::SpeechVoice;

    void speak(const QString& text) override;
    void stop() override;

private:
    void ensureEngine();

    QTextToSpeech* m_engine = nullptr;
    bool m_speaking = false;
};

} // namespace qv
