#pragma once

#include "records/PrivateTournamentProperties.h"
#include "records/QVPlayerLight.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace qv {

class PrivateTournament;
using PrivateTournamentPtr = std::shared_ptr<PrivateTournament>;

// One run of a private tournament as the signed-in player sees it. Dates are UTC; a null QDateTime
// means none.
class PrivateTournament {
public:
    // Never fails: each key replaces its default only with a value of its own JSON type.
    static PrivateTournamentPtr fromDictionary(const QJsonObject& dictionary);

    // The id of this run, given to the read and play calls; empty when the answer had none.
    const QString& tournamentID() const { return m_tournamentID; }
    void setTournamentID(QString v) { m_tournamentID = std::move(v); }
    const PrivateTournamentPropertiesPtr& properties() const { return m_properties; }
    void setProperties(PrivateTournamentPropertiesPtr v) { m_properties = std::move(v); }
    const QVPlayerLightPtr& owner() const { return m_owner; }
    void setOwner(QVPlayerLightPtr v) { m_owner = std::move(v); }
    qint64 nbPlayers() const { return m_nbPlayers; }
    void setNbPlayers(qint64 v) { m_nbPlayers = v; }
    qint64 nbFriends() const { return m_nbFriends; }
    void setNbFriends(qint64 v) { m_nbFriends = v; }
    const QDateTime& startDate() const { return m_startDate; }
    void setStartDate(QDateTime v) { m_startDate = std::move(v); }
    const QDateTime& endDate() const { return m_endDate; }
    void setEndDate(QDateTime v) { m_endDate = std::move(v); }
    // "nbUnreadMessages" on the wire.
    qint64 nbUnreadMessage() const { return m_nbUnreadMessage; }
    void setNbUnreadMessage(qint64 v) { m_nbUnreadMessage = v; }
    const QStringList& listPlayedDeals() const { return m_listPlayedDeals; }
    void setListPlayedDeals(QStringList v) { m_listPlayedDeals = std::move(v); }
    bool favorite() const { return m_favorite; }
    void setFavorite(bool v) { m_favorite = v; }
    // The player enters without being asked for the password.
    bool accessGranted() const { return m_accessGranted; }
    void setAccessGranted(bool v) { m_accessGranted = v; }
    bool playerStarted() const { return m_playerStarted; }
    void setPlayerStarted(bool v) { m_playerStarted = v; }

private:
    QString m_tournamentID;
    PrivateTournamentPropertiesPtr m_properties;
    QVPlayerLightPtr m_owner;
    qint64 m_nbPlayers = 0;
    qint64 m_nbFriends = 0;
    QDateTime m_startDate;
    QDateTime m_endDate;
    qint64 m_nbUnreadMessage = 0;
    QStringList m_listPlayedDeals;
    bool m_favorite = false;
    bool m_accessGranted = false;
    bool m_playerStarted = false;
};

} // namespace qv
