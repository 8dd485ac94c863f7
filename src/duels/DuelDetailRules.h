#pragma once

#include "records/Duel.h"
#include "records/DuelHistory.h"

#include <QString>

#include <optional>

namespace qv {

// The deal-by-deal duel screen's main button and where its table scrolls to.
class DuelDetailRules {
public:
    DuelDetailRules() = delete;

    enum class Action { challengeAgain, close, play };
    struct MainButton {
        Action action = Action::play;
        // The localisation key of its title.
        QString title;
        // Only a "Close" paints the button red; the others keep its colour.
        bool red = false;
    };
    // The history may be missing; its expiry is read in server time.
    static MainButton mainButton(const Duel& duel, const DuelHistory* history);

    struct Scroll {
        int row = 0;
        bool replayHidden = true;
        // The play button's centre moves aside for the replay button.
        int playCentreOffset = 0;
    };
    static constexpr int kPlayCentreOffset = 147;
    // Nothing for a table without rows.
    static std::optional<Scroll> scroll(const Duel& duel, int rows);
};

} // namespace qv
