/*
 * Runs the local server again and again on one data file and checks that each new run works from
 * what the file holds. A test opens the state on a path in a temporary directory, starts the
 * server, signs its players in and makes calls through data(), which folds a failed call into a
 * "failed" key. A fixture has to be gone before the next one opens the same path, and the order is
 * open, then start, then sign in. Ids made in one run are carried in plain variables and compared
 * with what a later run answers. Two tests start instead from a JSON file put at the path
 * beforehand.
 */
#include "LocalDataFile.h"
#include "LocalServerFixture.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalSupportRoutes.h"
#include "services/LocalTournamentBook.h"
#include "state/LocalChatStore.h"

#include "model/Crypto.h"
#include "platform/Clock.h"
#include "platform/Config.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Goes into the hash that ticket() sends and into the supportSalt setting that checkEveryStore
// writes. Both have to use this one value for the two hashes to agree.
const QString kSalt = QStringLiteral("restart-salt");

// Makes one call and returns its answer as a plain object. An error becomes {"failed": code}, so
// callers test contains("failed"); an answer without a value becomes an empty object, whose fields
// read as 0, "" or an empty array. An empty body is sent as a JSON null rather than as {}.
QJsonObject data(LocalClient& c, APIService service, const QString& endPoint, const QJsonObject& body = {}) {
    const auto [answer, error] =
        LocalServerFixture::call(c, service, endPoint, body.isEmpty() ? QJsonValue() : QJsonValue(body));
    return error ? QJsonObject{{"failed", error->code()}} : answer.value_or(QJsonObject());
}

// What the support service answers for the address's ticket.
QJsonObject ticket(LocalServerFixture& f, const QString& email) {
    QNetworkAccessManager network;
    QNetworkRequest request(f.server().baseUrl().resolved(QUrl(
        QStringLiteral("/rest/get_messages_for/") + QString::fromLatin1(QUrl::toPercentEncoding(email)))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(
        request, QJsonDocument(QJsonObject{{"hash", Crypto::md5HexHash((email + kSalt).toUtf8())}}).toJson());
    // QTRY_VERIFY_WITH_TIMEOUT returns without a value when it fails, which would not compile in a
    // function returning an object, hence the lambda around it. On a timeout only the lambda is
    // left: the test is marked failed and the lines below still run. The wait keeps the event loop
    // turning, which the reply needs in order to finish.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 5000); }();
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
}

} // namespace

// The next run of the server reads back what every store kept in the data file: one of each, made
// through the calls of two players, then checked through the calls of the new run.
class TestLocalRestart : public QObject {
    Q_OBJECT

private:
    // Filled by position in both callers, so the order of the fields matters: annID and bobID have
    // the same type, and swapping them would compile and only show up as failed checks.
    struct Kept {
        qint64 annID = 0;
        qint64 bobID = 0;
        QString gameID;
        QString teamID;
        QString runID;
    };

    // What the first run of everyStoreSurvivesARestart made, read through the calls of a new run.
    static void checkEveryStore(LocalServerFixture& second, LocalClient& ann, LocalClient& bob,
                                const Kept& kept) {
        // A failed check returns from this helper alone, not from the test that called it. Callers
        // therefore ask QTest::currentTestFailed() before they go on.
        const qint64 annID = kept.annID;
        const qint64 bobID = kept.bobID;
        const QString& gameID = kept.gameID;
        const QString& teamID = kept.teamID;
        const QString& runID = kept.runID;
        QVERIFY(second.state().games().find(gameID));
        // One deal was played in the series tournament, so the count has to be 1. A tournament
        // that was lost and started afresh would not have that deal.
        QCOMPARE(data(ann, APIService::result, "getSerieSummary2",
                      {{"rankingExtract", false}, {"nbRankingItems", 0}})
                     .value("serieSummary")
                     .toObject()
                     .value("currentTournament")
                     .toObject()
                     .value("resultPlayer")
                     .toObject()
                     .value("nbDealPlayed")
                     .toInteger(),
                 1);
        const QJsonArray duels =
            data(bob, APIService::tournament, "getDuels", {{"friends", false}, {"offset", 0}, {"nbMax", 0}})
                .value("results")
                .toArray();
        // The list is asked for by Bob, and Ann, who sent the request, has to appear in it as
        // player2. Looking for her anywhere in the list leaves room for other entries.
        QVERIFY(std::any_of(duels.begin(), duels.end(), [&](const QJsonValue& v) {
            return v.toObject().value("player2").toObject().value("playerID").toInteger() == annID;
        }));
        // Ann set the link to Bob with mask 1, and the same 1 comes back on his profile when she
        // is the one asking.
        QCOMPARE(data(ann, APIService::player, "getPlayer", {{"playerID", bobID}})
                     .value("player")
                     .toObject()
                     .value("relationMask")
                     .toInteger(),
                 1);
        const QJsonArray rooms =
            data(bob, APIService::message, "getChatroomsForPlayer", {{"offset", 0}, {"number", 10}})
                .value("chatrooms")
                .toArray();
        // Read from Bob's side, although Ann sent the message: the room has to be restored for its
        // receiver too, with its text as the last message.
        QVERIFY(std::any_of(rooms.begin(), rooms.end(), [](const QJsonValue& v) {
            return v.toObject().value("lastMessage").toObject().value("body").toString() ==
                   QLatin1String("Hi Bob");
        }));
        // The progress is read straight from the account, not through a call. The numbers sent
        // have become text keys: kb "KB3", chapter 7 and deal 1 lead to KB3, then "7", then "1",
        // which holds the status 2.
        QCOMPARE(second.state()
                     .accounts()
                     .find("Ann")
                     ->services.value("learning")
                     .toObject()
                     .value("KB3")
                     .toObject()
                     .value("7")
                     .toObject()
                     .value("1")
                     .toInteger(),
                 2);

        // The founded team and Bob's request, counted on its captain's summary.
        const QJsonObject summary = data(ann, APIService::team, "getTeamSummary");
        QCOMPARE(summary.value("team").toObject().value("ID").toString(), teamID);
        QCOMPARE(summary.value("team").toObject().value("name").toString(), QStringLiteral("Night owls"));
        // The summary's count and the list of requests are checked separately, so a count kept
        // without its request, or the reverse, is noticed.
        QCOMPARE(summary.value("nbRequests").toInteger(), 1);
        QCOMPARE(data(ann, APIService::team, "listRequestsForTeam").value("requests").toArray().size(), 1);

        QCOMPARE(data(ann, APIService::tournament, "getPlayerPrivateTournamentProperties")
                     .value("properties")
                     .toArray()
                     .first()
                     .toObject()
                     .value("name")
                     .toString(),
                 QStringLiteral("Sunday club"));
        // The private tournament's chat is looked up by the id the earlier run gave it, so both
        // the id and the link from tournament to room have to be intact.
        QVERIFY(!data(ann, APIService::message, "getChatroomsForTournament", {{"tournamentID", runID}})
                     .value("chatrooms")
                     .toArray()
                     .isEmpty());
        QVERIFY(second.state().readNotices(annID).contains(QStringLiteral("popup-news")));
        // Has to be set before ticket() below, whose hash is made with the same salt.
        UserDefaults::standard().setObject(Config::userDefaultsKey(QStringLiteral("supportSalt")), kSalt);
        // Message 31 is looked for twice: here in the server's own ticket store, then over HTTP as
        // a client of the support service would read it.
        QCOMPARE(second.local.support().tickets().messages(QStringLiteral("ann@mail.localhost")).value(0).id,
                 31);
        QCOMPARE(ticket(second, QStringLiteral("ann@mail.localhost"))
                     .value("ticket")
                     .toObject()
                     .value("messages")
                     .toArray()
                     .first()
                     .toObject()
                     .value("id")
                     .toInteger(),
                 31);
    }

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the supportSalt setting written by
    // checkEveryStore goes to the temporary store.
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    void everyStoreSurvivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        qint64 annID = 0;
        qint64 bobID = 0;
        QString gameID;
        QString teamID;
        QString runID;
        {
            // Lives in its own block so that it is destroyed, and done with the file, before the
            // second server opens the path. The test never calls save() itself: what the second
            // run finds was written by the server's own work.
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            annID = first.account("Ann", "pw-ann")->playerID;
            bobID = first.account("Bob", "pw-bob")->playerID;
            // The same address is used for the support message further down and for the ticket
            // lookups in checkEveryStore.
            first.state().accounts().byPlayerID(annID)->mail = QStringLiteral("ann@mail.localhost");
            auto ann = first.client();
            auto bob = first.client();
            QVERIFY(first.signIn(*ann, "Ann", "pw-ann"));
            QVERIFY(first.signIn(*bob, "Bob", "pw-bob"));

            // A series deal played: a finished game and the series tournament under way.
            const QJsonObject table = data(*ann, APIService::tournament, "playTournamentSerie2")
                                          .value("tableTournament")
                                          .toObject();
            // The id goes to playDeal now and to checkEveryStore later, where the new run has to
            // find a game under it.
            gameID = table.value("gameIDstr").toString();
            QVERIFY(!gameID.isEmpty());
            QVERIFY(first.playDeal(*ann, gameID));
            // A duel asked for, a follower, a private message, a lesson's progress.
            QVERIFY(
                !data(*ann, APIService::tournament, "requestDuel", {{"playerID", bobID}}).contains("failed"));
            QVERIFY(!data(*ann, APIService::player, "setLink", {{"playerID", bobID}, {"mask", 1}})
                         .contains("failed"));
            QVERIFY(!data(*ann, APIService::message, "sendMessageToPlayer",
                          {{"playerID", bobID}, {"body", "Hi Bob"}})
                         .contains("failed"));
            // These four values decide where checkEveryStore looks: the status 2 is expected under
            // KB3, chapter 7, deal 1.
            QVERIFY(!data(*ann, APIService::tournament, "setLearningProgression",
                          {{"status", 2}, {"kb", "KB3"}, {"chapter", 7}, {"deal", 1}})
                         .contains("failed"));
            // A team founded by Ann, which Bob asks to join.
            QVERIFY(
                !data(*ann, APIService::team, "createTeam", {{"name", "Night owls"}, {"description", "Late"}})
                     .contains("failed"));
            // The team's id is taken from the captain's summary, the same answer in which
            // checkEveryStore expects to see it again.
            teamID = data(*ann, APIService::team, "getTeamSummary")
                         .value("team")
                         .toObject()
                         .value("ID")
                         .toString();
            QVERIFY(!teamID.isEmpty());
            QVERIFY(
                !data(*bob, APIService::team, "sendRequestToTeam", {{"teamID", teamID}}).contains("failed"));
            // A private tournament of Ann's, a notice read and a support ticket.
            runID =
                data(*ann, APIService::tournament, "createPrivateTournamentProperties",
                     {{"properties", QJsonObject{{"name", "Sunday club"},
                                                 {"nbDeals", 5},
                                                 {"startDate", QDateTime::currentMSecsSinceEpoch() + 3600000},
                                                 {"rankingType", 2},
                                                 {"duration", 60},
                                                 {"recurrence", "once"},
                                                 {"accessRule", "public"}}}})
                    .value("tournament")
                    .toObject()
                    .value("tournamentID")
                    .toString();
            // The start date was set 3600000 ms, one hour, ahead, so the tournament is still to
            // begin when the second run is checked. An empty id here means that the creation
            // failed.
            QVERIFY(!runID.isEmpty());
            QVERIFY(!data(*ann, APIService::event, "setMessageRead", {{"listID", QJsonArray{"popup-news"}}})
                         .contains("failed"));
            // Put directly into the support service, with no player's call. The id 31 is the one
            // checkEveryStore looks for.
            first.local.support().addMessage(QStringLiteral("ann@mail.localhost"), 31, 1700000000);
        }

        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = second.client();
        auto bob = second.client();
        // No account is made in this run, so signing in with the old passwords already shows that
        // the accounts and their password hashes were read back.
        QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
        QVERIFY(second.signIn(*bob, "Bob", "pw-bob"));
        checkEveryStore(second, *ann, *bob, {annID, bobID, gameID, teamID, runID});
        // Without this the test would go on to dissolve the team after a failed check and add
        // misleading failures to the first one.
        if (QTest::currentTestFailed())
            return;

        // The team's road goes on: its captain dissolves it and founds another.
        QVERIFY(!data(*ann, APIService::team, "deleteTeam").contains("failed"));
        // A player without a team gets a summary with no "team" key at all. That has to be so
        // before the next call can found a second team.
        QVERIFY(!data(*ann, APIService::team, "getTeamSummary").contains("team"));
        QVERIFY(!data(*ann, APIService::team, "createTeam", {{"name", "Early birds"}, {"description", ""}})
                     .contains("failed"));
    }

    // A data file of the JSON form the server kept before its database, made by that server with a
    // record of every kind: read into the database once, password hashes included, and kept beside
    // it renamed.
    // A partner training on each of two runs: the partners open the first deal of a tournament of
    // the challenge's own on the same cards, the second run's never one the first run played.
    void partnerTrainingOnEachRun() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        // Collects four ids in order: Ann's and Bob's from the first run at 0 and 1, then theirs
        // from the second run at 2 and 3.
        QStringList tournaments;
        for (int run = 0; run < 2; ++run) {
            LocalServerFixture f;
            QVERIFY(f.state().open(path));
            QVERIFY(f.start());
            // The accounts are made in the first run only; the second finds them in the data file,
            // which is why Bob's id is looked up by name below.
            if (run == 0) {
                f.account("Ann", "pw-ann");
                f.account("Bob", "pw-bob");
            }
            const qint64 bobID = f.state().accounts().find(QStringLiteral("Bob"))->playerID;
            auto ann = f.client();
            auto bob = f.client();
            QVERIFY(f.signIn(*ann, "Ann", "pw-ann"));
            QVERIFY(f.signIn(*bob, "Bob", "pw-bob"));
            // A failed call has no challengeID, so toInteger gives -1 and the check below stops
            // the test before the id is used.
            const qint64 challengeID = data(*ann, APIService::tournament, "createChallenge",
                                            {{"categoryID", 4}, {"partnerID", bobID}, {"settings", "{}"}})
                                           .value("challengeID")
                                           .toInteger(-1);
            QVERIFY(challengeID > 0);
            QVERIFY(!data(*bob, APIService::tournament, "setChallengeResponse",
                          {{"challengeID", challengeID}, {"response", true}})
                         .contains("failed"));
            // Begun anew for each run, since the cards are compared between the two partners and
            // not between the runs.
            QStringList boards;
            for (LocalClient* player : {ann.get(), bob.get()}) {
                const QJsonObject table =
                    data(*player, APIService::tournament, "playTournamentTrainingPartner",
                         {{"challengeID", challengeID}})
                        .value("tableTournament")
                        .toObject();
                const QJsonObject tournament = table.value("tournament").toObject();
                // Index 1 in the second run as well: its new challenge starts at a first deal
                // instead of going on in the earlier run's tournament.
                QCOMPARE(tournament.value("currentDealIndex").toInteger(), 1);
                tournaments << tournament.value("tourIDstr").toString();
                // The cards are read from the server's own game, found by the id in the answer, so
                // each partner's game is compared as the server holds it.
                const local::LocalGame* game = f.local.gameRoutes().game(table.value("gameIDstr").toString());
                QVERIFY(game);
                boards << game->board().distribution();
            }
            QCOMPARE(boards.at(0), boards.at(1));
        }
        // Within a run both partners are in one tournament (0 with 1, 2 with 3); across the runs
        // the tournaments differ (0 against 2).
        QCOMPARE(tournaments.at(0), tournaments.at(1));
        QCOMPARE(tournaments.at(2), tournaments.at(3));
        QVERIFY(tournaments.at(0) != tournaments.at(2));
    }

    // An invitation to a partner training waits through a restart: both partners see it on each
    // other's profile, the partner joins it and the inviter opens its table; the next invitation
    // takes an id of its own.
    void invitationSurvivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        qint64 annID = 0;
        qint64 bobID = 0;
        // Declared outside the block because the second run compares its answers with it. It
        // starts at -1, the value that also marks a failed call.
        qint64 challengeID = -1;
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            annID = first.account("Ann", "pw-ann")->playerID;
            bobID = first.account("Bob", "pw-bob")->playerID;
            auto ann = first.client();
            auto bob = first.client();
            QVERIFY(first.signIn(*ann, "Ann", "pw-ann"));
            QVERIFY(first.signIn(*bob, "Bob", "pw-bob"));
            // The settings travel as a string that itself contains JSON. The profile read after
            // the restart gives them back as an object, with mode "free".
            challengeID = data(*ann, APIService::tournament, "createChallenge",
                               {{"categoryID", 4}, {"partnerID", bobID}, {"settings", R"({"mode":"free"})"}})
                              .value("challengeID")
                              .toInteger(-1);
            QVERIFY(challengeID > 0);
        }

        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = second.client();
        auto bob = second.client();
        QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
        QVERIFY(second.signIn(*bob, "Bob", "pw-bob"));
        // Each pair is a viewer and the player whose profile is opened: Bob looks at Ann, then Ann
        // at Bob. Both have to see the same challenge, with Ann as its creator whichever side is
        // looking.
        for (const auto& [viewer, shown] : {std::pair{bob.get(), annID}, std::pair{ann.get(), bobID}}) {
            const QJsonObject status = data(*viewer, APIService::player, "getPlayer", {{"playerID", shown}})
                                           .value("player")
                                           .toObject()
                                           .value("trainingPartnerStatus")
                                           .toObject();
            QCOMPARE(status.value("challengeID").toInteger(), challengeID);
            // Nobody has answered the invitation yet, so its status is still 0. This has to be
            // read before Bob accepts below.
            QCOMPARE(status.value("challengeStatus").toInteger(), 0);
            QCOMPARE(status.value("creatorID").toInteger(), annID);
            QCOMPARE(status.value("dealSettings").toObject().value("mode").toString(),
                     QStringLiteral("free"));
        }
        // Bob accepts an invitation that this run did not create, so it has to be usable after the
        // restart and not merely shown.
        QVERIFY(!data(*bob, APIService::tournament, "setChallengeResponse",
                      {{"challengeID", challengeID}, {"response", true}})
                     .contains("failed"));
        QVERIFY(!data(*ann, APIService::tournament, "playTournamentTrainingPartner",
                      {{"challengeID", challengeID}})
                     .value("tableTournament")
                     .toObject()
                     .value("gameIDstr")
                     .toString()
                     .isEmpty());
        // The new id has to be greater than the kept one, so numbering goes on from the data file.
        // If the first invitation had id 1, this one needs at least 2. A failed call gives -1 and
        // fails the comparison too.
        QVERIFY(data(*bob, APIService::tournament, "createChallenge",
                     {{"categoryID", 4}, {"partnerID", annID}, {"settings", "{}"}})
                    .value("challengeID")
                    .toInteger(-1) > challengeID);
    }

    // Opens one path twice: the first pass finds JSON there and imports it, the second finds the
    // database the first one left. Signing in on both passes shows that the passwords work from
    // either source.
    void jsonDataFileIsImported() {
        QTemporaryDir dir;
        const QString path = dir.filePath("local-server.json");
        QFile fixture(QStringLiteral(QV_TEST_DATA_DIR "/before-database.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray json = fixture.readAll();
        const QJsonObject before = QJsonDocument::fromJson(json).object();
        // The test works on a copy because opening the path replaces the file there; the fixture
        // in the source tree has to stay as it is for the next time.
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(json);
        // Closed before a server opens the path, so that no bytes are still waiting in the buffer.
        copy.close();
        // The fixture's own time: its private tournament not begun yet.
        const qint64 made = before["accounts"]["accounts"][0]["createdAt"].toInteger() + 60 * 1000;
        Clock::setSource([made] { return QDateTime::fromMSecsSinceEpoch(made, Qt::UTC); });
        // A failed check returns from the test at once, so the clock is reset by a guard.
        // Otherwise the fixed time would carry over into the tests that follow.
        const auto restore = qScopeGuard([] { Clock::resetSource(); });

        const QString kept = local::LocalServerState::importedPath(path);
        for (int run = 0; run < 2; ++run) {
            LocalServerFixture second;
            QVERIFY(second.state().open(path));
            QVERIFY(second.start());
            QFile file(kept);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The renamed file has to match the original byte for byte, after the import and again
            // after the second run.
            QCOMPARE(file.readAll(), json);
            // A JSON data file begins with "{", so any other beginning shows that the path no
            // longer holds the old form.
            QVERIFY(!datafile::storedBytes(path).startsWith("{"));
            auto ann = second.client();
            auto bob = second.client();
            QVERIFY(second.signIn(*ann, "Ann", "pw-ann"));
            QVERIFY(second.signIn(*bob, "Bob", "pw-bob"));
            // Leaves before checkEveryStore, which expects a relation mask of 1: the first pass
            // ends by setting that mask to 0.
            if (run == 1)
                break; // read from the database, not from the JSON file again
            // The ids come from the fixture's JSON and the new accounts, but the other values are
            // fixed in checkEveryStore. The fixture therefore has to hold the same data as
            // everyStoreSurvivesARestart makes, such as the team "Night owls" and the message "Hi
            // Bob".
            checkEveryStore(second, *ann, *bob,
                            {second.state().accounts().find("Ann")->playerID,
                             second.state().accounts().find("Bob")->playerID,
                             before["games"]["finished"][0]["gameID"].toString(),
                             before["stores"]["team"]["founded"][0]["ID"].toString(),
                             local::LocalPrivateStore::runID(
                                 int(before["tournaments"]["privateRuns"]["lastNumber"].toInteger()))});
            if (QTest::currentTestFailed())
                return;
            // Changed after the import: the next run has it.
            QVERIFY(!data(*ann, APIService::player, "setLink",
                          {{"playerID", second.state().accounts().find("Bob")->playerID}, {"mask", 0}})
                         .contains("failed"));
        }
    }

    // A data file of the earlier version: no store of its own, every account given the same
    // made-up team tours, the broadcast's lines kept with the chat. It opens, and what was made up
    // goes: no tour for a player never in a team, no line for a step not out.
    // The developer's account is the one first named, or first made with the pseudo; a rename onto
    // the pseudo never takes the privileges, before or after a restart. Steps: "make P", "name P"
    // (named while the server runs), "rename FROM TO" (the player's own call), "restart [P]" (a new
    // run on the data file, named P before it is read, as the program does), "holder P" (by its
    // current pseudo, or "none": nobody else has them, at sign-in as well).
    void developerBindingSurvivesRestarts_data() {
        QTest::addColumn<QStringList>("steps");
        // Alice is bound while the server runs and keeps the privileges as Alicia. Bob then takes
        // ALICE, the named pseudo in other letters, and gets nothing, even after two restarts that
        // name Alice again.
        QTest::newRow("renamed away, then taken")
            << QStringList{"make Alice",    "make Bob",         "name Alice",    "rename Alice Alicia",
                           "holder Alicia", "rename Bob ALICE", "holder Alicia", "restart Alice",
                           "holder Alicia", "restart Alice",    "holder Alicia"};
        // Nobody is called Zeda when the name is given, so it waits for an account to be made. Bob
        // reaches it by a rename, which does not count, and naming it again after that, in either
        // case of letters, changes nothing.
        QTest::newRow("named before made, renamed onto")
            << QStringList{"make Bob",     "restart Zeda", "holder none",  "rename Bob Zeda", "holder none",
                           "restart Zeda", "holder none",  "restart zeda", "holder none"};
        // Dana is made after the name was given and is bound at that moment. She keeps the
        // privileges as Dora while Bob moves onto the pseudo she left.
        QTest::newRow("made after named")
            << QStringList{"make Bob",        "restart Dana", "make Dana",    "rename Dana Dora",
                           "rename Bob Dana", "holder Dora",  "restart Dana", "holder Dora"};
        // No name is given in the first run, so the file holds no binding when it is opened again
        // with Alice named. The account then called Alice is bound, and stays so as Anna.
        QTest::newRow("older data file binds as it stands")
            << QStringList{"make Alice",        "make Bob",         "restart Alice", "holder Alice",
                           "rename Alice Anna", "rename Bob Alice", "restart Alice", "holder Anna"};
    }
    // Reads each step as a verb and its words and plays it against the current server. The map of
    // pseudos is kept in step with the renames, so that "holder" can check every account made so
    // far.
    void developerBindingSurvivesRestarts() {
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        // Held by pointer so that a "restart" step can end this server and put a new one in its
        // place between two steps.
        auto server = std::make_unique<LocalServerFixture>();
        QVERIFY(server->state().open(path));
        QVERIFY(server->start());
        QHash<QString, qint64> ids; // current pseudo → account
        for (const QString& step : std::as_const(steps)) {
            const QStringList words = step.split(QLatin1Char(' '));
            const QString verb = words.first();
            if (verb == QLatin1String("make")) {
                const auto made = server->state().accounts().create(words.at(1).toLower() + "@localhost",
                                                                    words.at(1), "pw");
                QVERIFY(made);
                // The account was made directly in the store and not through a player's call, so
                // the test saves it itself for a later "restart" to find.
                QVERIFY(server->state().save());
                ids.insert(words.at(1), made->playerID);
            } else if (verb == QLatin1String("name")) {
                server->local.setDeveloper(words.at(1));
            } else if (verb == QLatin1String("rename")) {
                auto client = server->client();
                QVERIFY(server->signIn(*client, words.at(1), "pw"));
                // The answer has to give the new pseudo exactly as it was asked for, capitals
                // included, as in "rename Bob ALICE".
                QCOMPARE(data(*client, APIService::player, "changePlayerPseudo", {{"pseudo", words.at(2)}})
                             .value("playerInfo")
                             .toObject()
                             .value("pseudo")
                             .toString(),
                         words.at(2));
                // Moves the account's id from the old pseudo to the new one, so one account never
                // stands in the map twice.
                ids.insert(words.at(2), ids.take(words.at(1)));
            } else if (verb == QLatin1String("restart")) {
                // Ends the old server before the next one is built. The assignment alone would
                // construct the new fixture while the old one still existed.
                server.reset();
                server = std::make_unique<LocalServerFixture>();
                if (words.size() > 1)
                    server->local.setDeveloper(words.at(1));
                QVERIFY(server->state().open(path));
                QVERIFY(server->start());
            } else {
                // The remaining verb has to be "holder"; a misspelt step fails here instead of
                // being passed over.
                QCOMPARE(verb, QStringLiteral("holder"));
                for (auto it = ids.cbegin(); it != ids.cend(); ++it) {
                    // The comparison is exact, so "holder Alicia" expects false for ALICE. With
                    // "holder none" no pseudo matches and every account has to be without the
                    // privileges.
                    const bool holds = it.key() == words.at(1);
                    QVERIFY2(server->local.isDeveloper(it.value()) == holds,
                             qPrintable(step + " " + it.key()));
                    auto client = server->client();
                    QVERIFY(server->signIn(*client, it.key(), "pw"));
                    QCOMPARE(client->login->privileges().has_value(), holds);
                }
            }
        }
    }

    // Builds the old file in three moves: a state in memory supplies valid JSON for accounts and
    // chat, the text is edited to the older shape, and a server then opens the result.
    void earlierVersionFileLoads() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        {
            local::LocalServerState state;
            const auto ann = state.accounts().createOrReset("Ann", "pw-ann");
            QJsonArray tours;
            // Appends 25 tours, from TEAM25 down to TEAM1. Only the first one, with i at 25, gets
            // false and a last value of 0; the other 24 get true and 4.
            for (int i = 25; i >= 1; --i)
                tours.append(local::LocalTournamentBook::archive(QStringLiteral("TEAM%1").arg(i), 30 - i,
                                                                 i != 25, 3, 40, 0, 2, i == 25 ? 0 : 4));
            // The tours are filed under key "12", the category that getTournamentArchives is asked
            // for below.
            ann->book = QJsonObject{{"archives", QJsonObject{{"12", tours}}}, {"seeded", true}};
            local::LocalChatRoom room;
            // The room belongs to table E1-M1-T1, the one Ann subscribes to after the file has
            // been loaded.
            room.id = local::LocalBroadcast::commentaryRoomID("E1-M1-T1", "en");
            room.type = QStringLiteral("LIVE");
            state.chat().addRoom(room);
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(QJsonObject{{"version", 1},
                                                {"accounts", state.accounts().toJson()},
                                                {"chat", state.chat().toJson()},
                                                {"stores", QJsonObject()}})
                          .toJson());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        // The block above wrote an empty "stores" object. Here the key itself goes, so the loader
        // meets a file that has no such entry.
        root.remove("stores");
        QJsonObject chat = root.value("chat").toObject();
        QJsonArray rooms = chat.value("rooms").toArray();
        QJsonObject live = rooms.first().toObject();
        // The line is added to the JSON by hand, with the id "900" that the last check looks for.
        live.insert("messages", QJsonArray{QJsonObject{{"ID", "900"},
                                                       {"roomID", live.value("ID")},
                                                       {"date", 5},
                                                       {"type", "LIVE"},
                                                       {"body", "Deal 4: the contract is 3N by N"},
                                                       {"liveID", 900}}});
        // Qt's JSON values are copies, so a change to one does not reach its parent. The room goes
        // back into the list, the list into the chat and the chat into the root; leaving out one
        // step would lose the line.
        rooms.replace(0, live);
        chat.insert("rooms", rooms);
        root.insert("chat", chat);
        // The old text is dropped first: if the edited text were shorter, leftover bytes after it
        // would spoil the JSON.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(root).toJson());
        file.close();

        LocalServerFixture f;
        QVERIFY(f.state().open(path));
        QVERIFY(f.start());
        auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw-ann"));
        // The count of 50 is above the 25 tours written, so an empty list means that none is left
        // and not that some lie on another page.
        QVERIFY(data(*ann, APIService::result, "getTournamentArchives",
                     {{"categoryID", 12}, {"offset", 0}, {"count", 50}})
                    .value("archives")
                    .toArray()
                    .isEmpty());
        QVERIFY(!data(*ann, APIService::live, "getGameEventsAndSubscribe", {{"tableID", "E1-M1-T1"}})
                     .contains("failed"));
        const local::LocalChatRoom* kept = f.state().chat().room(live.value("ID").toString());
        // The room itself has to be there still; only its made-up line may be gone.
        QVERIFY(kept);
        QVERIFY(std::none_of(kept->messages.cbegin(), kept->messages.cend(),
                             [](const local::LocalChatMessage& m) { return m.id == QLatin1String("900"); }));
    }
};

// Supplies main(), which runs the private slots as tests. The moc file is included below it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestLocalRestart)
#include "tst_localrestart.moc"
