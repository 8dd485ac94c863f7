/*
 * Puts QTextToSpeech behind the SpeechEngine interface, keeping Qt's class out of the includes.
 */
#pragma once

#include "sound/SpeechEngine.h"

#include <memory>

class QTextToSpeech;

namespace qv {

// Qt's synthesizer, made at the first call.
class TextToSpeechEngine : public SpeechEngine {
public:
    TextToSpeechEngine();
    // Defined in the source file because unique_ptr needs the complete QTextToSpeech to delete it.
    ~TextToSpeechEngine() override;

    void setIdleHandler(std::function<void(bool ready)> handler) override;
    bool speak(const QString& text) override;
    void stop() override;
    QStringList voiceNames() override;
    void setVoiceName(const QString& name) override;

private:
    QTextToSpeech& engine();

    // Null until engine() runs, so reach it through engine() unless null matters, as in stop().
    std::unique_ptr<QTextToSpeech> m_engine;
    std::function<void(bool)> m_idle;
};

} // namespace qv
