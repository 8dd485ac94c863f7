#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Club;
using ClubPtr = std::shared_ptr<Club>;

// A bridge club inside a federation. Two clubs are the same only when they are the same object.
class Club {
public:
    // Texts only as texts, "validated" only as a boolean; anything else keeps the default.
    static ClubPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const std::optional<QString>& city() const { return m_city; }
    void setCity(std::optional<QString> v) { m_city = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }
    const std::optional<QString>& address() const { return m_address; }
    void setAddress(std::optional<QString> v) { m_address = std::move(v); }
    const std::optional<QString>& zipCode() const { return m_zipCode; }
    void setZipCode(std::optional<QString> v) { m_zipCode = std::move(v); }
    bool validated() const { return m_validated; }
    void setValidated(bool v) { m_validated = v; }

    // Address, city and zip code joined by ", " (absent or empty parts skipped), then the country's
    // name in the user's locale when it has one. May be empty.
    QString fullAddress() const;

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_name;
    std::optional<QString> m_city;
    std::optional<QString> m_countryCode;
    std::optional<QString> m_address;
    std::optional<QString> m_zipCode;
    bool m_validated = true;
};

} // namespace qv

Q_DECLARE_METATYPE(qv::ClubPtr)
