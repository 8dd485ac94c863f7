#pragma once

#include "records/QVTVContest.h"
#include "records/QVTVDealResults.h"
#include "records/QVTVStatus.h"
#include "records/QVTVTeam.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace qv {

// The texts and row rules of the live bar's data panels (deal list, deal results, contest ranking),
// apart from their views.
class LivePanelRules {
public:
    LivePanelRules() = delete;

    struct StepButtons {
        bool prevShown = false;
        bool nextShown = false;
        bool operator==(const StepButtons&) const = default;
    };

    // ---- Contest ranking ----

    // The total in its unit; none for an unknown unit (the text stays as it was).
    static std::optional<QString> rankingTotal(const std::optional<QString>& typeScore, double totalScore);
    // Position of the first contest with the same id (two contests without an id count as equal).
    static std::optional<qsizetype> indexOfContest(const QList<QVTVContestPtr>& contests,
                                                   const QVTVContest* contest);
    // Both hidden when the contest is not in the list.
    static StepButtons contestButtons(const QList<QVTVContestPtr>& contests, const QVTVContest* current);

    // ---- Deal list ----

    // Neither "00" nor empty.
    static bool countryKnown(const QString& code);
    // What a team column's header shows: the team's flag, or its name.
    struct TeamHeader {
        QString title;
        std::optional<QString> countryCode;
        bool operator==(const TeamHeader&) const = default;
    };
    struct TeamHeaders {
        // None: the column's header stays as it is.
        std::optional<TeamHeader> ns;
        std::optional<TeamHeader> ew;
    };
    // A flag for a known code, else the name; names on both when the two codes are the same flag.
    static TeamHeaders dealListHeaders(const QVTVTeam* teamNS, const QVTVTeam* teamEW);
    // Grouped when above 0, else empty.
    static QString dealScore(qint64 score);
    // One side's result of a team deal with a contract: "-" when nobody gained, the gain on the
    // gaining side; empty otherwise.
    static QString dealResult(QVTVLiveEventType type, bool hasContract, double side, double otherSide);
    // The last column (the row arrow) stays last.
    static bool columnMoveAllowed(int from, int to, int columnCount);

    // ---- Deal results ----

    struct ScorePair {
        QString score1;
        bool shown1 = false;
        QString score2;
        bool shown2 = false;
        bool operator==(const ScorePair&) const = default;
    };
    // A match's gains on the deal: each side's signed gain, shown when above 0 or when both are
    // equal; "-" on both for a deal without a result (-1 and -1).
    static ScorePair headerScores(float resultHome, float resultAway);
    // The North-South score at a table: gains and 0 in the first label, losses in the second.
    static ScorePair tableScore(qint64 scoreNS);

    // A row of the results list: a match's header row or one of its tables.
    using ResultRow = std::variant<QVTVMatchDealResultPtr, QVTVTableDealResultPtr>;
    // Each match, then its tables, in the answer's order.
    static QList<ResultRow> flatten(const QVTVDealResult* result);
    // The table id of a table row, found from its match's header row.
    static std::optional<QString> tableIDOfRow(const QList<ResultRow>& rows, int row);
    // The first answer picks the viewer's deal (deal 1 when it has none); later ones keep the shown deal.
    static qint64 dealToShow(qint64 shownDeal, std::optional<qint64> viewerDeal);
    // Steps to the deals that have results; forward also to the deal the viewer plays now.
    static StepButtons resultButtons(const QVTVDealResults* data, qint64 dealIndex,
                                     std::optional<qint64> viewerDeal);
};

} // namespace qv
