/*
 * Reads a duel between two players from JSON, writes it back, and works out scores and progress
 * from its deals. Nothing derived is stored: each score or progress call walks the deal list
 * again. The sign of a deal's result decides which player it counts for, and completion is
 * measured against the separately read deal count, not the length of the list.
 */
#include "records/Duel.h"

#include "platform/JsonReader.h"
#include "records/JsonRead.h"
#include "records/JsonRecord.h"

#include <QJsonArray>

#include <algorithm>

namespace qv {

DuelPtr Duel::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    auto record = std::make_shared<Duel>();
    record->m_playerDuelID = r.text(QStringLiteral("playerDuelIDstr")).value_or(QString());
    record->m_tournamentID = r.text(QStringLiteral("tourIDstr")).value_or(QString());
    // When the key holds no object, the empty player made with the record stays in place, so
    // toJson still has something to dereference.
    if (const auto o = r.object(QStringLiteral("player1")))
        record->m_player1 = GamePlayer::fromDictionary(*o);
    if (const auto o = r.object(QStringLiteral("player2")))
        record->m_player2 = GamePlayer::fromDictionary(*o);
    if (const auto deals = r.objectArray(QStringLiteral("listDeal")))
        for (const QJsonObject& deal : *deals)
            record->m_deals.append(DuelDeal::fromDictionnary(deal));
    record->m_dealCount = json::integer(dictionary.value(QStringLiteral("nbDeal"))).value_or(0);
    return record;
}

QJsonObject Duel::toJson() const {
    QJsonArray deals;
    for (const DuelDealPtr& deal : m_deals)
        deals.append(deal->toJson());
    return JsonRecord()
        .set(QStringLiteral("playerDuelIDstr"), m_playerDuelID)
        .set(QStringLiteral("tourIDstr"), m_tournamentID)
        .set(QStringLiteral("player1"), m_player1->encode())
        .set(QStringLiteral("player2"), m_player2->encode())
        .set(QStringLiteral("listDeal"), deals)
        .set(QStringLiteral("nbDeal"), m_dealCount)
        .toJson();
}

qint64 Duel::scoreForPlayer1() const {
    qint64 score = 0;
    // Each result is cut to a whole number before it is added: 1.6 and 1.6 give 2, not 3. Negative
    // results belong to scoreForPlayer2.
    for (const DuelDealPtr& deal : m_deals)
        if (deal->result() > 0)
            score += JsonReader::truncateToInt64(deal->result());
    return score;
}

qint64 Duel::scoreForPlayer2() const {
    qint64 score = 0;
    for (const DuelDealPtr& deal : m_deals)
        if (deal->result() < 0)
            score += JsonReader::truncateToInt64(-deal->result());
    return score;
}

qint64 Duel::numDealPlayedByPlayer1() const {
    return std::count_if(m_deals.cbegin(), m_deals.cend(),
                         [](const DuelDealPtr& deal) { return deal->playedPlayer1(); });
}

bool Duel::fullyPlayed() const {
    // A list shorter than the count keeps this false even if every listed deal is played. With a
    // count of 0 and no deals it is true.
    return numDealPlayedByPlayer1() == m_dealCount;
}

bool Duel::fullyPlayedByAllPlayers() const {
    const qint64 byPlayer2 = std::count_if(m_deals.cbegin(), m_deals.cend(),
                                           [](const DuelDealPtr& deal) { return deal->playedPlayer2(); });
    // Compares the plays of both tables together: for 4 deals, 4 plays by player1 and 3 by player2
    // make 7, not 8, so the duel is still open.
    return numDealPlayedByPlayer1() + byPlayer2 == 2 * m_dealCount;
}

std::optional<QString> Duel::IDOfFirstUnplayedDeal() const {
    for (const DuelDealPtr& deal : m_deals)
        if (!deal->playedPlayer1())
            return deal->dealID();
    return std::nullopt;
}

} // namespace qv
