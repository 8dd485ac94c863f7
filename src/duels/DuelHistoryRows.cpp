/*
 * Filters an opponent's duel results to the finished ones and lays them out as typed rows, with
 * colours and texts for the results. The builder does not filter by itself: it takes whatever list
 * it is given and keeps its order.
 */
#include "duels/DuelHistoryRows.h"

#include "model/QVHelper.h"
#include "platform/Localization.h"

#include <QDate>

namespace qv {

QList<TournamentDuelResultPtr> DuelHistoryRows::finished(const QList<TournamentDuelResultPtr>& results) {
    QList<TournamentDuelResultPtr> out;
    for (const TournamentDuelResultPtr& r : results)
        if (r && r->endDate() && QVHelper::dateHasPassed(*r->endDate(), true))
            out.append(r);
    return out;
}

QList<DuelHistoryRows::Row> DuelHistoryRows::build(const QList<TournamentDuelResultPtr>& results) {
    // A default Row is the header, so the list is never empty, even without results.
    QList<Row> rows{Row{}};
    int year = 0;
    int month = 0;
    for (const TournamentDuelResultPtr& r : results) {
        if (!r)
            continue;
        // In the current calendar, that is the local date.
        const QDate date = r->endDate() ? r->endDate()->toLocalTime().date() : QDate();
        // A size of 1 means that no month is open yet. Without this test, a first result with no
        // end date would get no month row, since an invalid QDate has year 0 and month 0, like the
        // starting values.
        if (rows.size() == 1 || date.year() != year || date.month() != month) {
            year = date.year();
            month = date.month();
            rows.append(Row{Kind::month, month, r});
        }
        rows.append(Row{Kind::result, 0, r});
    }
    return rows;
}

int DuelHistoryRows::firstResultRow(const QList<Row>& rows) {
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).kind == Kind::result)
            return i;
    return -1;
}

DuelHistoryRows::Tint DuelHistoryRows::tintOf(double player1, double player2) {
    if (player1 == player2)
        return Tint::level;
    return player1 > player2 ? Tint::ahead : Tint::behind;
}

DuelHistoryRows::Tint DuelHistoryRows::tintOf(qint64 player1, qint64 player2) {
    if (player1 == player2)
        return Tint::level;
    return player1 > player2 ? Tint::ahead : Tint::behind;
}

QString DuelHistoryRows::resultText(double player1, double player2) {
    return Localization::format(QStringLiteral("%i / %i"), {int(player1), int(player2)});
}

} // namespace qv
