#pragma once

#include <QString>

namespace qv {

// Where spoken texts go; the sound layer supplies a text-to-speech voice.
class SpeechSink {
public:
    virtual ~SpeechSink() = default;
    // Starts speaking at once, without waiting.
    virtual void speak(const QString& text) = 0;
};

} // namespace qv
