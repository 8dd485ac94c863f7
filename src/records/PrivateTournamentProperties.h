#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PrivateTournamentProperties;
using PrivateTournamentPropertiesPtr = std::shared_ptr<PrivateTournamentProperties>;

// The settings of a private tournament as its creator chose them; every run of the tournament
// points to them. The creation screen fills a fresh record and sends it.
class PrivateTournamentProperties {
public:
    PrivateTournamentProperties() = default;

    // Each key replaces its default only with a value of its own JSON type (integers whole).
    static PrivateTournamentPropertiesPtr fromDictionary(const QJsonObject& dictionary);
    // The request object: the five integers always, the texts and the date only when set, the date
    // in milliseconds since 1970.
    QJsonObject toJson() const;

    const std::optional<QString>& propertiesID() const { return m_propertiesID; }
    void setPropertiesID(std::optional<QString> v) { m_propertiesID = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    qint64 nbDeals() const { return m_nbDeals; }
    void setNbDeals(qint64 v) { m_nbDeals = v; }
    // UTC; null when none.
    const QDateTime& startDate() const { return m_startDate; }
    void setStartDate(QDateTime v) { m_startDate = std::move(v); }
    // 2 IMP, anything else per peer.
    qint64 rankingType() const { return m_rankingType; }
    void setRankingType(qint64 v) { m_rankingType = v; }
    // Minutes.
    qint64 duration() const { return m_duration; }
    void setDuration(qint64 v) { m_duration = v; }
    // "once", "daily" or "weekly".
    const std::optional<QString>& recurrence() const { return m_recurrence; }
    void setRecurrence(std::optional<QString> v) { m_recurrence = std::move(v); }
    // "public" or "password".
    const std::optional<QString>& accessRule() const { return m_accessRule; }
    void setAccessRule(std::optional<QString> v) { m_accessRule = std::move(v); }
    // "description" on the wire.
    const std::optional<QString>& descr() const { return m_descr; }
    void setDescr(std::optional<QString> v) { m_descr = std::move(v); }
    qint64 nbPlayersFavorite() const { return m_nbPlayersFavorite; }
    void setNbPlayersFavorite(qint64 v) { m_nbPlayersFavorite = v; }
    qint64 nbFriendsFavorite() const { return m_nbFriendsFavorite; }
    void setNbFriendsFavorite(qint64 v) { m_nbFriendsFavorite = v; }
    const std::optional<QString>& password() const { return m_password; }
    void setPassword(std::optional<QString> v) { m_password = std::move(v); }

private:
    std::optional<QString> m_propertiesID;
    std::optional<QString> m_name;
    qint64 m_nbDeals = 0;
    QDateTime m_startDate;
    qint64 m_rankingType = 0;
    qint64 m_duration = 0;
    std::optional<QString> m_recurrence;
    std::optional<QString> m_accessRule;
    std::optional<QString> m_descr;
    qint64 m_nbPlayersFavorite = 0;
    qint64 m_nbFriendsFavorite = 0;
    std::optional<QString> m_password;
};

} // namespace qv
