/*
 * Checks how the players cache of a QVCore follows server answers and posted events, and which
 * notifications, notices and stored settings result. Most tests sign in first, often with four
 * linked players, and only then create a Recorder, so the notifications of the sign-in itself stay
 * out of its lists. Player events are posted straight to the notification center, which delivers
 * them before the post returns; whatever needs a server answer is waited for. The position of the
 * user has a test class of its own, with a location source the test drives by hand.
 */
#include "ManualClock.h"
#include "SessionFixture.h"

#include "events/EventNotifications.h"
#include "model/ConventionManager.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

using namespace qv;
using namespace qv::test;

namespace {

// Builds one linked player as the server sends it. The avatar flag is set for all of them, which
// friendConnected() relies on when it expects a notice with an avatar.
QJsonObject player(qint64 id, const QString& pseudo, qint64 mask, bool connected = false) {
    return QJsonObject{{"playerID", id},
                       {"pseudo", pseudo},
                       {"relationMask", mask},
                       {"connected", connected},
                       {"avatar", true}};
}

// The notifications of the players cache, in order of arrival: those the session posts, not those
// of the player records.
class Recorder : public QObject {
public:
    // Both lists grow together, so an index names the same notification in each. Clearing just one
    // of them, as friendConnected() does, ends that match.
    QStringList names;
    QList<QVariantMap> infos;
    // Connection changes are watched only on request, so tests that compare the full list of names
    // are not disturbed by them.
    explicit Recorder(const QVCore* core, bool connectionStatus = false) {
        QStringList watched{kNotifFriendsListChanged, kNotifFriendsBadgeNeedUpdate, kNotifPlayerChanged,
                            kNotifSuggestionsMayHaveChanged};
        if (connectionStatus)
            watched << kNotifPlayerConnectionStatusChanged;
        for (const QString& name : watched)
            NotificationCenter::defaultCenter().addObserver(name, this, [this, core](const Notification& n) {
                // The same notification name is used by the player records, so the sender decides:
                // only those sent by the core are kept.
                if (n.name == kNotifPlayerChanged && n.sender != core)
                    return;
                names << n.name;
                infos << n.userInfo;
            });
    }
};

} // namespace

class TestQVCorePlayers : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;

    // Signed in with a friend (1), a followed player (2), a request received (3), a request sent (4).
    void signInWithLinks() {
        // The masks are bits: 2 is a friend, 1 a followed player and 4 a pending friendship.
        // Adding 16 marks the request as sent by the user, so dan carries 4 | 16 = 20. Only Zoe is
        // connected.
        f->routes->setLinkedPlayers(QJsonArray{player(1, "Zoe", 2, true), player(2, "bob", 1),
                                               player(3, "Carl", 4), player(4, "dan", 4 | 16)});
        QVERIFY(f->signIn()->success);
        // The sign-in completes before the linked players are loaded, so the cache must be waited
        // for.
        QTRY_COMPARE_WITH_TIMEOUT(f->core->players().players().size(), 4, 5000);
    }
    // Takes the place of the event channel. Effects that need no request can be checked on the
    // next line.
    void postPlayerEvent(const QVariantMap& info) {
        NotificationCenter::defaultCenter().post(kNotifPlayerEventReceived, nullptr, info);
    }
    // Keeps the order of the list, so a comparison checks sorting as well as content.
    static QList<qint64> ids(const QList<QVPlayerLightPtr>& list) {
        QList<qint64> out;
        for (const auto& p : list)
            out << p->playerID();
        return out;
    }

private Q_SLOTS:
    void init() {
        // A new fixture for each row and test, since the tests change links and connection states
        // in the cache.
        f = std::make_unique<SessionFixture>();
        QVERIFY(f->start());
    }
    void cleanup() { f.reset(); }

    void playersByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("friends") << 0 << QList<qint64>{1};
        QTest::newRow("followed") << 1 << QList<qint64>{2};
        // Pending friendships come first in every list.
        QTest::newRow("pending") << 2 << QList<qint64>{3, 4};
        // Carl's received request comes ahead of Zoe, the friend; dan's is left out because it was
        // sent, not received.
        QTest::newRow("friends and received") << 3 << QList<qint64>{3, 1};
        // Kinds outside 0 to 3 give an empty list, below the range as well as above it.
        QTest::newRow("4") << 4 << QList<qint64>{};
        QTest::newRow("-1") << -1 << QList<qint64>{};
    }
    void playersByKind() {
        QFETCH(int, kind);
        QFETCH(QList<qint64>, expected);
        signInWithLinks();
        QCOMPARE(ids(f->core->players().getPlayersWithType(kind)), expected);
        // Zoe is the one friend who is online. Of the two pending requests only Carl's counts,
        // since dan's waits for an answer from the other side. A followed player passes
        // isFriendOrFollowed(), a pending one does not.
        QCOMPARE(f->core->players().numConnectedFriends(), qint64(1));
        QCOMPARE(f->core->players().numberOfFriendRequest(), qint64(1));
        QVERIFY(f->core->players().isFriendOrFollowed(2));
        QVERIFY(!f->core->players().isFriendOrFollowed(3));
    }

    void failedFriendsListKeepsTheCache() {
        signInWithLinks();
        Recorder recorder(f->core.get());
        f->server.enqueueAnswer("player", "getLinkedPlayersLight",
                                ScriptedAnswer::exception("SERVER_ERROR", "x"));
        f->core->players().updateFriends();
        // The flag goes up inside the call and comes down when the answer is in. It is the only
        // sign of the end here, as a failed load posts none of the watched notifications.
        QVERIFY(f->core->players().playersLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!f->core->players().playersLoading(), 5000);
        QCOMPARE(f->core->players().players().size(), 4);
        QVERIFY(recorder.names.isEmpty());
    }

    void changeLinkToNothingRemoves() {
        signInWithLinks();
        // Summaries must exist before they can be marked dirty; empty ones will do.
        f->core->summaries().setDuels(DuelSummary::fromDictionary({}));
        f->core->summaries().setDuelsFriends(DuelSummary::fromDictionary({}));
        Recorder recorder(f->core.get());
        // The ID arrives as a string here and as a number in changeLinkLoadsThePlayer(); both must
        // be understood. A mask of 0 means no relation is left, so the player goes at once,
        // without a request.
        postPlayerEvent({{"type", "CHANGE_LINK"}, {"playerID", "1"}, {"linkMask", 0}});
        QVERIFY(!f->core->players().getPlayerWithID(1));
        QCOMPARE(recorder.names, (QStringList{kNotifFriendsListChanged, kNotifFriendsBadgeNeedUpdate,
                                              kNotifSuggestionsMayHaveChanged}));
        QVERIFY(f->core->summaries().duels()->dirty());
        QVERIFY(f->core->summaries().duelsFriends()->dirty());
    }

    void changeLinkLoadsThePlayer() {
        signInWithLinks();
        Recorder recorder(f->core.get());
        // Makes eve known to the server before the event, which carries only her ID and mask; the
        // rest has to be loaded.
        f->routes->setLinkedPlayers(QJsonArray{player(9, "eve", 2)});
        postPlayerEvent({{"type", "CHANGE_LINK"}, {"playerID", 9}, {"linkMask", 2}});
        QTRY_VERIFY_WITH_TIMEOUT(f->core->players().getPlayerWithID(9), 5000);
        // The suggestions are announced first, as that needs no answer from the server. The other
        // three follow once the player is loaded. In changeLinkToNothingRemoves(), where nothing
        // is loaded, the suggestions come last.
        QCOMPARE(recorder.names, (QStringList{kNotifSuggestionsMayHaveChanged, kNotifPlayerChanged,
                                              kNotifFriendsListChanged, kNotifFriendsBadgeNeedUpdate}));
        // Index 1 is the change of the player. It carries the full record as well as the light one
        // from the cache.
        const QVariantMap info = recorder.infos.at(1);
        QCOMPARE(info.value("playerID").toLongLong(), qint64(9));
        QCOMPARE(info.value("player").value<QVQuaPlayerPtr>()->pseudo(), std::optional<QString>("eve"));
        QVERIFY(info.value("playerLight").value<QVPlayerLightPtr>());
    }

    void failedLoadStillAnnounces() {
        signInWithLinks();
        Recorder recorder(f->core.get());
        f->server.enqueueAnswer("player", "getPlayer", ScriptedAnswer::exception("PLAYER_UNKNOWN", "x"));
        int calls = 0;
        f->core->players().loadPlayer(77, [&](const QVQuaPlayerPtr& p, const ErrorPtr& e) {
            ++calls;
            QVERIFY(!p);
            QVERIFY(e);
        });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        // Three notifications: a direct load does not announce suggestions, which the event does
        // on top. After a failure the first one holds the ID alone, so a receiver must be ready
        // for the player entries to be absent.
        QCOMPARE(recorder.names.size(), 3);
        QCOMPARE(recorder.infos.first().keys(), QStringList{"playerID"});
    }

    void requestRelation() {
        signInWithLinks();
        qint64 answered = 0;
        f->core->players().requestRelationWithPlayer(
            2, 0, QStringLiteral("bye"), [&](qint64 mask, const ErrorPtr&) { answered = mask + 100; });
        QTRY_COMPARE_WITH_TIMEOUT(answered, qint64(100), 5000);
        QVERIFY(!f->core->players().getPlayerWithID(2));
        QCOMPARE(f->server.requestsTo("player", "setLink").last().json().value("message").toString(), "bye");

        f->server.enqueueAnswer("player", "setLink", ScriptedAnswer::exception("PLAYER_LINK_INVALID", "x"));
        f->core->players().requestRelationWithPlayer(1, 0, std::nullopt,
                                                     [&](qint64 mask, const ErrorPtr&) { answered = mask; });
        // A refused change reports the mask as -1 and leaves the cached player in place, where the
        // accepted one above removed it.
        QTRY_COMPARE_WITH_TIMEOUT(answered, qint64(-1), 5000);
        QVERIFY(f->core->players().getPlayerWithID(1));
    }

    void friendConnected() {
        signInWithLinks();
        Recorder recorder(f->core.get(), true);
        // Not cached: only the connection status.
        postPlayerEvent({{"type", "FRIEND_CONNECTED"}, {"playerID", 50}, {"connected", true}, {"msg", "x"}});
        // A player outside the cache still has the status announced, but there is no record to
        // update and no notice to show.
        QCOMPARE(recorder.names, QStringList{kNotifPlayerConnectionStatusChanged});
        QCOMPARE(recorder.infos.first().value("playerID").toLongLong(), qint64(50));
        QVERIFY(f->shell.notices.isEmpty());

        // Only the names are cleared; the infos still start with those of player 50.
        recorder.names.clear();
        postPlayerEvent({{"type", "FRIEND_CONNECTED"},
                         {"playerID", 2},
                         {"connected", true},
                         {"msg", "bob is online <b>"}});
        // bob was loaded as offline, so the change comes from this event.
        QVERIFY(f->core->players().getPlayerWithID(2)->connected());
        QCOMPARE(recorder.names.first(), kNotifPlayerConnectionStatusChanged);
        QCOMPARE(recorder.names.count(kNotifFriendsListChanged), 1);
        QCOMPARE(f->shell.notices.size(), 1);
        const SessionShell::PlayerNotice notice = f->shell.notices.first();
        // The message becomes the title unchanged, with its "<b>" as plain characters. The part to
        // show in bold is the pseudo from the cache, not something read from the markup.
        QCOMPARE(notice.title, QStringLiteral("bob is online <b>"));
        QCOMPARE(notice.boldText, QStringLiteral("bob"));
        QCOMPARE(notice.playerID, qint64(2));
        QVERIFY(notice.hasAvatar);
        QVERIFY(!notice.showOnTable);
        // Runs what a tap on the notice would do: open the profile of the player it is about.
        notice.action();
        QCOMPARE(f->navigator.profiles, QList<qint64>{2});

        // Going offline: no banner.
        postPlayerEvent({{"type", "FRIEND_CONNECTED"}, {"playerID", 2}, {"connected", false}, {"msg", "x"}});
        QVERIFY(!f->core->players().getPlayerWithID(2)->connected());
        QCOMPARE(f->shell.notices.size(), 1);
    }

    void playersByCountry() {
        QVERIFY(f->signIn()->success);
        f->server.enqueueAnswer(
            "player", "getListCountryPlayer",
            ScriptedAnswer::data(QJsonObject{
                {"listCountryPlayer", QJsonArray{QJsonObject{{"countryCode", "GB"}, {"nbPlayers", 1}},
                                                 QJsonObject{{"countryCode", "00"}, {"nbPlayers", 2}},
                                                 QJsonObject{{"countryCode", "FRA"}, {"nbPlayers", 3}},
                                                 QJsonObject{{"countryCode", "DE"}, {"nbPlayers", 4}}}}}));
        // A value other than the default, so that the 0 at the end shows that loading the list
        // sets the sort type back.
        f->core->players().setPlayersByCountrySortType(2);
        int calls = 0;
        f->core->players().getListCountryPlayer([&](const auto&, const ErrorPtr&) { ++calls; });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        const auto list = f->core->players().playersByCountry();
        QVERIFY(list);
        // Two of the four entries are dropped: "00", which is no country, and "FRA", which has
        // three letters where two are expected. Of the rest DE leads although GB came first in the
        // answer, so the list has been sorted.
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->at(0)->countryCode(), std::optional<QString>("DE"));
        QCOMPARE(list->at(0)->displayName(), std::optional<QString>("Germany"));
        QCOMPARE(list->at(1)->countryCode(), std::optional<QString>("GB"));
        QCOMPARE(f->core->players().playersByCountrySortType(), 0);
    }

    void profileSaves() {
        QVERIFY(f->signIn()->success);
        // Records are compared by pointer: a failed save must leave this very object in place, a
        // successful one must put a new object there.
        const PlayerInfoPtr before = f->core->player();
        int calls = 0;
        f->server.enqueueAnswer("player", "setPlayerProfile", ScriptedAnswer::exception("SERVER_ERROR", "x"));
        f->core->players().setPlayerProfile(*PlayerProfile::fromDictionary({}),
                                            [&](const PlayerInfoPtr&, const ErrorPtr&) { ++calls; });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(f->core->player(), before);
        f->core->players().setPlayerAvatar(QByteArray("png"),
                                           [&](const PlayerInfoPtr&, const ErrorPtr&) { ++calls; });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 5000);
        QVERIFY(f->core->player());
        QVERIFY(f->core->player() != before);
    }

    // Answers carrying the player record update the player but leave the local convention choice
    // alone: the server's stored settings (5 and 1) may predate it.
    void playerRecordsKeepTheLocalConventions_data() {
        QTest::addColumn<QString>("road");
        QTest::newRow("profile save") << "profile";
        QTest::newRow("avatar save") << "avatar";
        QTest::newRow("player update event") << "event";
    }
    void playerRecordsKeepTheLocalConventions() {
        QFETCH(QString, road);
        QVERIFY(f->signIn()->success);
        const PlayerInfoPtr before = f->core->player();
        QVERIFY(before);
        // The paths lead nowhere on purpose: the test needs the chosen profile numbers, not the
        // convention files. The manager is installed after the sign-in, so the choice is newer
        // than anything the sign-in brought.
        auto manager = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                           QStringLiteral("/nonexistent/cards.json"));
        // 14 and 2 differ from the 5 and 1 in the record below, so an overwrite by the server's
        // values would show.
        manager->setBidsProfile(14);
        manager->setCardsProfile(2);
        ConventionManager::setShared(std::move(manager));
        // The settings are a JSON text inside the record, not a nested object. The new pseudo
        // shows that the record was taken over at all; without it, unchanged settings could also
        // mean that the answer was ignored.
        const QJsonObject record{{"playerID", before->playerID()},
                                 {"pseudo", "Renamed"},
                                 {"settings", "{\"convention\":5,\"conventionCards\":1}"}};
        int calls = 0;
        const auto done = [&](const PlayerInfoPtr&, const ErrorPtr&) { ++calls; };
        if (road == QLatin1String("profile")) {
            f->server.enqueueAnswer("player", "setPlayerProfile",
                                    ScriptedAnswer::data(QJsonObject{{"playerInfo", record}}));
            f->core->players().setPlayerProfile(*PlayerProfile::fromDictionary({}), done);
        } else if (road == QLatin1String("avatar")) {
            f->server.enqueueAnswer("player", "setPlayerAvatar",
                                    ScriptedAnswer::data(QJsonObject{{"playerInfo", record}}));
            f->core->players().setPlayerAvatar(QByteArray("png"), done);
        } else {
            NotificationCenter::defaultCenter().post(
                kNotifPlayerInfoChanged, nullptr,
                {{"playerInfo", QVariant::fromValue(PlayerInfo::playerInfoFromDictionary(record))}});
            // The event has no handler to call and has been delivered by the time the post
            // returns, so the count is set by hand to pass the wait all three roads share.
            calls = 1;
        }
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(f->core->player()->pseudo().value_or(QString()), QStringLiteral("Renamed"));
        QCOMPARE(f->core->player()->settings(), before->settings());
        QCOMPARE(ConventionManager::shared().getBidsProfile(), 14);
        QCOMPARE(ConventionManager::shared().getCardsProfile(), 2);
        // The shared manager is not part of the fixture and would otherwise stay for the next row.
        ConventionManager::setShared(nullptr);
    }

    void avatarUrl() {
        // Fixes the time for the ts value, which counts seconds from the start of 2001 in UTC and
        // is written with six decimals. One day and 1.5 seconds after that gives 86400 + 1.5 =
        // 86401.500000.
        ManualClock clock(QDateTime(QDate(2001, 1, 2), QTime(0, 0, 1, 500), Qt::UTC));
        QCOMPARE(
            f->core->players().avatarUrlForPlayer(42),
            QStringLiteral("http://%1/quavindel-player/42/avatar.jpg?ts=86401.500000").arg(f->server.host()));
    }

    // With the cache flag the disk comes first and a download is kept; without it the disk is
    // neither read nor written.
    void avatars() {
        // Red marks the copy on disk: the server's picture has another colour at the corner, so
        // one pixel tells where an image came from.
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        f->cache->cacheAvatar(red, 42);
        QImage got;
        int calls = 0;
        const auto keepImage = [&](const QImage& image, const ErrorPtr&) {
            got = image;
            ++calls;
        };
        f->core->players().getAvatarForPlayer(42, true, keepImage);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(got.pixelColor(0, 0), QColor(Qt::red));
        // The disk had the picture, so nothing was asked of the server. The test never signs in,
        // which keeps the request list free of other calls.
        QVERIFY(f->server.requests().isEmpty());

        f->core->players().getAvatarForPlayer(42, false, keepImage);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 5000);
        QVERIFY(got.pixelColor(0, 0) != QColor(Qt::red));
        // The download for the call without the flag has not replaced the red copy.
        QCOMPARE(f->cache->avatarForPlayer(42).pixelColor(0, 0), QColor(Qt::red));

        f->core->players().getAvatarForPlayer(43, false, keepImage);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 3, 5000);
        QVERIFY(f->cache->avatarForPlayer(43).isNull());
        f->core->players().getAvatarForPlayer(43, true, keepImage);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 4, 5000);
        QVERIFY(!got.isNull());
        QVERIFY(!f->cache->avatarForPlayer(43).isNull());
        // The first call was served from disk; the other three each went to the server, the last
        // one because 43 had not been kept before.
        QCOMPARE(f->server.requests().size(), 3);
    }
};

// The position of a user who allowed it: sent once per session.
class TestQVCoreLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allowedPositionSentOnce() {
        // Declared before the fixture that gets its address, so it is destroyed after it. This
        // class has no init(), as the fixture must be started with this source.
        AllowedLocation location;
        SessionFixture f;
        QVERIFY(f.start(&location));
        QVERIFY(f.signIn()->success);
        QCOMPARE(location.starts, 1);
        // The source runs but has no position yet, so nothing is sent. Without a source, a sign-in
        // sends a position at once.
        QVERIFY(!f.core->players().positionSent());
        int statusChanges = 0;
        QObject context;
        NotificationCenter::defaultCenter().addObserver(kNotifLocationStatusChanged, &context,
                                                        [&](const Notification&) { ++statusChanges; });
        // Two updates in a row, before any answer can arrive: only the first, 48.85, may go out,
        // so the second must be held back while the request is still running.
        Q_EMIT location.positionsUpdated({{48.85, 2.35}});
        Q_EMIT location.positionsUpdated({{40.0, 3.0}});
        QTRY_COMPARE_WITH_TIMEOUT(f.routes->locations().size(), 1, 5000);
        // Leaves time for a second request before the count is read again.
        QTest::qWait(100);
        QCOMPARE(f.routes->locations().size(), 1);
        QCOMPARE(f.routes->locations().first().latitude, 48.85);
        QCOMPARE(statusChanges, 1);
        QVERIFY(location.stops >= 1);
    }
};

// Written out because QTEST_MAIN runs a single class and there are two here. The application
// object comes first, as the network calls and timers need its event loop.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        TestQVCorePlayers players;
        // qExec() returns the number of failures. Joining them with |= keeps a failure of the
        // first class when the second passes; 2 and 1 give 3, so any value but 0 means failure and
        // is no exact count.
        status |= QTest::qExec(&players, argc, argv);
    }
    {
        TestQVCoreLocation location;
        status |= QTest::qExec(&location, argc, argv);
    }
    return status;
}

#include "tst_sessionplayers.moc"
