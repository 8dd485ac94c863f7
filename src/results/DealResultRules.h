#pragma once

#include "model/ReplayRules.h"
#include "records/DealResult.h"
#include "records/DealResultSummary.h"
#include "records/Tournament.h"

#include <QSize>
#include <QString>

#include <optional>

namespace qv {

// The result screen's decisions that need no widget: what to load, which deal result to show,
// what is hidden and which titles and sizes apply.
class DealResultRules {
public:
    DealResultRules() = delete;

    static constexpr qint64 kForfeitScore = ReplayRules::kForfeitScore;
    static constexpr qint64 kMostPlayedContracts = 5;

    // 45 only when the view exists and is wider than 800 and taller than 665, else 28.
    static double figureFontSize(bool viewExists, const QSize& size);
    // The same deal is fetched again only for an unplayed tournament whose current index is unset.
    static bool needsLoad(const std::optional<DealResultSummary>& data,
                          const std::optional<QString>& shownDeal, const QString& requested);

    struct Located {
        qint32 dealIndex = -1;
        std::optional<DealResult> dealResult;
    };
    // The 1-based position of the deal in the answer's tournament and its result; no result when
    // the deal is not listed or its position is beyond the deal results.
    static Located locate(const DealResultSummary& data, const QString& dealID);
    static TournamentPtr tournamentOf(const std::optional<DealResultSummary>& data);

    // Contracts, players and par are hidden while a non-instant federation tournament runs.
    static bool resultsHidden(qint64 category, const Tournament& tournament);
    // "Current tournament" or "Tournament", as a localised text.
    static QString tournamentTitle(const Tournament& tournament);
    static bool isForfeit(const DealResult& result) { return result.score() == kForfeitScore; }
    static bool isPass(const DealResult& result);
    // Its card play can be played again on its own only when it was bid to a contract: a forfeit
    // kept no auction, and a passed deal had no card play.
    static bool canReplayCardsOnly(const DealResult& result);

    // After an instant federation tournament finished at the table.
    static bool congratulate(const Tournament& tournament, bool fromGame, bool closedOrPlayed);
    // One line for category 20, else the won points of 20 and of the category.
    static QString congratulationsMessage(qint64 category, double quavindelPoints, double masterPoints);

    static QString titleForCategory(qint64 category, const std::optional<QString>& tournamentName);
    static QString helpAnchor(qint64 category);
};

} // namespace qv
