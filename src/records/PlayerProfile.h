#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class PlayerProfile;
using PlayerProfilePtr = std::shared_ptr<PlayerProfile>;

// The signed-in player's editable profile. Read from the player record and sent back, in its coded
// form, when the player saves the profile. Dates are UTC and keep their milliseconds.
class PlayerProfile {
    struct Private {
        explicit Private() = default;
    };

public:
    explicit PlayerProfile(Private) {}
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Strict: a value of the wrong JSON type gives the default. The creation date is read from
    // "periodStartDate".
    static PlayerProfilePtr fromDictionary(const QJsonObject& dictionary);
    static PlayerProfilePtr initWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }
    // The coded form; names, town and dates only when present, dates as milliseconds since 1970.
    QJsonObject encode() const;

    qint64 sex() const { return m_sex; }
    void setSex(qint64 v) { m_sex = v; }
    const std::optional<QString>& firstName() const { return m_firstName; }
    void setFirstName(std::optional<QString> v) { m_firstName = std::move(v); }
    const std::optional<QString>& lastName() const { return m_lastName; }
    void setLastName(std::optional<QString> v) { m_lastName = std::move(v); }
    const std::optional<QString>& town() const { return m_town; }
    void setTown(std::optional<QString> v) { m_town = std::move(v); }
    const QString& playerDescription() const { return m_playerDescription; }
    void setPlayerDescription(QString v) { m_playerDescription = std::move(v); }
    const QString& countryCode() const { return m_countryCode; }
    void setCountryCode(QString v) { m_countryCode = std::move(v); }
    const QString& serie() const { return m_serie; }
    void setSerie(QString v) { m_serie = std::move(v); }
    const std::optional<QDateTime>& accountCreationDate() const { return m_accountCreationDate; }
    void setAccountCreationDate(std::optional<QDateTime> v) { m_accountCreationDate = std::move(v); }
    const std::optional<QDateTime>& birthDate() const { return m_birthDate; }
    void setBirthDate(std::optional<QDateTime> v) { m_birthDate = std::move(v); }
    bool hasPhoto() const { return m_hasPhoto; }
    void setHasPhoto(bool v) { m_hasPhoto = v; }
    qint64 conventionProfile() const { return m_conventionProfile; }
    void setConventionProfile(qint64 v) { m_conventionProfile = v; }
    // Relation bits, as on the player records.
    qint64 relationships() const { return m_relationships; }
    void setRelationships(qint64 v) { m_relationships = v; }
    qint64 numFriendsAndFollowers() const { return m_numFriendsAndFollowers; }
    void setNumFriendsAndFollowers(qint64 v) { m_numFriendsAndFollowers = v; }

private:
    qint64 m_sex = 0;
    std::optional<QString> m_firstName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_town;
    QString m_playerDescription;
    QString m_countryCode;
    QString m_serie = QStringLiteral("SNO");
    std::optional<QDateTime> m_accountCreationDate;
    std::optional<QDateTime> m_birthDate;
    bool m_hasPhoto = false;
    qint64 m_conventionProfile = 0;
    qint64 m_relationships = 0;
    qint64 m_numFriendsAndFollowers = 0;
};

} // namespace qv
