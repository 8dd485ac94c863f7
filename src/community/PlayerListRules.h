#pragma once

#include "records/ListCountry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// Rules of the connected-players and players-by-country lists that need no widget.
class PlayerListRules {
public:
    PlayerListRules() = delete;

    static constexpr int kMaxTableWidth = 400;
    static constexpr int kPageSize = 100;
    // Sort orders kept by the session.
    static constexpr qint32 kByName = 0;
    static constexpr qint32 kByPlayers = 1;

    // A series code is used by its first three characters.
    static std::optional<QString> seriesFilter(const std::optional<QString>& serie);
    // "00" stands for no country, which the list shows as the United States.
    static std::optional<QString> countryFilter(const std::optional<QString>& countryCode);
    // The table keeps its width and shrinks only in a narrower view.
    static int tableWidth(int viewWidth, int maxWidth = kMaxTableWidth, int margin = 0);
    // The series ladder of the series selector, best first.
    static QStringList seriesCodes();

    // The list in the given order: names ignoring case, or most players first.
    static QList<ListCountryPtr> sorted(const QList<ListCountryPtr>& list, qint32 sortType);
    // Legends of the name and player columns; the kept order carries the "▼".
    struct Legends {
        QString country;
        QString players;
    };
    static Legends legends(qint32 sortType);
};

} // namespace qv
