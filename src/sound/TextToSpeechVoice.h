#pragma once

#include "sound/SpeechVoice.h"

#include <memory>

namespace qv {

class SpeechTurn;

// The platform's speech synthesizer with its default voice. It is made at the first text, so a
// machine without speech costs nothing until something is spoken; a backend error ends the text,
// and so does a backend that never reports it ended.
class TextToSpeechVoice : public SpeechVoice {
    Q_OBJECT
public:
    explicit TextToSpeechVoice(QObject* parent = nullptr);
    ~TextToSpeechVoice() override;

    void speak(const QString& text) override;
    void stop() override;

private:
    std::unique_ptr<SpeechTurn> m_turn;
};

} // namespace qv
