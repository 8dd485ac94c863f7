/*
 * Hands out a sound output, or null when the system has no audio output device.
 */
#include "media/MediaPlugin.h"

#include "media/MultimediaSoundOutput.h"

namespace qv {

std::unique_ptr<SoundOutput> MediaPlugin::makeOutput() {
    if (!MultimediaSoundOutput::hasDevice())
        return nullptr;
    return std::make_unique<MultimediaSoundOutput>();
}

} // namespace qv
