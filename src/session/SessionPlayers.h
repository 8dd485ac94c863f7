#pragma once

#include "platform/LocationProvider.h"
#include "records/ListCountry.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "server/Error.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRecursiveMutex>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// Posted by the session with no object once the player's relation to another changed on the
// server; user info "playerID" and "mask" (numbers).
inline const QString kNotifRelationChanged = QStringLiteral("kNotifRelationChanged");

class SessionCore;
struct Notification;

// The session's players: the cache of linked players and the relations with them, the players by
// country, the player's own profile and avatar, and the position sent once per session. Owned by
// the session object; answers of an earlier session are dropped. Everything runs on the main
// thread; the cache is nevertheless read and written under its own lock.
class SessionPlayers {
public:
    // `location` must outlive this object.
    SessionPlayers(SessionCore& core, LocationProvider& location);
    SessionPlayers(const SessionPlayers&) = delete;
    SessionPlayers& operator=(const SessionPlayers&) = delete;

    // Session reset: forgets every player and list, and that the position was sent.
    void reset();
    // Empties the cache only.
    void emptyPlayers();

    void updateFriends(bool unused = false);
    // The server cannot be reached: every friend shows offline until the list is read again.
    void serverLost();
    QVPlayerLightPtr getPlayerWithID(qint64 playerID) const;
    void loadPlayer(qint64 playerID, std::function<void(const QVQuaPlayerPtr&, const ErrorPtr&)> completion);
    // 0 friends, 1 followed but not friends, 2 pending friendships, 3 friends and pending
    // friendships not sent by the player; sorted; empty for any other kind.
    QList<QVPlayerLightPtr> getPlayersWithType(qint32 type) const;
    qint64 numConnectedFriends() const;
    qint64 numberOfFriendRequest() const;
    bool isFriendOrFollowed(qint64 playerID) const;
    bool playersLoading() const { return m_playersLoading; }
    void relationChangedWithPlayer(qint64 playerID, qint64 newMask);
    void requestRelationWithPlayer(qint64 playerID, qint64 mask, const std::optional<QString>& message,
                                   std::function<void(qint64 mask, const ErrorPtr&)> completion);
    void getSuggestedPlayers(
        std::function<void(const std::optional<QList<QVPlayerLightPtr>>&, const ErrorPtr&)> completion);
    void setPlayerProfile(const PlayerProfile& profile,
                          std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion);
    void setPlayerAvatar(const QByteArray& image,
                         std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion);
    void getAvatarForPlayer(qint64 playerID, bool cache,
                            std::function<void(const QImage&, const ErrorPtr&)> completion);
    // "https://<host>/quavindel-player/<id>/avatar.jpg?ts=<seconds since 2001-01-01, six decimals>".
    QString avatarUrlForPlayer(qint64 playerID) const;
    void getListCountryPlayer(
        std::function<void(const std::optional<QList<ListCountryPtr>>&, const ErrorPtr&)> completion);
    // Sends the position once per session; without the authorisation, latitude and longitude 0.
    void sendLocation(bool mayAsk);
    void sendDefaultLocation();
    bool positionSent() const { return m_positionSent; }
    void receivedPlayerEvent(const Notification& notification);
    void playerInfoChanged(const Notification& notification);

    // A copy of the cache, by player id written in decimal.
    QHash<QString, QVPlayerLightPtr> players() const;
    const std::optional<QList<QVPlayerLightPtr>>& facebookSuggestions() const {
        return m_facebookSuggestions;
    }
    const std::optional<QList<ListCountryPtr>>& playersByCountry() const { return m_playersByCountry; }
    // The kept list in a new order, made by the players-by-country screen.
    void setPlayersByCountry(std::optional<QList<ListCountryPtr>> list) {
        m_playersByCountry = std::move(list);
    }
    qint32 playersByCountrySortType() const { return m_playersByCountrySortType; }
    void setPlayersByCountrySortType(qint32 v) { m_playersByCountrySortType = v; }
    LocationProvider& locationManager() const { return m_location; }

private:
    void locationsUpdated(const QList<LocationProvider::Position>& positions);
    void locationFailed();
    void friendConnected(qint64 playerID, bool connected, const QString& message);

    SessionCore& m_core;
    LocationProvider& m_location;
    QHash<QString, QVPlayerLightPtr> m_players;
    mutable QRecursiveMutex m_playersLock;
    std::optional<QList<QVPlayerLightPtr>> m_facebookSuggestions;
    std::optional<QList<ListCountryPtr>> m_playersByCountry;
    qint32 m_playersByCountrySortType = 0;
    bool m_positionSent = false;
    bool m_playersLoading = false;
};

} // namespace qv
