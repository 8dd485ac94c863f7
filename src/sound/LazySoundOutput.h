#pragma once

#include "sound/SoundOutput.h"

#include <functional>
#include <memory>

namespace qv {

// An output made the first time a sound is asked for: the audio device is opened and the sounds
// read by the first screen that plays one, not at start. A maker that answers null leaves it
// silent for good.
class LazySoundOutput : public SoundOutput {
public:
    using Maker = std::function<std::unique_ptr<SoundOutput>()>;

    explicit LazySoundOutput(Maker maker);
    ~LazySoundOutput() override;

    bool isMade() const { return !m_maker; }

    void playEffect(const QString& name) override;
    void startMusicFromStart() override;
    // Music never started needs no output to stop or to ask.
    void stopMusic() override;
    bool musicIsPlaying() const override;

private:
    SoundOutput* output();

    Maker m_maker;
    std::unique_ptr<SoundOutput> m_output;
};

} // namespace qv
