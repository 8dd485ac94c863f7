/*
 * Tests DuelLists, which keeps a page of all duels and a page of friends' duels in step, along
 * with the page reading in DuelSummary and the expiry date kept by MatchMaking. The helpers build
 * pages from JSON, so the rows go through the real parsing. Results are read back through the
 * lists and through the notifications they post. No test waits, so these posts have to arrive
 * before the call returns.
 */
#include "SessionExtrasFixture.h"

#include "session/DuelLists.h"
#include "session/SessionNotifications.h"

using namespace qv;
using qv::test::Posts;

namespace {

// The id also gives the pseudo and the duel id: row(42, 2) has playerID 42 under player2, pseudo
// "p42" and duel id "d42".
QJsonObject row(qint64 opponent, qint64 status, qint64 resetRequest = 0) {
    return QJsonObject{
        {"player2", QJsonObject{{"playerID", opponent}, {"pseudo", QStringLiteral("p%1").arg(opponent)}}},
        {"status", status},
        {"resetRequest", resetRequest},
        {"playerDuelIDstr", QStringLiteral("d%1").arg(opponent)}};
}

DuelSummaryPtr page(const QJsonArray& rows) {
    return DuelSummary::fromDictionary(
        QJsonObject{{"offset", 0}, {"totalSize", rows.size()}, {"results", rows}});
}

DuelHistoryPtr history(qint64 opponent, qint64 status) {
    return DuelHistory::fromDictionnary(row(opponent, status));
}

} // namespace

class TestDuelLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The page keeps a row with an unknown status (as no duel) and leaves out only elements that
    // are no rows.
    void pageReading() {
        QJsonObject unknown = row(9, 7);
        const DuelSummaryPtr summary = DuelSummary::fromDictionary(QJsonObject{
            {"offset", 50}, {"totalSize", "12"}, {"results", QJsonArray{row(1, 1), unknown, row(2, 3)}}});
        QCOMPARE(summary->offset(), 50);
        // The total came as the string "12". It is not converted to a number, so the size reads as
        // 0.
        QCOMPARE(summary->totalSize(), 0);
        QCOMPARE(summary->duelHistories().size(), 3);
        QCOMPARE(summary->duelHistories().at(1)->statusType(), 0);
        QCOMPARE(summary->duelHistories().at(2)->player2()->playerID(), 2);
        const DuelSummaryPtr mixed =
            DuelSummary::fromDictionary(QJsonObject{{"results", QJsonArray{row(1, 1), 3}}});
        QCOMPARE(mixed->duelHistories().size(), 1);
        QCOMPARE(mixed->duelHistories().first()->player2()->playerID(), 1);
    }

    // One kDuelHistoryChangedForPlayer post is expected for each list that holds opponent 42,
    // which gives 2, 1 or 0.
    void updateDuelHistory_data() {
        QTest::addColumn<bool>("inAll");
        QTest::addColumn<bool>("inFriends");
        QTest::addColumn<int>("changedPosts");
        QTest::newRow("in both lists") << true << true << 2;
        QTest::newRow("in all only") << true << false << 1;
        QTest::newRow("in neither") << false << false << 0;
    }

    // Each list holding the opponent takes the history in the row's place; both become dirty and
    // the list change is announced once, also when no row changed.
    void updateDuelHistory() {
        QFETCH(bool, inAll);
        QFETCH(bool, inFriends);
        QFETCH(int, changedPosts);
        // Opponent 42 stands between two others, so a history that was appended or put first would
        // not pass as a replacement at index 1.
        DuelSummaryPtr all =
            page(inAll ? QJsonArray{row(1, 1), row(42, 2), row(3, 0)} : QJsonArray{row(1, 1)});
        DuelSummaryPtr friends = page(inFriends ? QJsonArray{row(42, 2)} : QJsonArray{});
        DuelLists lists(all, friends);
        Posts changed(kDuelHistoryChangedForPlayer);
        Posts listChanged(kDuelsListChanged);
        // Both observers draw from this counter. With two changed rows they take 0 and 1 and the
        // list change gets 2; with none, changedAt stays -1 and the list change gets 0, so listAt
        // > changedAt holds in each row.
        int order = 0;
        int changedAt = -1;
        int listAt = -1;
        QVariantList changedIDs;
        const auto a = NotificationCenter::defaultCenter().addObserver(
            kDuelHistoryChangedForPlayer, nullptr, [&](const Notification& n) {
                changedAt = order++;
                changedIDs.append(n.userInfo.value(QStringLiteral("playerID")));
            });
        const auto b = NotificationCenter::defaultCenter().addObserver(
            kDuelsListChanged, nullptr, [&](const Notification&) { listAt = order++; });

        const DuelHistoryPtr updated = history(42, 3);
        lists.updateDuelHistory(updated);
        NotificationCenter::defaultCenter().removeObserver(a);
        NotificationCenter::defaultCenter().removeObserver(b);

        QCOMPARE(changed.count(), changedPosts);
        // The opponent's id, as a number.
        for (const QVariant& id : std::as_const(changedIDs)) {
            // The type is checked apart from the value, since a string "42" would convert to the
            // same number.
            QCOMPARE(id.typeId(), QMetaType::LongLong);
            QCOMPARE(id.toLongLong(), 42);
        }
        QCOMPARE(listChanged.count(), 1);
        QVERIFY(listAt > changedAt);
        QVERIFY(lists.duels()->dirty());
        QVERIFY(lists.duelsFriends()->dirty());
        if (inAll) {
            QCOMPARE(lists.duels()->duelHistories().size(), 3);
            QCOMPARE(lists.duels()->duelHistories().at(1), updated);
        } else {
            QCOMPARE(lists.duels()->duelHistories().size(), 1);
        }
    }

    void badges() {
        DuelSummaryPtr all;
        DuelSummaryPtr friends;
        DuelLists lists(all, friends);
        QCOMPARE(lists.getDuelsBadgeForPlayerID(1), 0);
        QCOMPARE(lists.getDuelsBadges().duels, 0);
        // The page is assigned after lists was built from null pointers and still has to show up
        // in it, so DuelLists must refer to the caller's pointers and not copy them.
        all = (page(QJsonArray{row(1, 1), row(2, 3, 2), row(3, 3), row(4, 4, 1), row(5, 2)}));
        QCOMPARE(lists.getDuelsBadgeForPlayerID(1), 1);
        QCOMPARE(lists.getDuelsBadgeForPlayerID(2), 2);
        QCOMPARE(lists.getDuelsBadgeForPlayerID(4), 1);
        QCOMPARE(lists.getDuelsBadgeForPlayerID(5), 0);
        QCOMPARE(lists.getDuelsBadgeForPlayerID(99), 0);
        // Rows 2 and 4 carry a reset request and the count is 2: rows are counted, not their
        // values, which would add up to 3. Row 2 is an invitation as well, since removing it below
        // takes invitations from 2 to 1.
        const DuelLists::Badges counts = lists.getDuelsBadges();
        QCOMPARE(counts.duels, 1);
        QCOMPARE(counts.invitations, 2);
        QCOMPARE(counts.resetRequests, 2);

        // The friends page is still null here, so removal has to cope with only one page being
        // present.
        lists.removeDuelHistory(2);
        QCOMPARE(lists.duels()->duelHistories().size(), 4);
        QCOMPARE(lists.getDuelsBadges().invitations, 1);
    }

    // Only the last deal of a tournament makes both lists dirty.
    void finishedDeal() {
        const QJsonArray ids{"d1", "d2", "d3", "d4", "d5"};
        const TournamentPtr tournament =
            Tournament::tournamentWithDictionary(QJsonObject{{"countDeal", 5}, {"arrayDealIDstr", ids}});
        DuelSummaryPtr all = page({});
        DuelSummaryPtr friends = page({});
        DuelLists lists(all, friends);
        auto deal = std::make_shared<Deal>();
        deal->setDealID(QStringLiteral("d4"));
        // d4 is the fourth of five deals, so nothing is marked. d5, the last id in arrayDealIDstr,
        // marks both pages even though they are empty.
        lists.finishedDeal(deal, tournament);
        QVERIFY(!lists.duels()->dirty());
        deal->setDealID(QStringLiteral("d5"));
        lists.finishedDeal(deal, tournament);
        QVERIFY(lists.duels()->dirty());
        QVERIFY(lists.duelsFriends()->dirty());
    }

    void matchMaking() {
        Posts status(kMatchMakingStatusChanged);
        std::optional<QDateTime> date;
        MatchMaking mm(date);
        const QDateTime end = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        mm.switched(true, std::nullopt, false);
        QVERIFY(!mm.expirationDate());
        mm.switched(true, end, true);
        QCOMPARE(mm.expirationDate(), std::optional<QDateTime>(end));
        mm.switched(false, end, true);
        QVERIFY(!mm.expirationDate());
        mm.switched(true, end, true);
        mm.reset();
        QVERIFY(!mm.expirationDate());
        // Four switches and one reset give five posts. The first switch counts too, although it
        // left the date unset.
        QCOMPARE(status.count(), 5);
    }
};

QTEST_GUILESS_MAIN(TestDuelLists)
#include "tst_duellists.moc"
