#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class Federation;
using FederationPtr = std::shared_ptr<Federation>;

// The bridge federation a player belongs to. Only the fields are read here; the federation screens
// add what they need.
class Federation {
public:
    // Only texts are taken; a value of any other type leaves its field absent.
    static FederationPtr fromDictionary(const QJsonObject& dictionary);

    const std::optional<QString>& ID() const { return m_ID; }
    void setID(std::optional<QString> v) { m_ID = std::move(v); }
    const std::optional<QString>& shortName() const { return m_shortName; }
    void setShortName(std::optional<QString> v) { m_shortName = std::move(v); }
    const std::optional<QString>& name() const { return m_name; }
    void setName(std::optional<QString> v) { m_name = std::move(v); }
    const std::optional<QString>& countryCode() const { return m_countryCode; }
    void setCountryCode(std::optional<QString> v) { m_countryCode = std::move(v); }

private:
    std::optional<QString> m_ID;
    std::optional<QString> m_shortName;
    std::optional<QString> m_name;
    std::optional<QString> m_countryCode;
};

} // namespace qv
