/*
 * Drives a signed-in session through its game starters, summaries, settings queue and message
 * manager, with a local test server giving the answers. Each test scripts an answer if it needs a
 * special one, makes the call, then checks the requests the server recorded, the events the shell
 * recorded, the notifications posted or the session's own state. Answers arrive through the event
 * loop, so results are polled with QTRY macros, and a short fixed wait is used where nothing
 * should happen.
 */
#include "SessionExtrasFixture.h"
#include "SessionFixture.h"
#include "TestGameServer.h"
#include "canned/SessionExtraRoutes.h"

#include "events/EventNotifications.h"
#include "platform/Clock.h"
#include "session/GameStarters.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "session/SettingsSaveQueue.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace qv;
using qv::test::Posts;
using qv::test::ScriptedAnswer;
using qv::test::SessionFixture;

namespace {

// Builds one duel as the server lists it, with the opponent in player2. Two rows with the same
// opponent and different status let a test see an update merged into an existing duel.
QJsonObject duelRow(qint64 opponent, qint64 status) {
    return QJsonObject{{"player2", QJsonObject{{"playerID", opponent}, {"pseudo", "Zed"}}},
                       {"status", status}};
}

} // namespace

class TestQVCoreExtras : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> m_f;

    QList<qv::test::RecordedRequest> requests(const char* service, const char* endPoint) {
        return m_f->server.requestsTo(QString::fromLatin1(service), QString::fromLatin1(endPoint));
    }

private Q_SLOTS:
    // The order matters: the extra routes are installed on the server once it has started, and
    // signing in comes last, so each test begins with a player and a context in place.
    void init() {
        m_f = std::make_unique<SessionFixture>();
        QVERIFY(m_f->start());
        qv::test::installSessionExtraRoutes(m_f->server);
        QVERIFY(m_f->signIn()->success);
    }
    void cleanup() { m_f.reset(); }

    // The session's saves go through its queue; a retry due after sign-out is dropped, and the
    // sign-in road is not opened by it.
    void settingsSaveAndSignOut() {
        QList<std::function<void()>> timers;
        // Replaces the queue's timers with a list of callbacks, so the test decides when a delayed
        // save or retry fires and needs no real waiting.
        m_f->core->settingsQueue().setScheduler(
            [&timers](int, QObject*, std::function<void()> fn) { timers.append(std::move(fn)); });
        // Every save now fails, which is what makes the queue schedule a retry.
        m_f->server.setHandler("player", "setPlayerInfoSettings", [](const qv::test::RecordedRequest&) {
            return ScriptedAnswer::exception("UNKNOWN", "failed");
        });
        m_f->server.clearRequests();
        m_f->core->saveSettings(QStringLiteral("{\"a\":1}"));
        QCOMPARE(timers.size(), 1);
        // Taking the callback out empties the list, so the single entry counted below can only be
        // the retry that the failed save scheduled.
        timers.takeFirst()();
        QTRY_COMPARE(m_f->core->settingsRetryCounter(), 1);
        QCOMPARE(requests("player", "setPlayerInfoSettings").size(), 1);
        QCOMPARE(timers.size(), 1);

        m_f->core->disconnect();
        // Signing out resets the retry count, but the retry callback is still in the test's list,
        // like a timer that fires too late.
        QCOMPARE(m_f->core->settingsRetryCounter(), 0);
        // Events from the sign-out itself are dropped here, so a login event found below could
        // come only from the late retry.
        m_f->shell.events.clear();
        timers.takeFirst()();
        // Gives a wrongly sent request time to reach the server; the count must stay at the one
        // from the first save.
        QTest::qWait(100);
        QCOMPARE(requests("player", "setPlayerInfoSettings").size(), 1);
        QVERIFY(m_f->shell.events.filter("login:").isEmpty());
    }

    // A replay comes back marked; replays off in a series deal disable the table's replay.
    void replayAndStartGame() {
        QJsonObject answer{{"tableTournament", QJsonObject{{"gameIDstr", "G7"}, {"replayEnabled", false}}}};
        m_f->server.setAnswer("game", "replay", ScriptedAnswer::data(answer));
        int calls = 0;
        bool disabled = false;
        m_f->core->starters().replay(
            "D1", 8, true,
            [&](const std::optional<TableTournament>& table, bool replayDisabled, const ErrorPtr&) {
                ++calls;
                // True only when the callback delivers a table together with the disabled flag, so
                // one check covers both.
                disabled = replayDisabled && table;
            });
        QTRY_COMPARE(calls, 1);
        QVERIFY(disabled);
        QCOMPARE(m_f->core->player()->replayEnabled(), false);
        const QJsonObject body = requests("game", "replay").first().json();
        // The 8 passed to replay is sent to the server as categoryID.
        QCOMPARE(body.value("categoryID"), QJsonValue(8));

        m_f->core->starters().startGame("G7", false, [&calls](bool, const ErrorPtr&) { ++calls; });
        QTRY_COMPARE(calls, 2);
        const QJsonObject start = requests("game", "startGame").first().json();
        // The caller passes no convention profile, yet both fields must be present in the request
        // with the value 0.
        QCOMPARE(start.value("conventionProfil"), QJsonValue(0));
        QCOMPARE(start.value("cardsConventionProfil"), QJsonValue(0));
    }

    // The challenge answer's server date sets the context's server time and offset.
    void createChallengeSetsServerTime() {
        // A handler is used instead of a fixed answer so that the timestamp is taken when the
        // request arrives, 90 seconds ahead of the local clock.
        m_f->server.setHandler("tournament", "createChallenge", [](const qv::test::RecordedRequest&) {
            return ScriptedAnswer::data(
                QJsonObject{{"challengeID", 3}, {"currentTS", Clock::now().toMSecsSinceEpoch() + 90'000}});
        });
        int calls = 0;
        // Success adds 1 and failure adds 100, so a failed call can never satisfy the wait for 1.
        m_f->core->summaries().createChallenge(
            7, 900001, "{}", [&calls](const auto& result, const ErrorPtr&) { calls += result ? 1 : 100; });
        QTRY_COMPARE(calls, 1);
        const double offset = m_f->core->contextInfo()->serverTimeOffset();
        // The offset is in seconds. It starts at 90 and shrinks by the time the answer takes to
        // arrive, so a reply handled 2 seconds later gives about 88.
        QVERIFY2(offset > 85 && offset < 91, qPrintable(QString::number(offset)));
        QVERIFY(m_f->core->contextInfo()->serverTime().isValid());
        QTRY_VERIFY(!requests("player", "getPlayer").isEmpty());
    }

    // A DUEL event reaches the session's lists through the message manager.
    void duelEventMergesIntoSession() {
        QVMessageManager manager;
        // The manager must be attached before the event is posted, since it is the link that
        // carries the event to the session's duels.
        m_f->core->attachMessageManager(&manager);
        m_f->core->summaries().setDuels(
            DuelSummary::fromDictionary(QJsonObject{{"results", QJsonArray{duelRow(8, 1)}}}));
        Posts changed(kDuelHistoryChangedForPlayer);
        NotificationCenter::defaultCenter().post(
            kDuelHistoryUpdated, nullptr,
            {{"duel", QVariant(QJsonObject{{"type", 2}, {"duelHistory", duelRow(8, 3)}})}});
        // Checked without polling: the post is handled synchronously, so the merge and the change
        // notification are done when it returns.
        QCOMPARE(changed.list.size(), 1);
        // The row for opponent 8 goes from status 1 to 3 in place. The list is also marked dirty,
        // and the badge count follows the new status.
        QCOMPARE(m_f->core->summaries().duels()->duelHistories().first()->statusType(), 3);
        QVERIFY(m_f->core->summaries().duels()->dirty());
        QCOMPARE(m_f->core->summaries().getDuelsBadges().invitations, 1);
        // The manager is a local object that dies before the fixture, so the session has to let go
        // of it here.
        m_f->core->attachMessageManager(nullptr);
        QVERIFY(!manager.session());
    }

    void playTournamentChallengeOpensTable() {
        m_f->core->summaries().playTournamentChallenge(5);
        QTRY_COMPARE(m_f->shell.tables.size(), 1);
        // The game id comes from the server's answer, which shows that the table was opened from
        // that answer and not from the challenge id.
        QCOMPARE(m_f->shell.tables.first().gameID,
                 std::optional<QString>("local-playTournamentTrainingPartner-G"));
        QCOMPARE(requests("tournament", "playTournamentTrainingPartner").first().json(),
                 (QJsonObject{{"challengeID", 5}}));
    }

    void seriesSummaryFailure() {
        m_f->server.setAnswer("result", "getSerieSummary2", ScriptedAnswer::exception("UNKNOWN", "failed"));
        Posts updated(kNotifSeriesUpdated);
        int calls = 0;
        m_f->core->summaries().getSerieSummary(
            [&calls](const auto&, const ErrorPtr& e) { calls += e ? 1 : 100; });
        // The error reaches the callback, and the update is still announced once, with empty user
        // info and no series stored, so observers hear of a failed load too.
        QTRY_COMPARE(calls, 1);
        QCOMPARE(updated.list.size(), 1);
        QVERIFY(updated.list.first().userInfo.isEmpty());
        QVERIFY(!m_f->core->summaries().series());
    }

    // Badges are asked for when due only.
    void badgesWhenDue() {
        // Drops the requests made during sign-in, so the counts below cover this test alone.
        m_f->server.clearRequests();
        m_f->core->updateTournamentBadgesIfNeeded();
        QTRY_COMPARE(requests("tournament", "getTournamentBadges").size(), 1);
        // The second call must wait for this: until the answer is taken in, the badges still count
        // as due and another request could go out.
        QTRY_VERIFY(!m_f->core->tournamentBadges().needsUpdate());
        m_f->core->updateTournamentBadgesIfNeeded();
        QTest::qWait(100);
        QCOMPARE(requests("tournament", "getTournamentBadges").size(), 1);
        // Starting a series tournament makes the badges due again, even right after a refresh.
        m_f->core->starters().playSeriesTournament({});
        QTRY_VERIFY(m_f->core->tournamentBadges().needsUpdate());
    }

    void reportDealGoesToTheShell() {
        auto deal = std::make_shared<Deal>();
        deal->setDealID(QStringLiteral("D"));
        // The deal carries nothing but its id, and several arguments are null or absent, so a
        // report must go through with partial data.
        QVERIFY(m_f->core->reportDeal(deal, nullptr, nullptr, 1, 5, std::nullopt, 2, std::nullopt, 7, 3));
        // The session's server client speaks plain http to the loopback test server; so does the page.
        QVERIFY(m_f->shell.events.last().startsWith("report:http://" + m_f->server.host() +
                                                    "/dealsReporting/?ts="));
        // The report body is JSON, and its author is the signed-in player, taken from the session
        // because the caller passes no author.
        const QJsonObject body = QJsonDocument::fromJson(*m_f->shell.reportBody).object();
        QCOMPARE(body.value("authorId"), QJsonValue(m_f->core->player()->playerID()));
    }
};

QTEST_GUILESS_MAIN(TestQVCoreExtras)
#include "tst_qvcore_extras.moc"
