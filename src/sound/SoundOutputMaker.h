#pragma once

#include "sound/SoundOutput.h"

#include <QtPlugin>

#include <memory>

namespace qv {

// The side of the audio module that opens the default device; the client reaches it through
// loadSoundOutput.
class SoundOutputMaker {
public:
    virtual ~SoundOutputMaker() = default;
    // Null without an output device.
    virtual std::unique_ptr<SoundOutput> makeOutput() = 0;
};

// The audio libraries come from their module, loaded by the first sound: opening the device and
// the libraries behind it is left out of the start. Null without a device or without the module.
std::unique_ptr<SoundOutput> loadSoundOutput();

} // namespace qv

#define QvSoundOutputMaker_iid "org.quavindel.SoundOutputMaker/1.0"
Q_DECLARE_INTERFACE(qv::SoundOutputMaker, QvSoundOutputMaker_iid)
