/*
 * Derives the elite and easy tournament screen's texts, header and rows from one
 * ChallengeSerieData. The header and row functions accept a null pointer for data not loaded yet,
 * while hasTournamentInProgress and availableCount need a real object. rowCount and rowKind both
 * build on archiveCount and must stay in step, since the kind of a row follows from its index and
 * that count.
 */
#include "modes/ChallengeSerieRules.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"

#include <algorithm>

namespace qv {

ChallengeSerieRules::Mode ChallengeSerieRules::modeFor(qint64 category) {
    // The last string of each mode equals the new key on that mode's card in GameModeCatalog, dash
    // or underscore included; change both together.
    if (category == kEasy)
        return {QStringLiteral("easyTournaments"), QStringLiteral("&q=easy_tournaments"),
                QStringLiteral("icon-faciles"), QStringLiteral("easyTournamentsModeDescription"),
                QStringLiteral("NEW_EASYTOURNAMENTS")};
    return {QStringLiteral("defierleselites"), QStringLiteral("&q=tournament_elite"), QStringLiteral("TOPS"),
            QStringLiteral("texteDescription_elites"), QStringLiteral("NEW-Elites")};
}

bool ChallengeSerieRules::hasTournamentInProgress(const ChallengeSerieData& data) {
    if (!data.archives())
        return false;
    return std::any_of(data.archives()->cbegin(), data.archives()->cend(),
                       [](const TournamentArchivePtr& a) { return a && !a->isFinished(); });
}

qint64 ChallengeSerieRules::availableCount(const ChallengeSerieData& data) {
    // With 10 tournaments, 4 played and one in progress, this gives 6 and then 5.
    qint64 available = qint64(data.nbTotalTournament()) - qint64(data.nbTournamentPlayed());
    if (hasTournamentInProgress(data))
        --available;
    return available;
}

ChallengeSerieRules::Header ChallengeSerieRules::header(const ChallengeSerieDataPtr& data) {
    Header h;
    if (!data) {
        h.buttonKey = QStringLiteral("Play");
        return h;
    }
    h.buttonKey = hasTournamentInProgress(*data) ? QStringLiteral("Resume") : QStringLiteral("Play");
    h.changeEnabled = true;
    // Compares the raw counts, not the available one: with 10 in total, 9 played and one in
    // progress, none is available but the button stays enabled to resume.
    h.enabled = data->nbTotalTournament() != data->nbTournamentPlayed();
    h.available = availableCount(*data);
    h.line =
        Localization::format(QStringLiteral("%@ %@ / %@"), {L(QStringLiteral("availableTournaments")),
                                                            formatInt(std::max<qint64>(0, h.available)),
                                                            formatInt(qint64(data->nbTotalTournament()))});
    return h;
}

qsizetype ChallengeSerieRules::archiveCount(const ChallengeSerieDataPtr& data) {
    return data && data->archives() ? data->archives()->size() : 0;
}

int ChallengeSerieRules::rowCount(const ChallengeSerieDataPtr& data) {
    if (!data)
        return 1;
    const qsizetype count = archiveCount(data);
    // 10 loaded archives out of 25 give 11 rows, the last being see-more. With none loaded the
    // single row is the text row, whatever the total.
    if (data->nbTotalArchives() > count)
        return int(count + 1);
    return int(std::max<qsizetype>(count, 1));
}

int ChallengeSerieRules::rowHeight(int row, int rowCount, qint64 toLoad) {
    // With toLoad 10, row 10 of 11 is 54 high, while a list of 10 rows keeps 40 throughout.
    return row == rowCount - 1 && rowCount > toLoad ? kLastRowHeight : kRowHeight;
}

ChallengeSerieRules::Row ChallengeSerieRules::rowKind(int row, const ChallengeSerieDataPtr& data) {
    const qsizetype count = archiveCount(data);
    if (count == 0)
        return Row::Text;
    return row < count ? Row::Archive : Row::SeeMore;
}

} // namespace qv
