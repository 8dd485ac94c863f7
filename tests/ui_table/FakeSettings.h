#pragma once

#include "ui/kit/PlayerSettingsSource.h"

namespace qv::test {

// Player settings the tests change at will.
class FakeSettings : public PlayerSettingsSource {
public:
    QString game = QStringLiteral("fr");
    quint64 back = 0;
    float speed = 0.5f;

    QString cardGame() const override { return game; }
    quint64 cardBackIndex() const override { return back; }
    float animationSpeed() const override { return speed; }
};

} // namespace qv::test
