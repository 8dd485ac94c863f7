#include "LocalServerFixture.h"
#include "services/LocalDayTournamentRoutes.h"
#include "state/LocalModeStore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

// The day tournaments of the local server close at a fixed hour: their end counts down, and the
// next day's tournament opens after it while the closed one goes to the archives.
class TestLocalDays : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    qint64 m_annID = 0;

    local::LocalModeStore& store() {
        return m_f->local.findChild<local::LocalDayTournamentRoutes*>()->store();
    }
    QJsonObject call(const QString& service, const QJsonObject& body) {
        auto [answer, error] = m_f->call(
            *m_ann, service == QLatin1String("result") ? APIService::result : APIService::tournament,
            service == QLatin1String("result") ? "getTournamentArchives" : "getTimezoneTournaments", body);
        return error || !answer ? QJsonObject() : *answer;
    }
    // The IMP list's tournament of a zone.
    QJsonObject zone(qint64 zone) {
        return call(QStringLiteral("tournament"), {})
            .value("tournaments")
            .toArray()
            .at(0)
            .toArray()
            .at(zone)
            .toObject();
    }
    QJsonArray archives() {
        return call(QStringLiteral("result"), {{"categoryID", 6}, {"offset", 0}, {"count", 50}})
            .value("archives")
            .toArray();
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw")->playerID;
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw"));
    }
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    void endCountsDownThenTheNextDayOpens() {
        // Europe closes at its midnight, 23:00 UTC.
        const QDateTime start(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC);
        const QDateTime close(QDate(2026, 3, 10), QTime(23, 0), Qt::UTC);
        store().setNow(start);
        m_f->local.playHistory(m_annID);
        const QJsonObject first = zone(2);
        QCOMPARE(first.value("tourIDstr").toString(), QStringLiteral("TZ-IMP-2"));
        QCOMPARE(first.value("endDate").toInteger(), close.toMSecsSinceEpoch());
        // The robots' games in the player's seat fill this zone's tournament.
        QCOMPARE(first.value("resultPlayer").toObject().value("nbDealPlayed").toInteger(),
                 local::LocalModeStore::kDealCount);

        // An hour later the same end, an hour nearer.
        store().setNow(start.addSecs(3600));
        QCOMPARE(zone(2).value("endDate").toInteger(), close.toMSecsSinceEpoch());

        // Past it, the next day's tournament, nothing played yet, ends a day later; the closed one is
        // an archive, finished, dated when it closed.
        store().setNow(close.addSecs(60));
        const QJsonObject next = zone(2);
        QCOMPARE(next.value("tourIDstr").toString(), QStringLiteral("TZ-IMP-2-1"));
        QCOMPARE(next.value("endDate").toInteger(), close.addDays(1).toMSecsSinceEpoch());
        QVERIFY(!next.contains("resultPlayer"));
        bool archived = false;
        for (const QJsonValue& row : archives())
            if (row.toObject().value("tournamentID").toString() == QLatin1String("TZ-IMP-2")) {
                archived = true;
                QCOMPARE(row.toObject().value("finished").toBool(), true);
                QCOMPARE(row.toObject().value("date").toInteger(), close.toMSecsSinceEpoch());
                QCOMPARE(row.toObject().value("listPlayedDeals").toArray().size(),
                         local::LocalModeStore::kDealCount);
            }
        QVERIFY(archived);
    }

    // A mode's new-item counter is what the player's own games leave him to play there: nothing for a
    // new player, then each tournament begun and not played to its end.
    void badgesFollowThePlayersGames() {
        const auto badges = [this] {
            auto [answer, error] =
                m_f->call(*m_ann, APIService::tournament, QStringLiteral("getTournamentBadges"), {});
            return error || !answer ? QJsonObject() : answer->value("tournamentBadges").toObject();
        };
        const QJsonObject fresh = badges();
        QVERIFY(!fresh.isEmpty());
        for (auto it = fresh.begin(); it != fresh.end(); ++it)
            QVERIFY2(it.value().toInteger(-1) == 0, qPrintable(it.key()));

        store().setNow(QDateTime(QDate(2026, 3, 10), QTime(14, 0), Qt::UTC));
        m_f->local.playHistory(m_annID);
        const QJsonObject played = badges();
        // Both lists of one zone at their second deal; the next zone's played out counts for nothing.
        QCOMPARE(played.value("timezone").toInteger(-1), 2);
        // Free training: one tournament of each scoring at its first deal.
        QCOMPARE(played.value("training").toInteger(-1), 2);
        QCOMPARE(played.value("series").toInteger(-1), 0);
        QCOMPARE(played.value("teams").toInteger(-1), 0);
        QCOMPARE(played.value("privateTournament").toInteger(-1), 0);
    }

    // A played deal's result gives its day tournament's end, before and after the close, so that a
    // closed tournament offers no next deal.
    void dealResultGivesTheDaysEnd() {
        const QDateTime close(QDate(2026, 3, 10), QTime(23, 0), Qt::UTC);
        store().setNow(close.addSecs(-3600));
        m_f->local.playHistory(m_annID);
        store().setNow(close.addSecs(60));
        QString dealID;
        for (const QJsonValue& row : archives())
            if (row.toObject().value("tournamentID").toString() == QLatin1String("TZ-IMP-2"))
                dealID = row.toObject().value("listPlayedDeals").toArray().at(0).toString();
        QVERIFY(!dealID.isEmpty());
        for (const QDateTime& now : {close.addSecs(-60), close.addSecs(60)}) {
            store().setNow(now);
            auto [answer, error] = m_f->call(
                *m_ann, APIService::result, QStringLiteral("getDealResultSummary"),
                QJsonObject{{"dealID", dealID}, {"categoryID", 6}, {"nbMaxMostPlayedContracts", 5}});
            QVERIFY(answer && !error);
            const QJsonObject tournament = answer->value("result").toObject().value("tournament").toObject();
            QCOMPARE(tournament.value("endDate").toInteger(), close.toMSecsSinceEpoch());
        }
    }
};

QTEST_GUILESS_MAIN(TestLocalDays)
#include "tst_localdays.moc"
