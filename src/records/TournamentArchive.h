/*
 * Holds one row of a player's tournament history as plain data: each field has a getter and a
 * setter, and nothing else is computed here. A record can be filled from a JSON object through the
 * two static factories or built by default and completed with the setters. The fields are
 * independent, so no setter checks or adjusts another one, and keeping rank, player count and
 * dates consistent is up to the caller.
 */
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

// Declared ahead so that the pointer alias can name the class before its body; shared_ptr accepts
// an incomplete type here.
class TournamentArchive;
using TournamentArchivePtr = std::shared_ptr<TournamentArchive>;

// One archived tournament (or team tour) of the player. Every field defaults to 0, NO or none
// (so an unranked answer without "rank" reads 0). Dates are UTC; a null QDateTime means none.
class TournamentArchive {
public:
    TournamentArchive() = default;

    // Returns the record by value, while dataWithDictionary hands out a shared pointer for holders
    // that must see the same instance.
    static TournamentArchive fromDictionary(const QJsonObject& dictionary);
    static TournamentArchivePtr dataWithDictionary(const QJsonObject& dictionary);

    // Returned by reference into the record: copy it if it must outlive the record or a later
    // setDate.
    const QDateTime& date() const { return m_date; }
    void setDate(QDateTime v) { m_date = std::move(v); }
    qint64 rank() const { return m_rank; }
    void setRank(qint64 v) { m_rank = v; }
    double result() const { return m_result; }
    void setResult(double v) { m_result = v; }
    qint64 resultType() const { return m_resultType; }
    void setResultType(qint64 v) { m_resultType = v; }
    quint64 nbPlayers() const { return m_nbPlayers; }
    void setNbPlayers(quint64 v) { m_nbPlayers = v; }
    // Unlike the dates, texts are optional, so an absent id stays distinct from an empty one; test
    // it before dereferencing.
    const std::optional<QString>& tournamentID() const { return m_tournamentID; }
    void setTournamentID(std::optional<QString> v) { m_tournamentID = std::move(v); }
    bool isFinished() const { return m_isFinished; }
    void setIsFinished(bool v) { m_isFinished = v; }
    quint64 dealCount() const { return m_dealCount; }
    void setDealCount(quint64 v) { m_dealCount = v; }
    double masterPoints() const { return m_masterPoints; }
    void setMasterPoints(double v) { m_masterPoints = v; }
    qint64 teamPoints() const { return m_teamPoints; }
    void setTeamPoints(qint64 v) { m_teamPoints = v; }
    qint64 tourID() const { return m_tourID; }
    void setTourID(qint64 v) { m_tourID = v; }
    // The played deals' ids as the server sent them.
    const std::optional<QJsonArray>& listPlayedDeals() const { return m_listPlayedDeals; }
    void setListPlayedDeals(std::optional<QJsonArray> v) { m_listPlayedDeals = std::move(v); }
    const QDateTime& periodStartDate() const { return m_periodStartDate; }
    void setPeriodStartDate(QDateTime v) { m_periodStartDate = std::move(v); }
    const QDateTime& periodEndDate() const { return m_periodEndDate; }
    void setPeriodEndDate(QDateTime v) { m_periodEndDate = std::move(v); }
    const std::optional<QString>& periodID() const { return m_periodID; }
    void setPeriodID(std::optional<QString> v) { m_periodID = std::move(v); }
    const std::optional<QString>& teamPeriodID() const { return m_teamPeriodID; }
    void setTeamPeriodID(std::optional<QString> v) { m_teamPeriodID = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    qint64 categoryID() const { return m_categoryID; }
    void setCategoryID(qint64 v) { m_categoryID = v; }
    qint64 nbUnreadMessages() const { return m_nbUnreadMessages; }
    void setNbUnreadMessages(qint64 v) { m_nbUnreadMessages = v; }
    const std::optional<QString>& type() const { return m_type; }
    void setType(std::optional<QString> v) { m_type = std::move(v); }

private:
    QDateTime m_date;
    qint64 m_rank = 0;
    double m_result = 0.0;
    qint64 m_resultType = 0;
    // Unsigned, whereas m_rank is signed: mixing them in arithmetic converts to unsigned, so 3
    // players minus rank 5 wraps to 18446744073709551614 instead of giving -2. Cast to qint64
    // first.
    quint64 m_nbPlayers = 0;
    std::optional<QString> m_tournamentID;
    bool m_isFinished = false;
    quint64 m_dealCount = 0;
    double m_masterPoints = 0.0;
    qint64 m_teamPoints = 0;
    qint64 m_tourID = 0;
    // No value and an empty array are two different states; the first means that no list was set.
    std::optional<QJsonArray> m_listPlayedDeals;
    QDateTime m_periodStartDate;
    QDateTime m_periodEndDate;
    std::optional<QString> m_periodID;
    std::optional<QString> m_teamPeriodID;
    std::optional<QString> m_name;
    qint64 m_categoryID = 0;
    qint64 m_nbUnreadMessages = 0;
    std::optional<QString> m_type;
};

} // namespace qv
