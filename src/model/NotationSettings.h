#pragma once

#include <QString>

#include <memory>

namespace qv {

// What the notation texts read of the signed-in player's settings. The session installs it;
// without one the French face set is used and trick counts are written plainly.
class NotationSettings {
public:
    virtual ~NotationSettings() = default;

    virtual QString cardGame() const = 0; // "fr", "fr-4c", "us" or "us-4c"
    virtual bool levFrenchDisplay() const = 0;

    static void install(std::shared_ptr<NotationSettings> settings);
    static std::shared_ptr<NotationSettings> installed(); // may be null

    static QString currentCardGame();
    static bool currentLevFrenchDisplay();
};

} // namespace qv
