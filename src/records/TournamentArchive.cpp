/*
 * Reads a tournament summary from JSON into a TournamentArchive, returned by value or behind a
 * shared pointer. Missing numbers become 0, missing dates become null, and texts are stored as the
 * reader returns them. The period text is kept and also split into two dates.
 */
#include "records/TournamentArchive.h"

#include "platform/JsonReader.h"

namespace qv {

TournamentArchive TournamentArchive::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    TournamentArchive a;
    a.m_date = r.msDate("date").value_or(QDateTime());
    a.m_rank = r.int64("rank").value_or(0);
    a.m_result = r.real("result").value_or(0.0);
    a.m_resultType = r.int64("resultType").value_or(0);
    a.m_nbPlayers = r.uint64("nbPlayers").value_or(0);
    a.m_tournamentID = r.text("tournamentID");
    a.m_isFinished = r.boolean("finished").value_or(false);
    a.m_dealCount = r.uint64("countDeal").value_or(0);
    a.m_masterPoints = r.real("masterPoints").value_or(0.0);
    a.m_teamPoints = r.int64("teamPoints").value_or(0);
    a.m_tourID = r.int64("tourID").value_or(0);
    // Stored without a fallback, so a missing array is not turned into an empty one here.
    a.m_listPlayedDeals = r.array("listPlayedDeals");
    a.m_periodID = r.text("periodID");
    if (a.m_periodID) {
        // "start;end" in milliseconds; the dates keep the fraction of a second.
        const QStringList parts = a.m_periodID->split(QLatin1Char(';'));
        // Text with fewer than two parts leaves both dates as they were, while the period text is
        // still kept; an unreadable half gives a null date without affecting the other.
        if (parts.size() >= 2) {
            a.m_periodStartDate = JsonReader::dateFromMSecsText(parts.at(0)).value_or(QDateTime());
            a.m_periodEndDate = JsonReader::dateFromMSecsText(parts.at(1)).value_or(QDateTime());
        }
    }
    a.m_teamPeriodID = r.text("teamPeriodID");
    a.m_name = r.text("name");
    a.m_nbUnreadMessages = r.int64("nbUnreadMessages").value_or(0);
    a.m_type = r.text("type");
    return a;
}

TournamentArchivePtr TournamentArchive::dataWithDictionary(const QJsonObject& dictionary) {
    return std::make_shared<TournamentArchive>(fromDictionary(dictionary));
}

} // namespace qv
