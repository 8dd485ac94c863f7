#pragma once

#include "model/Contract.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class ResultsForDeal;
class TournamentResult;
using TournamentResultPtr = std::shared_ptr<TournamentResult>;

// One player's (or one contract group's) result on a deal.
class TournamentResult {
public:
    TournamentResult() = default;

    static TournamentResult fromDictionary(const QJsonObject& dictionary);
    static TournamentResultPtr resultWithDictionary(const QJsonObject& dictionary);

    // A contract only when both "contract" and "declarer" are given; the declarer is the seat of the
    // first letter of "declarer" (-1 for another letter or an empty text).
    static std::optional<Contract> contractFromDictionary(const QJsonObject& dictionary);

    const std::optional<Contract>& contract() const { return m_contract; }
    void setContract(std::optional<Contract> v) { m_contract = std::move(v); }
    qint64 nbPlayerSameGame() const { return m_nbPlayerSameGame; }
    void setNbPlayerSameGame(qint64 v) { m_nbPlayerSameGame = v; }
    qint64 nbTricks() const { return m_nbTricks; }
    void setNbTricks(qint64 v) { m_nbTricks = v; }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    qint32 nbTotalPlayer() const { return m_nbTotalPlayer; }
    void setNbTotalPlayer(qint32 v) { m_nbTotalPlayer = v; }
    // A fraction of 1 with result type 1, IMPs otherwise.
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    // Points; -32000 for a forfeited deal.
    qint64 score() const { return m_score; }
    void setScore(qint64 v) { m_score = v; }
    qint32 resultType() const { return m_resultType; }
    void setResultType(qint32 v) { m_resultType = v; }
    bool played() const { return m_played; }
    void setPlayed(bool v) { m_played = v; }
    const std::optional<QString>& pseudo() const { return m_pseudo; }
    void setPseudo(std::optional<QString> v) { m_pseudo = std::move(v); }
    const std::optional<QString>& gameID() const { return m_gameID; }
    void setGameID(std::optional<QString> v) { m_gameID = std::move(v); }
    qint64 playerID() const { return m_playerID; }
    void setPlayerID(qint64 v) { m_playerID = v; }
    bool hasAvatar() const { return m_hasAvatar; }
    void setHasAvatar(bool v) { m_hasAvatar = v; }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    // The page the row belongs to, held weakly: the page owns its rows.
    std::shared_ptr<ResultsForDeal> global() const { return m_global.lock(); }
    void setGlobal(const std::shared_ptr<ResultsForDeal>& v) { m_global = v; }
    // The opening lead in card text ("AS").
    const std::optional<QString>& lead() const { return m_lead; }
    void setLead(std::optional<QString> v) { m_lead = std::move(v); }
    bool connected() const { return m_connected; }
    void setConnected(bool v) { m_connected = v; }

private:
    std::optional<Contract> m_contract;
    qint64 m_nbPlayerSameGame = -1;
    qint64 m_nbTricks = -1;
    qint64 m_rank = -1;
    qint32 m_nbTotalPlayer = 0;
    double m_result = -1.0;
    qint64 m_score = -1;
    qint32 m_resultType = -1;
    bool m_played = false;
    std::optional<QString> m_pseudo;
    std::optional<QString> m_gameID;
    qint64 m_playerID = -1;
    bool m_hasAvatar = false;
    std::optional<QString> m_countryCode;
    std::weak_ptr<ResultsForDeal> m_global;
    std::optional<QString> m_lead;
    bool m_connected = false;
};

} // namespace qv
