/*
 * Turns a row number of the menu into its styled text pieces and into a description of the list it
 * opens. The functions keep no state and rely on the same fixed numbering, so moving a row means
 * changing each of them together with the row tests in the header.
 */
#include "community/CommunityMenu.h"

#include "model/NumberFormat.h"
#include "platform/Localization.h"

namespace qv {

// Must match contentForRow: these are exactly the rows that get a kind other than none there.
bool CommunityMenu::isSelectable(int row) {
    return (row >= 1 && row <= 4) || row == 6;
}

QList<CommunityMenu::Piece> CommunityMenu::textForRow(int row, const Counters& c) {
    const auto words = [](const char* key) -> QString {
        return QStringLiteral(" ") + L(QString::fromLatin1(key));
    };
    // Splits a counter into a bold number and its noun, so 12 gives "12" in B, then a blank and
    // the noun in C.
    const auto counted = [](qint64 n, const char* one, const char* many) {
        const QString noun =
            Localization::shared().noun(n, QString::fromLatin1(one), QString::fromLatin1(many));
        return QList<Piece>{{QString::number(n), Style::B}, {QStringLiteral(" ") + noun, Style::C}};
    };
    switch (row) {
    case 0: {
        const QString label = Localization::shared().noun(c.connected, QStringLiteral("connectedPlayer"),
                                                          QStringLiteral("connectedPlayers"));
        // Both values go into one arg call, so a percent marker inside the localised label is not
        // replaced by the count.
        return {{QStringLiteral(" %1 (%2)").arg(label, formatInt(c.connected)), Style::A}};
    }
    case 1:
        return {{words("All"), Style::C}};
    case 2:
        return {{words("byCountry"), Style::C}};
    case 3:
        return {{words("bySerie"), Style::C}};
    case 4:
        // With 3 friends connected the row gains a green "(3)"; with none the count and its blank
        // are dropped.
        if (c.connectedFriends >= 1)
            return {{words("My friends") + QLatin1Char(' '), Style::C},
                    {QStringLiteral("(%1)").arg(c.connectedFriends), Style::D}};
        return {{words("My friends"), Style::C}};
    case 5:
        return {{words("Community"), Style::A}};
    case 6:
        return counted(c.countries, "nbCountryCodeOne", "nbCountryCode");
    case 7:
        return counted(c.activePlayers, "activePlayer", "activePlayers");
    case 8:
        return counted(c.duels, "defiencours", "defisencours");
    default:
        return {};
    }
}

CommunityMenu::Content CommunityMenu::contentForRow(int row, const QString& ownSerie,
                                                    const QString& localeCountry) {
    // Starts as kind none, which is what rows 0, 5, 7, 8 and any unknown number return.
    Content content;
    switch (row) {
    case 1:
        content.kind = ContentKind::connectedPlayers;
        break;
    case 2:
        content.kind = ContentKind::connectedPlayers;
        content.type = 1;
        content.countryCode = localeCountry;
        break;
    case 3:
        content.kind = ContentKind::connectedPlayers;
        content.type = 2;
        content.serie = ownSerie;
        break;
    case 4:
        content.kind = ContentKind::connectedPlayers;
        // Row 3 uses the same type, so myFriends and the absent serie are what tell this list
        // apart.
        content.type = 2;
        content.myFriends = true;
        break;
    case 6:
        content.kind = ContentKind::countries;
        break;
    default:
        break;
    }
    return content;
}

} // namespace qv
