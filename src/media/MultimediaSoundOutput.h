#pragma once

#include "sound/SoundOutput.h"

#include <QHash>
#include <QObject>

class QSoundEffect;

namespace qv {

// The sounds of resources/sounds on the default audio device. Without a device they stay silent.
class MultimediaSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
public:
    explicit MultimediaSoundOutput(QObject* parent = nullptr);

    // Without an output device the sounds are not even made: some backends hang at exit then.
    static bool hasDevice();

    void playEffect(const QString& name) override;
    void startMusicFromStart() override;
    void stopMusic() override;
    bool musicIsPlaying() const override;

private:
    QSoundEffect* load(const QString& name);

    QHash<QString, QSoundEffect*> m_effects;
    QSoundEffect* m_music = nullptr;
};

} // namespace qv
