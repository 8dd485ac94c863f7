/*
 * A shared, non-copyable row pairing a country code with its player count. The factory fills both
 * from JSON, and the display name stays empty until setDisplayName is called.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace qv {

class ListCountry;
using ListCountryPtr = std::shared_ptr<ListCountry>;

// One country of the players-by-country list.
class ListCountry {
    // The constructor must be public for make_shared, but it takes this private type, so outside
    // code cannot name the argument and goes through fromDictionary.
    struct Private {
        explicit Private() = default;
    };

public:
    explicit ListCountry(Private) {}
    // Without copies, a display name set through one pointer is seen by every holder of that row.
    ListCountry(const ListCountry&) = delete;
    ListCountry& operator=(const ListCountry&) = delete;

    // Strict; the display name is never read, the session fills it in.
    static ListCountryPtr fromDictionary(const QJsonObject& dictionary);
    static ListCountryPtr initWithDictionary(const QJsonObject& dictionary) {
        return fromDictionary(dictionary);
    }

    const std::optional<QString>& countryCode() const { return m_countryCode; }
    const std::optional<QString>& displayName() const { return m_displayName; }
    void setDisplayName(std::optional<QString> v) { m_displayName = std::move(v); }
    qint64 nbPlayers() const { return m_nbPlayers; }

private:
    std::optional<QString> m_countryCode;
    std::optional<QString> m_displayName;
    qint64 m_nbPlayers = 0;
};

} // namespace qv
