#pragma once

#include "ui/kit/PlayerSettingsSource.h"

namespace qv {

// The views' settings read from the signed-in player's own each time they are asked; without a
// signed-in player, no face set (the views keep theirs) and the sources' defaults.
class SignedInPlayerSettings : public PlayerSettingsSource {
public:
    QString cardGame() const override;
    quint64 cardBackIndex() const override;
    float animationSpeed() const override;
    bool alert() const override;
    bool playerBlink() const override;
    double tableBrightness() const override;
    bool displayBidsAdvices() const override;
};

} // namespace qv
