#include "sound/SpeechEngineMaker.h"

#include "platform/ModuleLocation.h"

namespace qv {

std::unique_ptr<SpeechEngine> loadSpeechEngine() {
    auto* maker = qobject_cast<SpeechEngineMaker*>(
        loadModule(QStringLiteral(QV_SPEECH_MODULE), QStringLiteral("speech")));
    return maker ? maker->makeEngine() : nullptr;
}

} // namespace qv
