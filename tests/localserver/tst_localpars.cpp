#include "LocalServerFixture.h"
#include "engine/LocalBoard.h"
#include "engine/LocalPar.h"
#include "services/LocalParSolver.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>

using namespace qv;
using namespace qv::local;
using namespace qv::test;

namespace {

// A board where each hand holds one whole suit, the suits dealt to the seats in the `order`-th
// arrangement: its par takes the search a few positions.
QString wholeSuits(int order) {
    QString seats = QStringLiteral("NESW");
    for (int i = 0; i < order % 24; ++i)
        std::next_permutation(seats.begin(), seats.end());
    QString letters;
    for (const QChar seat : seats)
        letters += QString(13, seat);
    return letters;
}

QString dealerOf(int order) {
    return QString(QStringLiteral("NESW").at(order / 24 % 4));
}

LocalGameStore::GamePtr finishedGame(const QString& gameID, const QString& distribution) {
    auto game = std::make_shared<LocalGameRecord>();
    game->gameID = gameID;
    game->playerID = 1;
    game->finished = true;
    game->record = QJsonObject{
        {"plainDistribution", distribution}, {"dealer", "N"}, {"vulnerability", "L"}, {"gameIDstr", gameID}};
    return game;
}

} // namespace

// The par of a deal is searched on the server's own thread as the deal is dealt, never while a
// result request waits, and is kept with every game of the deal.
class TestLocalPars : public QObject {
    Q_OBJECT

    static QJsonObject parOf(LocalServerState& state, const QString& gameID) {
        const auto game = state.games().find(gameID);
        return game ? game->record.value("par").toObject() : QJsonObject();
    }

private Q_SLOTS:
    // Two games of a deal get the par of one search, written into their records, kept in the data
    // file and known from it after a restart; another deal's game is left as it was.
    void parKeptWithTheDeal() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        const QString cards = wholeSuits(5);
        QJsonObject found;
        {
            LocalServerState state;
            QVERIFY(state.open(path));
            state.games().add(finishedGame("G1", cards));
            state.games().add(finishedGame("G2", cards));
            state.games().add(finishedGame("G3", wholeSuits(6)));
            LocalParSolver pars(state);
            pars.deal(cards, "N", "L");
            pars.deal(cards, "N", "L");
            // Dealing never waits for the search.
            QVERIFY(!pars.known(cards, "N", "L"));
            QTRY_VERIFY_WITH_TIMEOUT(pars.known(cards, "N", "L"), 30000);
            found = *pars.known(cards, "N", "L");
            QCOMPARE(found, LocalPar::compute(cards, "N", "L"));
            QVERIFY(found.value("settled").toBool());
            QCOMPARE(parOf(state, "G1"), found);
            QCOMPARE(parOf(state, "G2"), found);
            QVERIFY(parOf(state, "G3").isEmpty());
            pars.deal(cards, "N", "L");
            QCOMPARE(pars.searches(), 1);
            QCOMPARE(pars.waiting(), 0);
        }
        LocalServerState again;
        QVERIFY(again.open(path));
        QCOMPARE(parOf(again, "G1"), found);
        LocalParSolver pars(again);
        QCOMPARE(pars.known(cards, "N", "L"), std::optional<QJsonObject>(found));
        pars.deal(cards, "N", "L");
        QCOMPARE(pars.searches(), 0);
    }

    // Behind a long search, deals beyond the bound give up the oldest waiting; a stop ends the
    // search under way, which leaves nothing behind as found.
    void waitingDealsBoundedAndStopEndsTheSearch() {
        LocalServerState state;
        LocalParSolver pars(state);
        // A search that holds the thread until it is stopped (a minute at most).
        pars.setSearch(
            [](const QString&, const QString&, const QString&, qint64, const std::atomic_bool* stop) {
                QDeadlineTimer limit(60000);
                while (!stop->load() && !limit.hasExpired())
                    QThread::msleep(5);
                return QJsonObject{{"settled", false}};
            });
        const LocalBoard board = LocalBoard::forBoard(5, 20240611);
        const QString dealer(board.dealer());
        const QString vulnerability(board.vulnerability());
        pars.deal(board.distribution(), dealer, vulnerability);
        QTRY_COMPARE_WITH_TIMEOUT(pars.searches(), 1, 30000);
        for (int order = 0; order < LocalParSolver::kMaxWaiting + 6; ++order)
            pars.deal(wholeSuits(order), dealerOf(order), "L");
        QCOMPARE(pars.waiting(), LocalParSolver::kMaxWaiting);
        QVERIFY(pars.isRunning());

        pars.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!pars.isRunning(), 30000);
        QCoreApplication::processEvents();
        QCOMPARE(pars.searches(), 1);
        QCOMPARE(pars.waiting(), 0);
        QVERIFY(!pars.known(board.distribution(), dealer, vulnerability));
        QVERIFY(
            !pars.known(wholeSuits(LocalParSolver::kMaxWaiting), dealerOf(LocalParSolver::kMaxWaiting), "L"));
    }

    // Through the server: the board dealt at the table is searched as the game starts and kept with
    // the game, as no par when the search cannot settle it; a result asked for before the par is
    // known says it is on its way without waiting, and a later one shows the par found. The par's
    // field is never left blank.
    void resultShowsTheParOnceFound() {
        LocalServerFixture f;
        QVERIFY(f.start());
        f.account("Ann", "pw");
        auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        // No seeded deal settles within so few positions; the deal of whole suits does.
        f.local.pars().setBudget(1'000);
        const auto [answer, error] =
            f.call(*ann, APIService::tournament, "playTournamentTraining", QJsonObject{{"resultType", 1}});
        QVERIFY(!error && answer);
        const QString gameID = answer->value("tableTournament").toObject().value("gameIDstr").toString();
        QVERIFY(!gameID.isEmpty());
        QVERIFY(f.playDeal(*ann, gameID));
        const auto game = f.state().games().find(gameID);
        QVERIFY(game);
        const QString dealID = game->record.value("dealIDstr").toString();
        QTRY_VERIFY_WITH_TIMEOUT(game->record.contains("par"), 30000);
        QCOMPARE(game->record.value("par").toObject().value("settled"), QJsonValue(false));
        QCOMPARE(f.local.pars().searches(), 1);
        const auto parShown = [&] {
            const auto [summary, failed] =
                f.call(*ann, APIService::result, "getDealResultSummary",
                       QJsonObject{{"dealID", dealID}, {"categoryID", 1}, {"nbMaxMostPlayedContracts", 5}});
            return !failed && summary ? summary->value("par").toString() : QStringLiteral("failed");
        };
        const QString unsettled = parShown();
        QVERIFY2(unsettled.contains("None was found"), qPrintable(unsettled));

        const QString cards = wholeSuits(9);
        const QString expected = LocalPar::textOf(LocalPar::compute(
            cards, game->record.value("dealer").toString(), game->record.value("vulnerability").toString()));
        QVERIFY(!expected.isEmpty());
        game->record.insert("plainDistribution", cards);
        game->record.remove("par");
        // Added again: the store looks finished games up by their cards.
        f.state().games().add(game);
        const QString waiting = parShown();
        QVERIFY2(waiting.contains("being worked out"), qPrintable(waiting));
        QTRY_VERIFY_WITH_TIMEOUT(game->record.contains("par"), 30000);
        QVERIFY(game->record.value("par").toObject().value("settled").toBool());
        QCOMPARE(parShown(), expected);
        QCOMPARE(f.local.pars().searches(), 2);
    }

    // The deals the robots play in a player's seat (a fixture's history), shown as his own, have
    // their par searched and kept as they are played, before any result asks for it.
    void dealsPlayedInThePlayersSeatGetTheirPar() {
        LocalServerFixture f;
        QVERIFY(f.start());
        const auto account = f.account("Ann", "pw");
        auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw"));
        f.local.pars().setBudget(1'000);
        f.local.playHistory(account->playerID);
        const auto games = f.state().games().gamesOf(account->playerID);
        QVERIFY(!games.isEmpty());
        QVERIFY(qsizetype(games.size()) <= LocalParSolver::kMaxWaiting);
        for (const auto& game : games)
            QTRY_VERIFY_WITH_TIMEOUT(game->record.contains("par"), 30000);
        QCOMPARE(f.local.pars().searches(), qint64(games.size()));
    }
};

QTEST_GUILESS_MAIN(TestLocalPars)
#include "tst_localpars.moc"
