/*
 * Keeps the session's list of related players in step with the server and handles what hangs on
 * it: relations, online status, avatars, players by country and the position sent to the service.
 * Server answers and player events change the map of light records under m_playersLock, then
 * notifications tell the screens to read it again. Calls that touch session state carry a
 * SessionCore::Ref, so an answer that outlives its session changes nothing here, though the
 * caller's completion still runs. The location provider reports back through two connections made
 * in the constructor, and m_positionSent lets one position through per request.
 */
#include "session/SessionPlayers.h"

#include "calls/PlayerService.h"
#include "events/EventNotifications.h"
#include "model/LocaleText.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/QVLog.h"
#include "records/Navigator.h"
#include "records/PlayerNotifications.h"
#include "server/CoreServer.h"
#include "session/QVCache.h"
#include "session/SessionCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionShell.h"

#include <QMutexLocker>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

namespace qv {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kReferenceDate2001 = 978307200.0;

void post(const QString& name, const void* sender = nullptr, const QVariantMap& userInfo = {}) {
    NotificationCenter::defaultCenter().post(name, sender, userInfo);
}

} // namespace

SessionPlayers::SessionPlayers(SessionCore& core, LocationProvider& location)
    : m_core(core)
    , m_location(location) {
    // The session object is the context of both connections, so they end when it is destroyed.
    QObject::connect(
        &m_location, &LocationProvider::positionsUpdated, m_core.sessionObject(),
        [this](const QList<LocationProvider::Position>& positions) { locationsUpdated(positions); });
    QObject::connect(&m_location, &LocationProvider::failed, m_core.sessionObject(),
                     [this] { locationFailed(); });
}

// Brings the per-session state back to empty for the next session. The lock covers the map alone,
// the one field here that other methods guard with it.
void SessionPlayers::reset() {
    m_positionSent = false;
    {
        QMutexLocker locker(&m_playersLock);
        m_players = QHash<QString, QVPlayerLightPtr>();
        m_players.reserve(10);
    }
    m_playersLoading = false;
    m_facebookSuggestions.reset();
    m_playersByCountry.reset();
}

// ---- Players cache ----

QHash<QString, QVPlayerLightPtr> SessionPlayers::players() const {
    // The copy is cheap, as QHash shares its data until one side changes. The records are shared
    // too: a change made to a record through the copy shows in the map.
    QMutexLocker locker(&m_playersLock);
    return m_players;
}

void SessionPlayers::emptyPlayers() {
    QMutexLocker locker(&m_playersLock);
    m_players.clear();
}

// Replaces the whole list with the server's. On failure the old list stays and only the loading
// flag is lowered.
void SessionPlayers::updateFriends(bool unused) {
    Q_UNUSED(unused);
    m_playersLoading = true;
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .getLinkedPlayersLight(
            [this, self](const std::optional<QList<QVPlayerLightPtr>>& list, const ErrorPtr&) {
                if (!self)
                    return;
                if (list) {
                    // Gathered while the map is rebuilt and posted afterwards, so an observer that
                    // looks a player up finds the new record.
                    QList<qint64> cameBack;
                    {
                        QMutexLocker locker(&m_playersLock);
                        // The old map is kept for the comparison below. A player who was offline
                        // in it and is online in the new list is announced; one who was not in it
                        // at all, or who went offline, is covered by the list notice alone.
                        const QHash<QString, QVPlayerLightPtr> before = m_players;
                        m_players.clear();
                        for (const QVPlayerLightPtr& player : *list) {
                            if (!player)
                                continue;
                            const QString key = QString::number(player->playerID());
                            if (const QVPlayerLightPtr old = before.value(key);
                                old && !old->connected() && player->connected())
                                cameBack << player->playerID();
                            m_players.insert(key, player);
                        }
                    }
                    // Cleared first: the screens the notice refreshes read it to stop their spinners.
                    m_playersLoading = false;
                    // Records read elsewhere (a chat's participants) follow the list's news.
                    for (const qint64 playerID : cameBack)
                        post(kNotifPlayerConnectionStatusChanged, nullptr,
                             {{QStringLiteral("playerID"), playerID}, {QStringLiteral("connected"), true}});
                    post(kNotifFriendsListChanged);
                }
                m_playersLoading = false;
            });
}

void SessionPlayers::serverLost() {
    // Nothing tells who is online while the server cannot be reached.
    bool changed = false;
    // The loop runs over a copy, so the lock is not held while observers run and a change they
    // make to the map does not disturb it. The records are shared, so setConnected reaches the map
    // as well.
    for (const QVPlayerLightPtr& player : players()) {
        if (!player || !player->connected())
            continue;
        player->setConnected(false);
        post(kNotifPlayerConnectionStatusChanged, nullptr,
             {{QStringLiteral("playerID"), player->playerID()}, {QStringLiteral("connected"), false}});
        changed = true;
    }
    // One list notice serves however many players went offline; when nobody was online nothing is
    // posted.
    if (changed)
        post(kNotifFriendsListChanged);
}

QVPlayerLightPtr SessionPlayers::getPlayerWithID(qint64 playerID) const {
    QMutexLocker locker(&m_playersLock);
    // A player who is not in the map gives null.
    return m_players.value(QString::number(playerID));
}

// Fetches one full record and folds its light form into the map. The completion gets the server's
// answer whatever became of the session, while the map and the notices are touched only if it
// still lasts.
void SessionPlayers::loadPlayer(qint64 playerID,
                                std::function<void(const QVQuaPlayerPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .getPlayer(playerID,
                   [this, self, playerID, completion](const QVQuaPlayerPtr& player, const ErrorPtr& error) {
                       if (self) {
                           QMutexLocker locker(&m_playersLock);
                           // On failure the map keeps its record and the notice carries the ID
                           // alone, so observers must check for the "player" key.
                           QVariantMap userInfo{{QStringLiteral("playerID"), playerID}};
                           if (player) {
                               const QVPlayerLightPtr light = QVPlayerLight::playerWithQuaPlayer(*player);
                               // The fresh record replaces the old one; without a relation left (a
                               // block, a removal) the player leaves the list.
                               if (player->isFollower() || player->isFriend() || player->pendingFriendShip())
                                   m_players.insert(QString::number(playerID), light);
                               else
                                   m_players.remove(QString::number(playerID));
                               userInfo.insert(QStringLiteral("player"), QVariant::fromValue(player));
                               userInfo.insert(QStringLiteral("playerLight"), QVariant::fromValue(light));
                           }
                           post(kNotifPlayerChanged, self.object(), userInfo);
                           post(kNotifFriendsListChanged);
                           post(kNotifFriendsBadgeNeedUpdate);
                       }
                       if (completion)
                           completion(player, error);
                   });
}

// Types: 0 is friends, 1 is followers who are not friends, 2 is pending friendships, 3 is friends
// plus the pending ones not flagged isRequestingFriendShip. A pending record with that flag set is
// thus in 2 but not in 3. An unknown type gives an empty list.
QList<QVPlayerLightPtr> SessionPlayers::getPlayersWithType(qint32 type) const {
    const auto member = [type](const QVPlayerLight& p) {
        switch (type) {
        case 0:
            return p.isFriend();
        case 1:
            return p.isFollower() && !p.isFriend();
        case 2:
            return p.pendingFriendShip();
        case 3:
            return p.isFriend() || (p.pendingFriendShip() && !p.isRequestingFriendShip());
        default:
            return false;
        }
    };
    QList<QVPlayerLightPtr> list;
    {
        QMutexLocker locker(&m_playersLock);
        for (const QVPlayerLightPtr& player : m_players)
            if (member(*player))
                list.append(player);
    }
    // A hash has no useful order of its own, so the list is sorted here, after the lock is
    // released.
    std::stable_sort(list.begin(), list.end(), &QVPlayerLight::lessThan);
    return list;
}

qint64 SessionPlayers::numConnectedFriends() const {
    qint64 count = 0;
    for (const QVPlayerLightPtr& player : getPlayersWithType(0))
        if (player->connected())
            ++count;
    return count;
}

// Counts the pending friendships that do not carry the isRequestingFriendShip flag: of two pending
// records, one of them flagged, the result is 1.
qint64 SessionPlayers::numberOfFriendRequest() const {
    qint64 count = 0;
    for (const QVPlayerLightPtr& player : getPlayersWithType(2))
        if (!player->isRequestingFriendShip())
            ++count;
    return count;
}

bool SessionPlayers::isFriendOrFollowed(qint64 playerID) const {
    // Answers from the map alone: a player who is not in it counts as neither, without asking the
    // server.
    const QVPlayerLightPtr player = getPlayerWithID(playerID);
    return player && (player->isFriend() || player->isFollower());
}

// ---- Relations ----

void SessionPlayers::relationChangedWithPlayer(qint64 playerID, qint64 newMask) {
    // A mask other than 0 says only that a relation exists, so the record is read afresh and
    // loadPlayer updates the map and posts the list notices. A mask of 0 means none is left: the
    // player is removed at once, and the list notices go out only if he was there.
    if (newMask != 0) {
        loadPlayer(playerID, [](const QVQuaPlayerPtr&, const ErrorPtr&) {});
    } else {
        bool removed = false;
        {
            QMutexLocker locker(&m_playersLock);
            removed = m_players.remove(QString::number(playerID)) > 0;
        }
        if (removed) {
            post(kNotifFriendsListChanged);
            post(kNotifFriendsBadgeNeedUpdate);
        }
    }
    // Done for both cases, even when the player was not in the map, and without waiting for the
    // load to answer. Observers of the relation notice should take the new state from "mask", as
    // the map may still hold the old record.
    m_core.markDuelsDirty();
    post(kNotifSuggestionsMayHaveChanged);
    post(kNotifRelationChanged, nullptr,
         {{QStringLiteral("playerID"), playerID}, {QStringLiteral("mask"), newMask}});
}

void SessionPlayers::requestRelationWithPlayer(qint64 playerID, qint64 mask,
                                               const std::optional<QString>& message,
                                               std::function<void(qint64, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .setLinkWithPlayerID(playerID, mask, message,
                             [this, self, playerID, completion](qint64 answer, const ErrorPtr& error) {
                                 // An answer of -1 is not a mask and changes no relation; any
                                 // other value, 0 included, is applied as the new one. The
                                 // completion gets it in both cases.
                                 if (self && answer != -1)
                                     relationChangedWithPlayer(playerID, answer);
                                 if (completion)
                                     completion(answer, error);
                             });
}

void SessionPlayers::getSuggestedPlayers(
    std::function<void(const std::optional<QList<QVPlayerLightPtr>>&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .getSuggestedPlayers([self, completion = std::move(completion)](
                                 std::optional<QList<QVPlayerLightPtr>> players, const ErrorPtr& error) {
            // The server cannot tell which accounts are this user's: the ones he signed in with here
            // are never offered to him.
            if (players && self) {
                const QList<qint64> own = self->ownPlayerIDs();
                // Null entries pass this filter, so a completion must be ready to meet them.
                players->removeIf(
                    [&own](const QVPlayerLightPtr& p) { return p && own.contains(p->playerID()); });
            }
            if (completion)
                completion(players, error);
        });
}

// ---- Player events ----

void SessionPlayers::receivedPlayerEvent(const Notification& notification) {
    // Turns a player event into one of two updates and ignores other types. A value absent from
    // the user info reads as 0, false or an empty string.
    const QVariantMap& info = notification.userInfo;
    const QString type = info.value(QStringLiteral("type")).toString();
    const qint64 playerID = info.value(QStringLiteral("playerID")).toLongLong();
    if (type == QLatin1String("CHANGE_LINK")) {
        relationChangedWithPlayer(playerID, info.value(QStringLiteral("linkMask")).toInt());
    } else if (type == QLatin1String("FRIEND_CONNECTED")) {
        friendConnected(playerID, info.value(QStringLiteral("connected")).toBool(),
                        info.value(QStringLiteral("msg")).toString());
    }
}

void SessionPlayers::friendConnected(qint64 playerID, bool connected, const QString& message) {
    // Posted before the lookup, so holders of their own records hear of players who are not in
    // this list too.
    post(kNotifPlayerConnectionStatusChanged, nullptr,
         {{QStringLiteral("playerID"), playerID}, {QStringLiteral("connected"), connected}});
    const QVPlayerLightPtr player = getPlayerWithID(playerID);
    if (!player)
        return;
    // The record is shared with the map, so changing it in place is enough and nothing is inserted
    // again.
    player->setConnected(connected);
    post(kNotifFriendsListChanged);
    // Going offline refreshes the list but shows no banner.
    if (!connected)
        return;
    SessionShell* shell = m_core.shell();
    if (!shell)
        return;
    SessionShell::PlayerNotice notice;
    notice.title = message;
    const QString pseudo = player->pseudo().value_or(QString());
    // An empty string is contained in every message, hence the first test. The name is set bold
    // only where it really occurs in the text.
    if (!pseudo.isEmpty() && message.contains(pseudo))
        notice.boldText = pseudo;
    notice.playerID = playerID;
    notice.hasAvatar = player->avatar();
    // The banner can be clicked after the session object is gone, so the pointer is tested before
    // the core is used. The navigator is asked for at the click, not now.
    const QPointer<QObject> alive(m_core.sessionObject());
    notice.action = [alive, core = &m_core, playerID] {
        if (alive)
            if (Navigator* navigator = core->navigator())
                navigator->showCDV(playerID);
    };
    shell->showNotice(notice);
}

void SessionPlayers::playerInfoChanged(const Notification& notification) {
    // Without a "playerInfo" entry the value is null, and that null is what the session receives.
    m_core.setPlayerInfo(notification.userInfo.value(QStringLiteral("playerInfo")).value<PlayerInfoPtr>());
}

// ---- Profile and avatar ----

void SessionPlayers::setPlayerProfile(const PlayerProfile& profile,
                                      std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .setPlayerProfile(profile,
                          [this, self, completion](const PlayerInfoPtr& info, const ErrorPtr& error) {
                              // The session takes the record the server sent back, not the profile
                              // that was submitted; without one the current player info stays.
                              if (self && info)
                                  m_core.setPlayerInfo(info);
                              if (completion)
                                  completion(info, error);
                          });
}

void SessionPlayers::setPlayerAvatar(const QByteArray& image,
                                     std::function<void(const PlayerInfoPtr&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .setPlayerAvatarWithImage(image,
                                  [this, self, completion](const PlayerInfoPtr& info, const ErrorPtr& error) {
                                      // As for the profile, the server's returned record replaces
                                      // the session's player info, and a failed upload leaves it
                                      // unchanged.
                                      if (self && info)
                                          m_core.setPlayerInfo(info);
                                      if (completion)
                                          completion(info, error);
                                  });
}

QString SessionPlayers::avatarUrlForPlayer(qint64 playerID) const {
    const QString host = m_core.coreServer().server().host();
    // Plain http only for the local test server, as for every other call.
    const QString scheme =
        m_core.coreServer().protocolStr() == QLatin1String("http://") && CoreServer::isLoopbackHost(host)
            ? QStringLiteral("http://")
            : QStringLiteral("https://");
    // The time stamp makes the address differ as the clock moves, so a copy stored under an
    // earlier address does not match. At 978307260.5 seconds since 1970 it reads ts=60.500000.
    const double ts = Clock::nowSecs() - kReferenceDate2001;
    return scheme + host + QStringLiteral("/quavindel-player/") + QString::number(playerID) +
           QStringLiteral("/avatar.jpg?ts=") + QString::number(ts, 'f', 6);
}

void SessionPlayers::getAvatarForPlayer(qint64 playerID, bool cache,
                                        std::function<void(const QImage&, const ErrorPtr&)> completion) {
    const QUrl url(avatarUrlForPlayer(playerID));
    // Without the cache the picture store is not consulted and the request goes straight to the
    // server.
    if (!cache) {
        m_core.coreServer().getAvatarWithUrl(url, playerID, false, std::move(completion));
        return;
    }
    const QPointer<QObject> alive(m_core.sessionObject());
    SessionCore* core = &m_core;
    QVCache* pictures = &m_core.cache();
    // The store is read on a pool thread, so a slow read does not hold up the caller; the result
    // goes back to the main queue, where the completion and the server call belong.
    QThreadPool::globalInstance()->start([alive, core, pictures, playerID, url, completion] {
        const QImage image = pictures->avatarForPlayer(playerID);
        MainQueue::post(alive, [alive, core, image, playerID, url, completion] {
            // A null image is a miss and falls back to the server, this time with the third
            // argument true. The core is used only once the session object is known to be alive.
            if (!image.isNull()) {
                if (completion)
                    completion(image, nullptr);
            } else if (alive) {
                core->coreServer().getAvatarWithUrl(url, playerID, true, completion);
            }
        });
    });
}

// ---- Players by country ----

void SessionPlayers::getListCountryPlayer(
    std::function<void(const std::optional<QList<ListCountryPtr>>&, const ErrorPtr&)> completion) {
    const SessionCore::Ref self(m_core);
    PlayerService(m_core.coreServer())
        .getListCountryPlayer([this, self, completion](const std::optional<QList<ListCountryPtr>>& list,
                                                       const ErrorPtr& error) {
            // A finished session's answer is not stored, and its caller gets no list, even if the
            // server sent one.
            if (!self) {
                if (completion)
                    completion(std::nullopt, error);
                return;
            }
            if (list) {
                QList<ListCountryPtr> kept;
                for (const ListCountryPtr& entry : *list) {
                    // A null entry or one without a code gives an empty string and fails the
                    // length test with the rest: "FR" passes, while "FRA" and "00" are skipped.
                    const QString code = entry ? entry->countryCode().value_or(QString()) : QString();
                    if (code.size() != 2 || code == QLatin1String("00"))
                        continue;
                    // Entries without a localized name are left out. The sort below relies on
                    // this, as it reads every displayName without checking it.
                    const std::optional<QString> name = LocaleText::localizedCountryName(code);
                    if (!name)
                        continue;
                    entry->setDisplayName(name);
                    kept.append(entry);
                }
                std::stable_sort(kept.begin(), kept.end(),
                                 [](const ListCountryPtr& a, const ListCountryPtr& b) {
                                     return QString::compare(*a->displayName(), *b->displayName(),
                                                             Qt::CaseInsensitive) < 0;
                                 });
                // Set together with the list, so that the recorded sort type goes with the
                // alphabetical order just made.
                m_playersByCountrySortType = 0;
                m_playersByCountry = kept;
            } else {
                // A failure drops the list from an earlier call, so the completion gets none
                // instead of an old one.
                m_playersByCountry.reset();
            }
            if (completion)
                completion(m_playersByCountry, error);
        });
}

// ---- Position ----

void SessionPlayers::sendLocation(bool mayAsk) {
    QVLog::info(QStringLiteral("sendLocation"));
    const bool authorized = m_location.authorizationStatus() == LocationProvider::Authorization::authorized;
    // Without the user's leave the platform is never asked: the default position goes instead.
    if (!m_location.servicesEnabled() || (!mayAsk && !authorized)) {
        sendDefaultLocation();
        return;
    }
    // Lowered before the start, since locationsUpdated ignores positions while it is set.
    m_positionSent = false;
    m_location.startUpdating(mayAsk);
}

void SessionPlayers::sendDefaultLocation() {
    QVLog::info(QStringLiteral("sendDefaultLocation"));
    // Marks the request as answered, so a position that still comes in from an earlier start does
    // not replace the default.
    m_positionSent = true;
    PlayerService(m_core.coreServer()).setLocation({0, 0}, [](bool, const ErrorPtr&) {});
}

void SessionPlayers::locationsUpdated(const QList<LocationProvider::Position>& positions) {
    QVLog::info(QStringLiteral("didUpdateLocations"));
    // A provider may report several times before it stops; only the first report after
    // sendLocation is used.
    if (m_positionSent)
        return;
    m_positionSent = true;
    m_location.stopUpdating();
    post(kNotifLocationStatusChanged);
    // An empty report still ends the request and posts the status notice, but sends nothing. Of
    // several positions the first is sent, and the server's answer is ignored.
    if (!positions.isEmpty())
        PlayerService(m_core.coreServer())
            .setLocation({positions.first().latitude, positions.first().longitude},
                         [](bool, const ErrorPtr&) {});
}

void SessionPlayers::locationFailed() {
    // Only the status notice goes out. m_positionSent is left as it was, so a position that
    // arrives after a failure is still sent.
    post(kNotifLocationStatusChanged);
}

} // namespace qv
