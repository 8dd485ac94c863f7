#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace qv::local {

class LocalServerState;
class GameServer;
struct LocalAccount;

// The service "club" of the local server: the federations, their clubs page by page, the clubs a
// player suggests and the player's federation and club. The federations and their clubs are fixed;
// what a player chose or suggested is kept with the account. A player's club always belongs to the
// player's federation, and a suggested club is seen only by the player who suggested it.
class LocalClubRoutes : public QObject {
public:
    // The fixed federations: FFB ("FR", kFFBClubs clubs), ACB ("ES", its first club without an
    // address), EBL (empty country), WBF (no country, no club), PABF (no country) and others.
    static inline const QString kFFB = QStringLiteral("1");
    static inline const QString kACB = QStringLiteral("2");
    static inline const QString kEBL = QStringLiteral("3");
    static inline const QString kWBF = QStringLiteral("4");
    static inline const QString kPABF = QStringLiteral("5");
    static constexpr qint64 kFFBClubs = 230;
    static constexpr qint64 kMaxPage = 100;
    // A suggestion's texts, and the suggestions a player keeps: further ones are refused.
    static constexpr qsizetype kMaxClubText = 255;
    static constexpr qsizetype kMaxSuggestedClubs = 10;

    LocalClubRoutes(GameServer& server, LocalServerState& state);

    // Every federation, as "getFederations" lists them without a search.
    static QJsonArray federations();
    // The player's federation and club as "getFederationAndClubForPlayer" answers them.
    static QJsonObject membership(const LocalAccount& account);
};

} // namespace qv::local
