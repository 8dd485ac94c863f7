#pragma once

#include "records/ConnectedPlayer.h"
#include "records/ListCountry.h"
#include "records/PlayerDuelData.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "records/SearchResult.h"
#include "records/SeriesStatus.h"
#include "server/ContextInfo.h"
#include "server/CoreServer.h"
#include "server/Error.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// The calls of the player service ("player"): other players, relations, the player's public data,
// the account and its credentials.
//
// A light handle on a CoreServer (the shared one by default) that holds no state: make it where it
// is needed. Every call goes through CoreServer::send, so its handler runs later, on the main
// thread, exactly once, and never when the session guard refuses the call. A key that is missing or
// holds another shape gives the empty result with no error; callers treat that as their own
// failure. Local checks that fail report their error, also later on the main thread, and send
// nothing. Passwords and enciphered values are never logged.
class PlayerService {
public:
    template <typename T> using Handler = std::function<void(const T& result, const ErrorPtr& error)>;
    using BoolHandler = Handler<bool>;
    using PlayerInfoHandler = Handler<PlayerInfoPtr>;
    using PlayersLightHandler = Handler<std::optional<QList<QVPlayerLightPtr>>>;
    // A page of a longer list: offset and totalSize are 0 when the answer lacks them.
    template <typename T>
    using PageHandler = std::function<void(const std::optional<QList<T>>& items, qint64 offset,
                                           qint64 totalSize, const ErrorPtr& error)>;

    // Latitude and longitude in degrees.
    struct Location {
        double latitude = 0;
        double longitude = 0;
    };

    // Search types of the player search.
    enum SearchType : qint64 { SearchAll = 0, SearchLastName = 1, SearchPseudo = 2, SearchMail = 3 };

    explicit PlayerService(CoreServer& server = CoreServer::shared())
        : m_server(server) {}

    // ---- Players, relations and profile ----

    void getContextInfo(Handler<ContextInfoPtr> handler);
    void getPlayer(qint64 playerID, Handler<QVQuaPlayerPtr> handler);
    // The players the signed-in player is linked with, without their duels.
    void getLinkedPlayersLight(PlayersLightHandler handler);
    void getSuggestedPlayers(PlayersLightHandler handler);
    // A pattern starting with "@" for the types SearchAll and SearchMail fails with 10122 before
    // anything is sent; a missing pattern leaves it out of the request.
    void searchPlayerWithPattern(const std::optional<QString>& pattern, qint64 type,
                                 Handler<std::optional<QList<SearchResultPtr>>> handler);
    // The complete new relation mask with that player; answers the server's mask, or -1.
    void setLinkWithPlayerID(qint64 playerID, qint64 mask, const std::optional<QString>& message,
                             Handler<qint64> handler);
    void getConnectedPlayersWithSerie(const std::optional<QString>& serie,
                                      const std::optional<QString>& countryCode, bool myFriends,
                                      qint64 offset, qint64 nbMax, PageHandler<ConnectedPlayerPtr> handler);
    void getListCountryPlayer(Handler<std::optional<QList<ListCountryPtr>>> handler);
    // Keyed as the server keys them.
    void getFriendsSerieStatus(Handler<std::optional<QMap<QString, SeriesStatusPtr>>> handler);
    void getPlayerDuelsWithPlayerID(qint64 playerID, qint64 offset, qint64 nbMax,
                                    PageHandler<PlayerDuelData> handler);
    // The picture bytes go unchanged as base64; no image sends an empty object. Always over HTTP.
    void setPlayerAvatarWithImage(const std::optional<QByteArray>& image, PlayerInfoHandler handler);
    void setPlayerProfile(const PlayerProfile& profile, PlayerInfoHandler handler);
    // Value first, then key.
    void setPlayerInfoSettingsWithValue(const QString& value, const QString& key, PlayerInfoHandler handler);
    void setLocation(const Location& location, BoolHandler handler);

    // ---- Account and credentials ----

    void getPlayerInfo(PlayerInfoHandler handler);
    void sendEmailValidationLink(BoolHandler handler);
    // The new password must be 4 to 32 ASCII letters or digits (else 10123); both passwords travel
    // enciphered with the shared cipher (10101 when that fails). Nothing is sent on a failure.
    void changePlayerPassword2WithOldPassword(const QString& oldPassword, const QString& newPassword,
                                              BoolHandler handler);
    // Only the SHA-256 digest of the password is sent.
    void changePlayerMailWithNewmail(const QString& newmail, const QString& password, BoolHandler handler);
    void changePlayerPseudoWithPseudo(const QString& pseudo, PlayerInfoHandler handler);
    // True when the given e-mail and nickname can be taken.
    void checkCredentialsWithMail(const std::optional<QString>& mail, const std::optional<QString>& pseudo,
                                  BoolHandler handler);
    void setCredentialsWithMail(const std::optional<QString>& mail, const std::optional<QString>& pseudo,
                                const std::optional<QString>& password, PlayerInfoHandler handler);
    void linkToFacebookWithFacebookID(const QString& facebookID, const QString& token,
                                      const std::optional<QString>& submitNickname,
                                      PlayerInfoHandler handler);
    void linkToApple(const QString& appleID, const std::optional<QString>& email,
                     const std::optional<QString>& firstName, const std::optional<QString>& lastName,
                     const std::optional<QString>& submitNickname, PlayerInfoHandler handler);
    // One entry per address the server answers for, in its order: the player, or null when the
    // address belongs to nobody. The list travels enciphered (10101 when that fails).
    void checkEmailsWithEmails(const QStringList& emails, PlayersLightHandler handler);
    void setApplicationStatsWithData(const QString& data, BoolHandler handler);
    void setPlayerAnalyticsWithKey(const QString& key, const QMap<QString, QString>& parameters,
                                   BoolHandler handler);

private:
    // Reports a local failure later on the main thread.
    template <typename F, typename... Args> void failLocally(F handler, Args... args);

    CoreServer& m_server;
};

} // namespace qv
