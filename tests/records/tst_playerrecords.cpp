/*
 * Checks how player records are read from JSON dictionaries, copied between record types, sorted,
 * and kept in step through the shared notification centre. A record built from a dictionary stores
 * its fields silently and then listens for connection changes of its own playerID. Observed
 * setters and the copying factories post what they store, which is how a change to one record
 * reaches the others of the same player. Recorders catch those posts, so they must exist before
 * the step they measure. Badge and ordering tests also need the current player's ID, because an
 * invitation counts only when somebody else created it.
 */
#include "SessionRecordsFixture.h"

#include "records/PlayerNotifications.h"
#include "records/PlayerSerieStatus.h"
#include "records/QVPlayerLight.h"
#include "records/QVQuaPlayer.h"
#include "records/SearchResult.h"

#include <QtTest>

#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

// Takes the same path as production reading, so a record made here also registers its connection
// observer. Keep the returned pointer for as long as the record has to follow changes.
QVPlayerLightPtr light(const char* dictionary) {
    return QVPlayerLight::playerWithDictionary(qv::test::json(dictionary));
}

// A record without a pseudo shows up as "?", which keeps the list as long as the input and makes a
// missing name visible in a failed comparison.
QStringList pseudos(const QList<QVPlayerLightPtr>& players) {
    QStringList names;
    for (const auto& p : players)
        names << p->pseudo().value_or("?");
    return names;
}

// The default centre is shared by the whole process, so the count is only meaningful against a
// value taken earlier in the same test.
int connectionObservers() {
    return NotificationCenter::defaultCenter().observerCount(kNotifPlayerConnectionStatusChanged);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like another with _data appended
// supplies its rows. A failed QCOMPARE or QVERIFY returns from the slot at once, so later checks
// in that slot do not run.
class TestPlayerRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installConventions(); }

    void lightRecordReading() {
        const auto p =
            light(R"({"playerID": 9007199254740993, "pseudo": "bob", "avatar": true, "connected": "1",
                                  "relationMask": 3, "requestMessage": "hello",
                                  "trainingPartnerStatus": {"challengeID": 8, "challengeStatus": 1, "creatorID": 4,
                                                            "dealSettings": {"mode": "TrainingModeByTheme"}}})");
        // The ID is 2^53 + 1, which a double cannot hold: read through one it would become
        // 9007199254740992. The test passes only if the integer is kept exact from the JSON text
        // onwards.
        QCOMPARE(p->playerID(), Q_INT64_C(9007199254740993));
        // The two flags arrive in different forms, avatar as a JSON boolean and connected as the
        // text "1", and both have to read as true.
        QVERIFY(p->avatar() && p->connected());
        // Mask 3 is 1 + 2: bit 1 makes a follower and bit 2 a friend. Bit 4, the pending request,
        // is not set.
        QVERIFY(p->isFollower() && p->isFriend() && !p->pendingFriendShip());
        QCOMPARE(p->requestMessage().value_or(""), QStringLiteral("hello"));
        QCOMPARE(p->trainingPartnerStatus()->challengeCreatorID(), 4);
        QCOMPARE(p->trainingPartnerStatus()->dealSettings()->selectedMode(),
                 QStringLiteral("TrainingModeByTheme"));
        QCOMPARE(p->description(), QStringLiteral("9007199254740993 - bob"));
        // Equality rests on the playerID alone, as the other record has no pseudo or flags. The
        // second ID is one lower and would compare equal if either side had passed through a
        // double.
        QVERIFY(p->isEqual(*light(R"({"playerID": 9007199254740993})")));
        QVERIFY(!p->isEqual(*light(R"({"playerID": 9007199254740992})")));
    }

    void lightCountry_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("country");
        QTest::newRow("own key") << R"({"countryCode": "DE", "profile": {"countryCode": "FR"}})"
                                 << "DE";
        QTest::newRow("from the profile") << R"({"profile": {"countryCode": "FR"}})"
                                          << "FR";
        QTest::newRow("null own key") << R"({"countryCode": null, "profile": {"countryCode": "FR"}})"
                                      << "FR";
        QTest::newRow("neither") << R"({"profile": {}})"
                                 << "<none>";
    }

    void lightCountry() {
        QFETCH(QString, dictionary);
        QFETCH(QString, country);
        QCOMPARE(QVPlayerLight::playerWithDictionary(parse(dictionary))->countryCode().value_or("<none>"),
                 country);
    }

    void relationMasks() {
        // 20 is 16 + 4: bit 4 marks a pending request and bit 16 says that this side sent it. With
        // 4 alone the request is pending but was received.
        const auto sent = light(R"({"relationMask": 20})");
        QVERIFY(sent->pendingFriendShip() && sent->isRequestingFriendShip() && !sent->isFriend());
        const auto received = light(R"({"relationMask": 4})");
        QVERIFY(received->pendingFriendShip() && !received->isRequestingFriendShip());
        QVERIFY(light(R"({"relationMask": 8})")->isBlocked());

        // The static helpers take the mask as a number. In two's complement -2 has bit 2 set and
        // -4 has bit 4 set, yet both must answer false, so a negative mask cannot simply be tested
        // bit by bit.
        QVERIFY(QVQuaPlayer::isFriend(2));
        QVERIFY(!QVQuaPlayer::isFriend(-2));
        QVERIFY(!QVQuaPlayer::pendingFriendShip(-4));
        QVERIFY(QVQuaPlayer::isRequestingFriendShip(20));
        const auto q = QVQuaPlayer::playerWithDictionary(
            qv::test::json(R"({"relationMask": 2, "relationMaskOther": 8})"));
        // The two masks are read separately. Bit 8 in relationMaskOther means the other player has
        // blocked this one, and it must not make isBlocked() true, which looks at bit 8 of
        // relationMask.
        QVERIFY(q->isFriend() && q->hasBlockedMe() && !q->isBlocked());
    }

    // Rows are seen from player 7. A challenge under way (status 1 or 2) gives a badge whoever
    // created it, an invitation (status 0) only if its creatorID is not 7. A challengeID of -1
    // means no challenge, whatever its status says.
    void perPairBadge_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("badge");
        QTest::newRow("none") << "" << false;
        QTest::newRow("no challenge") << R"({"challengeID": -1, "challengeStatus": 1})" << false;
        QTest::newRow("under way 1") << R"({"challengeID": 3, "challengeStatus": 1, "creatorID": 7})" << true;
        QTest::newRow("under way 2") << R"({"challengeID": 3, "challengeStatus": 2, "creatorID": 7})" << true;
        QTest::newRow("invitation sent")
            << R"({"challengeID": 3, "challengeStatus": 0, "creatorID": 7})" << false;
        QTest::newRow("invitation received")
            << R"({"challengeID": 3, "challengeStatus": 0, "creatorID": 9})" << true;
        QTest::newRow("other status")
            << R"({"challengeID": 3, "challengeStatus": 3, "creatorID": 9})" << false;
    }

    void perPairBadge() {
        QFETCH(QString, status);
        QFETCH(bool, badge);
        // The current player has to be set before the badge is asked for, since the creatorID is
        // compared with it: creator 7 is an invitation sent, creator 9 one received.
        RecordingSession hooks;
        hooks.player = PlayerInfo::create();
        hooks.player->setPlayerID(7);
        QJsonObject d;
        // The "none" row leaves the key out altogether, so the badge is also asked of a record
        // that has no training status.
        if (!status.isEmpty())
            d.insert("trainingPartnerStatus", parse(status));
        QCOMPARE(QVPlayerLight::playerWithDictionary(d)->hasPerPairBadge(), badge);
        QCOMPARE(QVPlayerLight::playerWithDictionary(d)->numBadge(), badge ? 1 : 0);
        // Both record types must agree on the badge for the same dictionary, so a change to the
        // rule has to reach both.
        QCOMPARE(QVQuaPlayer::playerWithDictionary(d)->numBadge(false), badge ? 1 : 0);
    }

    void ordering() {
        RecordingSession hooks;
        hooks.player = PlayerInfo::create();
        hooks.player->setPlayerID(7);
        QList<QVPlayerLightPtr> players{
            light(R"({"pseudo": "B", "connected": true})"),
            light(R"({"pseudo": "A"})"),
            light(R"({"pseudo": "C", "relationMask": 4})"),
        };
        // C comes first for its pending request although it is not connected, B next because it is
        // connected, and A last. Sorting by pseudo alone would give A, B, C.
        std::stable_sort(players.begin(), players.end(), QVPlayerLight::lessThan);
        QCOMPARE(pseudos(players), (QStringList{"C", "B", "A"}));

        // The input is arranged so that no group is already in place. "Bob" and "alice" show that
        // case is ignored, because a plain character comparison would put the capital B first.
        // "xav" sent its request and "Wil" received one, and both rank as pending.
        players = {
            light(R"({"pseudo": "zed", "connected": true})"),
            light(R"({"pseudo": "Bob", "connected": true})"),
            light(R"({"pseudo": "alice", "connected": true})"),
            light(R"({"pseudo": "Yan", "trainingPartnerStatus": {"challengeID": 1, "challengeStatus": 2}})"),
            light(R"({"pseudo": "xav", "relationMask": 20})"),
            light(R"({"pseudo": "Wil", "relationMask": 4, "connected": false})"),
        };
        std::stable_sort(players.begin(), players.end(), QVPlayerLight::lessThan);
        // Pending first (by pseudo only), then the badge, then connected players by pseudo.
        QCOMPARE(pseudos(players), (QStringList{"Wil", "xav", "Yan", "alice", "Bob", "zed"}));
    }

    void connectionFollowsTheOtherRecordsOfOnePlayer() {
        const auto first = light(R"({"playerID": 42, "connected": false})");
        const auto second = QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"playerID": 42})"));
        const auto stranger = light(R"({"playerID": 43, "connected": false})");
        const auto connectedQua =
            QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"playerID": 42, "connected": true})"));
        // Reading connectedQua as online has not reached the other records of player 42, because
        // reading posts nothing. The change spreads only when the copy below is made.
        QVERIFY(!first->connected() && !second->connected());

        // Both recorders start after the records are read and just before the copy, so the counts
        // below belong to the copy alone.
        NotificationRecorder changed(kNotifPlayerChanged);
        NotificationRecorder status(kNotifPlayerConnectionStatusChanged);
        const auto copy = QVPlayerLight::playerWithQuaPlayer(*connectedQua);
        QVERIFY(first->connected() && second->connected() && copy->connected());
        QVERIFY(!stranger->connected());
        // One post is enough for all followers. They take over the value without posting again,
        // otherwise every record of the player would add its own echo here and to the changed
        // posts.
        QCOMPARE(status.posts.size(), 1);
        // The status post names no sender and identifies the player by the playerID in its
        // userInfo, which is what lets record 43 ignore it.
        QCOMPARE(status.posts.first().sender, nullptr);
        QCOMPARE(status.posts.first().userInfo.value("playerID").toLongLong(), 42);
        QCOMPARE(status.posts.first().userInfo.value("connected").toBool(), true);
        // Connection and relation mask; no training status to announce.
        QCOMPARE(changed.posts.size(), 3);
        // The order of the three posts is part of the check: connection, relation mask, then
        // training status. The last is posted even though there is no status, and a null value is
        // expressed by leaving its key out.
        QVERIFY(changed.posts.at(0).userInfo.contains("connected"));
        QVERIFY(changed.posts.at(1).userInfo.contains("relationMask"));
        QVERIFY(!changed.posts.at(2).userInfo.contains("perPairTrainingItem"));
        QCOMPARE(changed.posts.at(0).sender, copy.get());
        QCOMPARE(changed.posts.at(0).userInfo.value("playerLight").value<QVPlayerLightPtr>(), copy);

        // A record made with create() announces but does not follow.
        const auto made = QVPlayerLight::create();
        made->setPlayerID(42);
        // A plain setter takes the same route as the factory: first posts the change and second,
        // holding the same playerID, follows it back to offline.
        first->setConnected(false);
        QVERIFY(!second->connected());
        QVERIFY(!made->connected());
    }

    void factoriesAnnounceTheirValues() {
        RecordingSession hooks;
        NotificationRecorder changed(kNotifPlayerChanged);
        NotificationRecorder status(kNotifPlayerConnectionStatusChanged);
        const auto result = SearchResult::fromDictionary(qv::test::json(
            R"({"playerID": 5, "pseudo": "x", "connected": true, "relationMask": 2, "country": "IT"})"));
        const auto fromSearch = QVPlayerLight::playerWithSearchResult(*result);
        // A search result leads to two posts, the connection and then the relation mask. A copy of
        // a QVQuaPlayer makes three, because it also passes on a training status.
        QCOMPARE(changed.posts.size(), 2);
        QCOMPARE(status.posts.size(), 1);
        QCOMPARE(fromSearch->countryCode().value_or(""), QStringLiteral("IT"));
        QCOMPARE(changed.posts.at(1).userInfo.value("relationMask").toULongLong(), quint64(2));

        hooks.player = PlayerInfo::playerInfoFromDictionary(qv::test::json(
            R"({"playerID": 7, "pseudo": "me", "profile": {"avatarPresent": true, "countryCode": "BE"}})"));
        const auto me = QVPlayerLight::playerWitPlayerInfo(*hooks.player);
        // The dictionary says nothing about being connected, so the factory itself marks the
        // current player as online. The avatar flag comes from avatarPresent in the profile.
        QVERIFY(me->connected() && me->avatar());
        QCOMPARE(me->countryCode().value_or(""), QStringLiteral("BE"));
        QCOMPARE(me->relationMask(), quint64(0));
        QVERIFY(!me->trainingPartnerStatus());
        // The total includes the two posts from the search result, so this factory has added two
        // of its own.
        QCOMPARE(changed.posts.size(), 4);
    }

    void observedSettersAndCleared() {
        const auto p = light(R"({"playerID": 3})");
        NotificationRecorder changed(kNotifPlayerChanged);
        auto status = std::make_shared<TrainingPartnerStatus>();
        // Each call posts once, including the one that clears the status. An observer has to read
        // a missing perPairTrainingItem as "now null", not as "unchanged", and finds the player
        // through playerID.
        p->setTrainingPartnerStatus(status);
        p->setTrainingPartnerStatus(nullptr);
        QCOMPARE(changed.posts.size(), 2);
        QCOMPARE(changed.posts.at(0).userInfo.value("perPairTrainingItem").value<TrainingPartnerStatusPtr>(),
                 status);
        QVERIFY(!changed.posts.at(1).userInfo.contains("perPairTrainingItem"));
        QCOMPARE(changed.posts.at(1).userInfo.value("playerID").toLongLong(), 3);

        const auto q = QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"playerID": 4})"));
        q->setNumUnreadMessage(6);
        // The dictionary held no duel history, yet setting null still posts. Observers may
        // therefore be told of a value that has not changed.
        q->setDuelHistory(nullptr);
        const auto history = DuelHistory::fromDictionnary({});
        q->setDuelHistory(history);
        // The recorder has run since the start, so posts 0 and 1 belong to p, and posts 2, 3 and 4
        // to the unread count, the null history and the real history of q.
        QCOMPARE(changed.posts.size(), 5);
        QCOMPARE(changed.posts.at(4).userInfo.value("duelHistory").value<DuelHistoryPtr>(), history);
        const QVariantMap unread = changed.posts.at(2).userInfo;
        QCOMPARE(unread.value("numUnreadMessage").toLongLong(), 6);
        QCOMPARE(unread.value("player").value<QVQuaPlayerPtr>(), q);
        QCOMPARE(changed.posts.at(2).sender, q.get());
        QVERIFY(!changed.posts.at(3).userInfo.contains("duelHistory"));
    }

    // Both dictionaries hold values whose setters or factories do post. Reading has to store them
    // directly, or loading a list of players would send a burst of posts and disturb records
    // already in use.
    void nothingIsPostedWhileReading() {
        NotificationRecorder changed(kNotifPlayerChanged);
        NotificationRecorder status(kNotifPlayerConnectionStatusChanged);
        const auto p = light(R"({"playerID": 1, "connected": true, "relationMask": 2,
                                  "trainingPartnerStatus": {"challengeID": 1}})");
        const auto q = QVQuaPlayer::playerWithDictionary(qv::test::json(
            R"({"playerID": 1, "connected": true, "nbMessageNotRead": 4, "relationMask": 2})"));
        QVERIFY(changed.posts.isEmpty() && status.posts.isEmpty());
        QCOMPARE(q->numUnreadMessage(), 4);
    }

    void destroyedRecordStopsObserving() {
        const int before = connectionObservers();
        {
            auto p = light(R"({"playerID": 77})");
            auto q = QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"playerID": 77})"));
            // Each record read from a dictionary adds one observer, and its destruction at the end
            // of the block has to take that observer away again.
            QCOMPARE(connectionObservers(), before + 2);
        }
        QCOMPARE(connectionObservers(), before);
        // Had the observers outlived the records this would touch freed memory.
        NotificationCenter::defaultCenter().post(kNotifPlayerConnectionStatusChanged, nullptr,
                                                 {{"playerID", qint64(77)}, {"connected", true}});

        // A record dropped by an observer called before it within the same post.
        QVPlayerLightPtr doomed = light(R"({"playerID": 78})");
        const auto dropper = NotificationCenter::defaultCenter().addObserver(
            kNotifPlayerConnectionStatusChanged, nullptr, [&doomed](const Notification&) { doomed.reset(); });
        // Observers now stand in the order first record, dropper, second record. After the swap
        // doomed holds the second record, and resetting later destroys the first, so the post
        // reaches the dropper while the observer of a record it destroys is still waiting its
        // turn.
        auto later = light(R"({"playerID": 78})");
        std::swap(doomed, later); // the dropper now runs before the observer of `doomed`
        later.reset();
        NotificationCenter::defaultCenter().post(kNotifPlayerConnectionStatusChanged, nullptr,
                                                 {{"playerID", qint64(78)}, {"connected", true}});
        QVERIFY(!doomed);
        // The dropper captures the local variable doomed by reference, so it has to go before this
        // slot returns; a later post would otherwise write to a dead variable.
        NotificationCenter::defaultCenter().removeObserver(dropper);
        QCOMPARE(connectionObservers(), before);
    }

    void fullRecordReading() {
        // The dictionary mixes plain values with odd ones on purpose: a number given as text,
        // empty strings, zero and negative dates, and a number where a text belongs. The checks
        // below tell which are converted and which count as absent.
        const auto q = QVQuaPlayer::playerWithDictionary(qv::test::json(R"({
            "playerID": 9007199254740993, "pseudo": "p", "avatar": true, "nbMessageNotRead": 2, "nbFriends": "3",
            "nbFollowers": 4, "nbDealPlayed": 5, "nbDuelWin": 6, "nbDuelLost": 7, "nbDuelDraw": 8,
            "serieBest": "S1", "serieBestRank": 9, "serieBestPeriodStart": 2500, "serieBestPeriodEnd": 1999,
            "dateLastMessage": 0, "conventionProfil": 11, "conventionValue": "01", "cardsConventionProfil": 2,
            "cardsConventionValue": "10", "messageOnlyFriend": true, "duelOnlyFriend": true, "duelsNotPublic": true,
            "teamName": "T", "teamID": "", "teamDivision": "D1", "teamRank": 3, "teamNbTeams": 12,
            "averagePerformanceIMP": 0.1, "averagePerformanceMP": 0.55, "averagePerformanceRank": 14,
            "averagePerformanceNbPlayers": 15, "quavindelPoints": 16, "quavindelPointsRank": 17,
            "quavindelPointsNbPlayers": 18,
            "serieStatus": {"serie": "S2", "rank": -1, "nbPlayerInSerie": 30, "result": 0.5, "trend": -1,
                            "nbTournamentPlayed": 4, "historic": "a-b;c"},
            "profile": {"sex": 2, "firstName": "", "town": "Nice", "countryCode": "", "birthdate": -1,
                        "dateCreation": 1500, "avatar": true},
            "federation": {"ID": "F", "shortName": 4}, "club": {"name": "C", "validated": 1},
            "duelHistory": {"player2": {"playerID": 9, "pseudo": "opp"}, "status": 1}})"));
        QCOMPARE(q->playerID(), Q_INT64_C(9007199254740993));
        QVERIFY(q->hasAvatar() && q->messageOnlyFriend() && q->duelOnlyFriend() && q->duelsNotPublic());
        QCOMPARE(q->numFriends(), 3);
        QCOMPARE(q->numPlayedDeals(), 5);
        QCOMPARE(q->nbDuelDraw(), 8);
        QCOMPARE(q->serieBestRank(), 9);
        // Dates arrive in milliseconds and are cut down to whole seconds, not rounded: 2500
        // becomes 2 s, and 1999 becomes 1 s, which reads back as 1000 ms.
        QCOMPARE(q->serieBestPeriodStart()->toSecsSinceEpoch(), 2);
        QCOMPARE(q->serieBestPeriodEnd()->toMSecsSinceEpoch(), 1000);
        // A date of 0 counts as no date, not as the start of 1970. The birth date follows the same
        // rule for -1 here and for 0 further down.
        QVERIFY(!q->dateLastMessage());
        QCOMPARE(q->conventionValue().value_or(""), QStringLiteral("01"));
        // An empty teamID means no team, even though a team name, division and rank are present.
        // Only the ID decides, as the "t1" record below shows.
        QVERIFY(!q->hasATeam());
        // The average is kept as a float, so 0.1 comes back as the widened 0.1f and not as the
        // double 0.1. Comparing with plain 0.1 would fail.
        QCOMPARE(q->averagePerformanceIMP(), double(0.1f));
        QCOMPARE(q->quavindelPointsNbPlayers(), 18);
        QCOMPARE(q->serieStatus()->rank(), -1);
        QCOMPARE(q->serieStatus()->trend(), -1);
        QCOMPARE(q->serieStatus()->history(), QStringLiteral("a-b;c"));
        QCOMPARE(q->serieStatus()->result(), 0.5f);
        // An empty first name becomes absent, while an empty country code turns into the
        // placeholder "00". The light copy at the end takes over that "00" from the profile.
        QVERIFY(!q->profile()->firstName());
        QCOMPARE(q->profile()->countryCode(), QStringLiteral("00"));
        QVERIFY(!q->profile()->birthDate());
        QCOMPARE(q->profile()->accountCreationDate()->toSecsSinceEpoch(), 1);
        QVERIFY(q->profile()->hasPhoto());
        QCOMPARE(q->federation()->ID().value_or(""), QStringLiteral("F"));
        // The number 4 is not turned into text, so shortName stays absent. The other direction is
        // more lenient: "3" was accepted for nbFriends, and 1 for validated.
        QVERIFY(!q->federation()->shortName());
        QVERIFY(q->club()->validated());
        QVERIFY(!q->dirty());
        QCOMPARE(q->duelHistory()->player2()->pseudo().value_or(""), QStringLiteral("opp"));
        // A duel status of 9 is outside the accepted values and falls back to 0 instead of being
        // passed on.
        QCOMPARE(QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"duelHistory": {"status": 9}})"))
                     ->duelHistory()
                     ->statusType(),
                 0);
        QVERIFY(QVQuaPlayer::playerWithDictionary(qv::test::json(R"({"teamID": "t1"})"))->hasATeam());
        QVERIFY(!Profile::profileWithDictionary(qv::test::json(R"({"birthdate": 0})"))->birthDate());

        const auto copy = QVPlayerLight::playerWithQuaPlayer(*q);
        QCOMPARE(copy->countryCode().value_or(""), QStringLiteral("00"));
        QVERIFY(copy->avatar());
    }

    void serieStatusPair() {
        const auto player = light(R"({"playerID": 12})");
        const auto status = SeriesStatus::statusWithDictionary(qv::test::json(R"({"serie": "S4"})"));
        const auto pair = PlayerSerieStatus::initWithPlayer(player, status);
        QCOMPARE(pair->player()->playerID(), 12);
        QCOMPARE(pair->serieStatus()->serie().value_or(""), QStringLiteral("S4"));
        // An empty dictionary still gives a usable status whose history is an empty text, unlike
        // serie, which is optional.
        QCOMPARE(SeriesStatus::statusWithDictionary({})->history(), QString());
    }
};

// No GUI application is created, so these tests run without a display. The class is declared in a
// .cpp, so the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestPlayerRecords)
#include "tst_playerrecords.moc"
