/*
 * Declares the Qt plugin through which a host obtains its sound output, with ownership passing to
 * the caller.
 */
#pragma once

#include "sound/SoundOutputMaker.h"

#include <QObject>

namespace qv {

class MediaPlugin : public QObject, public SoundOutputMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvSoundOutputMaker_iid FILE "media.json")
    Q_INTERFACES(qv::SoundOutputMaker)
public:
    std::unique_ptr<SoundOutput> makeOutput() override;
};

} // namespace qv
