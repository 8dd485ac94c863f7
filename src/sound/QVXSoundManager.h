#pragma once

#include "records/PlayerSettings.h"

#include <functional>
#include <memory>

namespace qv {

class SoundOutput;

// The table's card, trick and dealing sounds and the music outside the table, one for the
// process. The player's settings are read at every call so that a change applies at once.
class QVXSoundManager {
public:
    static inline const QString kMusic = QStringLiteral("AcidJazz");

    using Settings = std::function<PlayerSettingsPtr()>;
    // A 32-bit random number; replaced by tests.
    using Random = std::function<quint32()>;

    static QVXSoundManager& sharedManager();
    // Tests and the application: the manager every later sharedManager answers (null drops it;
    // the next use makes a silent one).
    static void installShared(std::unique_ptr<QVXSoundManager> manager);

    // Without an output nothing is heard; without settings the signed-in player's are read.
    explicit QVXSoundManager(std::unique_ptr<SoundOutput> output, Settings settings = {}, Random random = {});
    ~QVXSoundManager();

    void playACard();
    void playTrick();
    void playDistri();
    void startMusic();
    void stopMusic();

    SoundOutput* output() const { return m_output.get(); }

private:
    PlayerSettingsPtr settings() const;
    bool soundsOn() const;

    std::unique_ptr<SoundOutput> m_output;
    Settings m_settings;
    Random m_random;
};

} // namespace qv
