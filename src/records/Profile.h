/*
 * Holds a player's profile as plain values, filled from JSON by a static reader or through the
 * setters, which store what they get without checking it. Texts and dates that may be missing are
 * optionals. The sex, country code and photo flag have defaults instead, so a missing value there
 * looks the same as a default that was sent.
 */
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Profile;
using ProfilePtr = std::shared_ptr<Profile>;

// The profile shown on another player's page. Dates are UTC on whole seconds.
class Profile {
public:
    Profile() = default;

    static ProfilePtr profileWithDictionary(const QJsonObject& dictionary);
    // Forwards to profileWithDictionary, so both names give the same result and a change to the
    // reading belongs there.
    static ProfilePtr fromDictionary(const QJsonObject& dictionary) {
        return profileWithDictionary(dictionary);
    }

    qint64 sex() const { return m_sex; }
    void setSex(qint64 v) { m_sex = v; }
    const std::optional<QString>& firstName() const { return m_firstName; }
    void setFirstName(std::optional<QString> v) { m_firstName = std::move(v); }
    const std::optional<QString>& lastName() const { return m_lastName; }
    void setLastName(std::optional<QString> v) { m_lastName = std::move(v); }
    const std::optional<QString>& town() const { return m_town; }
    void setTown(std::optional<QString> v) { m_town = std::move(v); }
    const std::optional<QString>& playerDescription() const { return m_playerDescription; }
    void setPlayerDescription(std::optional<QString> v) { m_playerDescription = std::move(v); }
    // "00" when unknown.
    const QString& countryCode() const { return m_countryCode; }
    // An empty text is stored as it is; the "00" fallback comes only from the reader and the
    // initial value.
    void setCountryCode(QString v) { m_countryCode = std::move(v); }
    const std::optional<QDateTime>& birthDate() const { return m_birthDate; }
    // Nothing is converted or rounded here, so the caller passes UTC on whole seconds, or
    // std::nullopt for an unknown date.
    void setBirthDate(std::optional<QDateTime> v) { m_birthDate = std::move(v); }
    const std::optional<QDateTime>& accountCreationDate() const { return m_accountCreationDate; }
    void setAccountCreationDate(std::optional<QDateTime> v) { m_accountCreationDate = std::move(v); }
    bool hasPhoto() const { return m_hasPhoto; }
    void setHasPhoto(bool v) { m_hasPhoto = v; }

private:
    qint64 m_sex = 0;
    std::optional<QString> m_firstName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_town;
    std::optional<QString> m_playerDescription;
    // Must match the fallback in profileWithDictionary, so that a fresh profile and one read
    // without a country agree.
    QString m_countryCode = QStringLiteral("00");
    std::optional<QDateTime> m_birthDate;
    std::optional<QDateTime> m_accountCreationDate;
    bool m_hasPhoto = false;
};

} // namespace qv
