#pragma once

#include "model/Deal.h"
#include "model/Table.h"
#include "records/Tournament.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qv {

// The answer of every call that starts or resumes a game ("tableTournament"): the table, the
// tournament, the deal to play now and the game id.
class TableTournament {
public:
    TableTournament() = default; // convention profile 0

    // Missing keys and null values keep the defaults (convention profile -1); a played-deal count
    // is also given to the signed-in player's statistics.
    static TableTournament fromDictionary(const QJsonObject& dictionary);
    static TableTournament tableWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    const TablePtr& table() const { return m_table; }
    void setTable(const TablePtr& table) { m_table = table; }
    const TournamentPtr& tournament() const { return m_tournament; }
    void setTournament(const TournamentPtr& tournament) { m_tournament = tournament; }
    const DealPtr& currentDeal() const { return m_currentDeal; }
    void setCurrentDeal(const DealPtr& deal) { m_currentDeal = deal; }
    qint64 conventionProfil() const { return m_conventionProfil; }
    void setConventionProfil(qint64 profil) { m_conventionProfil = profil; }
    const std::optional<QString>& gameID() const { return m_gameID; }
    void setGameID(const std::optional<QString>& gameID) { m_gameID = gameID; }
    qint64 nbPlayedDeals() const { return m_nbPlayedDeals; }
    void setNbPlayedDeals(qint64 count) { m_nbPlayedDeals = count; }
    bool replayEnabled() const { return m_replayEnabled; }
    void setReplayEnabled(bool enabled) { m_replayEnabled = enabled; }

private:
    TablePtr m_table;
    TournamentPtr m_tournament;
    DealPtr m_currentDeal;
    qint64 m_conventionProfil = 0;
    std::optional<QString> m_gameID;
    qint64 m_nbPlayedDeals = -1;
    bool m_replayEnabled = true;
};

} // namespace qv
