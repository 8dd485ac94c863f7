/*
 * Builds real sessions from the fixture's fakes and checks what passes through their joints:
 * events pushed by the fake server come out as notifications or window calls, and the clock,
 * notation settings and records read what the current session holds. Each test starts on a fresh
 * fixture, then either signs in with the fixture's session or builds one from the fixture's parts.
 * The shared session and the process-wide managers outlive a single test, so they have to be put
 * back afterwards. Server traffic is handled by the event loop, hence the QTRY waits between an
 * action and its check.
 */
#include "SessionFixture.h"
#include "model/NotationSettings.h"
#include "records/PlayerSettings.h"

#include "events/EventNotifications.h"
#include "model/ConventionManager.h"
#include "model/SessionInfo.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "records/ChatMessage.h"
#include "records/DealSettings.h"
#include "records/QVMessage.h"
#include "records/TeamChampionshipData.h"
#include "session/GameStarters.h"
#include "session/QVMessageManager.h"
#include "session/SessionAccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Chat events carry their message as JSON text inside an event field, so the object is written out
// as one compact string.
QString jsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A session on the fixture's client built from the fixture's fakes.
std::unique_ptr<QVCore> sessionOn(SessionFixture& f) {
    return std::make_unique<QVCore>(f.parts);
}

} // namespace

// The session as it is assembled: its hooks reach the server client, the records, the clock and
// the event dispatch, and a replaced session leaves its successor's hooks in place.
class TestSessionWiring : public QObject {
    Q_OBJECT

    std::unique_ptr<SessionFixture> f;

    // Signs in over the socket with a team whose chat room is "room-7" and holds 2 unread messages.
    void signInWithTeam() {
        QVERIFY(f->start());
        // Scripted before the sign-in, because the team data awaited below has to arrive without a
        // further call from the test.
        f->server.setAnswer("team", "getTeamSummary",
                            ScriptedAnswer::data(QJsonObject{{"nbRequests", 0},
                                                             {"nbMessages", 2},
                                                             {"chatroomID", "room-7"},
                                                             {"listAvailablePeriodID", QJsonArray()}}));
        QVERIFY(f->signIn()->success);
        QTRY_VERIFY_WITH_TIMEOUT(f->core->teamData() != nullptr, 5000);
        // Tests push events right after this helper, so it waits until the server counts an open
        // socket to send them on.
        QTRY_COMPARE_WITH_TIMEOUT(f->server.openSocketCount(), 1, 5000);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<SessionFixture>(); }
    void cleanup() {
        // The fixture goes last: sessions made by sessionOn() are built from its parts and use its
        // fakes, such as the navigator, while they live.
        QVCore::resetShared();
        QVMessageManager::resetShared();
        f.reset();
    }

    void chatMessageIsPostedAndRefreshesBadges_data() {
        QTest::addColumn<QString>("room");
        QTest::addColumn<qint64>("unread");
        // The team starts with 2 unread messages. One for its own room-7 makes 3; one for room-8
        // leaves 2.
        QTest::newRow("team room") << "room-7" << qint64(3);
        QTest::newRow("other room") << "room-8" << qint64(2);
    }
    void chatMessageIsPostedAndRefreshesBadges() {
        QFETCH(QString, room);
        QFETCH(qint64, unread);
        signInWithTeam();
        // Forgets the sign-in's requests, so a badge request found at the end was made after this
        // point.
        f->server.clearRequests();
        ChatMessagePtr received;
        qint64 unreadWhenPosted = -1;
        // The count is read inside the observer to pin the order: the team's counter must already
        // be raised when the notification is posted. Read after the wait, it would also pass if
        // the counter were raised later. The initial -1 matches neither expected count.
        NotificationCenter::defaultCenter().addObserver(
            kNotifChatroomMessageReceived, this, [&](const Notification& n) {
                received = n.userInfo.value(QStringLiteral("message")).value<ChatMessagePtr>();
                unreadWhenPosted = f->core->teamData()->nbMessages();
            });
        const QJsonObject message{{"ID", "m1"}, {"type", "PLAYER"}, {"chatroomID", room}};
        f->events->pushEvents(
            QJsonArray{EventRoutes::event(5, {{"CATEGORY", "CHAT_MESSAGE", jsonText(message)}})});
        QTRY_VERIFY_WITH_TIMEOUT(received != nullptr, 5000);
        // The observer holds references to this function's locals, so it is removed before they go
        // out of scope.
        NotificationCenter::defaultCenter().removeObserver(this);
        QCOMPARE(received->ID(), QStringLiteral("m1"));
        QCOMPARE(received->chatroomID(), room);
        QCOMPARE(unreadWhenPosted, unread);
        // Expected in both rows: a message for another room leaves the count alone but still
        // refreshes the badges.
        QTRY_VERIFY_WITH_TIMEOUT(f->requestNames().contains("tournament/getTournamentBadges"), 5000);
    }

    void forcedDisconnectionClosesThePopupFirst() {
        signInWithTeam();
        f->shell.events.clear();
        f->events->pushEvents(QJsonArray{
            EventRoutes::event(6, {{"CATEGORY", "GENERAL", ""}, {"TYPE", "DISCONNECT", "MAINTENANCE"}})});
        QTRY_VERIFY_WITH_TIMEOUT(f->shell.events.contains("closePopup"), 5000);
        const QString message = L(QStringLiteral("ex_MAINTENANCE"));
        // Calls before closePopup are ignored; from there on the list must match exactly: close,
        // login screen, then popup. The wait ends when closePopup is seen, so the other two calls
        // must be there by then. The event's value MAINTENANCE gives the text key ex_MAINTENANCE.
        const QStringList tail = f->shell.events.mid(f->shell.events.indexOf("closePopup"));
        QCOMPARE(tail, QStringList(
                           {"closePopup", QStringLiteral("login:0:") + message,
                            QStringLiteral("popup:Quavindel:%1:%2").arg(message, L(QStringLiteral("Ok")))}));
        QVERIFY(!f->core->sessionID());
    }

    // The event channel's news of an ended session goes where the calls report theirs, which tells
    // the user once; the channel shows no popup of its own.
    void expiredSessionReachesTheWindow() {
        signInWithTeam();
        f->shell.events.clear();
        // A handler rather than a single queued answer, so that each poll meets the ended session,
        // however many are sent.
        f->server.setHandler("event", "getEvents", [](const RecordedRequest&) {
            return ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");
        });
        EventManager* channel = f->core->eventManager();
        // The minimum of 0.01 lies below the three intervals of 0.05, and equal intervals keep the
        // wait short at whichever frequency applies.
        channel->setMinimumPollingInterval(0.01);
        channel->setPollingIntervalsWithSlow(0.05, 0.05, 0.05);
        channel->setMode(EventManager::Mode::polling);
        channel->setPollingFrequency(EventManager::PollingFrequency::fast);
        QTRY_VERIFY_WITH_TIMEOUT(f->shell.events.contains(QStringLiteral("error:10133")), 5000);
        QCOMPARE(f->shell.events.count(QStringLiteral("error:10133")), 1);
        for (const QString& event : std::as_const(f->shell.events))
            QVERIFY2(!event.startsWith(QStringLiteral("popup:")), qPrintable(event));
        // A stopped channel sends no further poll that could report the same ended session again,
        // which is what lets the count of 1 above last.
        QVERIFY(!channel->isPollingRunning());
    }

    void replacedSharedSessionKeepsTheNewHooks() {
        QVERIFY(f->start());
        // Drops the fixture's own session, so the hooks found below can only come from the
        // sessions installed here.
        f->core.reset();
        QVMessageManager& manager = QVMessageManager::sharedManager();

        QVCore::installShared(sessionOn(*f));
        QVCore* first = &QVCore::sharedCore();
        QCOMPARE(manager.session(), &first->access());

        // The new session is built before installShared() is entered, while the first is still
        // installed, so the two cannot share an address. The new hooks are thus in place before
        // the old session is torn down; a teardown that cleared them without checking whose they
        // are would fail the checks below. From here on, first is only compared, never read.
        QVCore::installShared(sessionOn(*f));
        QVCore& second = QVCore::sharedCore();
        QVERIFY(&second != first);
        QCOMPARE(manager.session(), &second.access());
        QVERIFY(CoreServer::hooks().session.exists());
        QVERIFY(second.eventManager()->hooks().closePopup);
        // No player yet: trick results read as a new player's settings have them, not as counts.
        QVERIFY(!second.player());
        QCOMPARE(NotationSettings::currentLevFrenchDisplay(), PlayerSettings().levFrenchDisplay());

        auto context = ContextInfo::fromDictionary(QJsonObject());
        context->setServerTimeOffset(42);
        // Handing over the context is what moves the process-wide clock; the test never sets the
        // clock itself.
        second.setContextInfo(context);
        QCOMPARE(Clock::serverTimeOffset(), 42.0);
        auto player = PlayerInfo::create();
        player->setPlayerID(77);
        auto settings = std::make_shared<PlayerSettings>();
        settings->setCardGame(QStringLiteral("us-4c"));
        settings->setLevFrenchDisplay(true);
        player->setSettings(settings);
        second.setPlayerInfo(player);
        QCOMPARE(SessionInfo::playerID(), std::optional<qint64>(77));
        QCOMPARE(NotationSettings::currentCardGame(), QStringLiteral("us-4c"));
        QVERIFY(NotationSettings::currentLevFrenchDisplay());

        // With no successor, teardown has to clear everything: the player ID is empty and the
        // offset of 42 is back to 0. The message manager lives on, so it must not keep a pointer
        // into the ended session.
        QVCore::resetShared();
        QVERIFY(!SessionInfo::playerID());
        QVERIFY(!CoreServer::hooks().session.exists());
        QVERIFY(!manager.session());
        QCOMPARE(Clock::serverTimeOffset(), 0.0);
        QVERIFY(!NotationSettings::installed());
    }

    void injectedPartsAreUsed() {
        QVERIFY(f->start());
        // The process-wide manager holds another profile than the injected one.
        auto shared = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                          QStringLiteral("/nonexistent/cards.json"));
        // 14 and 2 differ from the 1 and 1 given to the injected manager later, so the numbers in
        // the request show which manager was read.
        shared->setBidsProfile(14);
        shared->setCardsProfile(2);
        ConventionManager::setShared(std::move(shared));
        ConventionManager injected(QStringLiteral("/nonexistent/bids.json"),
                                   QStringLiteral("/nonexistent/cards.json"));
        f->parts.conventions = &injected;
        f->core = sessionOn(*f);
        QVERIFY(f->signIn()->success);
        // The player's settings read at sign-in went to the session's manager only.
        QCOMPARE(ConventionManager::shared().getBidsProfile(), qint64(14));
        // Set after the sign-in, which writes the player's settings into this manager and would
        // replace earlier values.
        injected.setBidsProfile(1);
        injected.setCardsProfile(1);
        f->server.clearRequests();
        bool answered = false;
        f->core->starters().playSeriesTournament(
            [&answered](const std::optional<TableTournament>&, const ErrorPtr&) { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
        ConventionManager::setShared(nullptr);
        QJsonObject body;
        for (const RecordedRequest& r : f->server.requests())
            if (r.endPoint == QLatin1String("playTournamentSerie2"))
                body = r.json();
        // If the request was never sent, the body stays empty and toInteger() gives 0, which fails
        // against 1. The tournament's own result does not matter here.
        QCOMPARE(body.value("conventionProfil").toInteger(), 1);
        QCOMPARE(body.value("cardsConventionProfil").toInteger(), 1);
        QCOMPARE(f->core->access().navigator(), static_cast<Navigator*>(&f->navigator));
    }

    // Records that read the conventions reach the session's own; a message opens its screen through
    // the session's navigator.
    void recordsReachTheInjectedParts() {
        QVERIFY(f->start());
        auto shared = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                          QStringLiteral("/nonexistent/cards.json"));
        shared->setBidsProfile(14);
        ConventionManager::setShared(std::move(shared));
        ConventionManager injected(QStringLiteral("/nonexistent/bids.json"),
                                   QStringLiteral("/nonexistent/cards.json"));
        injected.setBidsProfile(2);
        f->parts.conventions = &injected;
        f->core = sessionOn(*f);
        // An empty dictionary names no convention, so the record asks a manager: 2 comes from the
        // injected one, 14 would come from the process-wide one.
        const qint64 convention = DealSettings::settingsWithDictionary({})->convention();
        const QVMessagePtr message = QVMessage::fromDictionary(
            {{"category", 1},
             {"extraFields", QJsonArray{QJsonObject{{"name", "ACTION"}, {"value", "OPEN_PROFILE"}},
                                        QJsonObject{{"name", "PLAYER_ID"}, {"value", "42"}}}}});
        message->performAction(*f->core->navigator());
        // The results are already in locals, so the clean-up comes before the comparisons: a
        // failing QCOMPARE returns at once and would leave the shared manager installed for later
        // tests. The session also ends before the local manager it was given.
        f->core.reset();
        ConventionManager::setShared(nullptr);
        QCOMPARE(convention, 2);
        QCOMPARE(f->navigator.profiles, QList<qint64>{42});
    }

    // A session built without its own conventions or picture cache follows the process-wide ones
    // when they are replaced, instead of keeping the one it saw first.
    void replacedSharedPartsAreFollowed() {
        QVERIFY(f->start());
        QTemporaryDir first;
        QTemporaryDir second;
        QVCache::installShared(std::make_unique<QVCache>(first.path(), 7));
        ConventionManager::setShared(std::make_unique<ConventionManager>(
            QStringLiteral("/nonexistent/bids.json"), QStringLiteral("/nonexistent/cards.json")));
        f->parts.conventions = nullptr;
        f->parts.cache = nullptr;
        f->core = sessionOn(*f);
        // Makes the session look up the first manager before it is replaced; a session that kept
        // what it saw first would then fail below.
        QCOMPARE(&f->core->conventions(), &ConventionManager::shared());

        auto replacement = std::make_unique<ConventionManager>(QStringLiteral("/nonexistent/bids.json"),
                                                               QStringLiteral("/nonexistent/cards.json"));
        replacement->setBidsProfile(14);
        // Taken before the move, which leaves the unique_ptr empty.
        const ConventionManager* conventions = replacement.get();
        ConventionManager::setShared(std::move(replacement));
        auto cache = std::make_unique<QVCache>(second.path(), 7);
        const QVCache* pictures = cache.get();
        QVCache::installShared(std::move(cache));

        // Read while the replacements are installed. After the resets below the pointers are only
        // compared, never followed, and the profile number is copied out for the same reason.
        const ConventionManager* used = &f->core->conventions();
        const qint64 profile = f->core->conventions().getBidsProfile();
        const QVCache* usedCache = &f->core->cache();
        f->core.reset();
        ConventionManager::setShared(nullptr);
        QVCache::resetShared();
        QCOMPARE(used, conventions);
        QCOMPARE(profile, qint64(14));
        QCOMPARE(usedCache, pictures);
    }
};

QTEST_MAIN(TestSessionWiring)
#include "tst_sessionwiring.moc"
