#include "FullDisk.h"
#include "LocalServerFixture.h"
#include "engine/LocalGame.h"
#include "services/LocalGameRoutes.h"
#include "state/LocalServerState.h"

#include "platform/Clock.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace qv;
using namespace qv::test;

namespace {

// The server program in a process of its own on a data file, as scripts/run starts it.
class ServerProcess {
public:
    ~ServerProcess() { kill(); }

    // Listening, or false. With a limit, no file the process writes grows past that many bytes:
    // a write beyond fails as on a full disk.
    bool start(const QString& data, qint64 fileSizeLimit = 0) {
        m_process.setProgram(QStringLiteral(QV_LOCALSERVER_PROGRAM));
        m_process.setArguments(
            {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        if (fileSizeLimit > 0)
            m_process.setChildProcessModifier([fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        m_process.start();
        QByteArray out;
        for (QDeadlineTimer deadline(30000);
             !deadline.hasExpired() && m_process.state() != QProcess::NotRunning;) {
            m_process.waitForReadyRead(200);
            out += m_process.readAllStandardOutput();
            const qsizetype at = out.indexOf("listening on ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                host = QString::fromLatin1(out.mid(at + 13, out.indexOf('\n', at) - at - 13)).trimmed();
                return true;
            }
        }
        qWarning("%s", m_process.readAllStandardError().constData());
        return false;
    }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // SIGKILL: nothing of the process runs after it.
    void kill() {
        if (!running())
            return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    QByteArray errors() { return m_process.readAllStandardError(); }

    QString host;

private:
    QProcess m_process;
};

std::unique_ptr<LocalClient> clientAt(const QString& host) {
    auto c = std::make_unique<LocalClient>();
    c->server = std::make_unique<CoreServer>();
    c->server->setProtocolStr(QStringLiteral("http://"));
    c->server->setServer(
        TargetServer(TargetServer::TargetServerID::production, QStringLiteral("Test"), host));
    return c;
}

// A data file of two accounts, as a first run leaves it.
bool makeDataFile(const QString& path) {
    local::LocalServerState state;
    if (!state.open(path))
        return false;
    state.accounts().createOrReset(QStringLiteral("Ann"), QStringLiteral("pw-ann"));
    state.accounts().createOrReset(QStringLiteral("Bob"), QStringLiteral("pw-bob"));
    return state.save();
}

QStringList bodiesBetween(const QString& path, const QString& a, const QString& b) {
    local::LocalServerState state;
    QStringList out;
    if (!state.open(path))
        return out;
    const auto ann = state.accounts().find(a);
    const auto bob = state.accounts().find(b);
    if (!ann || !bob)
        return out;
    if (const local::LocalChatRoom* room = state.chat().privateRoom(ann->playerID, bob->playerID))
        for (const local::LocalChatMessage& m : room->messages)
            out.append(m.body.value_or(QString()));
    return out;
}

} // namespace

// The server's database: what was answered stays, whatever stops the server or fills its disk.
class TestLocalStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { UserDefaults::useTemporaryStore(); }

    // Messages sent one after the other while the server process is killed (kill -9) at some
    // point, or while its files cannot grow (a full disk): every one answered is there when the
    // server runs again on the file, a refused one is not, and the accounts sign in.
    void answeredChangesStay_data() {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("killed while writing") << false;
        QTest::newRow("full disk") << true;
    }
    void answeredChangesStay() {
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath("local-server.json");
        QVERIFY(makeDataFile(path));
        qint64 bobID = 0;
        {
            local::LocalServerState state;
            QVERIFY(state.open(path));
            bobID = state.accounts().find("Bob")->playerID;
        }
        ServerProcess server;
        // Room for the accounts and for a few dozen messages.
        QVERIFY(server.start(path, fullDisk ? QFileInfo(path).size() + 192 * 1024 : 0));
        auto ann = clientAt(server.host);
        QVERIFY(LocalServerFixture::signIn(*ann, "Ann", "pw-ann"));

        constexpr int kKillAfter = 30;
        constexpr int kMaxSent = 400;
        QStringList answered;
        QString refused;
        QString refusedText;
        int sent = 0;
        int answers = 0;
        std::function<void()> sendNext = [&] {
            const QString body = QStringLiteral("note %1").arg(++sent);
            ann->server->send(ApiRequest::make(APIService::message, QStringLiteral("sendMessageToPlayer"),
                                               QJsonObject{{"playerID", bobID}, {"body", body}}),
                              [&, body](const Answer& answer, const ErrorPtr& error) {
                                  ++answers;
                                  if (!error && answer)
                                      answered.append(body);
                                  else if (error && error->code() == 10100 && refused.isEmpty()) {
                                      refused = body;
                                      refusedText = error->localizedDescription();
                                  }
                                  if (!refused.isEmpty() || sent >= kMaxSent || !server.running())
                                      return;
                                  sendNext();
                                  // The next one is on its way while the process dies.
                                  if (!fullDisk && answered.size() == kKillAfter)
                                      server.kill();
                              });
        };
        sendNext();
        QTRY_VERIFY_WITH_TIMEOUT(
            answers == sent && (!refused.isEmpty() || sent >= kMaxSent || !server.running()), 120000);
        QVERIFY(answered.size() >= (fullDisk ? 1 : kKillAfter));
        if (fullDisk) {
            QVERIFY2(!refused.isEmpty(), "no change was refused");
            QVERIFY(server.errors().contains("could not be written"));
            // The sender reads what happened and that it may try again.
            QVERIFY2(refusedText.startsWith(QStringLiteral("The server could not save this")) &&
                         refusedText.contains(QStringLiteral("try again later")),
                     qPrintable(refusedText));
            // The server goes on answering what needs no write, without the refused message.
            const auto [room, failed] = LocalServerFixture::call(
                *ann, APIService::message, "getChatroomWithPlayer", QJsonObject{{"playerID", bobID}});
            QVERIFY(!failed && room);
            const QByteArray shown = QJsonDocument(*room).toJson();
            QVERIFY(shown.contains(answered.last().toUtf8()));
            QVERIFY(!shown.contains(refused.toUtf8()));
        }
        server.kill();

        // Once there is room the server starts again on the same file.
        ServerProcess again;
        QVERIFY(again.start(path));
        auto bob = clientAt(again.host);
        QVERIFY(LocalServerFixture::signIn(*bob, "Bob", "pw-bob"));
        auto annAgain = clientAt(again.host);
        QVERIFY(LocalServerFixture::signIn(*annAgain, "Ann", "pw-ann"));
        again.kill();
        const QStringList kept = bodiesBetween(path, "Ann", "Bob");
        for (const QString& body : std::as_const(answered))
            QVERIFY2(kept.contains(body), qPrintable(body + " answered, not kept"));
        if (fullDisk)
            QVERIFY(!kept.contains(refused));
    }

    // A withdrawal the disk cannot take leaves the deal where it was, at its table: once there is
    // room the player withdraws again, or plays the deal on.
    void refusedWithdrawalLeavesTheDeal_data() {
        QTest::addColumn<bool>("withdrawAgain");
        QTest::newRow("withdrawn again") << true;
        QTest::newRow("played on") << false;
    }
    void refusedWithdrawalLeavesTheDeal() {
        QFETCH(bool, withdrawAgain);
        QTemporaryDir dir;
        LocalServerFixture f;
        QVERIFY(f.state().open(dir.filePath("data.json")));
        QVERIFY(f.start());
        const qint64 annID = f.account("Ann", "pw-ann")->playerID;
        auto ann = f.client();
        QVERIFY(f.signIn(*ann, "Ann", "pw-ann"));
        const QJsonObject table =
            f.call(*ann, APIService::tournament, "playTournamentTraining", QJsonObject{{"resultType", 1}})
                .first.value_or(QJsonObject())
                .value("tableTournament")
                .toObject();
        const QString gameID = table.value("gameIDstr").toString();
        QVERIFY(f.local.gameRoutes().game(gameID));
        const auto withdraw = [&] {
            const ErrorPtr error =
                f.call(
                     *ann, APIService::tournament, "leaveTournament",
                     QJsonObject{{"tournamentIDstr", table.value("tournament").toObject().value("tourIDstr")},
                                 {"categoryID", 1}})
                    .second;
            return error ? error->code() : 0;
        };
        qint64 refused = 0;
        {
            const FullDisk full;
            refused = withdraw();
        }
        QCOMPARE(refused, 10100);
        QVERIFY(f.state().games().finishedOf(annID).isEmpty());
        QVERIFY(f.local.gameRoutes().game(gameID));
        if (withdrawAgain) {
            QCOMPARE(withdraw(), 0);
            QCOMPARE(f.state().games().finishedOf(annID).size(), local::LocalGameRoutes::kDealCount);
        } else {
            QVERIFY(f.playDeal(*ann, gameID));
            QCOMPARE(f.state().games().finishedOf(annID).size(), 1);
        }
    }

    // What a player makes while the disk cannot take it is not made, there or after a restart: once
    // there is room he makes it again, once.
    void refusedCreationLeavesNothing_data() {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("listed");
        QTest::newRow("private tournament")
            << "createPrivateTournamentProperties"
            << QJsonObject{{"properties",
                            QJsonObject{{"name", "Harbour lights"},
                                        {"nbDeals", 3},
                                        {"startDate", QDateTime::currentMSecsSinceEpoch() + 3600000},
                                        {"rankingType", 1},
                                        {"duration", 30},
                                        {"recurrence", "once"},
                                        {"accessRule", "public"}}}}
            << "getPlayerPrivateTournamentProperties"
            << "properties";
    }
    void refusedCreationLeavesNothing() {
        QFETCH(QString, create);
        QFETCH(QJsonObject, body);
        QFETCH(QString, list);
        QFETCH(QString, listed);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        const auto made = [&](LocalServerFixture& f, LocalClient& c) {
            const auto [answer, error] = f.call(c, APIService::tournament, list, QJsonObject());
            return error ? -1 : answer.value_or(QJsonObject()).value(listed).toArray().size();
        };
        {
            LocalServerFixture f;
            QVERIFY(f.state().open(path));
            QVERIFY(f.start());
            f.account("Ann", "pw-ann");
            auto ann = f.client();
            QVERIFY(f.signIn(*ann, "Ann", "pw-ann"));
            qint64 refused = 0;
            {
                const FullDisk full;
                const ErrorPtr error = f.call(*ann, APIService::tournament, create, body).second;
                refused = error ? error->code() : 0;
            }
            QCOMPARE(refused, 10100);
            QCOMPARE(made(f, *ann), 0);
        }
        LocalServerFixture again;
        QVERIFY(again.state().open(path));
        QVERIFY(again.start());
        auto ann = again.client();
        QVERIFY(again.signIn(*ann, "Ann", "pw-ann"));
        QCOMPARE(made(again, *ann), 0);
        QVERIFY(!again.call(*ann, APIService::tournament, create, body).second);
        QCOMPARE(made(again, *ann), 1);
    }

    // A player signs in while the disk cannot take his session, nor what changed meanwhile outside
    // any call (a line the live broadcast adds to its room): he reads what was kept, a change of
    // his is refused without signing him out, and once there is room his session is kept as any
    // other, through a restart.
    void signInOnAFullDisk_data() {
        QTest::addColumn<bool>("linePending");
        QTest::newRow("nothing else pending") << false;
        QTest::newRow("a broadcast line pending") << true;
    }
    void signInOnAFullDisk() {
        QFETCH(bool, linePending);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QString session;
        {
            LocalServerFixture f;
            QVERIFY(f.state().open(path));
            QVERIFY(f.start());
            f.account("Ann", "pw-ann");
            const qint64 bobID = f.account("Bob", "pw-bob")->playerID;
            const auto send = [&](LocalClient& c, const QString& body) {
                const ErrorPtr error = f.call(c, APIService::message, "sendMessageToPlayer",
                                              QJsonObject{{"playerID", bobID}, {"body", body}})
                                           .second;
                return error ? error->code() : 0;
            };
            const auto shown = [&](LocalClient& c) {
                const auto [room, error] =
                    f.call(c, APIService::message, "getChatroomWithPlayer", QJsonObject{{"playerID", bobID}});
                return error ? QByteArray() : QJsonDocument(room.value_or(QJsonObject())).toJson();
            };
            auto first = f.client();
            QVERIFY(f.signIn(*first, "Ann", "pw-ann"));
            QCOMPARE(send(*first, "kept before"), 0);
            auto ann = f.client();
            {
                const FullDisk full;
                if (linePending) {
                    local::LocalChatRoom room;
                    room.id = QStringLiteral("E1-M1-T1-en");
                    room.type = QStringLiteral("LIVE");
                    local::LocalChatMessage line;
                    line.id = QStringLiteral("1");
                    line.roomID = room.id;
                    line.type = QStringLiteral("LIVE");
                    line.body = QStringLiteral("North opens 1NT");
                    room.messages.append(line);
                    f.state().chat().addRoom(room);
                }
                QVERIFY(f.signIn(*ann, "Ann", "pw-ann"));
                QVERIFY(shown(*ann).contains("kept before"));
                QCOMPARE(send(*ann, "while full"), 10100);
                QVERIFY(shown(*ann).contains("kept before"));
            }
            QCOMPARE(send(*ann, "once there is room"), 0);
            session = ann->sessionID();
        }
        LocalServerFixture again;
        QVERIFY(again.state().open(path));
        QVERIFY(again.start());
        auto ann = LocalServerFixture::clientOf(again.server());
        ann->server->setSessionID(session);
        const auto [room, error] = LocalServerFixture::call(
            *ann, APIService::message, "getChatroomsForPlayer", QJsonObject{{"offset", 0}, {"number", 10}});
        QVERIFY(!error && room);
        QVERIFY(QJsonDocument(*room).toJson().contains("once there is room"));
    }

    // A session outlives a restart of the server, within the same bounds as in one run: it ends
    // after 30 minutes unused, counting the time the server was down, and an account holds 16.
    void sessionsSurviveARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QString kept;
        QString idle;
        QStringList more;
        qint64 annID = 0;
        const auto restore = qScopeGuard([] { Clock::resetWatchdogSource(); });
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            annID = first.account("Ann", "pw-ann")->playerID;
            auto ann = first.client();
            QVERIFY(first.signIn(*ann, "Ann", "pw-ann"));
            kept = ann->sessionID();
            const qint64 bobID = first.account("Bob", "pw-bob")->playerID;
            // Bob's client was last heard of 29 minutes ago.
            const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-29 * 60);
            Clock::setWatchdogSource([earlier] { return earlier; });
            idle = first.state().openSession(bobID);
            Clock::resetWatchdogSource();
            for (int k = 0; k < local::LocalServerState::kMaxSessionsPerPlayer - 1; ++k)
                more.append(first.state().openSession(annID));
            QVERIFY(first.state().save());
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        auto ann = LocalServerFixture::clientOf(second.server());
        ann->server->setSessionID(kept);
        QVERIFY(!LocalServerFixture::call(*ann, APIService::message, "getChatroomsForPlayer",
                                          QJsonObject{{"offset", 0}, {"number", 10}})
                     .second);
        QCOMPARE(second.state().sessionsOf(annID).size(), local::LocalServerState::kMaxSessionsPerPlayer);
        QVERIFY(second.state().isSessionValid(idle));
        // Two minutes later Bob's is over; a further sign-in of Ann's ends her oldest, opened in the
        // first run before the others.
        const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(2 * 60);
        Clock::setWatchdogSource([later] { return later; });
        QVERIFY(!second.state().isSessionValid(idle));
        second.state().openSession(annID);
        QCOMPARE(second.state().sessionsOf(annID).size(), local::LocalServerState::kMaxSessionsPerPlayer);
        QVERIFY(!second.state().isSessionValid(kept));
        QVERIFY(second.state().isSessionValid(more.first()));
    }

    // A deal in play outlives a restart of the server: the same session goes on at the same table
    // from the call or card it was at, the robots with it, and the deal ends scored.
    void aDealInPlaySurvivesARestart_data() {
        QTest::addColumn<int>("cards");
        QTest::newRow("mid-auction") << 0;
        QTest::newRow("mid-play") << 6;
    }
    void aDealInPlaySurvivesARestart() {
        QFETCH(int, cards);
        QTemporaryDir dir;
        const QString path = dir.filePath("data.json");
        QString session;
        QString gameID;
        QString bids;
        QString played;
        {
            LocalServerFixture first;
            QVERIFY(first.state().open(path));
            QVERIFY(first.start());
            first.account("Ann", "pw-ann");
            auto ann = first.client();
            QVERIFY(first.signIn(*ann, "Ann", "pw-ann"));
            session = ann->sessionID();
            gameID = LocalServerFixture::call(*ann, APIService::tournament, "playTournamentTraining",
                                              QJsonObject{{"resultType", 1}})
                         .first.value_or(QJsonObject())
                         .value("tableTournament")
                         .toObject()
                         .value("gameIDstr")
                         .toString();
            QVERIFY(!gameID.isEmpty());
            const auto act = [&](const QString& endPoint, const QJsonObject& body) {
                QJsonObject b = body;
                b.insert("gameIDstr", gameID);
                return !LocalServerFixture::call(*ann, APIService::game, endPoint, b).second;
            };
            QVERIFY(act("startGame", {}));
            // A call of the player's; in the second row the auction ends and some cards are played.
            const LocalGame* game = first.local.gameRoutes().game(gameID);
            QVERIFY(game);
            QVERIFY(act("playBid", {{"bid", "1N"}}) || act("playBid", {{"bid", "PA"}}));
            for (int guard = 0;
                 guard < 60 && cards > 0 && (game = first.local.gameRoutes().game(gameID)) &&
                 (game->phase() == LocalGame::Phase::Auction || game->deal().playedCards().size() < cards);
                 ++guard) {
                if (game->phase() == LocalGame::Phase::Auction) {
                    QVERIFY(act("playBid", {{"bid", "PA"}}));
                    continue;
                }
                QVERIFY(act("playCard", {{"card", LocalServerFixture::firstAllowedCard(game->deal())}}));
            }
            game = first.local.gameRoutes().game(gameID);
            QVERIFY2(game, "the deal ended before the restart");
            QVERIFY(game->deal().playedCards().size() >= cards);
            const QJsonObject deal = game->currentDeal(1, {});
            bids = deal.value("bidList").toString();
            played = deal.value("playList").toString();
        }
        LocalServerFixture second;
        QVERIFY(second.state().open(path));
        QVERIFY(second.start());
        const LocalGame* game = second.local.gameRoutes().game(gameID);
        QVERIFY2(game, "the deal in play was lost");
        QCOMPARE(game->currentDeal(1, {}).value("bidList").toString(), bids);
        QCOMPARE(game->currentDeal(1, {}).value("playList").toString(), played);
        auto ann = LocalServerFixture::clientOf(second.server());
        ann->server->setSessionID(session);
        // The table is given back to the same session, then played to its end.
        const QJsonObject table =
            LocalServerFixture::call(*ann, APIService::tournament, "playTournamentTraining",
                                     QJsonObject{{"resultType", 1}})
                .first.value_or(QJsonObject())
                .value("tableTournament")
                .toObject();
        QCOMPARE(table.value("gameIDstr").toString(), gameID);
        QVERIFY(second.playDeal(*ann, gameID));
        const auto stored = second.state().games().find(gameID);
        QVERIFY(stored && stored->finished);
        QVERIFY(stored->record.value("bidList").toString().startsWith(bids));
        QVERIFY(stored->record.value("playList").toString().startsWith(played));
        QVERIFY(stored->record.contains("score"));
        QVERIFY(second.state().tables().isEmpty());
    }
};

QTEST_MAIN(TestLocalStore)
#include "tst_localstore.moc"
