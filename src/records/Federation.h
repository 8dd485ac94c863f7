#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Federation;
using FederationPtr = std::shared_ptr<Federation>;

// The bridge federation a player belongs to. Two federations are the same when their IDs are
// (two without an ID are the same too).
class Federation {
public:
    // Only texts are taken; a value of any other type leaves its field absent. The country's name is
    // taken here once, in the user's locale.
    static FederationPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    const std::optional<QString>& shortName() const { return m_shortName; }
    void setShortName(std::optional<QString> v) { m_shortName = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    // As read; a later country code does not change it.
    const std::optional<QString>& localizedCountryName() const { return m_localizedCountryName; }
    void setLocalizedCountryName(std::optional<QString> v) { m_localizedCountryName = std::move(v); }

    bool operator==(const Federation& other) const { return m_ID == other.m_ID; }
    friend size_t qHash(const Federation& federation, size_t seed = 0) {
        return qHash(federation.m_ID.value_or(QString()), seed);
    }

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_shortName;
    std::optional<QString> m_name;
    std::optional<QString> m_countryCode;
    std::optional<QString> m_localizedCountryName;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::FederationPtr)
