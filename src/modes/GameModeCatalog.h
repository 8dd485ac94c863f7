#pragma once

#include "modes/GameModeCard.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

class TournamentBadges;
class UserDefaults;

// The cards of the chooser's pages: 0 tournaments, 1 practice, 3 federations.
class GameModeCatalog {
public:
    enum Page { Tournaments = 0, Practice = 1, Federations = 3 };

    // What the pages are built from, read at each showing.
    struct Context {
        QString serie;                 // the player's series
        std::optional<QString> linLng; // the lesson language, when the player has one
        QString countryCode;           // of the current locale
    };

    GameModeCatalog() = delete;

    static QList<GameModeCard> cardsForPage(int page, const Context& context);
    // The federations in page order for a user of that country.
    static QList<qint64> federationOrder(const QString& countryCode);
    // The counter of a federation category.
    static std::optional<TournamentBadges::Counter> counterForCategory(qint64 categoryID);

    static qint64 badgeValue(const GameModeCard& card, const TournamentBadges& badges);
    // Shown while any key reads NO; an absent key reads NO, no keys show nothing.
    static bool showsNew(const std::optional<QStringList>& keys, const UserDefaults& defaults);
    static QString newImageName(int page);
    // The practice page bears the name of the home button that opens it.
    static QString titleKey(int page, const std::optional<QString>& linLng = std::nullopt);
};

} // namespace qv
