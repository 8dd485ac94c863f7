/*
 * Gives each caller its own new TextToSpeechEngine, which the caller then owns.
 */
#include "speech/SpeechPlugin.h"

#include "speech/TextToSpeechEngine.h"

namespace qv {

std::unique_ptr<SpeechEngine> SpeechPlugin::makeEngine() {
    return std::make_unique<TextToSpeechEngine>();
}

} // namespace qv
