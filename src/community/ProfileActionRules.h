#pragma once

#include "records/DuelHistory.h"
#include "records/TrainingPartnerStatus.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

class QVQuaPlayer;

// What the duels and partner-training blocks of a profile show and do, decided without widgets.
class ProfileActionRules {
public:
    ProfileActionRules() = delete;

    enum class Action { challenge, play, accept, refuse };
    struct DuelButton {
        QString titleKey;
        // "purple", "green" or "red" of the palette.
        QString color;
        Action action = Action::challenge;
        bool operator==(const DuelButton&) const = default;
    };
    struct DuelState {
        // The text before the count-down; empty for no status.
        QString prefix;
        bool countDown = false;
        QList<DuelButton> buttons;
        // No button: the status sits 5 above the bottom.
        bool statusPinned = false;
    };
    // The challenge state of a history (statuses 0 to 4; any other shows as 0) for the player's
    // pseudo.
    static DuelState duelState(qint64 statusType, const QString& pseudo);
    // A duel to play past its date (server offset) is no duel any more: the history changes in place.
    // A duel to play without a date stays as it is.
    static void applyExpiry(DuelHistory& history);
    // The record section opens the duels with the player once one has been played.
    static bool hasPlayedDuel(const DuelHistory& history);

    enum class Totals { nothing, privateDuels, list };
    // What a click on the totals does: nothing without any duel, a refusal for another player's
    // private duels, else his list.
    static Totals totalsClick(const QVQuaPlayer& player, qint64 signedInID);

    struct TrainingState {
        QString labelKey;
        // 0: no button; 1 invite, 2 resume, 3 join.
        int tag = 0;
        QString titleKey;
    };
    // None for a status the block leaves as it was.
    static std::optional<TrainingState> trainingState(const TrainingPartnerStatus* status, qint64 signedInID);
};

} // namespace qv
