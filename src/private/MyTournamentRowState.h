#pragma once

#include "records/PrivateTournament.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// What a row of the player's private tournaments shows for a run at a given server time: the
// count-down label's settings, the arrow, the background and the badge room. Kept apart from the
// widgets so that every state can be checked against a fixed clock.
struct MyTournamentRowState {
    enum class Phase { ended, started, startsLater, startsSoon, unknown };

    static constexpr double kDaySeconds = 86400.0;
    static constexpr int kBadgeWidth = 25;
    static constexpr int kBadgeLeading = 5;

    Phase phase = Phase::unknown;
    QString name;
    std::optional<QString> prefix;
    std::optional<QString> textPattern;
    // Shown as it is, without a count-down; none keeps what the label shows.
    std::optional<QString> fixedText;
    // The count-down runs to it; invalid means no count-down.
    QDateTime countDownTo;
    bool arrow = false;
    bool startedBackground = false;
    qint64 badgeNumber = 0;
    int badgeWidth = 0;
    int badgeLeading = 0;
    bool star = false;

    // serverNow is the local clock moved by the server offset. A run without an end never ends and
    // one without a start never starts here, so no count-down can expire at once and reload the
    // home again and again.
    static MyTournamentRowState of(const PrivateTournament& t, const QDateTime& serverNow, bool hasContext);
};

} // namespace qv
