/*
 * Signs a session in against a local server, seeds its two duel pages, has the server push one
 * DUEL event and checks what changed. Observers on the notification centre write each post into a
 * string list, which serves both as the signal that the event has been handled and as the record
 * of the order of posts. The seeding has to come after the sign-in's own page load, and the event
 * after the seeding.
 */
#include "LocalSessionFixture.h"

#include "platform/NotificationCenter.h"
#include "records/DuelSummary.h"
#include "session/SessionNotifications.h"
#include "session/SessionSummaries.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace qv;
using namespace qv::test;

namespace {

// Builds the smallest duel record the test needs: the opponent sits in a nested player2 object,
// beside the numeric status. The same shape serves for the seeded rows and for the pushed event.
QJsonObject row(qint64 opponent, qint64 status) {
    return QJsonObject{{"player2", QJsonObject{{"playerID", opponent}}}, {"status", status}};
}

// totalSize is taken from the array, so the seeded page claims no further rows than the ones it
// holds.
DuelSummaryPtr page(const QJsonArray& rows) {
    return DuelSummary::fromDictionary(QJsonObject{{"totalSize", rows.size()}, {"results", rows}});
}

} // namespace

// A DUEL event pushed to the signed-in session patches its duel pages in place.
class TestDuelEvent : public QObject, public LocalSessionFixture {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { stopSession(); }

    void eventPatchesBothPages() {
        QVERIFY(installSession());
        QStringList posts;
        NotificationCenter& center = NotificationCenter::defaultCenter();
        // Both observers append to the same list, so the relative order of history and list posts
        // can be compared later. They capture posts by reference and are removed before it goes
        // out of scope.
        const auto changed = center.addObserver(kDuelHistoryChangedForPlayer, nullptr,
                                                [&](const Notification&) { posts << "history"; });
        const auto listed =
            center.addObserver(kDuelsListChanged, nullptr, [&](const Notification&) { posts << "list"; });
        QVERIFY(signIn(5000));
        // The sign-in loads the first page itself; the seeded pages go in after it.
        QTRY_VERIFY_WITH_TIMEOUT(posts.contains("list"), 5000);
        // Forgets the posts of the sign-in load. Otherwise the wait after the event would be
        // satisfied at once by the old "list" entry.
        posts.clear();
        SessionSummaries& summaries = core().summaries();
        summaries.setDuels(page(QJsonArray{row(10, 1), row(20, 1), row(30, 0)}));
        summaries.setDuelsFriends(page(QJsonArray{row(20, 1)}));

        // Opponent 20 is in both seeded pages with status 1, and the event carries the same
        // opponent with status 3, so one event has a row to patch in each page.
        const QJsonObject event{{"type", 1}, {"duelHistory", row(20, 3)}};
        const QString text = QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        QCOMPARE(local->state().appendEventForPlayer(playerID,
                                                     LocalServerState::event({{"CATEGORY", "DUEL", text}})),
                 1);
        QTRY_VERIFY_WITH_TIMEOUT(posts.contains("list"), 5000);
        center.removeObserver(changed);
        center.removeObserver(listed);

        // One history post for each of the two patched pages, then a single list post at the end.
        // That is why waiting for "list" is enough to know the patching is over.
        QCOMPARE(posts, (QStringList{"history", "history", "list"}));
        const QList<DuelHistoryPtr>& rows = summaries.duels()->duelHistories();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0)->player2()->playerID(), 10);
        QCOMPARE(rows.at(1)->player2()->playerID(), 20);
        QCOMPARE(rows.at(1)->statusType(), 3);
        QCOMPARE(rows.at(2)->player2()->playerID(), 30);
        // The friends page must hold the same row as the duel page, so the status checked above
        // holds for both.
        QCOMPARE(summaries.duelsFriends()->duelHistories().first(), rows.at(1));
        QVERIFY(summaries.duels()->dirty());
        QVERIFY(summaries.duelsFriends()->dirty());
    }
};

QTEST_MAIN(TestDuelEvent)
#include "tst_duelevent.moc"
