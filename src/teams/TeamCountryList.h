#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The country filter of the team and player searches: entry 0 is "All", entry i the code i - 1.
class TeamCountryList {
public:
    using NameForCode = std::function<std::optional<QString>(const QString&)>;

    TeamCountryList() = default;
    // Codes ordered by display name, case-insensitively and without the locale's collation; of
    // codes sharing a name only the later one stays. Codes without a name are left out.
    TeamCountryList(const QStringList& codes, const NameForCode& nameForCode);

    const QStringList& sortedCountryCodes() const { return m_codes; }
    // The box's entries after "All".
    const QStringList& names() const { return m_names; }
    // None for "All", an index out of range and a typed text that matches no entry (-1).
    std::optional<QString> codeForEntry(int index) const;

private:
    QStringList m_codes;
    QStringList m_names;
};

} // namespace qv
