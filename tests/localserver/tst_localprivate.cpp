/*
 * Drives the local server through client calls and checks its private tournament answers:
 * summaries, search, passwords, favourites, chat rooms, play, results, archives and restarts. Each
 * test function, and each row of its data, gets a fresh fixture with Ann signed in. A test usually
 * plants runs straight into the store, then plays or reads them through calls as one or more
 * players, and compares the JSON and error codes. Playing takes two steps: a play call opens a
 * deal and names its game, and the fixture then plays that game out.
 */
#include "LocalServerFixture.h"
#include "services/LocalPrivateStore.h"
#include "services/LocalResultRoutes.h"
#include "services/LocalTournamentBook.h"

#include "model/Crypto.h"
#include "platform/Config.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using qv::local::LocalPrivateStore;

// The private tournament calls of the local server: the player's summary, entering with a
// password, and favourites.
class TestLocalPrivate : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Declared after the fixture, so the client is destroyed before it even without cleanup:
    // members go in reverse order of declaration.
    std::unique_ptr<LocalClient> m_ann;
    qint64 m_annID = 0;

    // Plants runs and favourites without going through the end points, so a test can have a run
    // that began a minute ago or is already over. The reference belongs to the current fixture and
    // must not be kept beyond cleanup.
    LocalPrivateStore& store() { return m_f->local.privateTournaments(); }
    // Sends one tournament call as Ann and flattens the outcome to a pair: the answer, or an empty
    // object if there is none, and the error code, with 0 for success. A test that reads only the
    // first half sees a refusal as missing fields.
    std::pair<QJsonObject, qint64> call(const QString& endPoint, const QJsonObject& body) {
        const auto [answer, error] = m_f->call(*m_ann, APIService::tournament, endPoint, body);
        return {answer.value_or(QJsonObject()), error ? error->code() : 0};
    }
    // Drops the error code, so a refused summary reads as an object without fields, from which
    // ids() makes an empty list.
    QJsonObject summary(qint64 max) {
        return call("getPrivateTournamentSummary", {{"nbMaxTournaments", max}}).first;
    }
    // Keeps the order of the answer, so comparing with a whole list also checks the order, such as
    // P13 before P15 in the favourites test.
    QStringList ids(const QJsonObject& summary) {
        QStringList out;
        for (const QJsonValue& t : summary.value("tournaments").toArray())
            out << t.toObject().value("tournamentID").toString();
        return out;
    }

    // The table a play of the run opens for the client; empty when refused.
    static QJsonObject playRun(LocalServerFixture& f, LocalClient& c, const QString& id) {
        // The empty password is enough for a public run or one the player was let into before.
        // While the player's last deal is unfinished, a further call gives that deal again and not
        // the next, so a test may open a deal here and finish it after a second call.
        const auto [answer, error] = f.call(c, APIService::tournament, "playPrivateTournament",
                                            QJsonObject{{"tournamentID", id}, {"password", ""}});
        return error ? QJsonObject() : answer.value_or(QJsonObject()).value("tableTournament").toObject();
    }
    // The cards of a table's deal, as the client reads them.
    static QString cardsOf(const QJsonObject& table) {
        // The distribution travels encrypted under a shared key. A text that does not decrypt
        // gives an empty string, and two empty strings would compare equal, so the caller checks
        // for emptiness before it compares the cards of two players.
        return Crypto::decryptData(table.value("currentDeal").toObject().value("distribution").toString(),
                                   Config::sharedCipherKey())
            .value_or(QString());
    }
    // Gives the new player a client of his own, so Ann's session stays in use beside it. A failed
    // sign-in returns a null pointer, which callers check before they dereference the result.
    std::unique_ptr<LocalClient> signedIn(const QString& pseudo, const QString& password) {
        m_f->account(pseudo, password);
        auto c = m_f->client();
        return m_f->signIn(*c, pseudo, password) ? std::move(c) : nullptr;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so runs planted
    // for one row are gone in the next. If a check fails here, the test function itself is not
    // run.
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw-1")->playerID;
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
    }
    void cleanup() {
        // The client goes first, since it was made by the fixture and talks to its server.
        m_ann.reset();
        m_f.reset();
    }

    // A run's rooms are there from its creation, its owner moderating them; a player joins them by
    // starting the run and finds unread what was written before; one who never started is refused.
    void roomsFromCreation() {
        // The start is 3,600,000 ms ahead, one hour, so the run cannot be played yet. That its
        // four rooms are already there ties them to the creation and not to the start.
        const QString created =
            call("createPrivateTournamentProperties",
                 {{"properties", QJsonObject{{"name", "Created evening"},
                                             {"nbDeals", 3},
                                             {"startDate", QDateTime::currentMSecsSinceEpoch() + 3600000},
                                             {"rankingType", 1},
                                             {"duration", 30},
                                             {"recurrence", "once"},
                                             {"accessRule", "public"}}}})
                .first.value("tournament")
                .toObject()
                .value("tournamentID")
                .toString();
        // Takes the client as a parameter because owner and guest ask the same question and get
        // different answers: Ann may read and moderate, Bob is refused until he has started.
        const auto rooms = [&](LocalClient& c, const QString& id) {
            const auto [answer, error] = m_f->call(c, APIService::message, "getChatroomsForTournament",
                                                   QJsonObject{{"tournamentID", id}});
            return std::pair{answer.value_or(QJsonObject()), error ? error->code() : 0};
        };
        const auto [own, refused] = rooms(*m_ann, created);
        QCOMPARE(refused, 0);
        QCOMPARE(own.value("chatrooms").toArray().size(), 4);
        QVERIFY(own.value("canModerate").toBool());

        // A start of -60 seconds puts the run one minute into its time, so it can be played
        // without waiting. Fields left out of the braces keep their defaults, and C++ wants those
        // given in the order of their declaration.
        const QString running = store().addRun(
            {.name = "Running evening", .startsInSecs = -60, .nbDeals = 3, .ownerID = m_annID});
        // Written before Bob has an account, so the message is older than anything he does. It is
        // the one unread message counted for him below.
        QVERIFY(!m_f->call(*m_ann, APIService::message, "sendMessageToChatroom",
                           QJsonObject{{"chatroomID", QStringLiteral("tour-%1-general").arg(running)},
                                       {"body", "Welcome all"}})
                     .second);
        auto bob = signedIn("Bob", "pw-2");
        QVERIFY(bob);
        // Refused with 10228 although Bob could play the run at once with an empty password: being
        // free to start does not open the rooms, having started does.
        QCOMPARE(rooms(*bob, running).second, 10228);
        const auto unread = [&] {
            return m_f
                ->call(*bob, APIService::tournament, "getPrivateTournament",
                       QJsonObject{{"tournamentID", running}, {"password", ""}})
                .first.value_or(QJsonObject())
                .value("tournament")
                .toObject()
                .value("nbUnreadMessages")
                .toInteger();
        };
        // The run's page counts Ann's message before Bob may open the rooms. Reading the page does
        // not begin the run, as the check of started() after it shows.
        QCOMPARE(unread(), 1);
        const auto started = [&] {
            return m_f
                ->call(*bob, APIService::tournament, "getPrivateTournament",
                       QJsonObject{{"tournamentID", running}, {"password", ""}})
                .first.value_or(QJsonObject())
                .value("tournament")
                .toObject()
                .value("playerStarted")
                .toBool();
        };
        QVERIFY(!started());
        // A deal opened, not yet finished, opens the rooms: the player has begun this run.
        const QString game = playRun(*m_f, *bob, running).value("gameIDstr").toString();
        QVERIFY(!game.isEmpty());
        QVERIFY(started());
        const auto [joined, none] = rooms(*bob, running);
        QCOMPARE(none, 0);
        QCOMPARE(joined.value("chatrooms").toArray().size(), 4);
        QVERIFY(!joined.value("canModerate").toBool());
        // Listing the rooms does not mark their messages as read, so the count stays at 1.
        QCOMPARE(unread(), 1);
        // Finishing the deal must not undo the start that opening it recorded.
        QVERIFY(m_f->playDeal(*bob, game));
        QVERIFY(started());
    }

    // A run's owner signed in reads online to the others; a made-up owner never does.
    void ownerShowsOnline() {
        // This run belongs to Ann, who has been signed in since init; the next one names no owner.
        // Bob asks about both, so the online mark is read by somebody other than the owner.
        const QString own =
            store().addRun({.name = "Owner evening", .startsInSecs = -60, .ownerID = m_annID});
        const QString madeUp = store().addRun({.name = "Club evening", .startsInSecs = -60});
        auto bob = signedIn("Bob", "pw-2");
        QVERIFY(bob);
        const auto owner = [&](const QString& id) {
            return m_f
                ->call(*bob, APIService::tournament, "getPrivateTournament",
                       QJsonObject{{"tournamentID", id}, {"password", ""}})
                .first.value_or(QJsonObject())
                .value("tournament")
                .toObject()
                .value("owner")
                .toObject();
        };
        QCOMPARE(owner(own).value("playerID").toInteger(), m_annID);
        QVERIFY(owner(own).value("connected").toBool());
        // toBool() gives false for a missing field too, so the field's presence is checked before
        // its value. Otherwise an answer without it would pass.
        QVERIFY(owner(madeUp).contains("connected"));
        QVERIFY(!owner(madeUp).value("connected").toBool());
    }

    // A new player's history holds no run he did not begin; a run he began is listed with its own
    // deal count and scoring, and a book of an earlier version loses the runs it made up.
    void archivesHoldBegunRunsOnly() {
        const auto archives = [&] {
            const auto [answer, error] =
                m_f->call(*m_ann, APIService::result, "getTournamentArchives",
                          QJsonObject{{"categoryID", 15}, {"offset", 0}, {"count", 20}});
            // A refusal becomes a list of one element, which matches no expected history. An empty
            // array here would let a refused call pass as a history without runs.
            return error ? QJsonArray{QStringLiteral("refused")} : answer->value("archives").toArray();
        };
        QCOMPARE(archives(), QJsonArray());
        local::LocalTournamentBook* book = m_f->server().findChild<local::LocalTournamentBook*>();
        QVERIFY(book);
        // Puts a row for P12 straight into the book, though Ann never opened a deal of that run.
        // The archive call has to leave it out, so the list is still empty afterwards.
        book->addTournament(m_annID, 15,
                            local::LocalTournamentBook::archive("P12", 0, false, 1, 8, 0.5, 1, 0));
        QCOMPARE(archives(), QJsonArray());

        // Opening a deal is enough to begin the run: none is finished here, and the row appears
        // all the same.
        QVERIFY(!playRun(*m_f, *m_ann, "P16").isEmpty());
        const QJsonArray rows = archives();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0)["tournamentID"].toString(), QStringLiteral("P16"));
        // The expected figures are asked of the store for run number 16 and not written out, so
        // the row has to agree with that run's own settings.
        QCOMPARE(rows.at(0)["countDeal"].toInteger(), LocalPrivateStore::generatedDeals(16));
        QCOMPARE(rows.at(0)["resultType"].toInteger(), LocalPrivateStore::generatedRankingType(16));
    }

    // Reads the summary before and after Ann makes one run, enters one by password and marks four
    // favourites, so that those six account for the whole difference.
    void summaryListsOwnFavouriteAndEnteredRuns() {
        const QJsonObject first = summary(10);
        // A new player follows no run before he chooses one.
        QCOMPARE(ids(first), QStringList());
        QCOMPARE(first.value("tournamentsTotalSize").toInteger(), 0);
        QCOMPARE(first.value("nbTournamentPerPlayer").toInteger(), 5);
        QCOMPARE(first.value("nbPlayerTournaments").toInteger(), 0);
        QVERIFY(first.value("tournamentCreationAllowed").toBool());
        QVERIFY(first.value("nbTotalTournaments").toInteger() >= LocalPrivateStore::kGenerated);

        const QString own = store().addRun({.name = "Mine", .startsInSecs = 60, .ownerID = m_annID});
        const QString entered = store().addRun(
            {.name = "Locked", .startsInSecs = -60, .accessRule = "password", .password = "open sesame"});
        // Entering with the password is what puts this run on the list, since it is neither Ann's
        // own nor one of her favourites.
        QCOMPARE(
            call("getPrivateTournament", {{"tournamentID", entered}, {"password", "open sesame"}}).second, 0);
        // Favourites are set on settings, named S and a number, while the summary lists runs,
        // named P and a number: marking S13 brings in P13.
        for (const char* favourite : {"S13", "S14", "S15", "S16"})
            QCOMPARE(call("setPrivateTournamentFavorite", {{"propertiesID", favourite}, {"favorite", true}})
                         .second,
                     0);
        const QJsonObject later = summary(10);
        // One own run, one entered and four favourites make 6. The own run starts only in 60
        // seconds, so a run need not be under way to be listed.
        QCOMPARE(ids(later).size(), 6);
        QVERIFY(ids(later).contains(own) && ids(later).contains(entered) && ids(later).contains("P13"));
        // Counts what Ann created and nothing else: the entered run and the four favourites leave
        // it at 1.
        QCOMPARE(later.value("nbPlayerTournaments").toInteger(), 1);
        // The maximum cuts the list, not the total.
        QCOMPARE(ids(summary(2)).size(), 2);
        QCOMPARE(summary(2).value("tournamentsTotalSize").toInteger(), 6);
        // Searches the whole answer as bytes, so the password would be found under whatever key it
        // travelled. The loop then makes sure that the settings have no password field at all.
        QVERIFY(!QJsonDocument(later).toJson().contains("open sesame"));
        for (const QJsonValue& t : later.value("tournaments").toArray())
            QVERIFY(!t.toObject().value("properties").toObject().contains("password"));
    }

    // The four favourites data files of an earlier version gave every account are gone; favourites
    // a player chose stay.
    void madeUpFavouritesOfOldFilesGo_data() {
        // The first row holds exactly the set S13 to S16, which is dropped as a whole. The second
        // has two of the same four and keeps both, so the clean-up must look at the complete set
        // and not strike out single ids.
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("the four of old") << QStringList{"S13", "S14", "S15", "S16"} << QStringList();
        QTest::newRow("chosen") << QStringList{"S13", "S15"} << QStringList{"P13", "P15"};
    }
    void madeUpFavouritesOfOldFilesGo() {
        QFETCH(QStringList, kept);
        QFETCH(QStringList, listed);
        const auto account = m_f->state().accounts().byPlayerID(m_annID);
        // Writes the stored form into the account directly, replacing what is under that key. Ann
        // signed in during init, so the store has to read the entry when the summary is asked for;
        // a copy taken at sign-in would miss it and fail the second row.
        account->services.insert(
            QStringLiteral("privateTournaments"),
            QJsonObject{{"favorites", QJsonArray::fromStringList(kept)}, {"granted", QJsonArray()}});
        QCOMPARE(ids(summary(10)), listed);
        // The second reading has to match the first, so whatever the first one changed in the
        // stored entry must not alter the result.
        QCOMPARE(ids(summary(10)), listed);
    }

    // A missing and a wrong password give the same code. The wrong one is the beginning of the
    // right one, so a comparison by prefix would fail the second row.
    void enteringWithAPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("code");
        QTest::newRow("none") << "" << qint64(10227);
        QTest::newRow("wrong") << "open" << qint64(10227);
        QTest::newRow("right") << "open sesame" << qint64(0);
    }
    void enteringWithAPassword() {
        QFETCH(QString, password);
        QFETCH(qint64, code);
        const QString id = store().addRun(
            {.name = "Locked", .startsInSecs = -60, .accessRule = "password", .password = "open sesame"});
        const auto [answer, error] =
            call("getPrivateTournament", {{"tournamentID", id}, {"password", password}});
        QCOMPARE(error, code);
        // A refusal leaves no tournament to look at, so the rows with a code end here and the rest
        // applies to the right password alone.
        if (code != 0)
            return;
        const QJsonObject t = answer.value("tournament").toObject();
        QVERIFY(t.value("accessGranted").toBool());
        QVERIFY(!t.value("properties").toObject().contains("password"));
        // Granted from then on: the empty password of the archive opener is enough.
        QCOMPARE(call("getPrivateTournament", {{"tournamentID", id}, {"password", ""}}).second, 0);
    }

    void unknownAndPublicRuns() {
        // 10229 answers for a run that does not exist; the play call also gives it for a run that
        // has not begun or is over.
        QCOMPARE(call("getPrivateTournament", {{"tournamentID", "P9999"}, {"password", ""}}).second, 10229);
        // The generated runs are open to all.
        const auto [answer, error] =
            call("getPrivateTournament", {{"tournamentID", "P12"}, {"password", ""}});
        QCOMPARE(error, 0);
        QCOMPARE(
            answer.value("tournament").toObject().value("properties").toObject().value("name").toString(),
            QStringLiteral("Club evening 12"));
    }

    // Only a running run the player may enter is played.
    void playing() {
        const QString locked = store().addRun(
            {.name = "Locked", .startsInSecs = -60, .accessRule = "password", .password = "open sesame"});
        const auto play = [&](const QString& id) {
            return call("playPrivateTournament", {{"tournamentID", id}, {"password", ""}}).second;
        };
        QCOMPARE(play("P9999"), 10229);
        QCOMPARE(play("P13"), 10229); // starts later today
        QCOMPARE(play("P15"), 10229); // ended
        // The locked run answers 10228 and not 10229, because it exists and is running and the
        // player just has not been let in. Entering through the page with the right password then
        // leaves a grant, with which the same play call, still sending an empty password,
        // succeeds.
        QCOMPARE(play(locked), 10228);
        QCOMPARE(call("getPrivateTournament", {{"tournamentID", locked}, {"password", "open sesame"}}).second,
                 0);
        QCOMPARE(play(locked), 0);
        QCOMPARE(play("P16"), 0);
    }

    // Each account's run reads its own finished deals, in order of play; the run counts every
    // account that played there.
    void finishedDealsFollowEachPlayer() {
        const QString id = store().addRun({.name = "Evening", .startsInSecs = -60, .nbDeals = 3});
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        // Opens the player's current deal and plays it out. It returns a bool for the caller to
        // check, because the Qt Test macros leave a function with a plain return, which does not
        // compile in a lambda that returns a value.
        const auto playOne = [&](LocalClient& c) {
            const auto [answer, error] = m_f->call(c, APIService::tournament, "playPrivateTournament",
                                                   QJsonObject{{"tournamentID", id}, {"password", ""}});
            const QString game = answer.value_or(QJsonObject())
                                     .value("tableTournament")
                                     .toObject()
                                     .value("gameIDstr")
                                     .toString();
            return !error && !game.isEmpty() && m_f->playDeal(c, game);
        };
        const auto runFor = [&](LocalClient& c) {
            const auto [answer, error] = m_f->call(c, APIService::tournament, "getPrivateTournament",
                                                   QJsonObject{{"tournamentID", id}, {"password", ""}});
            return answer.value_or(QJsonObject()).value("tournament").toObject();
        };
        // Asked as Ann, so resultPlayer in the answer is her own line. With orderFinished false
        // the ranking also takes in players who are still on their way: when the rows are counted,
        // Ann has played 2 of 3 deals and Bob 1.
        const auto ranking = [&] {
            return m_f
                ->call(*m_ann, APIService::result, "getResultForTournament",
                       QJsonObject{{"tournamentIDstr", id},
                                   {"categoryID", 15},
                                   {"offset", -1},
                                   {"nbMaxResult", 10},
                                   {"followed", false},
                                   {"orderFinished", false}})
                .first.value_or(QJsonObject())
                .value("resultTournament")
                .toObject();
        };
        QVERIFY(!runFor(*m_ann).value("playerStarted").toBool());
        // Begun by both, finished by nobody: nobody to rank, but both are players of the run.
        QVERIFY(!playRun(*m_f, *m_ann, id).isEmpty());
        QVERIFY(!playRun(*m_f, *bob, id).isEmpty());
        QCOMPARE(ranking().value("totalSize").toInteger(), 0);
        QCOMPARE(ranking().value("listResultPlayer").toArray(), QJsonArray());
        QVERIFY(!ranking().contains("resultPlayer"));
        // Two players are counted while the ranking is empty: the run counts those who began, the
        // ranking those with a finished deal.
        QCOMPARE(runFor(*m_ann).value("nbPlayers").toInteger(), 2);
        // playRun has already opened deal 1 for Ann, so this call gets the same deal back and
        // finishes it, and the next one opens and finishes deal 2. Three openings therefore leave
        // 2 played deals, not 3.
        QVERIFY(playOne(*m_ann));
        QVERIFY(playOne(*m_ann));
        QVERIFY(playOne(*bob));

        const QJsonObject ann = runFor(*m_ann);
        const QJsonArray annDeals = ann.value("listPlayedDeals").toArray();
        QVERIFY(ann.value("playerStarted").toBool());
        QCOMPARE(annDeals.size(), 2);
        QVERIFY(annDeals.at(0).toString() != annDeals.at(1).toString());
        // The ranking lists the two players, ranked among themselves, and last the robots' table
        // they are measured against: unranked, never online, not counted in the header.
        const QJsonArray rows = ranking().value("listResultPlayer").toArray();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toObject().value("rank").toInteger(), 1);
        QCOMPARE(rows.at(1).toObject().value("rank").toInteger(), 2);
        const QJsonObject robots = rows.at(2).toObject();
        QCOMPARE(robots.value("playerID").toInteger(), local::LocalResultRoutes::kRobotsID);
        QCOMPARE(robots.value("rank").toInteger(), -1);
        // The default of true makes a missing field fail the check.
        QCOMPARE(robots.value("connected").toBool(true), false);
        QCOMPARE(ann.value("nbPlayers").toInteger(), 2);
        QCOMPARE(ranking().value("resultPlayer").toObject().value("nbDealPlayed").toInteger(), 2);
        const QJsonArray bobDeals = runFor(*bob).value("listPlayedDeals").toArray();
        QCOMPARE(bobDeals.size(), 1);
        // Both lists start with the same deal id, since the players go through the same deals in
        // the same order.
        QCOMPARE(bobDeals.at(0).toString(), annDeals.at(0).toString());
    }

    // Whoever enters a run is counted in it at once, by its page and by the search, once however
    // often he comes back; friends among them are told apart.
    void enteringCountsThePlayer() {
        const QString id = store().addRun({.name = "Zephyr open", .startsInSecs = -60, .nbDeals = 3});
        const auto bob = m_f->account("Bob", "pw-2");
        // The friendship takes two steps in this order: Ann's side is recorded as pending, then
        // Bob's side turns it into friends. Without it nbFriends would stay 0 when Bob joins.
        m_f->state().relations().change(m_annID, bob->playerID, local::LocalRelationStore::pending, {});
        m_f->state().relations().change(bob->playerID, m_annID, local::LocalRelationStore::friends, {});
        auto bobClient = m_f->client();
        QVERIFY(m_f->signIn(*bobClient, "Bob", "pw-2"));
        const auto counts = [&] {
            const QJsonObject page = call("getPrivateTournament", {{"tournamentID", id}, {"password", ""}})
                                         .first.value("tournament")
                                         .toObject();
            // The default search word of list() matches this run's name, so exactly one row is
            // expected. With none or several the row stays empty and its counts read -1, which no
            // expected list holds; a missing field shows in the same way.
            const QJsonArray found = list({}).value("results").toArray();
            const QJsonObject row = found.size() == 1 ? found.at(0).toObject() : QJsonObject();
            // Players and friends, as the page gives them and then as the search row does.
            return QList<qint64>{page.value("nbPlayers").toInteger(-1), page.value("nbFriends").toInteger(-1),
                                 row.value("nbPlayers").toInteger(-1), row.value("nbFriends").toInteger(-1)};
        };
        QCOMPARE(counts(), (QList<qint64>{0, 0, 0, 0}));
        QVERIFY(!playRun(*m_f, *m_ann, id).isEmpty());
        QCOMPARE(counts(), (QList<qint64>{1, 0, 1, 0}));
        // Ann comes back to the deal she left open, and the count has to stay at 1: players are
        // counted, not calls.
        QVERIFY(!playRun(*m_f, *m_ann, id).isEmpty());
        QCOMPARE(counts(), (QList<qint64>{1, 0, 1, 0}));
        QVERIFY(!playRun(*m_f, *bobClient, id).isEmpty());
        // Both players are counted, but for Ann, who asks, only Bob is a friend. That gives 2 and
        // 1, on the page and in the search alike.
        QCOMPARE(counts(), (QList<qint64>{2, 1, 2, 1}));
    }

    void favouritesMoveTheCounts() {
        const QString id = LocalPrivateStore::propertiesID(21);
        // Reads the number through the page of the run, P21, while the favourite is set on its
        // settings, whose id propertiesID(21) gives.
        const auto followers = [&] {
            const auto [a, e] = call("getPrivateTournament", {{"tournamentID", "P21"}, {"password", ""}});
            return a.value("tournament")
                .toObject()
                .value("properties")
                .toObject()
                .value("nbPlayersFavorite")
                .toInteger();
        };
        // Generated settings may have followers from the start, so only the change is checked: one
        // more after marking, back to the old number after unmarking.
        const qint64 before = followers();
        QCOMPARE(call("setPrivateTournamentFavorite", {{"propertiesID", id}, {"favorite", true}}).second, 0);
        QCOMPARE(followers(), before + 1);
        QVERIFY(store().isFavorite(m_annID, id));
        QCOMPARE(call("setPrivateTournamentFavorite", {{"propertiesID", id}, {"favorite", false}}).second, 0);
        QCOMPARE(followers(), before);

        // One's own settings are refused; unknown ones too.
        store().addRun({.name = "Mine", .ownerID = m_annID});
        // An added run takes the next number after the generated ones. This is the first run added
        // to a fresh store, so its settings have the number kGenerated + 1; another addRun before
        // it would shift that.
        const QString own = LocalPrivateStore::propertiesID(LocalPrivateStore::kGenerated + 1);
        QCOMPARE(call("setPrivateTournamentFavorite", {{"propertiesID", own}, {"favorite", true}}).second,
                 10101);
        QCOMPARE(call("setPrivateTournamentFavorite", {{"propertiesID", "S0"}, {"favorite", true}}).second,
                 10226);
    }

    // Sends a search whose empty strings, 0 and false filter nothing, and lays the given changes
    // over it: insert replaces the value of an existing key. The search word stays zephyr unless
    // changed, which keeps the generated runs out. Qt Test does not run this slot as a test, since
    // it takes a parameter and returns a value.
    QJsonObject list(const QJsonObject& changes) {
        QJsonObject body{{"search", "zephyr"}, {"nbDeals", ""}, {"rankingType", 0}, {"accessRule", ""},
                         {"countryCode", ""},  {"offset", 0},   {"nbMax", 100},     {"favorite", false}};
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body.insert(it.key(), it.value());
        return call("listPrivateTournaments", body).first;
    }
    // Keeps the order of the answer, so the expected lists also fix the order of the results.
    QStringList names(const QJsonObject& answer) {
        QStringList out;
        for (const QJsonValue& t : answer.value("results").toArray())
            out << t.toObject().value("properties").toObject().value("name").toString();
        return out;
    }

    // Deal buckets meet without overlap: 5 and 10 fall in "5-10", 20 in "10-20".
    void searchFilters_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all, case-insensitive")
            << QJsonObject{{"search", "ZEPHYR"}}
            << QStringList{"Zephyr 4", "Zephyr 5", "Zephyr 10", "Zephyr 20", "Zephyr 21"};
        QTest::newRow("<5") << QJsonObject{{"nbDeals", "<5"}} << QStringList{"Zephyr 4"};
        QTest::newRow("5-10") << QJsonObject{{"nbDeals", "5-10"}} << QStringList{"Zephyr 5", "Zephyr 10"};
        QTest::newRow("10-20") << QJsonObject{{"nbDeals", "10-20"}} << QStringList{"Zephyr 20"};
        QTest::newRow(">20") << QJsonObject{{"nbDeals", ">20"}} << QStringList{"Zephyr 21"};
        QTest::newRow("per peer") << QJsonObject{{"rankingType", 1}} << QStringList{"Zephyr 5"};
        QTest::newRow("password") << QJsonObject{{"accessRule", "password"}} << QStringList{"Zephyr 10"};
        // The five runs are planted without an owner, so there is no owner from this country to
        // find.
        QTest::newRow("owner's country") << QJsonObject{{"countryCode", "BE"}} << QStringList{};
        QTest::newRow("favourites") << QJsonObject{{"favorite", true}} << QStringList{"Zephyr 21"};
        // Offset 1 skips Zephyr 4, and the maximum of 2 ends the page after Zephyr 10.
        QTest::newRow("a page") << QJsonObject{{"offset", 1}, {"nbMax", 2}}
                                << QStringList{"Zephyr 5", "Zephyr 10"};
    }
    void searchFilters() {
        QFETCH(QJsonObject, changes);
        QFETCH(QStringList, expected);
        // Each special trait sits on one run: 5 has the other scoring, 10 the password, 21 the
        // favourite. A filter that lets through too much or too little therefore shows in the
        // names.
        for (const qint64 n : {4, 5, 10, 20, 21}) {
            LocalPrivateStore::RunSpec spec;
            spec.name = QStringLiteral("Zephyr %1").arg(n);
            spec.nbDeals = n;
            spec.startsInSecs = -60;
            spec.rankingType = n == 5 ? 1 : 2;
            if (n == 10) {
                spec.accessRule = "password";
                spec.password = "pw";
            }
            const QString id = store().addRun(spec);
            // A run with settings of its own shares its number with them, so replacing the leading
            // P of the run id by S gives the id of the settings.
            if (n == 21)
                QVERIFY(store().setFavorite(m_annID, "S" + id.mid(1), true));
        }
        // An ended run is not listed.
        store().addRun({.name = "Zephyr old", .startsInSecs = -7200, .durationMinutes = 60});
        // The old run began 7200 seconds ago and lasted 60 minutes, so it ended an hour ago. Its
        // name matches the search word, so its end alone keeps it out of the results.
        const QJsonObject answer = list(changes);
        QCOMPARE(names(answer), expected);
        // The total counts the matches before paging: in the row with nbMax five runs match and
        // two are returned. In the other rows the list is complete, so the total equals its size.
        QCOMPARE(answer.value("totalSize").toInteger(),
                 changes.contains("nbMax") ? 5 : qint64(expected.size()));
        // The colon matters: the word password is also the value of accessRule for Zephyr 10, and
        // only a key is followed by a colon.
        QVERIFY(!QJsonDocument(answer).toJson().contains("\"password\":"));
    }

    // Uses call() directly, because list() drops the error code. The other fields have values that
    // filter nothing, so the refusal comes from the bucket 5-20, which is none of the four, and in
    // the second call from ranking type 3.
    void unknownFiltersAreRefused() {
        QVERIFY(call("listPrivateTournaments", {{"search", ""},
                                                {"nbDeals", "5-20"},
                                                {"rankingType", 0},
                                                {"accessRule", ""},
                                                {"countryCode", ""},
                                                {"offset", 0},
                                                {"nbMax", 100},
                                                {"favorite", false}})
                    .second != 0);
        QVERIFY(call("listPrivateTournaments", {{"search", ""},
                                                {"nbDeals", ""},
                                                {"rankingType", 3},
                                                {"accessRule", ""},
                                                {"countryCode", ""},
                                                {"offset", 0},
                                                {"nbMax", 100},
                                                {"favorite", false}})
                    .second != 0);
    }

    // The own list names each settings once, in creation order, never with a password.
    void ownSettings() {
        // The password is part of Ann's own settings, and even she, their owner, must not get it
        // back in the list.
        const QString first = store().addRun({.name = "Mine A",
                                              .startsInSecs = 600,
                                              .accessRule = "password",
                                              .password = "secret pw",
                                              .ownerID = m_annID});
        store().addRun({.name = "Mine B", .startsInSecs = 600, .ownerID = m_annID});
        // Plants another run of Mine A, a day ahead. mid(1) strips the letter from the run id,
        // which leaves the number of the settings to share.
        store().addRun({.startsInSecs = 86400, .sameSettingsAs = first.mid(1).toInt()});
        const auto [answer, code] = call("getPlayerPrivateTournamentProperties", {});
        QCOMPARE(code, 0);
        QStringList names;
        for (const QJsonValue& p : answer.value("properties").toArray())
            names << p.toObject().value("name").toString();
        QCOMPARE(names, (QStringList{"Mine A", "Mine B"}));
        QVERIFY(!QJsonDocument(answer).toJson().contains("secret pw"));
        // Three runs but two settings, and the summary counts 2: runs that share their settings
        // count once.
        QCOMPARE(summary(10).value("nbPlayerTournaments").toInteger(), 2);
    }

    // A run of any count its creator may choose is played deal by deal to its end, which refuses a
    // further deal; its deal lists, results and ranking all span its own count.
    void runPlayedToItsEnd_data() {
        QTest::addColumn<qint64>("deals");
        QTest::newRow("three") << qint64(3);
        QTest::newRow("eight") << qint64(8);
    }
    void runPlayedToItsEnd() {
        QFETCH(qint64, deals);
        // Created by Ann through the creation call, the earliest start it takes; joined by Bob.
        const QDateTime start = QDateTime::currentDateTimeUtc().addMSecs(1200);
        const auto [created, refused] =
            call("createPrivateTournamentProperties",
                 {{"properties", QJsonObject{{"name", QStringLiteral("Run of %1").arg(deals)},
                                             {"nbDeals", deals},
                                             {"startDate", start.toMSecsSinceEpoch()},
                                             {"rankingType", 1},
                                             {"duration", 20},
                                             {"recurrence", "once"},
                                             {"accessRule", "public"}}}});
        QCOMPARE(refused, 0);
        const QString id = created.value("tournament").toObject().value("tournamentID").toString();
        QVERIFY(!id.isEmpty());
        // The start lies 1.2 seconds ahead, and a run that has not begun cannot be played, so the
        // test waits for the clock, at most five seconds. The macro keeps the event loop running
        // meanwhile, which a plain sleep would not.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc() > start, 5000);
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        // The counterpart of call() for Bob, with the service as a parameter because this test
        // also asks for results and for the view of a game.
        const auto bobCall = [&](APIService service, const QString& endPoint, const QJsonObject& body) {
            const auto [answer, error] = m_f->call(*bob, service, endPoint, body);
            return std::pair{answer.value_or(QJsonObject()), error ? error->code() : 0};
        };
        const auto run = [&] {
            return bobCall(APIService::tournament, "getPrivateTournament",
                           {{"tournamentID", id}, {"password", ""}})
                .first.value("tournament")
                .toObject();
        };
        QCOMPARE(run().value("properties").toObject().value("nbDeals").toInteger(), deals);

        QJsonArray dealIDs;
        QString lastGame;
        // Each pass opens a deal, checks it and plays it out. Without the last step the next play
        // call would return the same deal and the index check would fail. The list of deal ids is
        // complete from the first pass and counts from 0, so deal 3 is found at position 2.
        for (qint64 index = 1; index <= deals; ++index) {
            const auto [played, error] = bobCall(APIService::tournament, "playPrivateTournament",
                                                 {{"tournamentID", id}, {"password", ""}});
            QCOMPARE(error, 0);
            const QJsonObject table = played.value("tableTournament").toObject();
            const QJsonObject tournament = table.value("tournament").toObject();
            QCOMPARE(tournament.value("tourIDstr").toString(), id);
            QCOMPARE(tournament.value("countDeal").toInteger(), deals);
            QCOMPARE(tournament.value("currentDealIndex").toInteger(), index);
            dealIDs = tournament.value("arrayDealIDstr").toArray();
            QCOMPARE(dealIDs.size(), deals);
            QCOMPARE(table.value("currentDeal").toObject().value("dealIDstr").toString(),
                     dealIDs.at(index - 1).toString());
            lastGame = table.value("gameIDstr").toString();
            QVERIFY(m_f->playDeal(*bob, lastGame));
        }
        // One call more than the run has deals. 10137 says that this player has none left, though
        // the run itself is still within its 20 minutes.
        QCOMPARE(
            bobCall(APIService::tournament, "playPrivateTournament", {{"tournamentID", id}, {"password", ""}})
                .second,
            10137);
        // dealIDs still holds the list from the last pass, so this checks the order of the played
        // deals as well as their number.
        QCOMPARE(run().value("listPlayedDeals").toArray(), dealIDs);

        // The last deal's result lists every deal of the run, each played.
        const QJsonObject summary =
            bobCall(
                APIService::result, "getDealResultSummary",
                {{"dealID", dealIDs.last().toString()}, {"categoryID", 15}, {"nbMaxMostPlayedContracts", 5}})
                .first.value("result")
                .toObject();
        const QJsonObject tournament = summary.value("tournament").toObject();
        QCOMPARE(tournament.value("countDeal").toInteger(), deals);
        QCOMPARE(tournament.value("arrayDealIDstr").toArray(), dealIDs);
        QCOMPARE(tournament.value("resultPlayer").toObject().value("nbDealPlayed").toInteger(), deals);
        const QJsonArray details = summary.value("listResultDeal").toArray();
        QCOMPARE(details.size(), deals);
        for (const QJsonValue& detail : details)
            QVERIFY(detail.toObject().value("played").toBool());
        const QJsonObject view =
            bobCall(APIService::game, "viewGame", {{"gameIDstr", lastGame}, {"categoryID", 15}})
                .first.value("gameView")
                .toObject();
        QCOMPARE(view.value("tournament").toObject().value("arrayDealIDstr").toArray(), dealIDs);

        // Ranked among those who finished.
        const QJsonObject ranking = bobCall(APIService::result, "getResultForTournament",
                                            {{"tournamentIDstr", id},
                                             {"categoryID", 15},
                                             {"offset", 0},
                                             {"nbMaxResult", 10},
                                             {"followed", false},
                                             {"orderFinished", true}})
                                        .first.value("resultTournament")
                                        .toObject();
        const QJsonObject own = ranking.value("resultPlayer").toObject();
        QCOMPARE(own.value("nbDealPlayed").toInteger(), deals);
        // A ranked player has place 1 or more, while a row without a place carries -1. The exact
        // place depends on how the deals went, so it is left open.
        QVERIFY(own.value("rank").toInteger() >= 1);
    }

    // A deal's result names its run, and tells while the player's next deal of it is under way, so
    // that the screen left open below that deal's table resumes it.
    void resultNamesTheRunAndItsDealUnderWay() {
        const QString id = store().addRun({.name = "Evening", .startsInSecs = -60, .nbDeals = 2});
        // A deal id is the run id followed by -D and the deal's number from 1, so the first deal
        // can be named before it is opened.
        const QString first = id + QStringLiteral("-D1");
        const auto tournamentOf = [&] {
            return m_f
                ->call(*m_ann, APIService::result, "getDealResultSummary",
                       QJsonObject{{"dealID", first}, {"categoryID", 15}, {"nbMaxMostPlayedContracts", 5}})
                .first.value_or(QJsonObject())
                .value("result")
                .toObject()
                .value("tournament")
                .toObject();
        };
        QVERIFY(m_f->playDeal(*m_ann, playRun(*m_f, *m_ann, id).value("gameIDstr").toString()));
        QCOMPARE(tournamentOf().value("name").toString(), QStringLiteral("Evening"));
        // -1 says that no deal of the run is open: the first is finished and the second not yet
        // asked for. Opening the second turns the value to 2 in the result of the first deal, and
        // finishing it brings -1 back.
        QCOMPARE(tournamentOf().value("currentDealIndex").toInteger(), -1);
        const QJsonObject second = playRun(*m_f, *m_ann, id);
        QCOMPARE(tournamentOf().value("currentDealIndex").toInteger(), 2);
        QVERIFY(m_f->playDeal(*m_ann, second.value("gameIDstr").toString()));
        QCOMPARE(tournamentOf().value("currentDealIndex").toInteger(), -1);
    }

    // A run is one set of deals: each of its players gets the same cards under the same deal id.
    void everyPlayerOfARunGetsTheSameDeals() {
        const QString id = store().addRun({.name = "Evening", .startsInSecs = -60, .nbDeals = 2});
        auto bob = signedIn("Bob", "pw-2");
        QVERIFY(bob);
        // Keyed by deal number. Ann goes through both deals before Bob, so position 0 holds her
        // cards and position 1 his.
        QHash<qint64, QStringList> cards;
        for (LocalClient* c : {m_ann.get(), bob.get()})
            for (qint64 index = 1; index <= 2; ++index) {
                const QJsonObject table = playRun(*m_f, *c, id);
                QCOMPARE(table.value("currentDeal").toObject().value("dealIDstr").toString(),
                         id + QStringLiteral("-D%1").arg(index));
                QVERIFY(!cardsOf(table).isEmpty());
                cards[index] << cardsOf(table);
                // Needed before the next pass, where an unfinished deal would come back in place
                // of the following one.
                QVERIFY(m_f->playDeal(*c, table.value("gameIDstr").toString()));
            }
        QCOMPARE(cards.value(1).at(1), cards.value(1).at(0));
        QCOMPARE(cards.value(2).at(1), cards.value(2).at(0));
        // Gives the two checks above their weight: a server that dealt the same cards every time
        // would pass them.
        QVERIFY(cards.value(1).at(0) != cards.value(2).at(0));
    }

    // The play request names no scoring: the run's own holds for its deals, results and ranking.
    void scoringIsTheRunsOwn_data() {
        QTest::addColumn<qint64>("rankingType");
        QTest::newRow("match points") << qint64(1);
        QTest::newRow("IMP") << qint64(2);
    }
    void scoringIsTheRunsOwn() {
        QFETCH(qint64, rankingType);
        const QString id =
            store().addRun({.name = "Scored", .startsInSecs = -60, .rankingType = rankingType, .nbDeals = 1});
        // Taken for the player id alone; signedIn then asks for the same account again. The lookup
        // by bobID further down relies on both calls meaning the same player.
        const qint64 bobID = m_f->account("Bob", "pw-2")->playerID;
        auto bob = signedIn("Bob", "pw-2");
        QVERIFY(bob);
        // Ann in a part score, Bob in a grand slam he goes down in: a field far apart.
        for (const auto& [c, opening] :
             {std::pair{m_ann.get(), QStringLiteral("1N")}, std::pair{bob.get(), QStringLiteral("7N")}}) {
            const QJsonObject table = playRun(*m_f, *c, id);
            QCOMPARE(table.value("tournament").toObject().value("resultType").toInteger(), rankingType);
            // The run has a single deal, so this one game finishes it for the player, and both are
            // in the ranking of finished players asked for below.
            QVERIFY(m_f->playDeal(*c, table.value("gameIDstr").toString(), opening));
        }

        const QJsonObject summary = m_f->call(*m_ann, APIService::result, "getDealResultSummary",
                                              QJsonObject{{"dealID", QString(id + "-D1")},
                                                          {"categoryID", 15},
                                                          {"nbMaxMostPlayedContracts", 5}})
                                        .first.value_or(QJsonObject());
        QCOMPARE(
            summary.value("result").toObject().value("tournament").toObject().value("resultType").toInteger(),
            rankingType);
        for (const QJsonValue& deal : summary.value("result").toObject().value("listResultDeal").toArray())
            QCOMPARE(deal.toObject().value("resultType").toInteger(), rankingType);
        for (const QJsonValue& contract : summary.value("mostPlayedContracts").toArray())
            QCOMPARE(contract.toObject().value("resultType").toInteger(), rankingType);

        const auto [answer, error] = m_f->call(*m_ann, APIService::result, "getResultForTournament",
                                               QJsonObject{{"tournamentIDstr", id},
                                                           {"categoryID", 15},
                                                           {"offset", 0},
                                                           {"nbMaxResult", 10},
                                                           {"followed", false},
                                                           {"orderFinished", true}});
        QVERIFY(!error);
        const QJsonArray rows = answer.value_or(QJsonObject())
                                    .value("resultTournament")
                                    .toObject()
                                    .value("listResultPlayer")
                                    .toArray();
        // The robots' table is ranked with them.
        QCOMPARE(rows.size(), 3);
        // Indexed by player, so the checks do not depend on the order of the rows. The robots' row
        // is in here too, under its own id.
        QHash<qint64, QJsonObject> byPlayer;
        for (const QJsonValue& row : rows)
            byPlayer.insert(row.toObject().value("playerID").toInteger(), row.toObject());
        QVERIFY(byPlayer.contains(m_annID) && byPlayer.contains(bobID));
        // A lower rank is the better place: Ann's part score has to beat Bob's failed slam under
        // both scorings.
        QVERIFY(byPlayer.value(m_annID).value("rank").toInteger() <
                byPlayer.value(bobID).value("rank").toInteger());
        // Match points are a share of the field; the grand slam's IMPs are far below it.
        const double last = byPlayer.value(bobID).value("result").toDouble();
        // The two accepted ranges do not meet, 0 to 1 against -2 and below, so a result worked out
        // with the other scoring fails in either row. The message shows the figure.
        if (rankingType == 1)
            QVERIFY2(last >= 0 && last <= 1, qPrintable(QString::number(last)));
        else
            QVERIFY2(last <= -2, qPrintable(QString::number(last)));
    }

    // A run's figures agree wherever they show: its owner sees its ranking before playing, the
    // header counts whom the ranking lists, the player's archive row holds his place in it, and a
    // restart on the same data changes none of them.
    void figuresAgreeAcrossRankingArchivesAndRestarts() {
        // This test runs on a data file with a fixture of its own, beside the one from init. The
        // directory is declared before the fixture and so outlives it, and is removed with the
        // file at the end.
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        auto f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->state().open(path));
        QVERIFY(f->start());
        const qint64 annID = f->account("Ann", "pw-1")->playerID;
        f->account("Bob", "pw-2");
        const QString id = f->local.privateTournaments().addRun(
            {.name = "Owners evening", .startsInSecs = -60, .nbDeals = 3, .ownerID = annID});
        auto ann = f->client();
        auto bob = f->client();
        QVERIFY(f->signIn(*ann, "Ann", "pw-1") && f->signIn(*bob, "Bob", "pw-2"));
        const auto ranking = [&](LocalClient& c) {
            const auto [answer, error] = f->call(c, APIService::result, "getResultForTournament",
                                                 QJsonObject{{"tournamentIDstr", id},
                                                             {"categoryID", 15},
                                                             {"offset", 0},
                                                             {"nbMaxResult", 50},
                                                             {"followed", false},
                                                             {"orderFinished", false}});
            // A refusal becomes an object with a failed field, since an empty object would look
            // like a ranking without entries.
            return error ? QJsonObject{{"failed", error->code()}}
                         : answer.value_or(QJsonObject()).value("resultTournament").toObject();
        };
        const auto header = [&](LocalClient& c) {
            return f
                ->call(c, APIService::tournament, "getPrivateTournament",
                       QJsonObject{{"tournamentID", id}, {"password", ""}})
                .first.value_or(QJsonObject())
                .value("tournament")
                .toObject();
        };
        // Gives an empty object if the run is not in the player's archive; the count of players
        // then reads 0 and fails the comparison.
        const auto archiveRow = [&](LocalClient& c) {
            const QJsonArray rows = f->call(c, APIService::result, "getTournamentArchives",
                                            QJsonObject{{"categoryID", 15}, {"offset", 0}, {"count", 50}})
                                        .first.value_or(QJsonObject())
                                        .value("archives")
                                        .toArray();
            for (const QJsonValue& row : rows)
                if (row.toObject().value("tournamentID").toString() == id)
                    return row.toObject();
            return QJsonObject();
        };

        // Nobody played yet: the owner's ranking is empty, not refused.
        const QJsonObject none = ranking(*ann);
        QVERIFY(!none.contains("failed"));
        QCOMPARE(none.value("totalSize").toInteger(), 0);
        QCOMPARE(header(*ann).value("nbPlayers").toInteger(), 0);

        const QJsonObject table = playRun(*f, *bob, id);
        QVERIFY(f->playDeal(*bob, table.value("gameIDstr").toString()));
        const QJsonObject seen = ranking(*ann);
        // Bob and the robots' table, which is no player of the run.
        QCOMPARE(seen.value("listResultPlayer").toArray().size(), 2);
        // Ann does not count, although she owns the run and has read its ranking: only Bob has
        // begun it.
        QCOMPARE(header(*ann).value("nbPlayers").toInteger(), 1);

        const QJsonObject mine = playRun(*f, *ann, id);
        QVERIFY(f->playDeal(*ann, mine.value("gameIDstr").toString()));
        // Runs before and after the restart, so both states are held to the same figures. A
        // failing macro leaves only this lambda and not the test, so the caller has to ask whether
        // the test has failed before it goes on.
        const auto check = [&] {
            const QJsonObject field = ranking(*ann);
            const QJsonObject own = field.value("resultPlayer").toObject();
            const QJsonObject row = archiveRow(*ann);
            // Ann, Bob and the robots' table, which the header and the archive do not count.
            QCOMPARE(field.value("totalSize").toInteger(), 3);
            QCOMPARE(header(*ann).value("nbPlayers").toInteger(), 2);
            QCOMPARE(row.value("nbPlayers").toInteger(), 2);
            // Rank and result are compared between two answers and not with fixed figures, since
            // they depend on how the cards were played.
            QCOMPARE(row.value("rank").toInteger(), own.value("rank").toInteger());
            QCOMPARE(row.value("result").toDouble(), own.value("result").toDouble());
            QCOMPARE(row.value("listPlayedDeals").toArray().size(), 1);
            // The deal result's tournament box: her place among the people, as the ranking gives it.
            const QJsonObject standing =
                f->call(*ann, APIService::result, "getDealResultSummary",
                        QJsonObject{{"dealID", row.value("listPlayedDeals").toArray().at(0)},
                                    {"categoryID", 15},
                                    {"nbMaxMostPlayedContracts", 5}})
                    .first.value_or(QJsonObject())
                    .value("result")
                    .toObject()
                    .value("tournament")
                    .toObject();
            QCOMPARE(standing.value("nbTotalPlayer").toInteger(), 2);
            QCOMPARE(standing.value("resultPlayer").toObject().value("nbTotalPlayer").toInteger(), 2);
            QCOMPARE(standing.value("resultPlayer").toObject().value("rank").toInteger(),
                     own.value("rank").toInteger());
        };
        check();
        if (QTest::currentTestFailed())
            return;

        // The clients go before their fixture. The assignment builds the new fixture before it
        // destroys the old one, but the file is opened only in the next statement, when the old
        // one is gone.
        ann.reset();
        bob.reset();
        f = std::make_unique<LocalServerFixture>();
        QVERIFY(f->state().open(path));
        QVERIFY(f->start());
        ann = f->client();
        // Bob does not sign in again, so his line in the ranking has to come from the stored data.
        QVERIFY(f->signIn(*ann, "Ann", "pw-1"));
        check();
    }

    // A run made offline, the players let into it and their progress are there on the next start
    // of the server on the same data; its number is not given again.
    void runOutlivesARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        const QString password = QStringLiteral("harbour lights");
        // Takes fixture and client as parameters, since it is used on both servers. The start is
        // 1.2 seconds ahead, so the run cannot be played right after its creation. An empty id
        // means that the call was refused.
        const auto create = [&](LocalServerFixture& f, LocalClient& c, const QString& name) {
            const auto [answer, error] =
                f.call(c, APIService::tournament, "createPrivateTournamentProperties",
                       QJsonObject{{"properties",
                                    QJsonObject{{"name", name},
                                                {"nbDeals", 3},
                                                {"startDate", QDateTime::currentMSecsSinceEpoch() + 1200},
                                                {"rankingType", 2},
                                                {"duration", 20},
                                                {"recurrence", "once"},
                                                {"accessRule", "password"},
                                                {"password", password}}}});
            return error ? QString()
                         : answer.value_or(QJsonObject())
                               .value("tournament")
                               .toObject()
                               .value("tournamentID")
                               .toString();
        };
        // Sends an empty password to a run locked by one, so an answer shows that the player was
        // let in before.
        const auto run = [](LocalServerFixture& f, LocalClient& c, const QString& id) {
            const auto [answer, error] = f.call(c, APIService::tournament, "getPrivateTournament",
                                                QJsonObject{{"tournamentID", id}, {"password", ""}});
            return error ? QJsonObject() : answer.value_or(QJsonObject()).value("tournament").toObject();
        };
        QString id;
        QString firstDeal;
        {
            // The enclosing block is the life of the first server: at its closing brace the
            // clients and then the fixture are destroyed, before the file is read and the second
            // server opens it.
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            first.account("Ann", "pw-1");
            first.account("Bob", "pw-2");
            auto ann = first.client();
            auto bob = first.client();
            QVERIFY(first.signIn(*ann, "Ann", "pw-1") && first.signIn(*bob, "Bob", "pw-2"));
            id = create(first, *ann, "Harbour");
            QVERIFY(!id.isEmpty());
            // Bob gives the password once, here. His later calls, on this server and after the
            // restart, send an empty one and rest on this grant.
            QCOMPARE(first
                         .call(*bob, APIService::tournament, "getPrivateTournament",
                               QJsonObject{{"tournamentID", id}, {"password", password}})
                         .second,
                     nullptr);
            // Tries again until the run has begun. The first successful try opens deal 1 and the
            // next call returns that same deal, so the polling uses up no deals.
            QTRY_VERIFY_WITH_TIMEOUT(!playRun(first, *bob, id).isEmpty(), 5000);
            const QJsonObject table = playRun(first, *bob, id);
            firstDeal = table.value("currentDeal").toObject().value("dealIDstr").toString();
            QVERIFY(first.playDeal(*bob, table.value("gameIDstr").toString()));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(password.toUtf8()));

        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = second.client();
        auto bob = second.client();
        QVERIFY(second.signIn(*ann, "Ann", "pw-1") && second.signIn(*bob, "Bob", "pw-2"));
        const QJsonObject kept = run(second, *bob, id);
        QCOMPARE(kept.value("properties").toObject().value("name").toString(), QStringLiteral("Harbour"));
        QCOMPARE(kept.value("properties").toObject().value("rankingType").toInteger(), 2);
        QVERIFY(kept.value("accessGranted").toBool());
        // Exactly the deal finished before the restart, under the same id. The next play therefore
        // opens deal 2.
        QCOMPARE(kept.value("listPlayedDeals").toArray(), QJsonArray{firstDeal});
        const QJsonObject next = playRun(second, *bob, id);
        QCOMPARE(next.value("tournament").toObject().value("currentDealIndex").toInteger(), 2);
        QCOMPARE(next.value("tournament").toObject().value("resultType").toInteger(), 2);
        // Still Ann's, under a password she alone knows; a new run takes a number of its own.
        const auto [own, ownError] =
            second.call(*ann, APIService::tournament, "getPlayerPrivateTournamentProperties", QJsonObject());
        QVERIFY(!ownError);
        QCOMPARE(own.value_or(QJsonObject()).value("properties").toArray().size(), 1);
        const QString other = create(second, *ann, "Lighthouse");
        // The number of the restored run has to count as taken; a counter that began anew would
        // give this run the id of the first.
        QVERIFY(!other.isEmpty() && other != id);
        auto eve = second.client();
        second.account("Eve", "pw-3");
        QVERIFY(second.signIn(*eve, "Eve", "pw-3"));
        // playRun gives an empty object on a refusal. Eve was never let in, so the grant restored
        // for Bob must not open the run to her.
        QCOMPARE(playRun(second, *eve, id), QJsonObject());
    }

    // Leaving a run forfeits its deals not played, as many as the run has.
    void leavingForfeitsTheRestOfTheRun_data() {
        QTest::addColumn<qint64>("deals");
        QTest::newRow("three") << qint64(3);
        QTest::newRow("eight") << qint64(8);
    }
    void leavingForfeitsTheRestOfTheRun() {
        QFETCH(qint64, deals);
        const QString id = store().addRun({.name = "Evening", .startsInSecs = -60, .nbDeals = deals});
        const auto play = [&] {
            return call("playPrivateTournament", {{"tournamentID", id}, {"password", ""}});
        };
        const auto [first, error] = play();
        QCOMPARE(error, 0);
        QVERIFY(
            m_f->playDeal(*m_ann, first.value("tableTournament").toObject().value("gameIDstr").toString()));
        // Opens deal 2 and leaves it unfinished, so leaving meets three cases at once: deal 1
        // finished, deal 2 open and the rest not opened.
        QCOMPARE(play().second, 0);
        QCOMPARE(call("leaveTournament", {{"tournamentIDstr", id}, {"categoryID", 15}}).second, 0);
        const QJsonArray played = call("getPrivateTournament", {{"tournamentID", id}, {"password", ""}})
                                      .first.value("tournament")
                                      .toObject()
                                      .value("listPlayedDeals")
                                      .toArray();
        // With three deals the list holds D1 to D3 after a single one was played out: the open
        // deal and the unopened one are forfeited and count as played.
        QCOMPARE(played.size(), deals);
        QCOMPARE(played.last().toString(), id + QStringLiteral("-D%1").arg(deals));
        // One game a deal, none past the run's last.
        qint64 games = 0;
        // Counts the stored games of this run alone. Three deals must give 3 games, so the game
        // already open for deal 2 is not joined by a second one.
        for (const auto& game : m_f->state().games().gamesOf(m_annID))
            games += game->tournamentID == id ? 1 : 0;
        QCOMPARE(games, deals);
        // A run once left is used up: the answer is the same as after playing it to its end.
        QCOMPARE(play().second, 10137);
    }
};

// Gives the test a main function with a core application only, so it needs no display. The class
// with Q_OBJECT stands in a source file, so its moc code is included after it, where the class is
// complete.
QTEST_GUILESS_MAIN(TestLocalPrivate)
#include "tst_localprivate.moc"
