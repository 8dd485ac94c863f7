/*
 * Reads tournaments from JSON and answers questions about their state, order and progress. Reading
 * fills the deal ids, the player's result and the played flag. The progress methods then update
 * the record's own count and the one in the result together, since lastPlayedDeal relies on the
 * result's count alone. Equality and hash rest on the id, while compare looks at begin dates.
 */
#include "records/Tournament.h"

#include "platform/Clock.h"
#include "platform/JsonReader.h"

#include <QJsonArray>

#include <cmath>

namespace qv {

namespace {

// "start;end" in milliseconds, the fraction kept. Fewer than two parts give no dates.
void readPeriod(const QString& periodID, QDateTime& start, QDateTime& end) {
    const QStringList parts = periodID.split(QLatin1Char(';'));
    // Returning here leaves the caller's dates untouched. Otherwise parts after the second are
    // ignored, and an unreadable half gives a null date without affecting the other.
    if (parts.size() < 2)
        return;
    start = JsonReader::dateFromMSecsText(parts.at(0)).value_or(QDateTime());
    end = JsonReader::dateFromMSecsText(parts.at(1)).value_or(QDateTime());
}

} // namespace

Tournament Tournament::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    Tournament t;
    // A record read without an engineVersion ends up with -1, unlike a default-built one, which
    // has 0.
    t.m_engineVersion = -1;

    t.m_ID = r.text("tourIDstr");
    t.m_currentDealIndex = r.int64("currentDealIndex").value_or(t.m_currentDealIndex);
    t.m_dealCount = r.int64("countDeal").value_or(t.m_dealCount);
    t.m_RankingType = r.int64("resultType").value_or(t.m_RankingType);
    t.m_categoryID = r.int64("categoryID").value_or(t.m_categoryID);
    t.m_nbTotalPlayer = r.int64("nbTotalPlayer").value_or(t.m_nbTotalPlayer);
    t.m_name = r.text("name");
    t.m_type = r.text("type");

    if (const auto period = r.text("periodID"))
        readPeriod(*period, t.m_periodStartDate, t.m_periodEndDate);

    // Whole-number division drops the part second: 90500 gives 90, and 999 gives 0.
    if (const auto remaining = r.int64("remainingTime")) {
        // Milliseconds when positive; 0 and the server's negative markers are kept as they are.
        t.m_remainingTime = *remaining > 0 ? double(*remaining / 1000) : double(*remaining);
    }

    t.m_beginDate = r.msDate("beginDate").value_or(QDateTime());
    t.m_endDate = r.msDate("endDate").value_or(QDateTime());

    if (const auto ids = r.array("arrayDealIDstr")) {
        // A non-text element keeps its place as an empty id, so positions still match the deals.
        for (const QJsonValue& id : *ids)
            t.m_dealIds.append(id.isString() ? id.toString() : QString());
    }

    if (const auto player = r.object("resultPlayer")) {
        t.m_result = TournamentResultForPlayer::resultForPlayerFromDictionary(*player);
        t.m_nbDealPlayed = t.m_result->nbDealPlayed();
        // The rank stands in when playerOffset is missing or -1; without a resultPlayer the key is
        // not read and the field stays -1.
        t.m_playerOffset = r.int64("playerOffset").value_or(t.m_result->rank());
        if (t.m_playerOffset == -1)
            t.m_playerOffset = t.m_result->rank();
    }

    // Needs the deal count and the result read above: 5 deals played of 5 gives true, 4 of 5 gives
    // false.
    t.m_played = (t.m_result ? t.m_result->nbDealPlayed() : 0) >= t.m_dealCount;
    if (const auto settings = r.object("settings"))
        t.m_settings = DealSettings::settingsWithDictionary(*settings);
    t.m_engineVersion = r.int64("engineVersion").value_or(t.m_engineVersion);
    return t;
}

TournamentPtr Tournament::tournamentWithDictionary(const QJsonObject& dictionary) {
    return std::make_shared<Tournament>(fromDictionary(dictionary));
}

bool Tournament::isEqual(const Tournament& other) const {
    return m_ID && other.m_ID && *m_ID == *other.m_ID;
}

size_t Tournament::hash(size_t seed) const {
    return qHash(m_ID.value_or(QString()), seed);
}

QString Tournament::description() const {
    const QString none = QStringLiteral("(null)");
    // One arg() call with several texts fills the places in a single pass, so a "%1" inside a name
    // is not replaced.
    return QStringLiteral("TOURNAMENT  %1 %2 %3 %4")
        .arg(m_ID.value_or(none), m_name.value_or(none),
             m_RankingType == 2 ? QStringLiteral("IMP") : QStringLiteral("Per Pair"),
             m_result ? m_result->description() : none);
}

bool Tournament::isClosed() const {
    if (!m_endDate.isValid())
        return false;
    const double offset = Clock::serverTimeOffset();
    QDateTime now = Clock::now();
    // The offset is in seconds: 1.5 moves the time on by 1500 ms.
    if (offset != 0.0)
        now = now.addMSecs(std::llround(offset * 1000.0));
    return now >= m_endDate;
}

bool Tournament::isInstant() const {
    return m_type && *m_type == QLatin1String("instant");
}

int Tournament::compare(const Tournament& other) const {
    const bool mine = m_beginDate.isValid();
    const bool theirs = other.m_beginDate.isValid();
    // Two missing dates tie, so 0 means equal order, not the same tournament.
    if (!mine || !theirs)
        return mine == theirs ? 0 : (mine ? 1 : -1);
    if (m_beginDate < other.m_beginDate)
        return -1;
    return m_beginDate > other.m_beginDate ? 1 : 0;
}

qint32 Tournament::indexOfDeal(const QString& dealID) const {
    const qsizetype i = m_dealIds.indexOf(dealID);
    return i < 0 ? -1 : qint32(i + 1);
}

void Tournament::incrementPlayedDeals() {
    ++m_nbDealPlayed;
    if (m_result)
        m_result->setNbDealPlayed(m_nbDealPlayed);
    if (m_nbDealPlayed == m_dealCount)
        m_played = true;
}

void Tournament::finishTournament() {
    m_nbDealPlayed = m_dealCount;
    if (m_result)
        m_result->setNbDealPlayed(m_dealCount);
    m_played = true;
}

std::optional<QString> Tournament::lastPlayedDeal() const {
    if (m_result && m_result->nbDealPlayed() > 0) {
        // A count beyond the known deals names no deal.
        const qint64 n = m_result->nbDealPlayed();
        // Counts start at 1 and list positions at 0, so a count of 3 gives the id at position 2.
        if (n <= m_dealIds.size())
            return m_dealIds.at(qsizetype(n - 1));
        return std::nullopt;
    }
    // With no result or no deal played, the first deal is the answer.
    if (m_dealIds.isEmpty())
        return std::nullopt;
    return m_dealIds.first();
}

} // namespace qv
