#include "LiveFixture.h"
#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalLiveRoutes.h"

#include "calls/LiveService.h"
#include "events/EventNotifications.h"
#include "events/QVEvent.h"
#include "events/QVEventField.h"
#include "live/LiveViewerCore.h"
#include "platform/NotificationCenter.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The live viewer's engine with the real server client, signed in on the local server.
class TestLiveServer : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_client;
    RecordingObserver m_board;

    LocalBroadcast& broadcast() { return m_f->local.live().broadcast(); }

    // The ongoing event as the client reads it.
    QVTVLiveEventPtr ongoingEvent() {
        LiveEventsPtr events;
        LiveService(*m_client->server).qvtvGetLiveEvents([&](const LiveEventsPtr& e, const ErrorPtr&) {
            events = e;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(events, 5000); }();
        return events && !events->ongoingEvents().isEmpty() ? events->ongoingEvents().first() : nullptr;
    }

    // An engine on the first table of the ongoing team match, not started.
    std::unique_ptr<LiveViewerCore> viewer() {
        auto core = std::make_unique<LiveViewerCore>(*m_client->server);
        const QVTVLiveEventPtr event = ongoingEvent();
        if (!event)
            return core;
        core->setEvent(event);
        core->setMatch(event->matches().first());
        core->setTable(event->matches().first()->tables().first());
        core->setLoadDelay(0);
        return core;
    }

    QList<RecordedRequest> liveCalls() const {
        QList<RecordedRequest> out;
        for (const RecordedRequest& r : m_f->server().requests())
            if (r.service == "live" || r.service == "team")
                out << r;
        return out;
    }

private Q_SLOTS:
    void init() {
        // The book is laid out from the server's start: the clock comes first.
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        broadcast().publishTimer().stop();
        m_f->account("Ann", "pw-1");
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, "Ann", "pw-1"));
        m_board = RecordingObserver();
    }
    void cleanup() {
        if (m_client && m_client->events)
            m_client->events->stop();
        m_client.reset();
        m_f.reset();
        m_clock.reset();
    }

    // Only the latest load is applied: the first table's answer, held back, comes after the second's.
    void latestLoadOnly() {
        auto core = viewer();
        core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        m_board.calls.clear();
        m_f->server().clearRequests();

        m_f->server().injectFault("live", "getGameEventsAndSubscribe",
                                  AnswerFault{AnswerFault::Kind::delay, 1, 400, {}});
        core->loadTable("E1-M1-T1", -1);
        core->loadTable("E1-M1-T2", -1);
        QVERIFY(m_f->server().waitForRequests(2, qv::test::stretchedWait(5000)));
        QTRY_COMPARE_WITH_TIMEOUT(m_board.calls.count("loaded"), 1, 5000);
        QCOMPARE(core->table()->tableID(), std::optional<QString>("E1-M1-T2"));
        // The held-back answer has come by now, and changed nothing.
        QTest::qWait(600);
        QCOMPARE(m_board.calls.count("loaded"), 1);
        QCOMPARE(core->table()->tableID(), std::optional<QString>("E1-M1-T2"));
        QCOMPARE(m_board.overlayShown, m_board.overlayHidden);
    }

    // The table left is unsubscribed before the other one is asked for.
    void switchingTablesUnsubscribesFirst() {
        auto core = viewer();
        core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        m_board.calls.clear();
        m_f->server().clearRequests();

        core->switchToOtherTable();
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        const QList<RecordedRequest> calls = liveCalls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).service + '/' + calls.at(0).endPoint, QStringLiteral("team/unsubscribe"));
        QCOMPARE(calls.at(0).json(), (QJsonObject{{"tableID", "E1-M1-T1"}}));
        QCOMPARE(calls.at(1).endPoint, QStringLiteral("getGameEventsAndSubscribe"));
        QCOMPARE(calls.at(1).json(), (QJsonObject{{"tableID", "E1-M1-T2"}}));
        QCOMPARE(m_f->local.live().subscriptions(m_client->sessionID()), QSet<QString>{"E1-M1-T2"});
        QCOMPARE(core->table()->tableID(), std::optional<QString>("E1-M1-T2"));
    }

    // A row of the results opens another table: the table left is let go, and once the viewer
    // goes nothing stays subscribed, even a table whose answer comes back after it has gone.
    void noSubscriptionOutlivesTheViewer() {
        auto core = viewer();
        core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        const QString session = m_client->sessionID();
        QCOMPARE(m_f->local.live().subscriptions(session), QSet<QString>{"E1-M1-T1"});
        m_board.calls.clear();
        core->loadTable("E1-M1-T2", 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_f->local.live().subscriptions(session), QSet<QString>{"E1-M1-T2"}, 5000);
        core->stop();
        QTRY_VERIFY_WITH_TIMEOUT(m_f->local.live().subscriptions(session).isEmpty(), 5000);

        // Back, then gone while the other table's answer is held back.
        m_board.calls.clear();
        core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        const auto unsubscribes = [this] { return m_f->server().requestsTo("team", "unsubscribe").size(); };
        const qsizetype before = unsubscribes();
        m_f->server().injectFault("live", "getGameEventsAndSubscribe",
                                  AnswerFault{AnswerFault::Kind::delay, 1, 400, {}});
        core->loadTable("E1-M1-T1", -1);
        QTRY_COMPARE_WITH_TIMEOUT(unsubscribes(), before + 1, 5000); // the table left
        core->stop();
        // The viewer lets the table go at once, and again when the held answer comes.
        QTRY_COMPARE_WITH_TIMEOUT(unsubscribes(), before + 3, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(m_f->local.live().subscriptions(session).isEmpty(), 5000);
    }

    // Signed in, the viewer follows the ongoing table: three steps of the clock bring three steps
    // of the table as LIVE events, and the live replay shows what the server has let out; once
    // the viewer goes away nothing more comes.
    void followsTheBroadcast_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("socket") << int(EventManager::Mode::webSocket);
        QTest::newRow("polling") << int(EventManager::Mode::polling);
    }
    void followsTheBroadcast() {
        QFETCH(int, mode);
        m_f->startEvents(*m_client, EventManager::Mode(mode));
        if (mode == int(EventManager::Mode::webSocket))
            QTRY_VERIFY_WITH_TIMEOUT(m_client->events->isOpen(), 5000);

        QList<qint64> ids; // steps of the followed table, as they arrive
        QObject context;
        NotificationCenter::defaultCenter().addObserver(
            kNotifQVTVEvent, &context, [&](const Notification& n) {
                const QVEventPtr event = n.userInfo.value("event").value<QVEventPtr>();
                const QJsonObject game =
                    QJsonDocument::fromJson(event->fields().first()->data().value_or("").toUtf8()).object();
                if (game.value("tableID").toString() == "E1-M1-T1")
                    ids << game.value("id").toInteger();
            });

        auto core = viewer();
        core->start(&m_board);
        QTRY_VERIFY_WITH_TIMEOUT(m_board.calls.contains("loaded"), 5000);
        QVERIFY(core->isLive());
        const qint64 loaded = broadcast().published("E1-M1-T1").last().id;
        QCOMPARE(core->coreData().currentStepID(), loaded);
        QCOMPARE(core->coreData().state()->deal->dealIndex(), 2);

        for (int i = 0; i < 3; ++i) {
            m_clock->advance(broadcast().stepSeconds());
            broadcast().publishDue();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ids.size(), 3, 5000);
        QCOMPARE(ids, (QList<qint64>{loaded + 1, loaded + 2, loaded + 3}));

        // The replay applies them: the shown deal holds what the server's steps of it say.
        QTRY_COMPARE_WITH_TIMEOUT(core->coreData().currentStepID(), loaded + 3, 5000);
        qsizetype bids = 0;
        qsizetype cards = 0;
        qint64 dealIndex = -1;
        for (const LocalBroadcast::Step& s : broadcast().published("E1-M1-T1")) {
            if (s.type == "DEAL") {
                dealIndex = s.value.value("dealIndex").toInteger();
                bids = cards = 0;
            }
            bids += s.type == "BID" ? 1 : 0;
            cards += s.type == "CARD" ? 1 : 0;
        }
        const QVTVDealPtr shown = core->coreData().state()->deal;
        QCOMPARE(shown->dealIndex(), dealIndex);
        QCOMPARE(shown->playedBids().size(), bids);
        QCOMPARE(shown->playedCards().size(), cards);
        QVERIFY(bids > 0);

        // Going away unsubscribes: later steps reach the session no more.
        core->stop();
        QTRY_VERIFY_WITH_TIMEOUT(m_f->local.live().subscriptions(m_client->sessionID()).isEmpty(), 5000);
        m_clock->advance(3 * broadcast().stepSeconds());
        QVERIFY(broadcast().publishDue() > 0);
        QTest::qWait(500); // several polls and keep-alives
        QCOMPARE(ids.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestLiveServer)
#include "tst_liveserver.moc"
