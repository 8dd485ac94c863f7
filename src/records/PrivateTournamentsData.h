#pragma once

#include "records/PrivateTournament.h"

#include <QJsonObject>
#include <QList>

#include <memory>

namespace qv {

class PrivateTournamentsData;
using PrivateTournamentsDataPtr = std::shared_ptr<PrivateTournamentsData>;

// The player's private tournament summary: the player's runs and the counters of the home and the
// own-tournaments screen.
class PrivateTournamentsData {
public:
    // Never fails; "tournaments" is taken only as a list of objects, else the list is empty.
    static PrivateTournamentsDataPtr fromDictionary(const QJsonObject& dictionary);

    const QList<PrivateTournamentPtr>& tournaments() const { return m_tournaments; }
    void setTournaments(QList<PrivateTournamentPtr> v) { m_tournaments = std::move(v); }
    qint64 nbPlayerTournaments() const { return m_nbPlayerTournaments; }
    void setNbPlayerTournaments(qint64 v) { m_nbPlayerTournaments = v; }
    qint64 nbTotalTournaments() const { return m_nbTotalTournaments; }
    void setNbTotalTournaments(qint64 v) { m_nbTotalTournaments = v; }
    // The length of the player's whole list; asking again with it as the maximum gives all of it.
    qint64 tournamentsTotalSize() const { return m_tournamentsTotalSize; }
    void setTournamentsTotalSize(qint64 v) { m_tournamentsTotalSize = v; }
    bool tournamentCreationAllowed() const { return m_tournamentCreationAllowed; }
    void setTournamentCreationAllowed(bool v) { m_tournamentCreationAllowed = v; }
    quint64 nbTotalUnreadMessages() const { return m_nbTotalUnreadMessages; }
    void setNbTotalUnreadMessages(quint64 v) { m_nbTotalUnreadMessages = v; }
    qint64 nbTournamentPerPlayer() const { return m_nbTournamentPerPlayer; }
    void setNbTournamentPerPlayer(qint64 v) { m_nbTournamentPerPlayer = v; }

private:
    QList<PrivateTournamentPtr> m_tournaments;
    qint64 m_nbPlayerTournaments = 0;
    qint64 m_nbTotalTournaments = 0;
    qint64 m_tournamentsTotalSize = 0;
    bool m_tournamentCreationAllowed = false;
    quint64 m_nbTotalUnreadMessages = 0;
    qint64 m_nbTournamentPerPlayer = 0;
};

} // namespace qv
