#pragma once

#include "model/SpeechSink.h"

#include <QObject>

#include <functional>
#include <memory>

namespace qv {

// A voice that speaks one text at a time and says when it has ended, well or not.
class SpeechVoice : public QObject, public SpeechSink {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SpeechVoice>()>;

    using QObject::QObject;

    // The system's voice, or what tests installed.
    static std::unique_ptr<SpeechVoice> makeDefault();
    // Null restores the system's voice.
    static void setFactory(Factory factory);

    virtual void stop() = 0;

Q_SIGNALS:
    void finished(bool success);
};

} // namespace qv
