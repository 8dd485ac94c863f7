#pragma once

#include "sound/SpeechEngine.h"

#include <QtPlugin>

#include <functional>
#include <memory>

namespace qv {

// The side of the speech module that makes the synthesizer; the client reaches it through
// loadSpeechEngine.
class SpeechEngineMaker {
public:
    virtual ~SpeechEngineMaker() = default;
    virtual std::unique_ptr<SpeechEngine> makeEngine() = 0;
};

// The speech library comes from its module, loaded by the first text or voice asked for, not at
// start. Null without the module.
std::unique_ptr<SpeechEngine> loadSpeechEngine();
// What loadSpeechEngine answers instead of the module's engine; null restores the module (tests).
void setSpeechEngineLoader(std::function<std::unique_ptr<SpeechEngine>()> loader);

} // namespace qv

#define QvSpeechEngineMaker_iid "org.quavindel.SpeechEngineMaker/1.0"
Q_DECLARE_INTERFACE(qv::SpeechEngineMaker, QvSpeechEngineMaker_iid)
