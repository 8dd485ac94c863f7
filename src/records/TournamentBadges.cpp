/*
 * Maps each badge counter to its key in the server's answer, fills a record from that answer and
 * decides when a new request is due. A parsed record is a carrier of counters: updateWith copies
 * them into the long-lived record, which keeps its own check time and dirty flag.
 */
#include "records/TournamentBadges.h"

#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/NotificationCenter.h"

#include <cstdlib>

namespace qv {

// The list follows the order of the Counter enum, which indexes it, so a new counter needs its key
// at the same position.
QString TournamentBadges::keyForCounter(Counter counter) {
    // Three keys differ from their property: elites, easy and private (singular) tournaments.
    static const std::array<QString, CounterCount> keys = {
        QStringLiteral("series"),
        QStringLiteral("timezone"),
        QStringLiteral("training"),
        QStringLiteral("commented"),
        QStringLiteral("serieTopChallenge"),
        QStringLiteral("FFB"),
        QStringLiteral("FSB"),
        QStringLiteral("NBF"),
        QStringLiteral("WBF"),
        QStringLiteral("EBU"),
        QStringLiteral("TBF"),
        QStringLiteral("PQ"),
        QStringLiteral("EBL"),
        QStringLiteral("ACBL"),
        QStringLiteral("FPB"),
        QStringLiteral("RBBF"),
        QStringLiteral("AEB"),
        QStringLiteral("CBS"),
        QStringLiteral("PBU"),
        QStringLiteral("SBF"),
        QStringLiteral("DBF"),
        QStringLiteral("teams"),
        QStringLiteral("serieEasyChallenge"),
        QStringLiteral("privateTournament"),
        QStringLiteral("QVLive"),
    };
    // CounterCount is itself an enum value but has no key, hence the upper bound excludes it.
    if (counter < 0 || counter >= CounterCount)
        return QString();
    return keys[counter];
}

TournamentBadges TournamentBadges::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    TournamentBadges badges;
    badges.m_dirty = false;
    for (int c = 0; c < CounterCount; ++c)
        badges.m_counters[c] = r.int64(keyForCounter(Counter(c))).value_or(0);
    return badges;
}

bool TournamentBadges::needsUpdate() const {
    if (m_dirty || !m_lastCheck.isValid())
        return true;
    // The absolute value makes a clock set back by more than the interval trigger a refresh too.
    const qint64 elapsedMs = std::llabs(m_lastCheck.msecsTo(Clock::now()));
    // Exactly 300000 ms still counts as fresh; 300001 ms is due.
    return elapsedMs > kRefreshInterval * 1000;
}

void TournamentBadges::updateWith(const TournamentBadges& other) {
    m_counters = other.m_counters;
    m_lastCheck = Clock::now();
    m_dirty = false;
    // Posted last, so observers that read the record find the new counters and a cleared dirty
    // flag.
    NotificationCenter::defaultCenter().post(kNotifTournamentBadgesUpdated);
}

} // namespace qv
