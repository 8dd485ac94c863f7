/*
 * Runs the GameStarters calls against a scripted local server and checks the request sent, the
 * value handed to the caller and what is recorded on the session and in the caches. A test scripts
 * its answer, makes the call through m_starters and waits for the completion, because answers come
 * in through the event loop. Only then does it look at the server's requests, the FakeSession or
 * the archive pages. Each test gets fresh starters and a fresh session from init(). A few tests
 * call static helpers such as replayDisabled() directly and need no server.
 */
#include "SessionExtrasFixture.h"
#include "TestGameServer.h"
#include "canned/SessionExtraRoutes.h"

#include "calls/TournamentService.h"
#include "session/GameStarters.h"
#include "session/SessionCaches.h"
#include "session/SessionNotifications.h"

using namespace qv;
using qv::test::CallBench;
using qv::test::canonical;
using qv::test::FakeSession;
using qv::test::Posts;
using qv::test::ScriptedAnswer;

namespace {

using Starter = std::function<void(GameStarters&, GameStarters::TableTournamentHandler)>;

// What one starter completion saw.
struct Started {
    // The tests wait on this count: it stays 0 until the completion has run, whether with a table
    // or with an error.
    int calls = 0;
    std::optional<TableTournament> table;
    ErrorPtr error;
};

// Only the replay flag varies. The game id "G1" is what starters() looks for in the table handed
// to the caller, and the flag is what it looks for on the session's player.
QJsonObject tableAnswer(bool replayEnabled) {
    return QJsonObject{
        {"tableTournament", QJsonObject{{"tournament", QJsonObject{{"tourIDstr", "T1"}, {"categoryID", 8}}},
                                        {"gameIDstr", "G1"},
                                        {"conventionProfil", 14},
                                        {"replayEnabled", replayEnabled}}}};
}

// Without a date the whole resultPlayer object is left out, which stands for a tournament the
// player has not played yet.
QJsonObject tournamentWithLastPlay(const QString& id, std::optional<qint64> lastPlayMs) {
    QJsonObject t{{"tourIDstr", id}};
    if (lastPlayMs)
        t.insert("resultPlayer", QJsonObject{{"dateLastPlay", *lastPlayMs}});
    return t;
}

} // namespace

// QFETCH and addColumn carry the starter in a QVariant, so its type has to be known to the
// meta-type system. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Starter)

class TestGameStarters : public QObject {
    Q_OBJECT

    CallBench m_bench;
    FakeSession m_session;
    // Declared before m_archives, which is built from it: members are initialised in the order
    // they are declared. The cache works on this hash, so clearing it in init() empties the cache.
    QHash<QString, Archives> m_pages;
    ArchivesCache m_archives{m_pages};
    // Lives across the calls: answers that come after it is gone are not recorded.
    std::optional<GameStarters> m_starters;

    // The result is shared between the test and the completion. If a test ends early on a failed
    // check, a completion that still arrives writes to a live object and not to a dead stack
    // frame.
    std::shared_ptr<Started> start(const Starter& starter) {
        auto seen = std::make_shared<Started>();
        starter(*m_starters, [seen](const std::optional<TableTournament>& table, const ErrorPtr& error) {
            ++seen->calls;
            seen->table = table;
            seen->error = error;
        });
        return seen;
    }

private Q_SLOTS:
    void initTestCase() { CallBench::start(); }
    // The session is replaced by assignment, so the object stays where it is. emplace() then
    // destroys the starters of the test before and builds new ones on the same session and cache.
    void init() {
        QVERIFY(m_bench.reset());
        m_session = FakeSession();
        m_pages.clear();
        m_starters.emplace(m_session, m_archives);
        // Free bidding profile with the player's own values; a fixed card-play profile.
        qv::test::installConventionChoice(14, "0110", 2, "012");
    }
    // The convention manager installed by init() is shared by the whole process, so it is taken
    // out again at the end.
    void cleanupTestCase() {
        m_bench.stop();
        ConventionManager::setShared(nullptr);
    }

    // Each row gives a starter, the route it has to call and the complete JSON body expected
    // there. The lambdas fix the mode's own arguments, so that one test body can drive calls with
    // different signatures.
    void starters_data() {
        QTest::addColumn<Starter>("starter");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<bool>("partnerTraining");
        // The convention part shared by most modes. Profile 14 is a free one, so the player's
        // value "0110" goes along with it; card profile 2 is fixed, so its value is empty although
        // init() installed "012".
        const QJsonObject player{{"conventionProfil", 14},
                                 {"conventionValue", "0110"},
                                 {"cardsConventionProfil", 2},
                                 {"cardsConventionValue", ""}};
        // Adds the convention fields to the mode's own ones. It holds player by reference, so it
        // can be used only while this function runs.
        const auto with = [&player](QJsonObject own) {
            for (auto it = player.begin(); it != player.end(); ++it)
                own.insert(it.key(), it.value());
            return own;
        };
        using H = GameStarters::TableTournamentHandler;
        QTest::newRow("series") << Starter([](GameStarters& s, H h) { s.playSeriesTournament(h); })
                                << "tournament"
                                << "playTournamentSerie2" << player << false;
        QTest::newRow("training") << Starter([](GameStarters& s, H h) {
            s.playTrainingTournamentWithType(2, h);
        }) << "tournament"
                                  << "playTournamentTraining" << with({{"resultType", 2}}) << false;
        QTest::newRow("day") << Starter([](GameStarters& s, H h) { s.playDayTournament("D1", h); })
                             << "tournament"
                             << "playTournamentTimezone" << with({{"tournamentIDstr", "D1"}}) << false;
        QTest::newRow("commented") << Starter([](GameStarters& s, H h) {
            s.playCommentedDealsTournament("A7", h);
        }) << "tournament"
                                   << "playTournamentCommented" << with({{"authorID", "A7"}}) << false;
        QTest::newRow("duel") << Starter([](GameStarters& s, H h) { s.playDuelTournament("U1", h); })
                              << "tournament"
                              << "playTournamentDuel" << with({{"tournamentIDstr", "U1"}}) << false;
        QTest::newRow("elites") << Starter([](GameStarters& s, H h) { s.playElitesTournament(h); })
                                << "tournament"
                                << "playSerieTopChallengeTournament" << player << false;
        QTest::newRow("easy") << Starter([](GameStarters& s, H h) { s.playEasyTournament(h); })
                              << "tournament"
                              << "playSerieEasyChallengeTournament" << player << false;
        // The tournament id goes out as tournamentID here and for private tournaments, but as
        // tournamentIDstr for day and duel tournaments. The names are part of the request, so they
        // can't be unified on one side only.
        QTest::newRow("federation") << Starter([](GameStarters& s, H h) {
            s.playTournamentFederation("FFB", "F9", h);
        }) << "tournament"
                                    << "playTournamentFederation"
                                    << with({{"federation", "FFB"}, {"tournamentID", "F9"}}) << false;
        // The one row that goes to the "team" service; the others use "tournament".
        QTest::newRow("team") << Starter([](GameStarters& s, H h) { s.playTeamTournament(h); }) << "team"
                              << "playTournament" << player << false;
        QTest::newRow("private") << Starter([](GameStarters& s, H h) {
            s.playPrivateTournament("P3", "pw", h);
        }) << "tournament"
                                 << "playPrivateTournament"
                                 << with({{"tournamentID", "P3"}, {"password", "pw"}}) << false;
        QTest::newRow("learning: fixed 4/1, empty values")
            << Starter([](GameStarters& s, H h) { s.playLearningTournament("C2", h); }) << "tournament"
            << "playLearningTournament"
            << QJsonObject{{"chapterID", "C2"},
                           {"conventionProfil", 4},
                           {"conventionValue", ""},
                           {"cardsConventionProfil", 1},
                           {"cardsConventionValue", ""}}
            << false;
        QTest::newRow("partner training: no conventions")
            << Starter([](GameStarters& s, H h) { s.playTournamentTwoPlayersTraining(77, h); })
            << "tournament"
            << "playTournamentTrainingPartner" << QJsonObject{{"challengeID", 77}} << true;
    }

    // The request carries the mode's fields and the conventions; the answer is recorded on the
    // session before it reaches the caller.
    void starters() {
        QFETCH(Starter, starter);
        QFETCH(QString, service);
        QFETCH(QString, endPoint);
        QFETCH(QJsonObject, fields);
        QFETCH(bool, partnerTraining);
        // The answer turns replay off because a fresh FakeSession has it on, as
        // failedStartRecordsNothing() shows. With true here the check below would pass even if
        // nothing was recorded.
        m_bench.server().setAnswer(service, endPoint, ScriptedAnswer::data(tableAnswer(false)));
        const auto seen = start(starter);
        QTRY_COMPARE(seen->calls, 1);
        const auto request = m_bench.onlyRequest();
        QVERIFY(request);
        QCOMPARE(request->service, service);
        QCOMPARE(request->endPoint, endPoint);
        // The body is compared as a whole, so a field too many fails as well. The partner training
        // row depends on that to show that no convention fields are sent.
        QCOMPARE(canonical(request->json()), canonical(fields));
        QVERIFY(seen->table);
        QCOMPARE(seen->table->gameID(), std::optional<QString>("G1"));
        QCOMPARE(m_session.player->replayEnabled(), false);
        // Partner training leaves the badges alone; the other modes mark them dirty once. No
        // further wait is needed, as the session is updated before the completion runs.
        QCOMPARE(m_session.badgesMarkedDirty, partnerTraining ? 0 : 1);
    }

    // Of the profiles used here, 14 is the free one for bidding and 3 the free one for card play;
    // 5 and 2 are fixed. The two sides are decided apart: 14 with 2 sends "0110" and an empty card
    // value, 5 with 3 sends an empty bidding value and "012".
    void conventionValuesOnlyForFreeProfiles_data() {
        QTest::addColumn<qint64>("bids");
        QTest::addColumn<qint64>("cards");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cardsValue");
        QTest::newRow("free bidding only") << qint64(14) << qint64(2) << "0110"
                                           << "";
        QTest::newRow("free card play only") << qint64(5) << qint64(3) << ""
                                             << "012";
        QTest::newRow("both free") << qint64(14) << qint64(3) << "0110"
                                   << "012";
        QTest::newRow("neither") << qint64(5) << qint64(2) << ""
                                 << "";
    }

    void conventionValuesOnlyForFreeProfiles() {
        QFETCH(qint64, bids);
        QFETCH(qint64, cards);
        QFETCH(QString, value);
        QFETCH(QString, cardsValue);
        // Both values are installed in each row, so an empty one in the result was dropped because
        // of its profile and was not missing from the start.
        qv::test::installConventionChoice(bids, "0110", cards, "012");
        const ConventionFields fields = ConventionFields::fromManager(ConventionManager::shared());
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(fields, (ConventionFields{bids, value, cards, cardsValue}));
        // Starting a table's game without conventions keeps the values and zeroes the profiles.
        QCOMPARE(fields.forStartGame(false), (ConventionFields{0, value, 0, cardsValue}));
        QCOMPARE(fields.forStartGame(true), fields);
    }

    // A failed start records nothing and hands the error over.
    void failedStartRecordsNothing() {
        m_bench.server().setAnswer("tournament", "playTournamentSerie2",
                                   ScriptedAnswer::exception("TOURNAMENT_CLOSED", "closed"));
        const auto seen = start([](GameStarters& s, auto h) { s.playSeriesTournament(h); });
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(!seen->table);
        QVERIFY(seen->error);
        // True is the value a fresh session starts with, so the failed start has not touched the
        // player.
        QCOMPARE(m_session.player->replayEnabled(), true);
        QCOMPARE(m_session.badgesMarkedDirty, 0);
    }

    // Replay counts as disabled only if there is an answer, it forbids replay and the category is
    // not an exempt one. In these rows 9, 22, 11 and 31 are exempt, while 8, 12 and 29 are not: a
    // forbidden replay gives false for 11 and true for 12.
    void replayDisabled_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("replayEnabled");
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("series, not allowed") << true << false << qint64(8) << true;
        QTest::newRow("series, allowed") << true << true << qint64(8) << false;
        QTest::newRow("commented deals") << true << false << qint64(9) << false;
        QTest::newRow("category 22") << true << false << qint64(22) << false;
        QTest::newRow("federation FFB") << true << false << qint64(11) << false;
        QTest::newRow("federation DBF") << true << false << qint64(31) << false;
        QTest::newRow("12 is no federation") << true << false << qint64(12) << true;
        QTest::newRow("29 is no federation") << true << false << qint64(29) << true;
        QTest::newRow("no answer") << false << false << qint64(8) << false;
    }

    void replayDisabled() {
        QFETCH(bool, answered);
        QFETCH(bool, replayEnabled);
        QFETCH(qint64, category);
        QFETCH(bool, disabled);
        // Without an answer the optional stays empty and the row's replayEnabled value is not
        // used; the result has to be false then.
        std::optional<TableTournament> answer;
        if (answered) {
            answer = TableTournament();
            answer->setReplayEnabled(replayEnabled);
        }
        QCOMPARE(GameStarters::replayDisabled(answer, category), disabled);
    }

    // Pages are kept per category, replaced by the next one; elite, easy and commented-deal pages
    // are handed over only; a failed load keeps the page.
    void archivesCaching() {
        // The pages hold no archives, so they are told apart by their offset and total alone.
        const auto page = [](qint64 offset, qint64 total) {
            return ScriptedAnswer::data(
                QJsonObject{{"offset", offset}, {"totalSize", total}, {"archives", QJsonArray{}}});
        };
        GameStarters& starters = *m_starters;
        Posts updated(kArchivesUpdated);
        int completions = 0;
        // Failures are counted too, so the fourth call, which gets an exception, still brings
        // completions to 4.
        const auto count = [&completions](const std::optional<Archives>&, const ErrorPtr&) { ++completions; };

        // Queued answers are handed out in order, one for each request. That is why each call
        // below waits for its completion before the next is made; otherwise an answer could go to
        // the wrong category.
        m_bench.server().enqueueAnswer("result", "getTournamentArchives", page(0, 70));
        m_bench.server().enqueueAnswer("result", "getTournamentArchives", page(50, 70));
        m_bench.server().enqueueAnswer("result", "getTournamentArchives", page(0, 4));
        m_bench.server().enqueueAnswer("result", "getTournamentArchives",
                                       ScriptedAnswer::exception("UNKNOWN", "failed"));
        starters.getArchives(6, 0, 50, std::nullopt, count);
        QTRY_COMPARE(completions, 1);
        starters.getArchives(6, 50, 50, std::nullopt, count);
        QTRY_COMPARE(completions, 2);
        starters.getArchives(10, 0, 20, std::nullopt, count);
        QTRY_COMPARE(completions, 3);
        starters.getArchives(6, 0, 50, std::nullopt, count);
        QTRY_COMPARE(completions, 4);

        // Category 6 got offset 0, then offset 50 in its place, and the failed fourth call left
        // that page as it was. Category 10 came in between and was not kept, so "6" is the only
        // key and just the two stored pages were announced.
        QCOMPARE(m_archives.archives().keys(), QStringList{"6"});
        QCOMPARE(m_archives.page(6)->offset(), 50);
        QCOMPARE(updated.count(), 2);
        QCOMPARE(updated.list.last().userInfo.value("category").toLongLong(), 6);
        // The third request, at index 2, shows that category 10 was really asked for and not
        // merely skipped.
        QCOMPARE(
            m_bench.server().requestsTo("result", "getTournamentArchives").at(2).json().value("categoryID"),
            QJsonValue(10));
    }

    // The reload depends on the category and not on the outcome: day and series reload even though
    // leaving failed, while the duel does not reload even though leaving succeeded.
    void withdrawReloadsArchives_data() {
        QTest::addColumn<qint64>("category");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("day tournament, leave failed") << qint64(6) << true << true;
        QTest::newRow("training, left") << qint64(1) << false << true;
        QTest::newRow("series, leave failed") << qint64(8) << true << true;
        QTest::newRow("duel") << qint64(5) << false << false;
    }

    void withdrawReloadsArchives() {
        QFETCH(qint64, category);
        QFETCH(bool, fails);
        QFETCH(bool, reloads);
        m_bench.server().setAnswer("tournament", "leaveTournament",
                                   fails ? ScriptedAnswer::exception("UNKNOWN", "failed")
                                         : ScriptedAnswer::data(QJsonObject{{"result", true}}));
        // An empty object is enough here, because only the reload request is checked and not the
        // page it brings.
        m_bench.server().setAnswer("result", "getTournamentArchives", ScriptedAnswer::data(QJsonObject{}));
        GameStarters& starters = *m_starters;
        auto seen = std::make_shared<QPair<int, bool>>(0, false);
        starters.withdrawOnTournament("T5", category, [seen](bool ok, const ErrorPtr&) {
            ++seen->first;
            seen->second = ok;
        });
        QTRY_COMPARE(seen->first, 1);
        QCOMPARE(seen->second, !fails);
        const auto leave = m_bench.server().requestsTo("tournament", "leaveTournament");
        QCOMPARE(canonical(leave.value(0).json()),
                 canonical(QJsonObject{{"tournamentIDstr", "T5"}, {"categoryID", category}}));
        if (reloads) {
            // The reload may reach the server after the caller's completion, so it is waited for.
            // It asks for the first page, 50 entries from offset 0.
            QTRY_COMPARE(m_bench.server().requestsTo("result", "getTournamentArchives").size(), 1);
            QCOMPARE(canonical(m_bench.server().requestsTo("result", "getTournamentArchives").first().json()),
                     canonical(QJsonObject{{"categoryID", category}, {"offset", 0}, {"count", 50}}));
        } else {
            // A request that must not come can't be waited for, so the test gives it 100 ms to
            // turn up.
            QTest::qWait(100);
            QVERIFY(m_bench.server().requestsTo("result", "getTournamentArchives").isEmpty());
        }
    }

    // The default selection moves to the tournament played last (the first met among equal dates)
    // once; later loads leave the player's choice alone.
    void timezoneSelection() {
        // The latest date is shared by "d" and "e", at positions 1 and 2 of the second list. The
        // first one met has to win, so the expected selection is ranking type 1, timezone 1;
        // taking the later one would give timezone 2.
        const qint64 late = 1'700'000'000'000;
        const QJsonArray lists{
            QJsonArray{tournamentWithLastPlay("a", 1'600'000'000'000),
                       tournamentWithLastPlay("b", std::nullopt)},
            QJsonArray{tournamentWithLastPlay("c", std::nullopt), tournamentWithLastPlay("d", late),
                       tournamentWithLastPlay("e", late)},
        };
        m_bench.server().setAnswer("tournament", "getTimezoneTournaments",
                                   ScriptedAnswer::data(QJsonObject{{"tournaments", lists}}));
        std::optional<TimezoneTournaments::Lists> timezone;
        QVTimeZoneSettingsPtr settings = std::make_shared<QVTimeZoneSettings>();
        // The selection may move only while the settings are still the default. The first load
        // clears this flag, and that is what protects the player's choice at the second load.
        settings->setIsDefault(true);
        TimezoneTournaments store(timezone, settings);
        Posts updated(kNotifTimezoneUpdated);
        GameStarters& starters = *m_starters;
        int completions = 0;
        // A completion without lists adds 100, so the wait for 1 can't succeed on a failed load.
        starters.getTimeZoneTournaments(
            store, [&completions](const auto& l, const ErrorPtr&) { completions += l ? 1 : 100; });
        QTRY_COMPARE(completions, 1);
        QCOMPARE(store.timezone()->size(), 2);
        QCOMPARE(store.settings()->isDefault(), false);
        QCOMPARE(store.settings()->selectedRankingType(), 1);
        QCOMPARE(store.settings()->selectedTimezone(), 1);
        QCOMPARE(updated.count(), 1);

        // 3 lies outside both lists, so no load could have picked it; finding it again shows that
        // the selection was left alone.
        store.settings()->setSelectedTimezone(3);
        starters.getTimeZoneTournaments(store,
                                        [&completions](const auto&, const ErrorPtr&) { ++completions; });
        QTRY_COMPARE(completions, 2);
        QCOMPARE(store.settings()->selectedTimezone(), 3);

        m_bench.server().setAnswer("tournament", "getTimezoneTournaments",
                                   ScriptedAnswer::exception("UNKNOWN", "failed"));
        starters.getTimeZoneTournaments(store,
                                        [&completions](const auto&, const ErrorPtr&) { ++completions; });
        QTRY_COMPARE(completions, 3);
        // The two successful loads announced themselves and the failed one did not. It also left
        // the earlier lists in the store.
        QCOMPARE(updated.count(), 2);
        QCOMPARE(store.timezone()->size(), 2);
    }

    // The local server's answers read as the starters and duel calls expect.
    void localRoutes() {
        // Replaces the scripted answers with the canned routes, so this test checks those routes
        // against the real readers.
        qv::test::installSessionExtraRoutes(m_bench.server());
        const auto seen = start([](GameStarters& s, auto h) { s.playTeamTournament(h); });
        QTRY_COMPARE(seen->calls, 1);
        QVERIFY(seen->table);
        QCOMPARE(seen->table->tournament()->categoryID(), 12);
        QCOMPARE(seen->table->table()->getPlayer(2)->playerID(), 1);
        DuelHistoryPtr history;
        // The service is a temporary that is gone at the end of this statement, while the answer
        // comes later, during the wait. The request must therefore not depend on the service
        // object staying alive.
        TournamentService(m_bench.client())
            .requestDuelWithPlayerID(42,
                                     [&history](const DuelHistoryPtr& h, const ErrorPtr&) { history = h; });
        QTRY_VERIFY(history);
        QCOMPARE(history->player2()->playerID(), 42);
        QCOMPARE(history->statusType(), qint64(DuelHistory::challengeSent));
    }
};

QTEST_GUILESS_MAIN(TestGameStarters)
#include "tst_gamestarters.moc"
