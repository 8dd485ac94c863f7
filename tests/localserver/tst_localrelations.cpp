/*
 * Tests the relation masks two players hold towards each other, first on a bare store and then
 * through player calls to a local server that each test starts for itself. QtTest pairs each slot
 * with the slot of the same name ending in _data and runs it once per row, so fixture, accounts
 * and store are fresh for every row. The server tests follow one path: make accounts, sign clients
 * in, send calls, then compare the answer with the pushed event or with the server's own state.
 * Partner training challenges are covered here too, since a player's record carries them. Set-up
 * order matters: limits, lifetimes and observers are in place before the call they are meant to
 * affect.
 */
#include "LocalServerFixture.h"
#include "canned/SessionRoutes.h"
#include "services/LocalChallengeRoutes.h"
#include "services/LocalChatRoutes.h"
#include "services/LocalRankingRoutes.h"
#include "state/LocalGameStore.h"
#include "state/LocalRelationStore.h"

#include "events/EventNotifications.h"
#include "platform/NotificationCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using local::LocalRelationStore;
using RelationOutcome = LocalRelationStore::Outcome;

// Lets the outcome enum be a column of a test table, whose values are stored by meta type. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(LocalRelationStore::Outcome)

// The relations between players: the store's steps from both sides, and the player calls of the
// local server on it.
class TestLocalRelations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Steps "A4 B2": A asks for mask 4 towards B, then B for mask 2 towards A. The outcome is the
    // last step's; the masks are both sides' after all steps.
    void steps_data() {
        // Values streamed into a row must have exactly the column's type, which QtTest checks at
        // run time. That is why the masks are written 1ll and not 1: a plain int would not match a
        // qint64 column.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("limit");
        QTest::addColumn<RelationOutcome>("outcome");
        QTest::addColumn<qint64>("aToB");
        QTest::addColumn<qint64>("bToA");
        // Following is one-sided: bit 1 appears in A's mask alone and B's stays 0.
        QTest::newRow("follow") << "A1" << 10 << RelationOutcome::changed << 1ll << 0ll;
        QTest::newRow("stop following") << "A1 A0" << 10 << RelationOutcome::changed << 0ll << 0ll;
        // A request shows on both sides. B gets 4, and A gets 20, which is 4 + 16, so bit 16 tells
        // the asker's side from the asked one. A caller sends just the 4; the 16 is added by the
        // store.
        QTest::newRow("request") << "A4" << 10 << RelationOutcome::changed << 20ll << 4ll;
        // The mask asked for is the whole wanted state, not a bit to add: A5 is 1 + 4, and with
        // the asker's 16 it becomes 21. Sending A4 instead would not ask to keep the follow.
        QTest::newRow("request while following") << "A1 A5" << 10 << RelationOutcome::changed << 21ll << 4ll;
        // Asking for 0 withdraws the request from both sides, so B's 4 goes as well.
        QTest::newRow("cancel the own request") << "A4 A0" << 10 << RelationOutcome::changed << 0ll << 0ll;
        // Accepting is asking for 2 while holding a received request. The request bits 4 and 16
        // disappear and both sides end with 2.
        QTest::newRow("accept a received request") << "A4 B2" << 10 << RelationOutcome::changed << 2ll << 2ll;
        // The side that asked cannot accept for the other: the step is refused and the masks stay
        // 20 and 4.
        QTest::newRow("accept the own request") << "A4 A2" << 10 << RelationOutcome::notValid << 20ll << 4ll;
        QTest::newRow("refuse") << "A4 B0" << 10 << RelationOutcome::changed << 0ll << 0ll;
        // B accepts and follows at once with 3 = 2 + 1. When A ends it, the friend bit goes on
        // both sides, but B's follow is B's own and stays, hence 1.
        QTest::newRow("remove a friend") << "A4 B3 A0" << 10 << RelationOutcome::changed << 0ll << 1ll;
        QTest::newRow("friends without a request") << "A2" << 10 << RelationOutcome::notValid << 0ll << 0ll;
        // Asking for 4 when A already holds 20 counts as no change, although the numbers differ,
        // because the request is already there.
        QTest::newRow("request again") << "A4 A4" << 10 << RelationOutcome::unchanged << 20ll << 4ll;
        // Before the last step A holds 2 and B holds 3. Blocking leaves A with 8 alone and clears
        // B's side fully, including the follow that merely ending the friendship would have kept.
        QTest::newRow("block ends both sides")
            << "B1 A4 B3 A8" << 10 << RelationOutcome::changed << 8ll << 0ll;
        // A blocked player may still block in return. The next two rows show that following and
        // requesting are refused to the same player.
        QTest::newRow("block back") << "B8 A8" << 10 << RelationOutcome::changed << 8ll << 8ll;
        QTest::newRow("blocked caller follows")
            << "B8 A1" << 10 << RelationOutcome::blockedByOther << 0ll << 8ll;
        QTest::newRow("blocked caller requests")
            << "B8 A4" << 10 << RelationOutcome::blockedByOther << 0ll << 8ll;
        QTest::newRow("unblock") << "A8 A0" << 10 << RelationOutcome::changed << 0ll << 0ll;
        // A blocker has to go back to 0 first, as in the row above; moving from 8 straight to a
        // follow is refused and the block stays.
        QTest::newRow("blocker follows") << "A8 A1" << 10 << RelationOutcome::notValid << 8ll << 0ll;
        // Bit 8 must come alone: 9 = 8 + 1 is refused as a whole, and neither the block nor the
        // follow is stored.
        QTest::newRow("block with other bits") << "A9" << 10 << RelationOutcome::notValid << 0ll << 0ll;
        QTest::newRow("unknown bit") << "A32" << 10 << RelationOutcome::notValid << 0ll << 0ll;
        QTest::newRow("negative") << "A-1" << 10 << RelationOutcome::notValid << 0ll << 0ll;
        QTest::newRow("request at the limit") << "A4" << 0 << RelationOutcome::tooMany << 0ll << 0ll;
        // The limit binds the accepting side too. The refused acceptance leaves the request
        // standing at 20 and 4, so it can still be answered later.
        QTest::newRow("accept at the limit") << "A4 B2" << 0 << RelationOutcome::tooMany << 20ll << 4ll;
    }
    void steps() {
        QFETCH(QString, steps);
        QFETCH(int, limit);
        QFETCH(RelationOutcome, outcome);
        QFETCH(qint64, aToB);
        QFETCH(qint64, bToA);
        LocalRelationStore store;
        constexpr qint64 a = 1;
        constexpr qint64 b = 2;
        const QStringList list = steps.split(u' ');
        RelationOutcome last = RelationOutcome::unchanged;
        // The address is compared, not the text: in "A4 A4" both steps are equal strings, and a
        // comparison by value would put the row's limit on the first one as well. Earlier steps
        // run with room for 10 so that "A4 B2" with limit 0 reaches its acceptance.
        for (const QString& step : list) {
            // The limit holds for the step the row is about.
            store.setLinkLimit(&step == &list.last() ? limit : 10);
            const bool fromA = step.startsWith(u'A');
            // The first letter chooses who acts, the rest is the mask: "B3" becomes a change from
            // b to a with 3, and "A-1" gives -1.
            last = store.change(fromA ? a : b, fromA ? b : a, step.mid(1).toLongLong(), QString());
        }
        QCOMPARE(last, outcome);
        QCOMPARE(store.mask(a, b), aToB);
        QCOMPARE(store.mask(b, a), bToA);
        // The block query has to agree with bit 8 of the same side's mask, so it is derived from
        // the expected mask instead of having a column of its own.
        QCOMPARE(store.blocks(a, b), (aToB & 8) != 0);
        // What is kept reads back the same.
        LocalRelationStore copy;
        // The copy starts empty, so its masks can come from the JSON alone. Refused steps are
        // covered too, as the comparison uses the state they left behind.
        copy.fromJson(store.toJson());
        QCOMPARE(copy.mask(a, b), aToB);
        QCOMPARE(copy.mask(b, a), bToA);
    }

    // Ann asks Bob to be friends over the local server: Bob's channel gets the change, his record
    // of Ann shows the request and its message, his accepting makes them friends, and all of it is
    // still there for a server started again on the same data file.
    void friendRequestOverTheServer() {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("local.json"));
        auto f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->start());
        // The data file is opened before the accounts are made, so that they and their relation
        // are written to it.
        QVERIFY(f->state().open(data));
        const qint64 annID = f->account("Ann", "pw")->playerID;
        const qint64 bobID = f->account("Bob", "pw")->playerID;
        const auto ann = f->client();
        const auto bob = f->client();
        QVERIFY(f->signIn(*ann, "Ann", "pw"));
        QVERIFY(f->signIn(*bob, "Bob", "pw"));
        // The observer's lambda writes into this list by reference, so it has to be removed before
        // the list goes out of scope.
        QList<QVariantMap> changes;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            kNotifPlayerEventReceived, &observer, [&](const Notification& n) { changes << n.userInfo; });
        // The channel has to be up before Ann's call, since the test waits for the event that call
        // pushes to Bob.
        f->startEvents(*bob, EventManager::Mode::webSocket);

        auto [sent, sendError] =
            f->call(*ann, APIService::player, "setLink",
                    QJsonObject{{"playerID", bobID}, {"mask", 4}, {"message", "<b>hi</b>"}});
        QVERIFY(!sendError);
        // Ann's answer carries her own side, 20. The event below carries Bob's side of the same
        // change, 4.
        QCOMPARE(sent->value("mask").toInteger(), 20);
        // The event arrives through the event loop, not with the answer to the call. The macro
        // keeps the loop running until the event is there, for five seconds at most.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
        QCOMPARE(changes.first().value("type").toString(), QStringLiteral("CHANGE_LINK"));
        QCOMPARE(changes.first().value("playerID").toLongLong(), annID);
        QCOMPARE(changes.first().value("linkMask").toLongLong(), 4);

        auto [record, recordError] =
            f->call(*bob, APIService::player, "getPlayer", QJsonObject{{"playerID", annID}});
        QVERIFY(!recordError);
        const QJsonObject player = record->value("player").toObject();
        // The record is written from the viewer's side: relationMask is Bob towards Ann,
        // relationMaskOther is Ann towards Bob. The message comes back with its tags as typed,
        // neither escaped nor stripped.
        QCOMPARE(player.value("relationMask").toInteger(), 4);
        QCOMPARE(player.value("relationMaskOther").toInteger(), 20);
        QCOMPARE(player.value("requestMessage").toString(), QStringLiteral("<b>hi</b>"));
        QCOMPARE(player.value("connected").toBool(), true);
        auto [linked, linkedError] =
            f->call(*bob, APIService::player, "getLinkedPlayersLight", QJsonObject{{"loadDuel", false}});
        QVERIFY(!linkedError);
        // An open request is enough to be listed as linked; the two are not friends yet at this
        // point.
        QCOMPARE(linked->value("results").toArray().size(), 1);
        QCOMPARE(linked->value("results").toArray().first().toObject().value("playerID").toInteger(), annID);

        auto [accepted, acceptError] =
            f->call(*bob, APIService::player, "setLink", QJsonObject{{"playerID", annID}, {"mask", 2}});
        QVERIFY(!acceptError);
        QCOMPARE(accepted->value("mask").toInteger(), 2);
        NotificationCenter::defaultCenter().removeObserver(&observer);
        ann->events->stop();
        bob->events->stop();

        // Started again on the data file.
        local::LocalServerState again;
        QVERIFY(again.open(data));
        QCOMPARE(again.relations().mask(annID, bobID), 2);
        QCOMPARE(again.relations().mask(bobID, annID), 2);
    }

    void refusedCalls_data() {
        QTest::addColumn<QString>("endPoint");
        // Account IDs are known only once the server has made the accounts, so 0 and 1 stand in
        // for them. Other values, such as -2 or 424242, are sent as they are.
        QTest::addColumn<qint64>("target"); // 0: the caller, 1: the other account
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<qint64>("code");
        QTest::newRow("unknown player") << "getPlayer" << 424242ll << 0ll << 10168ll;
        QTest::newRow("link to an unknown player") << "setLink" << 424242ll << 1ll << 10168ll;
        QTest::newRow("link to oneself") << "setLink" << 0ll << 1ll << 10170ll;
        QTest::newRow("link to the robot") << "setLink" << -2ll << 1ll << 10170ll;
        QTest::newRow("friend request to a robot of the roster") << "setLink" << 900001ll << 4ll << 10170ll;
        QTest::newRow("not allowed") << "setLink" << 1ll << 2ll << 10170ll;
        // This row and the next send the same call. The expected code alone decides which state is
        // prepared for them in the test body.
        QTest::newRow("blocked by the other") << "setLink" << 1ll << 4ll << 10169ll;
        QTest::newRow("too many") << "setLink" << 1ll << 4ll << 10171ll;
    }
    void refusedCalls() {
        QFETCH(QString, endPoint);
        QFETCH(qint64, target);
        QFETCH(qint64, mask);
        QFETCH(qint64, code);
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        // The block is put into the store directly, without a client for Bob. With 8 on his side,
        // Ann's request for 4 has to be answered with 10169.
        if (code == 10169)
            f.state().relations().change(bobID, annID, 8, QString());
        // Set after sign-in data exists but before the call: with room for 0 links, the first
        // request is already one too many.
        if (code == 10171)
            f.state().relations().setLinkLimit(0);
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        const qint64 id = target == 0 ? annID : target == 1 ? bobID : target;
        auto [answer, error] =
            f.call(*ann, APIService::player, endPoint, QJsonObject{{"playerID", id}, {"mask", mask}});
        QVERIFY(!answer);
        QVERIFY(error);
        QCOMPARE(error->code(), code);
    }

    // Nobody stands behind a player the rankings make up, so the server takes a friend request to
    // him at once, as an account accepting it: Ann hears of it as of any acceptance, and he is her
    // friend in her list, on his profile and in the search.
    void rankedPlayerTakesAFriendRequest_data() {
        QTest::addColumn<qint64>("playerID");
        QTest::addColumn<QString>("pseudo");
        QTest::newRow("points ranking") << local::kLocalGeneratedBase + 1 << "BramBridge1";
        QTest::newRow("series ranking") << 200000ll << "SerieS07Player1";
    }
    void rankedPlayerTakesAFriendRequest() {
        QFETCH(qint64, playerID);
        QFETCH(QString, pseudo);
        LocalServerFixture f;
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QList<QVariantMap> changes;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(
            kNotifPlayerEventReceived, &observer, [&](const Notification& n) { changes << n.userInfo; });
        f.startEvents(*ann, EventManager::Mode::webSocket);

        auto [sent, error] = f.call(*ann, APIService::player, "setLink",
                                    QJsonObject{{"playerID", playerID}, {"mask", 4}, {"message", "Hello"}});
        QVERIFY2(!error, qPrintable(error ? error->localizedDescription() : QString()));
        // The answer is already 2, where a request to an account gives 20: asking and accepting
        // happen within one call.
        QCOMPARE(sent->value("mask").toInteger(), 2);
        // A single event is expected, carrying the final mask 2, with no separate one for the
        // request.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 1, 5000);
        QCOMPARE(changes.first().value("type").toString(), QStringLiteral("CHANGE_LINK"));
        QCOMPARE(changes.first().value("playerID").toLongLong(), playerID);
        QCOMPARE(changes.first().value("linkMask").toLongLong(), 2);
        NotificationCenter::defaultCenter().removeObserver(&observer);
        ann->events->stop();
        QCOMPARE(f.state().relations().mask(playerID, annID), 2);

        // A failed call falls back to an empty object and so to an empty list, which the size
        // check reports before the first entry is read.
        const QJsonArray linked = f.call(*ann, APIService::player, "getLinkedPlayersLight")
                                      .first.value_or(QJsonObject())
                                      .value("results")
                                      .toArray();
        QCOMPARE(linked.size(), 1);
        QCOMPARE(linked.first().toObject().value("pseudo").toString(), pseudo);
        QCOMPARE(linked.first().toObject().value("relationMask").toInteger(), 2);
        const QJsonObject profile =
            f.call(*ann, APIService::player, "getPlayer", QJsonObject{{"playerID", playerID}})
                .first.value_or(QJsonObject())
                .value("player")
                .toObject();
        QCOMPARE(profile.value("relationMask").toInteger(), 2);
        // His count of friends includes Ann, although no client ever signs in as him.
        QCOMPARE(profile.value("nbFriends").toInteger(), 1);
        const QJsonArray found =
            f.call(*ann, APIService::player, "searchPlayer", QJsonObject{{"pattern", pseudo}, {"type", 2}})
                .first.value_or(QJsonObject())
                .value("results")
                .toArray();
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().toObject().value("relationMask").toInteger(), 2);

        // Ended like any friendship.
        auto [removed, removeError] =
            f.call(*ann, APIService::player, "setLink", QJsonObject{{"playerID", playerID}, {"mask", 0}});
        QVERIFY(!removeError);
        QCOMPARE(removed->value("mask").toInteger(), 0);
        QCOMPARE(f.state().relations().mask(playerID, annID), 0);
    }

    // Ann invites Bob to partner training; each side's record of the other carries the challenge
    // while it runs, and challengeID -1 when there is none, it was declined or it expired.
    void trainingPartnerStatus_data() {
        QTest::addColumn<bool>("invite");
        QTest::addColumn<qint64>("lifetime");
        QTest::addColumn<int>("response"); // -1: none, 0: declined, 1: accepted
        QTest::addColumn<bool>("play");
        QTest::addColumn<int>("status"); // -1: no challenge shown
        // Without an invitation the ID stays -1 and no later step uses it. A row that plays also
        // accepts first, since the steps run in the order invite, respond, play.
        QTest::newRow("none") << false << 60000ll << -1 << false << -1;
        QTest::newRow("pending") << true << 60000ll << -1 << false << 0;
        QTest::newRow("accepted") << true << 60000ll << 1 << false << 1;
        QTest::newRow("being played") << true << 60000ll << 1 << true << 2;
        QTest::newRow("declined") << true << 60000ll << 0 << false << -1;
        // A lifetime of 0 makes the challenge run out at once, so the test needs no waiting.
        QTest::newRow("expired") << true << 0ll << -1 << false << -1;
    }
    void trainingPartnerStatus() {
        QFETCH(bool, invite);
        QFETCH(qint64, lifetime);
        QFETCH(int, response);
        QFETCH(bool, play);
        QFETCH(int, status);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.local.challenges().setLifetime(lifetime);
        const qint64 annID = f.account("Ann", "pw")->playerID;
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        const auto ann = f.client();
        const auto bob = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // The criteria are sent as JSON text but come back in the record as an object. Comparing
        // objects at the end makes spacing and key order irrelevant.
        const QJsonObject settings{{"theme", "all"}, {"mode", "free"}};
        qint64 challengeID = -1;
        if (invite) {
            auto [created, error] =
                f.call(*ann, APIService::tournament, "createChallenge",
                       QJsonObject{{"categoryID", 4},
                                   {"partnerID", bobID},
                                   {"settings", QString::fromUtf8(QJsonDocument(settings).toJson())}});
            QVERIFY(!error);
            challengeID = created->value("challengeID").toInteger();
        }
        if (response >= 0)
            QVERIFY(!f.call(*bob, APIService::tournament, "setChallengeResponse",
                            QJsonObject{{"challengeID", challengeID}, {"response", response == 1}})
                         .second);
        if (play)
            QVERIFY(!f.call(*ann, APIService::tournament, "playTournamentTrainingPartner",
                            QJsonObject{{"challengeID", challengeID}})
                         .second);
        // Both directions are checked: Ann looks at Bob and Bob at Ann. Each must see the same
        // challenge, with Ann as its creator.
        for (const auto& [viewer, shown] : {std::pair{ann.get(), bobID}, std::pair{bob.get(), annID}}) {
            auto [answer, error] =
                f.call(*viewer, APIService::player, "getPlayer", QJsonObject{{"playerID", shown}});
            QVERIFY(!error);
            const QJsonObject training =
                answer->value("player").toObject().value("trainingPartnerStatus").toObject();
            if (status < 0) {
                // The default 0 makes an absent field fail: the record must really say -1. Below,
                // the status uses the default -1 for the same reason, as an absent status would
                // otherwise pass for 0, pending.
                QCOMPARE(training.value("challengeID").toInteger(0), -1);
                continue;
            }
            QCOMPARE(training.value("challengeID").toInteger(), challengeID);
            QCOMPARE(training.value("challengeStatus").toInteger(-1), status);
            QCOMPARE(training.value("creatorID").toInteger(), annID);
            QCOMPARE(training.value("dealSettings").toObject(), settings);
        }
    }

    // Ann invites Bob again and again: what the server keeps of the challenges done stays bounded,
    // and deal criteria beyond their bound are refused to her.
    void challengesHeld_data() {
        QTest::addColumn<qint64>("lifetime");
        QTest::addColumn<int>("response"); // -1: none, 0: declined, 1: accepted and played
        QTest::addColumn<qsizetype>("settingsSize");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qsizetype>("held");
        constexpr qsizetype bound = local::LocalChallengeRoutes::kMaxSettings;
        // Twelve rounds leave one challenge held; if done ones were never dropped, the count would
        // be 12. The casts give the values the exact type of their columns.
        QTest::newRow("declined") << 60000ll << 0 << qsizetype(2) << false << qsizetype(1);
        QTest::newRow("expired") << 0ll << -1 << qsizetype(2) << false << qsizetype(1);
        // The newest played one stays for its deal to be started again.
        QTest::newRow("played") << 60000ll << 1 << qsizetype(2) << false << qsizetype(2);
        QTest::newRow("criteria at the bound") << 60000ll << 0 << bound << false << qsizetype(1);
        // One character above the bound is refused, while the row before, exactly at the bound,
        // goes through. A refused invitation leaves nothing behind, hence 0 held.
        QTest::newRow("criteria beyond") << 60000ll << 0 << bound + 1 << true << qsizetype(0);
    }
    void challengesHeld() {
        QFETCH(qint64, lifetime);
        QFETCH(int, response);
        QFETCH(qsizetype, settingsSize);
        QFETCH(bool, refused);
        QFETCH(qsizetype, held);
        LocalServerFixture f;
        QVERIFY(f.start());
        f.local.challenges().setLifetime(lifetime);
        f.account("Ann", "pw");
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        const auto ann = f.client();
        const auto bob = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // A JSON object of exactly that many characters.
        const QString settings =
            QStringLiteral("{\"a\":\"%1\"}").arg(QString(settingsSize - 8, QLatin1Char('x')));
        for (int round = 0; round < 12; ++round) {
            auto [created, error] =
                f.call(*ann, APIService::tournament, "createChallenge",
                       QJsonObject{{"categoryID", 4}, {"partnerID", bobID}, {"settings", settings}});
            // Checked in every round, so an earlier challenge that was declined, expired or played
            // must not stand in the way of the next invitation to the same partner.
            QCOMPARE(!created, refused);
            if (refused) {
                QCOMPARE(error->code(), 10101ll);
                break;
            }
            const qint64 challengeID = created->value("challengeID").toInteger();
            if (response >= 0)
                QVERIFY(!f.call(*bob, APIService::tournament, "setChallengeResponse",
                                QJsonObject{{"challengeID", challengeID}, {"response", response == 1}})
                             .second);
            // Playing comes after Bob's acceptance above; the row with response 1 does both in
            // each round.
            if (response == 1)
                QVERIFY(!f.call(*ann, APIService::tournament, "playTournamentTrainingPartner",
                                QJsonObject{{"challengeID", challengeID}})
                             .second);
        }
        QCOMPARE(f.local.challenges().held(), held);
    }

    // The robot has a record but no relations.
    void robotRecord() {
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        const auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        auto [answer, error] = f.call(*ann, APIService::player, "getPlayer", QJsonObject{{"playerID", -2}});
        QVERIFY(!error);
        QCOMPARE(answer->value("player").toObject().value("playerID").toInteger(), -2);
        // An absent field also reads as 0 here, so this holds whether the answer carries the mask
        // or leaves it out.
        QCOMPARE(answer->value("player").toObject().value("relationMask").toInteger(), 0);
    }

    // "getPlayer" answers for anyone the server knows, and a chat message's author is found the
    // same way: an account with its public profile and finished deals, a roster robot, the table
    // robot and a seeded player.
    void everyKindOfPlayer() {
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto ann = f.account("Ann", "pw");
        // Written straight into the server's account, not sent by a client, so the record below
        // shows what the server itself holds.
        ann->profile = QJsonObject{{"firstName", "Ann"}, {"town", "Lyon"}, {"countryCode", "FR"}};
        const qint64 bobID = f.account("Bob", "pw")->playerID;
        // Player 777 has no account and exists through this list alone. Both the record call and
        // the chat lookup below have to find it there.
        f.local.session().setLinkedPlayers(
            QJsonArray{QJsonObject{{"playerID", 777}, {"pseudo", "Seeded"}, {"relationMask", 2}}});
        const auto bob = f.client();
        QVERIFY(f.signIn(*bob, "Bob", "pw"));
        // Gives an empty object on an error, so a player who is not found fails the name
        // comparison instead of an absent answer being read.
        const auto record = [&](qint64 id) {
            auto [answer, error] =
                f.call(*bob, APIService::player, "getPlayer", QJsonObject{{"playerID", id}});
            return error ? QJsonObject() : answer->value("player").toObject();
        };
        const QJsonObject annRecord = record(ann->playerID);
        QCOMPARE(annRecord.value("pseudo").toString(), QStringLiteral("Ann"));
        QCOMPARE(annRecord.value("profile").toObject().value("town").toString(), QStringLiteral("Lyon"));
        // The creation date was not among the profile fields set above, so the server has to add
        // it to what it shows.
        QVERIFY(annRecord.value("profile").toObject().value("dateCreation").toInteger() > 0);
        // Her deals are what a new player finds: the robots' in her seat, there at the first look.
        qint64 played = 0;
        for (const auto& game : f.state().games().gamesOf(ann->playerID))
            played += game->finished ? 1 : 0;
        QCOMPARE(annRecord.value("nbDealPlayed").toInteger(), played);
        // Ann has an account but no client signed in, in contrast to Bob, whose own record further
        // down shows him as connected.
        QCOMPARE(annRecord.value("connected").toBool(), false);
        QCOMPARE(record(local::LocalChatRoutes::kRobotEast).value("pseudo").toString(),
                 QStringLiteral("Robot East"));
        QCOMPARE(record(-2).value("pseudo").toString(), QStringLiteral("Ulvane"));
        QCOMPARE(record(777).value("pseudo").toString(), QStringLiteral("Seeded"));
        QVERIFY(record(bobID).value("connected").toBool());
        QCOMPARE(f.local.chat().player(-2).value_or(QJsonObject()).value("pseudo").toString(),
                 QStringLiteral("Ulvane"));
        QCOMPARE(f.local.chat().player(777).value_or(QJsonObject()).value("pseudo").toString(),
                 QStringLiteral("Seeded"));
        // An unknown ID yields no value at all instead of an empty player, so a caller can tell
        // the two apart.
        QVERIFY(!f.local.chat().player(424242));
    }
};

// Runs the tests with a core application and no GUI. Its event loop is what the sockets and the
// timed waits depend on.
QTEST_GUILESS_MAIN(TestLocalRelations)
#include "tst_localrelations.moc"
