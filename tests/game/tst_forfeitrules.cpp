/*
 * Checks which seats may forfeit and what withdrawing from a tournament does to counts and
 * summaries. The first tests ask seatRule() for a verdict and refusalKey() for the text key that
 * goes with it. The others run applyTournamentWithdrawal() on a small tournament and inspect what
 * it changed. Its argument bundles the tournament, a deal id, the author's comments, the summaries
 * and the player's statistics; each test passes null for the objects it does not concern. The
 * objects are built afresh in each test, so no order is needed between them.
 */
#include "game/ForfeitRules.h"
#include "records/ChallengeSerieData.h"
#include "records/PlayerStats.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"

#include <QtTest>

using namespace qv;

// Lets a test data column hold the enum and QFETCH read it back.
Q_DECLARE_METATYPE(qv::ForfeitRules::Seat)

class TestForfeitRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // User sits South (2), partner North (0).
    void seatRule_data() {
        QTest::addColumn<bool>("hasContract");
        QTest::addColumn<qint64>("declarer");
        QTest::addColumn<bool>("leads");
        QTest::addColumn<ForfeitRules::Seat>("expected");
        using S = ForfeitRules::Seat;
        // Declaring is enough without the lead. In the next row the lead is not enough, because
        // the partner declares and the user is dummy.
        QTest::newRow("user declares") << true << qint64(2) << false << S::Allowed;
        QTest::newRow("partner declares, user leads") << true << qint64(0) << true << S::DeclarerOnly;
        QTest::newRow("opponent declares, user leads") << true << qint64(1) << true << S::Allowed;
        QTest::newRow("opponent declares, user does not lead") << true << qint64(3) << false << S::AdminOnly;
        // Without a contract the declarer is -1, which is no seat, and the lead alone separates
        // this row from the next.
        QTest::newRow("no contract, user leads") << false << qint64(-1) << true << S::Allowed;
        QTest::newRow("no contract, user does not lead") << false << qint64(-1) << false << S::AdminOnly;
    }
    void seatRule() {
        QFETCH(bool, hasContract);
        QFETCH(qint64, declarer);
        QFETCH(bool, leads);
        QFETCH(ForfeitRules::Seat, expected);
        QCOMPARE(ForfeitRules::seatRule(hasContract, declarer, 2, 0, leads), expected);
    }

    void refusalKeys() {
        QCOMPARE(ForfeitRules::refusalKey(ForfeitRules::Seat::DeclarerOnly),
                 QStringLiteral("ActionIsForDeclarerOnly"));
        QCOMPARE(ForfeitRules::refusalKey(ForfeitRules::Seat::AdminOnly),
                 QStringLiteral("ActionIsForAdminOnly"));
        // An allowed seat has no refusal to explain, so its key is empty.
        QVERIFY(ForfeitRules::refusalKey(ForfeitRules::Seat::Allowed).isEmpty());
    }

    void dealsLeftOut_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<QString>("dealID");
        QTest::addColumn<qint64>("added");
        QTest::addColumn<bool>("finishedDeal");
        // The added column is the number of deals after the named one: d3 of eight gives 8 - 3 =
        // 5, d8 gives 0 and d1 gives 7.
        QTest::newRow("third of eight") << qint64(1) << "d3" << qint64(5) << true;
        QTest::newRow("last deal") << qint64(1) << "d8" << qint64(0) << true;
        // The same d3 would add 5 in category 1; category 22 adds nothing.
        QTest::newRow("lesson deal counts nothing") << qint64(22) << "d3" << qint64(0) << true;
        // An unknown id adds 0, not all eight deals.
        QTest::newRow("deal not in the list") << qint64(1) << "other" << qint64(0) << true;
        // The deals are counted as in category 1, yet the call returns false, so the count and the
        // result are separate outcomes.
        QTest::newRow("duel") << qint64(5) << "d3" << qint64(5) << false;
        QTest::newRow("commented") << qint64(9) << "d1" << qint64(7) << false;
    }
    // Withdrawing on a tournament of eight deals with 40 deals played before.
    void dealsLeftOut() {
        QFETCH(qint64, category);
        QFETCH(QString, dealID);
        QFETCH(qint64, added);
        QFETCH(bool, finishedDeal);
        Tournament t;
        t.setCategoryID(category);
        t.setDealCount(8);
        t.setDealIds({"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"});
        // Index 2 is d3 in each row, whatever id the row passes. The amounts follow the id, as the
        // d8 row adds 0, and the index must end at -1.
        t.setCurrentDealIndex(2);
        PlayerStats stats;
        stats.setNbDealPlayed(40);
        qint64 nbPlayed = 40;
        // The total is held twice, in the statistics and behind the pointer, and both must rise by
        // the same amount: 40 becomes 45 for d3.
        QCOMPARE(ForfeitRules::applyTournamentWithdrawal({&t, dealID, nullptr, nullptr, &stats}, &nbPlayed),
                 finishedDeal);
        QCOMPARE(stats.nbDealPlayed(), 40 + added);
        QCOMPARE(nbPlayed, 40 + added);
        // Having 40 deals on record does not raise this flag by itself, as the category 22 row
        // still expects false; the d8 row expects true although it adds nothing.
        QCOMPARE(stats.hasPlayedAtLeastOneDeal(), category != 22);
        QCOMPARE(t.currentDealIndex(), qint64(-1));
        QVERIFY(t.played());
        // The tournament counts as fully played in each row, including those that add nothing to
        // the player's total.
        QCOMPARE(t.nbDealPlayed(), qint64(8));
    }

    // The played-tournament count of the elites and easy summaries never passes the total.
    void summariesCapped_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<quint64>("played");
        QTest::addColumn<quint64>("expected");
        // With a total of 5, 3 played becomes 4, while 5 stays 5 where a plain increment would
        // give 6.
        QTest::newRow("elites below total") << qint64(10) << quint64(3) << quint64(4);
        QTest::newRow("elites at total") << qint64(10) << quint64(5) << quint64(5);
        QTest::newRow("easy at total") << qint64(29) << quint64(5) << quint64(5);
    }
    void summariesCapped() {
        QFETCH(qint64, category);
        QFETCH(quint64, played);
        QFETCH(quint64, expected);
        QVCore core;
        auto data = std::make_shared<ChallengeSerieData>();
        data->setNbTotalTournament(5);
        data->setNbTournamentPlayed(played);
        // The category decides which summary is looked up, so the data has to be stored under the
        // matching one; the test keeps its own pointer to see the change.
        if (category == 10)
            core.summaries().setElites(data);
        else
            core.summaries().setEasyTournaments(data);
        Tournament t;
        t.setCategoryID(category);
        t.setDealCount(4);
        QVERIFY(
            !ForfeitRules::applyTournamentWithdrawal({&t, {}, nullptr, &core.summaries(), nullptr}, nullptr));
        QCOMPARE(data->nbTournamentPlayed(), expected);
        // Expected even at the cap, where the count itself did not move.
        QVERIFY(data->dirty());
    }

    // Giving up a duel marks the list of all duels, not the friends' list.
    void duelWithdrawal() {
        QVCore core;
        // Both lists are present, so the last check shows that the friends' list was left alone
        // and not merely absent.
        core.summaries().setDuels(DuelSummary::fromDictionary({}));
        core.summaries().setDuelsFriends(DuelSummary::fromDictionary({}));
        Tournament t;
        t.setCategoryID(5);
        QVERIFY(
            !ForfeitRules::applyTournamentWithdrawal({&t, {}, nullptr, &core.summaries(), nullptr}, nullptr));
        QVERIFY(core.summaries().duels()->dirty());
        QVERIFY(!core.summaries().duelsFriends()->dirty());
    }

    void commentedAuthor() {
        // Starts at the total, 3 of 3, so that one more would pass it; the count must stay 3.
        auto author = AuthorComments::fromDictionary({{"nbTournamentTotal", 3}, {"nbTournamentPlayed", 3}});
        // Set so that its removal by the withdrawal can be seen.
        author->setTournament(std::make_shared<Tournament>());
        Tournament t;
        t.setCategoryID(9);
        ForfeitRules::applyTournamentWithdrawal({&t, {}, author, nullptr, nullptr}, nullptr);
        QCOMPARE(author->nbTournamentPlayed(), qint64(3));
        QVERIFY(!author->tournament());
        QVERIFY(t.played());
    }
};

QTEST_GUILESS_MAIN(TestForfeitRules)
#include "tst_forfeitrules.moc"
