#pragma once

#include "model/SpeechSink.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace qv {

class SpeechVoice;

// Texts spoken one after the other so that they never cut each other off. The first entry is the
// text being spoken; it leaves the queue when the voice ends it, well or not.
class SpeechQueue : public QObject, public SpeechSink {
    Q_OBJECT
public:
    explicit SpeechQueue(std::unique_ptr<SpeechVoice> voice, QObject* parent = nullptr);
    ~SpeechQueue() override;

    void speak(const QString& text) override;
    // Silence, and nothing left to say.
    void stop();

    const QStringList& spokenStrings() const { return m_spokenStrings; }
    SpeechVoice* voice() const { return m_voice.get(); }

private:
    void ended();

    std::unique_ptr<SpeechVoice> m_voice;
    QStringList m_spokenStrings;
    bool m_busy = false;
};

} // namespace qv
