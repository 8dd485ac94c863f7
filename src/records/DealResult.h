/*
 * Holds a player's result on one deal as a plain value, handed out by value and not through a
 * shared pointer. A result is either read from JSON or default-built and filled through the
 * setters, which check nothing. A number that was not given mostly reads as -1, so callers should
 * test for that before showing or adding it.
 */
#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// The player's result on one deal of a tournament.
class DealResult {
public:
    DealResult() = default;

    static DealResult fromDictionary(const QJsonObject& dictionary);
    // Same result as fromDictionary, under a second name; a change to the reading belongs there.
    static DealResult resultWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    // Only when both "contract" and "declarer" were given.
    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(std::optional<Contract> v) { m_contract = std::move(v); }
    const std::optional<QString>& dealID() const { return m_dealID; }
    void setDealID(std::optional<QString> v) { m_dealID = std::move(v); }
    qint64 nbPlayerSameGame() const { return m_nbPlayerSameGame; }
    void setNbPlayerSameGame(qint64 v) { m_nbPlayerSameGame = v; }
    qint64 nbTotalPlayer() const { return m_nbTotalPlayer; }
    void setNbTotalPlayer(qint64 v) { m_nbTotalPlayer = v; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 v) { m_nbTricks = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    // Points; -32000 for a forfeited deal.
    qint64 score() const { return m_score; }
    void setScore(qint64 v) { m_score = v; }
    qint64 resultType() const { return m_resultType; }
    void setResultType(qint64 v) { m_resultType = v; }
    qint64 dealIndex() const { return m_dealIndex; }
    void setDealIndex(qint64 v) { m_dealIndex = v; }
    bool played() const { return m_played; }
    void setPlayed(bool v) { m_played = v; }
    qint64 nbUnreadMessages() const { return m_nbUnreadMessages; }
    void setNbUnreadMessages(qint64 v) { m_nbUnreadMessages = v; }

private:
    // Empty until a contract is read or set, so test it before use.
    std::optional<Contract> m_contract;
    std::optional<QString> m_dealID;
    // Here -1 means not given, which keeps it apart from a real count of 0.
    qint64 m_nbPlayerSameGame = -1;
    qint64 m_nbTotalPlayer = -1;
    qint64 m_nbTricks = -1;
    qint64 m_rank = -1;
    double m_result = -1.0;
    qint64 m_score = -1;
    qint64 m_resultType = -1;
    qint64 m_dealIndex = -1;
    bool m_played = false;
    // Starts at 0 rather than -1, so it can be shown or summed without a test.
    qint64 m_nbUnreadMessages = 0;
};

} // namespace qv
