/*
 * Checks GameService against a scripted test server from three sides: the exact bytes each
 * operation sends, how its answers are read, and that nothing happens without a session. One table
 * of calls feeds both the request test and the no-session test, while the answer test has its own
 * rows. Handler factories turn each completion's result into a line of text in a shared Seen, so
 * results of different types are compared as strings. The server is started once, and a new
 * signed-in client is made before each row and dropped after it.
 */
#include "CallTestFixture.h"

#include "calls/GameService.h"
#include "model/EnvInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using qv::test::completedOnce;
using qv::test::ScriptedAnswer;
using qv::test::Seen;
using qv::test::SeenPtr;
using qv::test::TestGameServer;

namespace {

// Used where the mere arrival of a record matters; the factories below append the few fields worth
// comparing.
template <typename T> QString presence(const std::optional<T>& v) {
    return v ? QStringLiteral("record") : QStringLiteral("none");
}

// Each factory returns a handler holding its own reference to the record, so the record outlives
// the function that started the call.
GameService::BoolHandler flag(const SeenPtr& seen) {
    return [seen](bool result, const ErrorPtr& error) {
        seen->record(result ? QStringLiteral("true") : QStringLiteral("false"), error);
    };
}

// Shows the alert as 0 or 1, then the points, then six text fields run together without
// separators. A value in any of the six therefore appears under text=: with only forcing set to
// "F1" the line ends in text="F1". A record made of defaults gives alert=0 and two empty texts.
GameService::RegletteHandler reglette(const SeenPtr& seen) {
    return [seen](const std::optional<RegletteInfo>& r, const ErrorPtr& error) {
        QString text = presence(r);
        if (r)
            text += QStringLiteral(" alert=%1 points=\"%2\" text=\"%3\"")
                        .arg(r->alert())
                        .arg(r->numPointsText(), r->text() + r->forcing() + r->clubText() + r->diamondText() +
                                                     r->heartText() + r->spadeText());
        seen->record(text, error);
    };
}

// Reports only whether a view arrived; the view's contents are not compared in these tests.
GameService::GameViewHandler view(const SeenPtr& seen) {
    return
        [seen](const std::optional<GameView>& v, const ErrorPtr& error) { seen->record(presence(v), error); };
}

// A table without a game ID shows "game=-", which keeps it distinct from no table at all, shown as
// "none".
GameService::TableTournamentHandler table(const SeenPtr& seen) {
    return [seen](const std::optional<TableTournament>& t, const ErrorPtr& error) {
        QString text = presence(t);
        if (t)
            text += QStringLiteral(" game=") + t->gameID().value_or(QStringLiteral("-"));
        seen->record(text, error);
    };
}

// The ID is printed even when it is 0, since an empty answer still yields a record with that
// value.
GameService::CreateChallengeHandler challenge(const SeenPtr& seen) {
    return [seen](const std::optional<CreateChallengeResult>& r, const ErrorPtr& error) {
        QString text = presence(r);
        if (r)
            text += QStringLiteral(" id=%1").arg(r->challengeID());
        seen->record(text, error);
    };
}

// The quotes keep an empty advice, shown as a pair of quotes, apart from no advice, shown as a
// bare none.
GameService::TextHandler advice(const SeenPtr& seen) {
    return [seen](const std::optional<QString>& t, const ErrorPtr& error) {
        seen->record(t ? QLatin1Char('"') + *t + QLatin1Char('"') : QStringLiteral("none"), error);
    };
}

using GameCall = qv::test::ServiceCallTest<GameService>::Call;

// One operation with the request it must produce. An absent body and an empty object are different
// expectations: the first means that no bytes are sent.
struct CallRow {
    const char* name;
    GameCall call;
    QString endPoint;
    std::optional<QJsonObject> body; // nothing: no body at all
};

// Passed through a double, this value would come back as 9007199254740992, and the byte comparison
// in requestShapes would fail on the last digit.
constexpr qint64 kBigID = 9007199254740993; // 2^53 + 1: exact only as a JSON integer

// Every operation once, with what it must put on the wire.
QList<CallRow> everyCall() {
    // The list is built anew on each call, so the two languages that getBidInformation is expected
    // to add are read from EnvInfo at that moment and do not tie the test to one machine's
    // settings. An operation added here is covered by both requestShapes and
    // noSessionNoRequestNoCompletion.
    return {
        {"startGame: profile keys without a final e, profile 0 and empty value kept",
         [](GameService& s, const SeenPtr& v) { s.startGameWithGameID("G1", 0, "", 3, "c=1", flag(v)); },
         "startGame",
         QJsonObject{{"gameIDstr", "G1"},
                     {"conventionProfil", 0},
                     {"conventionValue", ""},
                     {"cardsConventionProfil", 3},
                     {"cardsConventionValue", "c=1"}}},
        {"playBid", [](GameService& s, const SeenPtr& v) { s.playBid("1N", "G1", 7, flag(v)); }, "playBid",
         QJsonObject{{"gameIDstr", "G1"}, {"bid", "1N"}, {"step", 7}}},
        {"playCard", [](GameService& s, const SeenPtr& v) { s.playCard("AS", "G1", flag(v)); }, "playCard",
         QJsonObject{{"gameIDstr", "G1"}, {"card", "AS"}}},
        {"leaveGame", [](GameService& s, const SeenPtr& v) { s.leaveGame("G1", flag(v)); }, "leaveGame",
         QJsonObject{{"gameIDstr", "G1"}}},
        {"getPlayBidInformation",
         [](GameService& s, const SeenPtr& v) { s.getRegletteWithBids("1C2H", "G1", reglette(v)); },
         "getPlayBidInformation", QJsonObject{{"gameIDstr", "G1"}, {"bids", "1C2H"}}},
        {"getBidInformation: the user's languages added, 64-bit id exact",
         [](GameService& s, const SeenPtr& v) { s.getRegletteWithBids("1C", "D9", kBigID, 28, reglette(v)); },
         "getBidInformation",
         QJsonObject{{"bids", "1C"},
                     {"dealIDstr", "D9"},
                     {"playerID", kBigID},
                     {"tournamentCategory", 28},
                     {"lang", EnvInfo::getPreferedLanguage()},
                     {"displayLang", EnvInfo::getCurrentLanguage()}}},
        {"setClaimSpreadResponse",
         [](GameService& s, const SeenPtr& v) { s.setClaimSpreadResponse(true, "G1", flag(v)); },
         "setClaimSpreadResponse", QJsonObject{{"gameIDstr", "G1"}, {"response", true}}},
        {"claim", [](GameService& s, const SeenPtr& v) { s.claimWithNumTricks(9, "G1", 41, flag(v)); },
         "claim", QJsonObject{{"gameIDstr", "G1"}, {"numTricks", 9}, {"step", 41}}},
        {"viewGame", [](GameService& s, const SeenPtr& v) { s.viewGameWithCategoryID(6, "G2", view(v)); },
         "viewGame", QJsonObject{{"categoryID", 6}, {"gameIDstr", "G2"}}},
        {"viewGameForDealScoreAndContract: no lead goes as the empty text",
         [](GameService& s, const SeenPtr& v) {
             // The lead is a null QString, not merely an empty one, and the key must still be
             // written with an empty text.
             s.viewGameWithDealID("D1", 1, -620, "4SX", QString(), view(v));
         },
         "viewGameForDealScoreAndContract",
         QJsonObject{
             {"dealIDstr", "D1"}, {"categoryID", 1}, {"score", -620}, {"contract", "4SX"}, {"lead", ""}}},
        {"replay of the card play",
         [](GameService& s, const SeenPtr& v) { s.replayWithDealID("D1", 1, 2, "b", 0, "", true, table(v)); },
         "replay",
         QJsonObject{{"dealIDstr", "D1"},
                     {"categoryID", 1},
                     {"conventionProfil", 2},
                     {"conventionValue", "b"},
                     {"cardsConventionProfil", 0},
                     {"cardsConventionValue", ""},
                     {"skipBids", true}}},
        {"replay of the whole deal: skipBids false still written",
         [](GameService& s, const SeenPtr& v) {
             // Same arguments as the row above except for the last one, so a difference between
             // the two requests can come only from skipBids.
             s.replayWithDealID("D1", 1, 2, "b", 0, "", false, table(v));
         },
         "replay",
         QJsonObject{{"dealIDstr", "D1"},
                     {"categoryID", 1},
                     {"conventionProfil", 2},
                     {"conventionValue", "b"},
                     {"cardsConventionProfil", 0},
                     {"cardsConventionValue", ""},
                     {"skipBids", false}}},
        {"resetGame: table 2 whatever the game",
         [](GameService& s, const SeenPtr& v) { s.resetGameWithGameID("G7", challenge(v)); }, "resetGame",
         QJsonObject{{"gameIDstr", "G7"}, {"tableID", 2}}},
        {"getUlvaneAdvice: no body", [](GameService& s, const SeenPtr& v) { s.getUlvaneAdvice(advice(v)); },
         "getUlvaneAdvice", std::nullopt},
    };
}

} // namespace

// Lets the call be stored in a QTest column and fetched again. It has to stand at global scope,
// outside the unnamed namespace, and before the first addColumn<GameCall>.
Q_DECLARE_METATYPE(GameCall)

class TestCallsGame : public qv::test::ServiceCallTest<GameService> {
    Q_OBJECT

private Q_SLOTS:
    // QVERIFY in initTestCase stops the whole run if the server cannot start, instead of letting
    // each row fail on its own.
    void initTestCase() { QVERIFY(startServer()); }

    // Runs before each data row and gives it a signed-in client; without a session the calls would
    // be dropped and no completion would come.
    void init() { newClient(QStringLiteral("SESSION-game")); }

    // Runs after each row, failed ones included, so a client whose session was removed does not
    // last beyond its own test.
    void cleanup() { m_client.reset(); }

    // ---- What each call sends ----

    void requestShapes_data() {
        QTest::addColumn<GameCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<bool>("hasBody");
        QTest::addColumn<QJsonObject>("body");
        // Splits the optional body into a flag and an object, because an empty object alone could
        // not say whether "{}" or nothing is expected. The range-for keeps the returned list alive
        // for the whole loop.
        for (const CallRow& row : everyCall())
            QTest::newRow(row.name) << row.call << row.endPoint << bool(row.body)
                                    << row.body.value_or(QJsonObject());
    }
    void requestShapes() {
        QFETCH(GameCall, call);
        QFETCH(QString, endPoint);
        QFETCH(bool, hasBody);
        QFETCH(QJsonObject, body);
        // An empty object is answer enough: this test looks at the request and needs the answer
        // only to let the call complete.
        m_server.setAnswer("game", endPoint, ScriptedAnswer::data(QJsonObject()));
        const SeenPtr seen = run(call);
        // Waiting for the completion first ensures that the request has reached the server before
        // its records are read.
        QVERIFY(completedOnce(seen));
        const QList<test::RecordedRequest> requests = m_server.requests();
        // Exactly one request also rules out a repeated or additional call.
        QCOMPARE(requests.size(), 1);
        const test::RecordedRequest& r = requests.first();
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.service, QStringLiteral("game"));
        QCOMPARE(r.endPoint, endPoint);
        // A call without parameters must send neither bytes nor a Content-Length header, so there
        // is no JSON left to compare.
        if (!hasBody) {
            QVERIFY(r.body.isEmpty());
            QVERIFY(!r.hasHeader("Content-Length"));
            return;
        }
        // Byte for byte: exact keys, JSON types and integers written as integers (keys are sorted
        // by the encoder as by QJsonDocument).
        QCOMPARE(QString::fromUtf8(r.body),
                 QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }

    // ---- How each answer is read ----

    void answerShapes_data() {
        QTest::addColumn<GameCall>("call");
        QTest::addColumn<QString>("endPoint");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("expected");

        // This and the following calls use fixed, arbitrary arguments. Each row pairs one of them
        // with a scripted answer, and only the reading of that answer is under test.
        const GameCall bid = [](GameService& s, const SeenPtr& v) { s.playBid("PA", "G1", 1, flag(v)); };
        const GameCall card = [](GameService& s, const SeenPtr& v) { s.playCard("2C", "G1", flag(v)); };
        const GameCall leave = [](GameService& s, const SeenPtr& v) { s.leaveGame("G1", flag(v)); };
        const GameCall claimAnswer = [](GameService& s, const SeenPtr& v) {
            s.setClaimSpreadResponse(false, "G1", flag(v));
        };
        const GameCall start = [](GameService& s, const SeenPtr& v) {
            s.startGameWithGameID("G1", 1, "", 1, "", flag(v));
        };
        const GameCall claim = [](GameService& s, const SeenPtr& v) {
            s.claimWithNumTricks(3, "G1", 2, flag(v));
        };
        const GameCall playInfo = [](GameService& s, const SeenPtr& v) {
            s.getRegletteWithBids("1C", "G1", reglette(v));
        };
        const GameCall dealInfo = [](GameService& s, const SeenPtr& v) {
            s.getRegletteWithBids("1C", "D1", 5, 1, reglette(v));
        };
        const GameCall viewGame = [](GameService& s, const SeenPtr& v) {
            s.viewGameWithCategoryID(1, "G1", view(v));
        };
        const GameCall viewDeal = [](GameService& s, const SeenPtr& v) {
            s.viewGameWithDealID("D1", 1, 0, "PA", "", view(v));
        };
        const GameCall replay = [](GameService& s, const SeenPtr& v) {
            s.replayWithDealID("D1", 1, 1, "", 1, "", false, table(v));
        };
        const GameCall reset = [](GameService& s, const SeenPtr& v) {
            s.resetGameWithGameID("G1", challenge(v));
        };
        const GameCall ulvane = [](GameService& s, const SeenPtr& v) { s.getUlvaneAdvice(advice(v)); };

        const auto data = [](const QJsonObject& o) { return ScriptedAnswer::data(o); };
        // The same true is offered under two different keys, so that each operation can be shown
        // to read its own key and to ignore the other.
        const ScriptedAnswer status = data({{"status", true}});
        const ScriptedAnswer result = data({{"result", true}});
        // Here the data is the boolean itself, not an object holding it.
        const ScriptedAnswer bare = ScriptedAnswer::data(true);
        const ScriptedAnswer expired = ScriptedAnswer::exception("SESSION_INVALID_SESSION_ID", "expired");
        // The text expected for the expired answer: the exception name arrives as code 10133 in
        // the ErrorDomainQuavindel domain. Rows put the call's empty result in front, as in
        // "false, " or "none, ".
        const QString sessionError = QStringLiteral("error ErrorDomainQuavindel 10133");

        // "status" against "result".
        for (const auto& [name, call, endPoint] :
             {std::tuple{"playBid", bid, "playBid"}, std::tuple{"playCard", card, "playCard"},
              std::tuple{"leaveGame", leave, "leaveGame"},
              std::tuple{"setClaimSpreadResponse", claimAnswer, "setClaimSpreadResponse"}}) {
            // These four operations succeed only through "status". The loop gives each of them the
            // same four rows, with the operation's name in front to keep the row names distinct.
            QTest::addRow("%s reads status", name) << call << endPoint << status << "true, no error";
            QTest::addRow("%s ignores result", name) << call << endPoint << result << "false, no error";
            // A bare true counts as the value of "result", a key these operations do not read, so
            // the flag stays false without an error.
            QTest::addRow("%s: bare data true is a result", name)
                << call << endPoint << bare << "false, no error";
            QTest::addRow("%s: exception", name) << call << endPoint << expired << "false, " + sessionError;
        }
        // The mirror case: these two read "result", so a bare true succeeds and an answer holding
        // only "status" gives false.
        for (const auto& [name, call, endPoint] :
             {std::tuple{"startGame", start, "startGame"}, std::tuple{"claim", claim, "claim"}}) {
            QTest::addRow("%s reads result", name) << call << endPoint << result << "true, no error";
            QTest::addRow("%s ignores status", name) << call << endPoint << status << "false, no error";
            QTest::addRow("%s: bare data true", name) << call << endPoint << bare << "true, no error";
            // The text "true" is not converted to a boolean, so the flag is false.
            QTest::addRow("%s: result as text", name)
                << call << endPoint << data({{"result", "true"}}) << "false, no error";
            QTest::addRow("%s: exception", name) << call << endPoint << expired << "false, " + sessionError;
        }
        // A failure of HTTP itself is reported in another domain, with the HTTP status as its
        // code, rather than as one of the server's exceptions.
        QTest::newRow("startGame: HTTP failure") << start << "startGame" << ScriptedAnswer::raw(503, "busy")
                                                 << "false, error ErrorDomainNetwork 503";

        // The bid explanation is the whole data object.
        QTest::newRow("play bid information: empty data gives defaults")
            << playInfo << "getPlayBidInformation" << data({})
            << "record alert=0 points=\"\" text=\"\", no error";
        // The number under "text" is dropped for having the wrong type while the other fields are
        // kept. The F1 shown after text= comes from "forcing", since the handler joins the texts.
        QTest::newRow("deal bid information: values, wrong types fall back")
            << dealInfo << "getBidInformation"
            << data({{"alert", true}, {"numPointsText", "12-14"}, {"text", 5}, {"forcing", "F1"}})
            << "record alert=1 points=\"12-14\" text=\"F1\", no error";
        // A refusal gives no record at all, unlike empty data, which gives one filled with
        // defaults.
        QTest::newRow("deal bid information: exception")
            << dealInfo << "getBidInformation" << expired << "none, " + sessionError;

        // Records under a key.
        QTest::newRow("viewGame: object")
            << viewGame << "viewGame" << data({{"gameView", QJsonObject()}}) << "record, no error";
        // An empty object under the key makes a record, but an array does not, and the mismatch is
        // not reported as an error.
        QTest::newRow("viewGame: not an object")
            << viewGame << "viewGame" << data({{"gameView", QJsonArray()}}) << "none, no error";
        QTest::newRow("viewGame for a deal: missing")
            << viewDeal << "viewGameForDealScoreAndContract" << data({}) << "none, no error";
        QTest::newRow("viewGame for a deal: exception")
            << viewDeal << "viewGameForDealScoreAndContract" << expired << "none, " + sessionError;
        QTest::newRow("replay: table")
            << replay << "replay" << data({{"tableTournament", QJsonObject{{"gameIDstr", "G5"}}}})
            << "record game=G5, no error";
        // The key is present but holds a text, which is treated like a missing table: no record
        // and no error.
        QTest::newRow("replay: table as text")
            << replay << "replay" << data({{"tableTournament", "G5"}}) << "none, no error";
        QTest::newRow("replay: exception") << replay << "replay" << expired << "none, " + sessionError;
        // The result is read from the data object itself, not from a key inside it. That is why
        // empty data in the next row still gives a record, with ID 0.
        QTest::newRow("resetGame: whole data")
            << reset << "resetGame" << data({{"challengeID", 77}}) << "record id=77, no error";
        QTest::newRow("resetGame: empty data") << reset << "resetGame" << data({}) << "record id=0, no error";
        QTest::newRow("resetGame: exception") << reset << "resetGame" << expired << "none, " + sessionError;

        // Advice text.
        QTest::newRow("advice: text")
            << ulvane << "getUlvaneAdvice" << data({{"result", "Play low"}}) << "\"Play low\", no error";
        // The number 4 is not turned into the text "4"; the completion gets no advice and no
        // error.
        QTest::newRow("advice: number")
            << ulvane << "getUlvaneAdvice" << data({{"result", 4}}) << "none, no error";
        QTest::newRow("advice: exception")
            << ulvane << "getUlvaneAdvice" << expired << "none, " + sessionError;
    }
    void answerShapes() {
        QFETCH(GameCall, call);
        QFETCH(QString, endPoint);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, expected);
        // The answer has to be in place before the call is made, so that the server has it when
        // the request comes in.
        m_server.setAnswer("game", endPoint, answer);
        const SeenPtr seen = run(call);
        QVERIFY(completedOnce(seen));
        // Compares the result and the error in one string, so an unexpected error fails the row
        // even when the value is right.
        QCOMPARE(seen->text, expected);
    }

    // ---- Without a session ----

    void noSessionNoRequestNoCompletion() {
        m_client->setSessionID(std::nullopt);
        // Gives the server a ready answer, so a call that did get through would complete and be
        // counted instead of waiting unnoticed.
        m_server.setFallbackHandler([](const test::RecordedRequest&) { return ScriptedAnswer::data(true); });
        QList<SeenPtr> seen;
        for (const CallRow& row : everyCall())
            seen.append(run(row.call));
        // There is no event to wait for when nothing should happen, so the event loop runs for a
        // fixed 100 ms, giving a stray request or completion time to appear.
        QTest::qWait(100);
        for (const SeenPtr& s : std::as_const(seen))
            QCOMPARE(s->calls, 0);
        QVERIFY(m_server.requests().isEmpty());
        // The server is started once for the whole class, so the handler is taken off again before
        // other tests use it.
        m_server.setFallbackHandler(nullptr);
    }
};

// These tests need an event loop but no windows, so a core application is enough and no display is
// required.
QTEST_GUILESS_MAIN(TestCallsGame)
#include "tst_calls_game.moc"
