/*
 * Exposes the engine maker as a Qt plugin, so a loader can cast the root object to
 * SpeechEngineMaker.
 */
#pragma once

#include "sound/SpeechEngineMaker.h"

#include <QObject>

namespace qv {

class SpeechPlugin : public QObject, public SpeechEngineMaker {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QvSpeechEngineMaker_iid FILE "speech.json")
    Q_INTERFACES(qv::SpeechEngineMaker)
public:
    std::unique_ptr<SpeechEngine> makeEngine() override;
};

} // namespace qv
