/*
 * Supplies the speech engine, either from a loader installed beforehand or from the speech module.
 */
#include "sound/SpeechEngineMaker.h"

#include "platform/ModuleLocation.h"

namespace qv {

namespace {

std::function<std::unique_ptr<SpeechEngine>()>& loaderOverride() {
    static std::function<std::unique_ptr<SpeechEngine>()> loader;
    return loader;
}

} // namespace

// An installed loader's answer is final, even null. Otherwise a failed cast to SpeechEngineMaker
// gives null instead of an engine.
std::unique_ptr<SpeechEngine> loadSpeechEngine() {
    if (loaderOverride())
        return loaderOverride()();
    auto* maker = qobject_cast<SpeechEngineMaker*>(
        loadModule(QStringLiteral(QV_SPEECH_MODULE), QStringLiteral("speech")));
    return maker ? maker->makeEngine() : nullptr;
}

void setSpeechEngineLoader(std::function<std::unique_ptr<SpeechEngine>()> loader) {
    loaderOverride() = std::move(loader);
}

} // namespace qv
