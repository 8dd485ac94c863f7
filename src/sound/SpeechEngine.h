#pragma once

#include <QStringList>

#include <functional>

namespace qv {

// The platform's speech synthesizer, from the speech module (loadSpeechEngine). Made at the first
// use, so that a machine without speech costs nothing until something is spoken.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Called each time the synthesizer falls idle: true when ready again, false on an error.
    virtual void setIdleHandler(std::function<void(bool ready)> handler) = 0;
    // False when the synthesizer failed before: nothing is said.
    virtual bool speak(const QString& text) = 0;
    virtual void stop() = 0;
    virtual QStringList voiceNames() = 0;
    // A name of voiceNames(); another leaves the voice as it was.
    virtual void setVoiceName(const QString& name) = 0;
};

} // namespace qv
