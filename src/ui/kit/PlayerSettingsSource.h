#pragma once

#include <QString>

#include <memory>

namespace qv {

// What the table's views read of the signed-in player's settings. The session installs it; without
// one, views keep the style and back they were made with.
class PlayerSettingsSource {
public:
    virtual ~PlayerSettingsSource() = default;

    virtual QString cardGame() const = 0;      // "fr", "fr-4c", "us" or "us-4c"
    virtual quint64 cardBackIndex() const = 0; // from 0
    virtual float animationSpeed() const = 0;  // 0 slow .. 1 fast
    // Read by the table's views; a source that does not know them answers the defaults.
    virtual bool alert() const { return false; }
    virtual bool playerBlink() const { return true; }
    virtual double tableBrightness() const { return 0.5; }
    virtual bool displayBidsAdvices() const { return true; }

    static void install(std::shared_ptr<PlayerSettingsSource> source);
    static std::shared_ptr<PlayerSettingsSource> installed();
};

} // namespace qv
