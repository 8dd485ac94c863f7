/*
 * Checks that table, tournament and deal records are read correctly from server dictionaries, both
 * as a tournament table and as a game view. Two helper dictionaries feed both record types, so the
 * same deal is seen once as a deal in play and once as a finished one. Session callbacks are
 * installed by the one test that needs them and reset after every test. The last part reads the
 * records through the answer adapters, from their own keys.
 */
#include "model/Crypto.h"
#include "model/SessionInfo.h"
#include "platform/Config.h"
#include "platform/UserDefaults.h"
#include "records/GameView.h"
#include "records/TableTournament.h"
#include "server/AnswerAdapters.h"

#include <QtTest>

using namespace qv;

namespace {
// Card of block b (clubs, diamonds, hearts, spades), rank r belongs to "WSEN"[(13b + r) % 4].
const QString kDistribution = QStringLiteral("WSEN").repeated(13);

// The two played cards must lie in the hands that play them. With the two as rank 0, the king of
// spades is 13 * 3 + 11 = 50, and 50 % 4 = 2 gives E; the four is 13 * 3 + 2 = 41, and 41 % 4 = 1
// gives S.
QJsonObject dealDictionary() {
    return {
        {"dealIDstr", "55-1"},
        {"dealer", "N"},
        {"vulnerability", "L"},
        {"declarer", "N"},
        {"contract", "1S"},
        {"currentPlayer", " "},
        {"bidList", "1SN-PAE-PAS-PAW"},
        {"playList", "KSE-4SS"},
        {"distribution", Crypto::cryptData(kDistribution, Config::sharedCipherKey()).value_or(QString())}};
}

// South's player ID 12 is the one the session callback in fullAnswer returns, which is how
// myPlayerID can be checked.
QJsonObject tableDictionary() {
    return {{"tableID", 81}, {"playerSouth", QJsonObject{{"pseudo", "sam"}, {"playerID", 12}, {"type", 0}}}};
}
} // namespace

class TestPlayAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }
    // The callbacks in fullAnswer hold a reference to a local variable, so they must not stay
    // installed after that test.
    void cleanup() { SessionInfo::reset(); }

    void defaults() {
        // A record built directly starts at 0, while one read from a dictionary without the key
        // gets -1.
        QCOMPARE(TableTournament().conventionProfil(), 0);
        // Null and values of the wrong type must count the same as missing keys.
        for (const QJsonObject& d : {QJsonObject(), QJsonObject{{"table", QJsonValue::Null},
                                                                {"replayEnabled", QJsonValue::Null},
                                                                {"conventionProfil", QJsonValue::Null},
                                                                {"currentDeal", "text"}}}) {
            const TableTournament t = TableTournament::fromDictionary(d);
            QVERIFY(!t.table() && !t.tournament() && !t.currentDeal() && !t.gameID());
            QCOMPARE(t.conventionProfil(), -1);
            QCOMPARE(t.nbPlayedDeals(), -1);
            // Replay is allowed unless the answer says false.
            QVERIFY(t.replayEnabled());
        }
    }

    void fullAnswer() {
        // Starts at -1 so that the 3 found later can only have come through the callback.
        qint64 stored = -1;
        SessionInfo::install({[] { return std::optional<qint64>(12); },
                              [&stored](qint64 count) {
                                  stored = count;
                                  return true;
                              },
                              {}});
        const TableTournament t = TableTournament::tableWithDictionary(
            {{"table", tableDictionary()},
             {"tournament", QJsonObject{{"tourIDstr", "T-9"}, {"nbTotalPlayer", 120}}},
             {"currentDeal", dealDictionary()},
             {"gameIDstr", "G-1"},
             {"conventionProfil", 3},
             {"nbPlayedDeals", 3},
             {"replayEnabled", false}});
        QCOMPARE(t.table()->ID(), 81);
        QCOMPARE(t.table()->myPlayerID(), 12);
        QCOMPARE(t.table()->getPlayer(2)->pseudo(), std::optional<QString>(QStringLiteral("sam")));
        QCOMPARE(t.tournament()->ID(), std::optional<QString>(QStringLiteral("T-9")));
        QCOMPARE(t.tournament()->nbTotalPlayer(), 120);
        QCOMPARE(t.gameID(), std::optional<QString>(QStringLiteral("G-1")));
        QCOMPARE(t.conventionProfil(), 3);
        QCOMPARE(t.nbPlayedDeals(), 3);
        QCOMPARE(stored, 3);
        QVERIFY(!t.replayEnabled());

        const DealPtr deal = t.currentDeal();
        QCOMPARE(deal->distribution(), std::optional<QString>(kDistribution));
        QCOMPARE(deal->dealID(), std::optional<QString>(QStringLiteral("55-1")));
        QCOMPARE(deal->playedCardNumber(), 2);
        QCOMPARE(deal->playerCards(1)->cards().size(), 12); // the played cards left the hands
        // East led and South followed, so the turn is at seat 3, although the dictionary's
        // currentPlayer is blank.
        QCOMPARE(deal->currentPlayer(), 3);
        QVERIFY(!deal->isClosed());
    }

    void countWithoutSignedInPlayer() {
        // No callbacks are installed here; the count must still be read.
        const TableTournament t = TableTournament::fromDictionary({{"nbPlayedDeals", 7}});
        QCOMPARE(t.nbPlayedDeals(), 7);
    }

    void gameView() {
        const GameView empty = GameView::fromDictionary({{"table", "not an object"}});
        QVERIFY(!empty.table() && !empty.deal() && !empty.tournament());

        const GameView view = GameView::fromDictionary({{"table", tableDictionary()},
                                                        {"tournament", QJsonObject{{"tourIDstr", "T-2"}}},
                                                        {"game", dealDictionary()}});
        QCOMPARE(view.table()->ID(), 81);
        QCOMPARE(view.tournament()->ID(), std::optional<QString>(QStringLiteral("T-2")));
        // The same dictionary gave an open deal in fullAnswer; read as the game of a view, it is
        // closed.
        QVERIFY(view.deal()->isClosed());
        QCOMPARE(view.deal()->contract()->toServerStringWithPlayer(), QStringLiteral("1S-N"));
        QCOMPARE(view.deal()->playerCards(2)->cards().size(), 12);

        // Call families read both records from their answer keys.
        static_assert(DictionaryDecodable<GameView> && DictionaryDecodable<TableTournament>);
        const Answer answer = QJsonObject{{"gameView", QJsonObject{{"game", dealDictionary()}}}};
        const auto decoded = AnswerAdapters::decodableValue<GameView>(answer, QStringLiteral("gameView"));
        QVERIFY(decoded && decoded->deal() && decoded->deal()->isClosed());
        // The answer lacks this key, so the result is no value rather than a record full of
        // defaults.
        QVERIFY(!AnswerAdapters::decodableValue<TableTournament>(answer, QStringLiteral("tableTournament")));
    }
};

QTEST_GUILESS_MAIN(TestPlayAnswers)
#include "tst_playanswers.moc"
