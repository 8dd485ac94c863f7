#pragma once

#include <QString>

namespace qv {

// Where the sound manager's sounds play. A sound that could not be loaded plays nothing.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // One of "CARTE1".."CARTE7", "PLI", "DISTRI".
    virtual void playEffect(const QString& name) = 0;
    // The looping music from its start.
    virtual void startMusicFromStart() = 0;
    virtual void stopMusic() = 0;
    virtual bool musicIsPlaying() const = 0;
};

} // namespace qv
