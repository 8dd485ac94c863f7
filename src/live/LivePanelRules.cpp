/*
 * Turns match records into display texts, visibility flags and list rows for the live panels. The
 * functions are static and keep nothing between calls; a null record simply leaves its part of the
 * result out. The contest step buttons rest on a lookup by id, and the results list works in two
 * stages: flatten lays matches and their tables out as rows, and tableIDOfRow later walks back
 * from a row number to the table it stands for.
 */
#include "live/LivePanelRules.h"

#include "model/NumberFormat.h"

#include <cmath>

namespace qv {

// ---- Contest ranking ----

std::optional<QString> LivePanelRules::rankingTotal(const std::optional<QString>& typeScore,
                                                    double totalScore) {
    if (!typeScore)
        return std::nullopt;
    if (*typeScore == QLatin1String("VP"))
        return formatGroupedDecimal2(totalScore);
    if (*typeScore == QLatin1String("MP"))
        return formatGroupedDecimal2(totalScore) + QLatin1Char('%');
    if (*typeScore == QLatin1String("IMP")) {
        double whole = 0;
        // A zero fractional part picks the plain form, so 12.0 becomes "12" without grouping,
        // while 12.5 goes to the one-decimal formatter.
        if (std::modf(totalScore, &whole) == 0)
            return QString::asprintf("%.0f", totalScore);
        return formatGroupedDecimal1(totalScore);
    }
    return std::nullopt;
}

std::optional<qsizetype> LivePanelRules::indexOfContest(const QList<QVTVContestPtr>& contests,
                                                        const QVTVContest* contest) {
    if (!contest)
        return std::nullopt;
    // Compares ids, not pointers, so a contest from a newer answer still finds its place; null
    // entries are passed over.
    for (qsizetype i = 0; i < contests.size(); ++i)
        if (contests.at(i) && contests.at(i)->id() == contest->id())
            return i;
    return std::nullopt;
}

LivePanelRules::StepButtons LivePanelRules::contestButtons(const QList<QVTVContestPtr>& contests,
                                                           const QVTVContest* current) {
    const std::optional<qsizetype> i = indexOfContest(contests, current);
    if (!i)
        return {};
    // In a list of three, position 0 gives {false, true}, position 1 gives both, and position 2
    // gives {true, false}.
    return {*i > 0, *i + 1 < contests.size()};
}

// ---- Deal list ----

bool LivePanelRules::countryKnown(const QString& code) {
    return !code.isEmpty() && code != QLatin1String("00");
}

LivePanelRules::TeamHeaders LivePanelRules::dealListHeaders(const QVTVTeam* teamNS, const QVTVTeam* teamEW) {
    const auto header = [](const QVTVTeam& team) {
        if (countryKnown(team.countryCode()))
            return TeamHeader{QString(), team.countryCode()};
        return TeamHeader{team.name(), std::nullopt};
    };
    TeamHeaders out;
    if (teamNS)
        out.ns = header(*teamNS);
    if (teamEW)
        out.ew = header(*teamEW);
    // Two equal flags would not tell the teams apart.
    if (teamNS && teamEW && countryKnown(teamNS->countryCode()) &&
        teamNS->countryCode() == teamEW->countryCode()) {
        out.ns = TeamHeader{teamNS->name(), std::nullopt};
        out.ew = TeamHeader{teamEW->name(), std::nullopt};
    }
    return out;
}

QString LivePanelRules::dealScore(qint64 score) {
    return score > 0 ? formatGroupedInteger(score) : QString();
}

QString LivePanelRules::dealResult(QVTVLiveEventType type, bool hasContract, double side, double otherSide) {
    if (type != QVTVLiveEventType::teams || !hasContract)
        return {};
    if (side == 0 && otherSide == 0)
        return QStringLiteral("-");
    // The format rounds to whole points and forces the sign: 3 gives "+3". The side that gained
    // nothing falls through to the empty text.
    if (side > 0)
        return QString::asprintf("%+0.0f", side);
    return {};
}

bool LivePanelRules::columnMoveAllowed(int from, int to, int columnCount) {
    // Both ends are checked: the last column may not be dragged away, and no other column may be
    // dropped onto its place. With 5 columns, index 4 is barred as source and as target.
    return from != columnCount - 1 && to != columnCount - 1;
}

// ---- Deal results ----

LivePanelRules::ScorePair LivePanelRules::headerScores(float resultHome, float resultAway) {
    const auto text = [](float v) {
        return v != 0 ? QString::asprintf("%+.0f", double(v)) : QString::asprintf("%.0f", double(v));
    };
    ScorePair out{text(resultHome), resultHome > 0, text(resultAway), resultAway > 0};
    // Equal values are above 0 on both sides or on neither, so 0 and 0 would otherwise be hidden;
    // here both labels are turned on.
    if (resultHome == resultAway) {
        out.shown1 = true;
        out.shown2 = true;
        if (resultHome == -1) {
            out.score1 = QStringLiteral("-");
            out.score2 = QStringLiteral("-");
        }
    }
    return out;
}

LivePanelRules::ScorePair LivePanelRules::tableScore(qint64 scoreNS) {
    const QString text = formatSignedGroupedInteger(scoreNS);
    if (scoreNS >= 0)
        return {text, true, QString(), false};
    return {QString(), false, text, true};
}

QList<LivePanelRules::ResultRow> LivePanelRules::flatten(const QVTVDealResult* result) {
    QList<ResultRow> rows;
    if (!result)
        return rows;
    for (const QVTVMatchDealResultPtr& match : result->matchesDealsResult()) {
        if (!match)
            continue;
        // The header row has to go in before its tables, because tableIDOfRow takes the nearest
        // header above a row as that row's match.
        rows << ResultRow(match);
        for (const QVTVTableDealResultPtr& table : match->tablesDealResult())
            if (table)
                rows << ResultRow(table);
    }
    return rows;
}

std::optional<QString> LivePanelRules::tableIDOfRow(const QList<ResultRow>& rows, int row) {
    if (row < 0 || row >= rows.size() || std::holds_alternative<QVTVMatchDealResultPtr>(rows.at(row)))
        return std::nullopt;
    for (int header = row - 1; header >= 0; --header) {
        const auto* match = std::get_if<QVTVMatchDealResultPtr>(&rows.at(header));
        if (!match)
            continue;
        // Distance from the header, counted from 1. With rows header, table, table, header, table,
        // row 4 finds the header at 3, so k is 1 and the first table of the second match is read.
        const qsizetype k = row - header;
        const QList<QVTVTableDealResultPtr>& tables = (*match)->tablesDealResult();
        if (k - 1 >= tables.size() || !tables.at(k - 1))
            return std::nullopt;
        return tables.at(k - 1)->tableID();
    }
    return std::nullopt;
}

qint64 LivePanelRules::dealToShow(qint64 shownDeal, std::optional<qint64> viewerDeal) {
    // -1 stands for "no deal shown yet"; only then does the viewer's deal count.
    if (shownDeal != -1)
        return shownDeal;
    return viewerDeal.value_or(1);
}

LivePanelRules::StepButtons LivePanelRules::resultButtons(const QVTVDealResults* data, qint64 dealIndex,
                                                          std::optional<qint64> viewerDeal) {
    if (dealIndex == -1)
        return {};
    const bool prev = data && data->result(dealIndex - 1);
    // An empty viewerDeal compares unequal to a number, so without one only stored results can
    // show the forward button.
    const bool next = (data && data->result(dealIndex + 1)) || viewerDeal == dealIndex + 1;
    return {prev, next};
}

} // namespace qv
