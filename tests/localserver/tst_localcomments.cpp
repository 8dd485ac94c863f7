/*
 * Runs a local server and a signed-in client for each test and checks the JSON answers about
 * commented tournaments: the author list, the archives, and the comments on a single deal. State
 * gets into the server in two ways: some tests play deals through client calls, others put
 * finished games straight into the game store. Qt Test calls init and cleanup around every test
 * function and every data row, so no test sees games left by another. Failed calls are mostly
 * turned into empty objects, and the defaults given when reading them make a missing value differ
 * from the expected one.
 */
#include "LocalServerFixture.h"
#include "records/AuthorComments.h"
#include "records/Tournament.h"
#include "services/LocalCommentRoutes.h"
#include "state/LocalGameStore.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The authors' comments on the deals of their commented tournaments, as the local server answers
// the real client.
class TestLocalComments : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Declared after the fixture that creates it, so it is also destroyed first if the members are
    // torn down without cleanup.
    std::unique_ptr<LocalClient> m_client;

    // Valid only after init has created the account, since the result of the lookup is
    // dereferenced at once.
    const LocalAccount& ann() { return *m_f->state().accounts().find("Ann"); }
    // The declarer's side took `tricks`, those of the winners' letters and any claimed after them.
    void store(const QString& dealID, qint64 playerID, qint64 category, const QString& contract,
               const QString& winners, qint64 tricks) {
        // Writes a finished game directly into the server's state, with no client call. Dealer,
        // declarer and auction are fixed, so the contract passed in need not follow from the
        // auction.
        auto game = std::make_shared<local::LocalGameRecord>();
        // The number is taken before the game is added: with no finished games the id is G1, with
        // one it is G2.
        game->gameID = QStringLiteral("G%1").arg(m_f->state().games().finished().size() + 1);
        game->playerID = playerID;
        game->finished = true;
        game->record =
            QJsonObject{{"dealIDstr", dealID},  {"categoryID", category},       {"dealer", "N"},
                        {"vulnerability", "L"}, {"bidList", "1CN-PAE-PAS-PAW"}, {"contract", contract},
                        {"declarer", "N"},      {"tricksWinner", winners},      {"nbTricks", tricks}};
        // Order matters to callers: of two games stored for the same deal, the later one counts as
        // the one played last.
        m_f->state().games().add(game);
    }

private Q_SLOTS:
    void init() {
        // A failed check in init keeps the test function from running, so the tests can rely on a
        // started server and a signed-in Ann. The account has to exist before the sign-in.
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, "Ann", "pw-1"));
    }
    void cleanup() {
        // The client goes before the fixture it came from, so it never outlives the server it
        // talks to.
        m_client.reset();
        m_f.reset();
    }

    // A new player has played none of the authors' tournaments, has none under way and has no
    // archive of them; one tournament played through counts as one.
    void playedTournamentsAreTheOwnOnes() {
        // Asks the server anew on every call and maps author id to the count of tournaments
        // played. An author without the count gets -1, which cannot pass for a real 0.
        const auto played = [&] {
            QHash<QString, qint64> out;
            for (const QJsonValue& a : m_f->call(*m_client, APIService::tournament, "listAuthorComments")
                                           .first.value_or(QJsonObject())
                                           .value("authors")
                                           .toArray())
                out.insert(a.toObject().value("authorID").toString(),
                           a.toObject().value("nbTournamentPlayed").toInteger(-1));
            return out;
        };
        const QHash<QString, qint64> before = played();
        // A failed call gives an empty map, and the loop below would then check nothing and pass.
        QVERIFY(!before.isEmpty());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(it.value(), 0);
        // Nor any tournament under way, so that no author offers to resume one.
        for (const QJsonValue& a : m_f->call(*m_client, APIService::tournament, "listAuthorComments")
                                       .first.value_or(QJsonObject())
                                       .value("authors")
                                       .toArray())
            QVERIFY2(!a.toObject().contains("tournament"),
                     qPrintable(a.toObject().value("authorID").toString()));
        // The -1 default separates a missing total from a true 0, which is the value expected for
        // a new player.
        const auto archives = [&] {
            return m_f
                ->call(
                    *m_client, APIService::result, "getTournamentArchives",
                    QJsonObject{{"categoryID", 9}, {"offset", 0}, {"count", 20}, {"commentedAuthorID", "A1"}})
                .first.value_or(QJsonObject())
                .value("totalSize")
                .toInteger(-1);
        };
        QCOMPARE(archives(), 0);
        // Each round asks for a game of the same author and plays it out before asking again. The
        // rounds together fill one tournament, so the count for A1 ends at 1 and not at the number
        // of deals.
        for (qint64 deal = 0; deal < local::LocalGameRoutes::kDealCount; ++deal) {
            const QString gameID = m_f->call(*m_client, APIService::tournament, "playTournamentCommented",
                                             QJsonObject{{"authorID", "A1"}})
                                       .first.value_or(QJsonObject())
                                       .value("tableTournament")
                                       .toObject()
                                       .value("gameIDstr")
                                       .toString();
            QVERIFY(!gameID.isEmpty());
            QVERIFY(m_f->playDeal(*m_client, gameID));
        }
        QCOMPARE(played().value("A1"), 1);
        QCOMPARE(played().value("A2"), 0);
    }

    // An author's tournament begun is the player's current one from its first deal until its last is
    // over, with his finished deals, so that the client offers to resume it.
    void begunTournamentIsListedUntilPlayedOut() {
        // Fetches the list again on each call, so every check sees the server's present state. The
        // pointer is null when A3 is not listed, hence the check on it alone before its tournament
        // is read.
        const auto lucia = [&] {
            for (const QJsonValue& a : m_f->call(*m_client, APIService::tournament, "listAuthorComments")
                                           .first.value_or(QJsonObject())
                                           .value("authors")
                                           .toArray())
                if (a.toObject().value("authorID") == QLatin1String("A3"))
                    return AuthorComments::fromDictionary(a.toObject());
            return AuthorCommentsPtr();
        };
        QVERIFY(lucia());
        QVERIFY(!lucia()->tournament());
        for (qint64 deal = 0; deal < local::LocalGameRoutes::kDealCount; ++deal) {
            const QJsonObject started = m_f->call(*m_client, APIService::tournament,
                                                  "playTournamentCommented", QJsonObject{{"authorID", "A3"}})
                                            .first.value_or(QJsonObject())
                                            .value("tableTournament")
                                            .toObject();
            const QString gameID = started.value("gameIDstr").toString();
            QVERIFY(!gameID.isEmpty());
            // Read after the deal has started but before it is played, so the current tournament
            // must already be there in the first round.
            const TournamentPtr current = lucia()->tournament();
            QVERIFY(current);
            QCOMPARE(current->ID().value_or(QString()),
                     started.value("tournament").toObject().value("tourIDstr").toString());
            QCOMPARE(current->categoryID(), qint64(9));
            QVERIFY(!current->played());
            // The open deal does not count: in the first round deal is 0 and so is the number
            // played, in the second both are 1.
            QCOMPARE(current->nbDealPlayed(), deal);
            QVERIFY(m_f->playDeal(*m_client, gameID));
            // Both sides are booleans: the tournament must still be listed after every deal but
            // the last, and be gone after the last.
            QCOMPARE(!lucia()->tournament(), deal + 1 == local::LocalGameRoutes::kDealCount);
        }
        QCOMPARE(lucia()->nbTournamentPlayed(), 1);
    }

    // The author screen's last tournaments: each of his tournaments of that author, newest first,
    // the one under way with the deals he has finished there, none before its first deal ends;
    // another author's stay empty.
    void archivesListThePlayersTournaments() {
        const auto archives = [&](const char* author) {
            return m_f
                ->call(*m_client, APIService::result, "getTournamentArchives",
                       QJsonObject{
                           {"categoryID", 9}, {"offset", 0}, {"count", 20}, {"commentedAuthorID", author}})
                .first.value_or(QJsonObject());
        };
        // Returns a bool and leaves QVERIFY to the caller, because that macro only returns from
        // the function it stands in and would not end the test from inside the lambda.
        const auto playOne = [&] {
            const QString gameID = m_f->call(*m_client, APIService::tournament, "playTournamentCommented",
                                             QJsonObject{{"authorID", "A1"}})
                                       .first.value_or(QJsonObject())
                                       .value("tableTournament")
                                       .toObject()
                                       .value("gameIDstr")
                                       .toString();
            return !gameID.isEmpty() && m_f->playDeal(*m_client, gameID);
        };
        const qint64 deals = local::LocalGameRoutes::kDealCount;
        // Starts the first deal without playing it, which gives the state of a tournament under
        // way with no finished deal.
        QVERIFY(m_f->call(*m_client, APIService::tournament, "playTournamentCommented",
                          QJsonObject{{"authorID", "A1"}})
                    .first);
        QJsonObject page = archives("A1");
        QCOMPARE(page.value("totalSize").toInteger(), 1);
        // The default is the opposite of the expected value, so a row without the key fails too.
        QCOMPARE(page.value("archives").toArray().at(0).toObject().value("finished").toBool(true), false);
        QCOMPARE(page.value("archives").toArray().at(0).toObject().value("listPlayedDeals").toArray(),
                 QJsonArray());
        // Asking again while the first deal is open continues it: the total stays 1 and the only
        // deal listed is A1-D1.
        QVERIFY(playOne());
        page = archives("A1");
        QCOMPARE(page.value("totalSize").toInteger(), 1);
        QJsonObject row = page.value("archives").toArray().at(0).toObject();
        QCOMPARE(row.value("finished").toBool(true), false);
        QCOMPARE(row.value("rank").toInteger(), -1);
        QCOMPARE(row.value("listPlayedDeals").toArray(), QJsonArray{"A1-D1"});

        // Starts at 1 because the first deal is already played; the call after the loop then opens
        // a second tournament.
        for (qint64 deal = 1; deal < deals; ++deal)
            QVERIFY(playOne());
        QVERIFY(playOne());
        page = archives("A1");
        QCOMPARE(page.value("totalSize").toInteger(), 2);
        const QJsonArray rows = page.value("archives").toArray();
        // Row 0 is the new tournament with one deal finished, row 1 the completed one.
        QCOMPARE(rows.at(0).toObject().value("listPlayedDeals").toArray().size(), 1);
        QCOMPARE(rows.at(0).toObject().value("finished").toBool(true), false);
        row = rows.at(1).toObject();
        QCOMPARE(row.value("finished").toBool(), true);
        QCOMPARE(row.value("listPlayedDeals").toArray().size(), deals);
        // A finished tournament has a rank from 1 to the number of players, where the unfinished
        // one above had -1.
        QVERIFY(row.value("rank").toInteger() >= 1);
        QVERIFY(row.value("rank").toInteger() <= row.value("nbPlayers").toInteger());
        // Equal dates are allowed, as both tournaments may be played within the same tick of the
        // clock.
        QVERIFY(rows.at(0).toObject().value("date").toInteger() >= row.value("date").toInteger());
        QCOMPARE(archives("A2").value("totalSize").toInteger(-1), 0);
    }

    // The rows show two kinds of refusal: 10149 when the id names a real deal but the asker has no
    // game of it in category 9, and 10101 when the id names no deal at all. The LL suffix is
    // needed because Qt Test requires each value to have exactly its column's type.
    void refusals_data() {
        QTest::addColumn<QString>("dealID");
        QTest::addColumn<qint64>("owner"); // 0 nobody, 1 the asker, 2 another player
        QTest::addColumn<qint64>("category");
        QTest::addColumn<qint64>("code");
        QTest::newRow("not played") << "A1-D1" << 0LL << 9LL << 10149LL;
        QTest::newRow("another player's") << "A1-D1" << 2LL << 9LL << 10149LL;
        QTest::newRow("played in another category") << "A1-D1" << 1LL << 1LL << 10149LL;
        QTest::newRow("no such author") << "Z9-D1" << 1LL << 9LL << 10101LL;
        // A game is stored under this id for the asker, and so it is for Z9-D1, yet the answer is
        // still 10101: a stored game does not make an invalid id acceptable.
        QTest::newRow("beyond the tournament") << "A1-D5" << 1LL << 9LL << 10101LL;
        QTest::newRow("not a deal id") << "A1" << 0LL << 9LL << 10101LL;
    }
    void refusals() {
        QFETCH(QString, dealID);
        QFETCH(qint64, owner);
        QFETCH(qint64, category);
        QFETCH(qint64, code);
        // Another player is just an id 100 above Ann's; no account is created for it.
        if (owner != 0)
            store(dealID, owner == 1 ? ann().playerID : ann().playerID + 100, category, "3N", "NNNNNNNNNEEEE",
                  9);
        const auto [answer, error] =
            m_f->call(*m_client, APIService::tournament, "getDealCommented", QJsonObject{{"dealID", dealID}});
        // Also guards the next line, which reads the code from the error.
        QVERIFY(!answer && error);
        QCOMPARE(error->code(), code);
    }

    // The author's texts for that deal, the deal with its auction, and the player's own result
    // from the game played last under that id.
    void comment() {
        // The older game differs in contract and tricks, so an answer built from it would show 4S
        // and 10 instead of 3NX and 9.
        store(QStringLiteral("A2-D3"), ann().playerID, 9, "4S", "NNNNNNNNNNEEE", 10);
        // Claimed after nine tricks: the two claimed count.
        store(QStringLiteral("A2-D3"), ann().playerID, 9, "3NX", "NNNNNNNEE", 9);
        const auto [answer, error] = m_f->call(*m_client, APIService::tournament, "getDealCommented",
                                               QJsonObject{{"dealID", "A2-D3"}});
        QVERIFY(answer && !error);
        const QJsonObject commented = answer->value("dealCommented").toObject();
        // The expected texts come from the server's own function, with author A2 and deal 3 taken
        // from the id A2-D3. The check on the opening words ties them to a fixed value as well.
        const local::LocalCommentRoutes::Comments texts = local::LocalCommentRoutes::commentsFor("A2", 3);
        QVERIFY(texts.bids.startsWith(QStringLiteral("Peter Holm")));
        QCOMPARE(commented.value("commentsBids").toString(), texts.bids);
        QCOMPARE(commented.value("commentsCards").toString(), texts.cards);
        const QJsonObject deal = commented.value("deal").toObject();
        QCOMPARE(deal.value("dealIDstr").toString(), QStringLiteral("A2-D3"));
        QCOMPARE(deal.value("bidList").toString(), QStringLiteral("1CN-PAE-PAS-PAW"));
        // The contract comes from the player's game and not from the auction, which is the same in
        // both stored games.
        QCOMPARE(answer->value("contractPlayer").toString(), QStringLiteral("3NX"));
        QCOMPARE(answer->value("declarerPlayer").toString(), QStringLiteral("N"));
        QCOMPARE(answer->value("nbTricksPlayer").toInteger(), 9);
    }
};

QTEST_MAIN(TestLocalComments)
#include "tst_localcomments.moc"
