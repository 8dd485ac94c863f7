#pragma once

#include "records/TournamentBadges.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// One card of the game-mode chooser, as the chooser's pages describe it; the screen turns it into a
// drawn card and its action into a main-screen call.
struct GameModeCard {
    enum class Action {
        Serie,
        Timezone,
        TeamChampionship,
        Federations,
        Training,
        LinHome,
        ChallengeSerie,
        CommentedDeals,
        PrivateTournaments,
        MastersPoints,
    };

    QString title;
    QString descr;
    // The icon's image name; empty when a series badge stands for it.
    QString iconName = QStringLiteral("defi-defi");
    std::optional<QString> serieIcon;
    std::optional<QStringList> newKeys;
    // Summed when the card is drawn; none: the card never shows a count.
    QList<TournamentBadges::Counter> badgeCounters;
    Action action = Action::Training;
    qint64 argument = 0;
    // Sort priority on the federations page, higher first.
    qint32 index = 0;
};

} // namespace qv
