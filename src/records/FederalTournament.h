/*
 * Plain value record for a tournament: fromDictionary fills it from JSON, getters expose it and
 * setters overwrite single fields. The setters neither check their argument nor touch another
 * field, so whoever changes a registration must keep the flag and the counts in step. Identifiers,
 * texts and the played deals are optional, which keeps "absent" distinct from "empty".
 */
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// Declared ahead of the class so that the shared pointer alias can already name it.
class FederalTournament;
using FederalTournamentPtr = std::shared_ptr<FederalTournament>;

// A federation tournament offered to the player. The federation screen writes the registration
// fields into the record it shows. Dates are UTC; a null QDateTime means none.
class FederalTournament {
public:
    // Gives no ID, null dates, zero counts, false flags and -1 deals.
    FederalTournament() = default;

    // Returns by value, so each call gives an independent record; code that shares one between
    // screens has to put it in a FederalTournamentPtr itself.
    static FederalTournament fromDictionary(const QJsonObject& dictionary);

    // The getters of texts, dates and lists return references into the record: they must not
    // outlive it, and they show a value set later.
    const std::optional<QString>& tourID() const { return m_tourID; }
    void setTourID(std::optional<QString> v) { m_tourID = std::move(v); }
    const QDateTime& dateStart() const { return m_dateStart; }
    void setDateStart(QDateTime v) { m_dateStart = std::move(v); }
    const QDateTime& dateEnd() const { return m_dateEnd; }
    void setDateEnd(QDateTime v) { m_dateEnd = std::move(v); }
    qint64 nbPlayersRegistered() const { return m_nbPlayersRegistered; }
    void setNbPlayersRegistered(qint64 v) { m_nbPlayersRegistered = v; }
    qint64 nbFriendsRegistered() const { return m_nbFriendsRegistered; }
    void setNbFriendsRegistered(qint64 v) { m_nbFriendsRegistered = v; }
    bool isPlayerRegistered() const { return m_isPlayerRegistered; }
    // Sets the flag alone; nbPlayersRegistered keeps its value until its own setter is called.
    void setIsPlayerRegistered(bool v) { m_isPlayerRegistered = v; }
    // As the server sends it; the screens show 3 as finished and 4 as cancelled.
    qint64 status() const { return m_status; }
    void setStatus(qint64 v) { m_status = v; }
    // Nothing when the list was not read; an empty array is a list that was read and holds no
    // deal.
    const std::optional<QJsonArray>& listPlayedDeals() const { return m_listPlayedDeals; }
    void setListPlayedDeals(std::optional<QJsonArray> v) { m_listPlayedDeals = std::move(v); }
    qint64 resultType() const { return m_resultType; }
    void setResultType(qint64 v) { m_resultType = v; }
    bool endowed() const { return m_endowed; }
    void setEndowed(bool v) { m_endowed = v; }
    bool special() const { return m_special; }
    void setSpecial(bool v) { m_special = v; }
    const std::optional<QString>& subName() const { return m_subName; }
    void setSubName(std::optional<QString> v) { m_subName = std::move(v); }
    const std::optional<QString>& infoURL() const { return m_infoURL; }
    void setInfoURL(std::optional<QString> v) { m_infoURL = std::move(v); }
    qint64 nbDeals() const { return m_nbDeals; }
    void setNbDeals(qint64 v) { m_nbDeals = v; }

private:
    std::optional<QString> m_tourID;
    QDateTime m_dateStart;
    QDateTime m_dateEnd;
    qint64 m_nbPlayersRegistered = 0;
    qint64 m_nbFriendsRegistered = 0;
    bool m_isPlayerRegistered = false;
    qint64 m_status = 0;
    std::optional<QJsonArray> m_listPlayedDeals;
    qint64 m_resultType = 0;
    bool m_endowed = false;
    bool m_special = false;
    std::optional<QString> m_subName;
    std::optional<QString> m_infoURL;
    // -1 until a count is read or set, so test for it before doing arithmetic with the value.
    qint64 m_nbDeals = -1;
};

} // namespace qv
