/*
 * Checks the federation tournaments end to end: a real client signs in to a local server, calls
 * the tournament and result services, and the answers are compared with a later summary or with
 * the server's own state. Each test starts with a new server and Ann signed in, and adds Bob or
 * Carl where one account's actions must or must not show for another. Most checks follow one
 * pattern: read the summary, act, read it again. Error codes are compared as numbers, with 0
 * standing for success.
 */
#include "LocalServerFixture.h"
#include "ManualClock.h"
#include "services/LocalFederationRoutes.h"
#include "state/LocalGameStore.h"
#include "state/LocalRelationStore.h"

#include <QJsonArray>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Gives an empty object when the id is not listed. Fields read from it then come out as false or
// 0, so tests about the listing itself check isEmpty() instead.
QJsonObject byID(const QJsonObject& summary, const QString& id) {
    for (const QJsonValue& t : summary.value("tournaments").toArray())
        if (t["tourID"].toString() == id)
            return t.toObject();
    return {};
}

} // namespace

// The federation tournaments of the local server through the real client, per account.
class TestLocalFederation : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    // Comes from m_f and talks to its server, so it has to be destroyed first. Members are
    // destroyed in reverse order, and cleanup() keeps to the same order.
    std::unique_ptr<LocalClient> m_ann;

    // Fixes the service to tournament. Calls to the result service go to LocalServerFixture::call
    // directly.
    static std::pair<Answer, ErrorPtr> call(LocalClient& c, const QString& endPoint,
                                            const QJsonObject& body) {
        return LocalServerFixture::call(c, APIService::tournament, endPoint, body);
    }
    // A failed call comes back as an empty object, which looks like a summary without tournaments.
    // Tests that loop over the list or expect a key to be missing should bear this in mind.
    QJsonObject summary(LocalClient& c, const QString& code = "FFB") {
        const auto [answer, error] = call(c, "getFederationSummary", {{"federation", code}});
        return answer && !error ? *answer : QJsonObject();
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
    }
    void cleanup() {
        m_ann.reset();
        m_f.reset();
    }

    // Registration is accepted for a coming tournament and for a running one, and refused with the
    // same code, 10199, whether it is not yet open, over or cancelled.
    void registrationFollowsStatus_data() {
        QTest::addColumn<QString>("tourID");
        QTest::addColumn<qint64>("code");
        QTest::newRow("coming, open") << "FFB-coming" << qint64(0);
        QTest::newRow("running, status 2") << "FFB-late" << qint64(0);
        QTest::newRow("not open") << "FFB-status0" << qint64(10199);
        QTest::newRow("over") << "FFB-status3" << qint64(10199);
        QTest::newRow("cancelled") << "FFB-status4" << qint64(10199);
    }
    void registrationFollowsStatus() {
        QFETCH(QString, tourID);
        QFETCH(qint64, code);
        // Taken before the call, because the number includes generated players and is not known in
        // advance.
        const qint64 before = byID(summary(*m_ann), tourID).value("nbPlayersRegistered").toInteger();
        const auto [answer, error] = call(*m_ann, "registerTournamentFederation",
                                          {{"federation", "FFB"}, {"tourID", tourID}, {"register", true}});
        QCOMPARE(error ? error->code() : 0, code);
        const QJsonObject after = byID(summary(*m_ann), tourID);
        // Covers refusals too: a refused registration must leave the flag unset.
        QCOMPARE(after.value("isPlayerRegistered").toBool(), code == 0);
        if (code == 0) {
            // The count is checked in the direct answer and in a new summary, so an increase that
            // was reported but not stored would be caught.
            QCOMPARE(answer->value("nbPlayersRegistered").toInteger(), before + 1);
            QCOMPARE(after.value("nbPlayersRegistered").toInteger(), before + 1);
            // Another account does not see Ann's registration as its own.
            m_f->account("Bob", "pw-2");
            auto bob = m_f->client();
            QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
            QVERIFY(!byID(summary(*bob), tourID).value("isPlayerRegistered").toBool());
        }
    }

    // A new player is registered nowhere; a tournament counts its generated players and the accounts
    // registered, and the friends among them are the player's own.
    void registrationsAreTheAccounts() {
        const auto none = summary(*m_ann);
        // Without this an empty list, or a failed call, would pass the loop below without checking
        // anything.
        QVERIFY(!none.value("tournaments").toArray().isEmpty());
        for (const QJsonValue& t : none.value("tournaments").toArray()) {
            QVERIFY2(!t["isPlayerRegistered"].toBool(), qPrintable(t["tourID"].toString()));
            QCOMPARE(t["nbFriendsRegistered"].toInteger(), 0);
        }
        // No account is registered yet, so this is the number of generated players alone.
        const qint64 generated = byID(none, "FFB-running").value("nbPlayersRegistered").toInteger();
        const auto ann = m_f->state().accounts().find("Ann");
        const auto bob = m_f->account("Bob", "pw-2");
        m_f->account("Carl", "pw-3");
        auto& relations = m_f->state().relations();
        // The friendship takes two steps, one from each side: Ann's entry is pending, then Bob's
        // makes them friends. Carl gets no relation, so he can count as a player but not as a
        // friend.
        relations.change(ann->playerID, bob->playerID, local::LocalRelationStore::pending, {});
        relations.change(bob->playerID, ann->playerID, local::LocalRelationStore::friends, {});
        // Bob and Carl each register through a client of their own, since a registration belongs
        // to the signed-in account.
        for (const char* pseudo : {"Bob", "Carl"}) {
            auto c = m_f->client();
            QVERIFY(m_f->signIn(*c, pseudo, QLatin1String(pseudo) == QLatin1String("Bob") ? "pw-2" : "pw-3"));
            QVERIFY(!call(*c, "registerTournamentFederation",
                          {{"federation", "FFB"}, {"tourID", "FFB-running"}, {"register", true}})
                         .second);
        }
        const QJsonObject running = byID(summary(*m_ann), "FFB-running");
        QVERIFY(!running.value("isPlayerRegistered").toBool());
        // Both registrations count but only Bob is a friend: with 40 generated players this would
        // be 42 registered and 1 friend. Ann herself stays unregistered.
        QCOMPARE(running.value("nbPlayersRegistered").toInteger(), generated + 2);
        QCOMPARE(running.value("nbFriendsRegistered").toInteger(), 1);
    }

    // Code 10203 covers both a missing registration and a tournament that has not started, even if
    // registered, while 10137 means it is over. An empty id asks for the instant tournament, which
    // needs no registration.
    void playNeedsARunningRegistration_data() {
        QTest::addColumn<QString>("tourID");
        QTest::addColumn<bool>("registerFirst");
        QTest::addColumn<qint64>("code");
        QTest::newRow("running, registered") << "FFB-running" << true << qint64(0);
        QTest::newRow("running, never registered") << "FFB-running" << false << qint64(10203);
        QTest::newRow("running, not registered") << "FFB-late" << false << qint64(10203);
        QTest::newRow("running, once registered") << "FFB-late" << true << qint64(0);
        QTest::newRow("coming, registered") << "FFB-coming" << true << qint64(10203);
        QTest::newRow("over") << "FFB-status3" << false << qint64(10137);
        QTest::newRow("ending too soon, not registered") << "FFB-soon" << false << qint64(10203);
        QTest::newRow("instant") << "" << false << qint64(0);
    }
    void playNeedsARunningRegistration() {
        QFETCH(QString, tourID);
        QFETCH(bool, registerFirst);
        QFETCH(qint64, code);
        // The registration must succeed by itself, or a failure here would be mistaken for the
        // refusal to play that the row expects.
        if (registerFirst)
            QVERIFY(!call(*m_ann, "registerTournamentFederation",
                          {{"federation", "FFB"}, {"tourID", tourID}, {"register", true}})
                         .second);
        const auto [answer, error] =
            call(*m_ann, "playTournamentFederation", {{"federation", "FFB"}, {"tournamentID", tourID}});
        QCOMPARE(error ? error->code() : 0, code);
        // The answer may be read only on success. 11 is the FFB category, the same one its
        // archives are asked for below.
        if (code == 0)
            QCOMPARE(answer->value("tableTournament")["tournament"]["categoryID"].toInteger(), 11);
    }

    // Two visits a minute apart list the same times; a tournament that has ended leaves the list
    // (it would show as ongoing), and playing it is refused as finished.
    void bookKeepsItsTimesAndDropsEnded() {
        // Throws away the server that init() started on the real clock. A new one is started once
        // the manual clock exists, so its tournament times are laid out under that clock.
        m_ann.reset();
        m_f.reset();
        // Not handed to the fixture, so its place matters: it has to be created before the server
        // that is to follow it.
        ManualClock clock(QDateTime::currentDateTimeUtc());
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_f->account("Ann", "pw-1");
        m_ann = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
        const QJsonObject first = summary(*m_ann);
        QVERIFY(!byID(first, "FFB-soon").isEmpty());
        // Just over a minute, so times worked out anew from the current moment on each visit would
        // differ between the two summaries.
        clock.advance(61);
        const QJsonObject second = summary(*m_ann);
        // Compares the whole lists, so player counts and order must hold still as well as the
        // times.
        QCOMPARE(second.value("tournaments"), first.value("tournaments"));
        QCOMPARE(second.value("instantTournament"), first.value("instantTournament"));

        // Together with the first step this is 61 + 1200 = 1261 seconds, about 21 minutes after
        // the first visit, by which time FFB-soon has ended.
        clock.advance(20 * 60);
        const QJsonObject later = summary(*m_ann);
        QVERIFY(byID(later, "FFB-soon").isEmpty());
        // FFB-status3 is over as well but remains listed, so being finished is not in itself what
        // removes a tournament.
        QVERIFY(!byID(later, "FFB-status3").isEmpty());
        QCOMPARE(byID(later, "FFB-running").value("dateEnd"), byID(first, "FFB-running").value("dateEnd"));
        const auto [answer, error] =
            call(*m_ann, "playTournamentFederation", {{"federation", "FFB"}, {"tournamentID", "FFB-soon"}});
        // Ann never registered for it. While it was running that would give 10203, so the end of
        // the tournament is checked before the registration.
        QCOMPARE(error ? error->code() : 0, 10137);
    }

    // The deal is dealt in the code's own category, and the instant tournament gets its id once started.
    void playUsesTheCodesCategory() {
        // The key itself must be missing, not merely empty, until the instant tournament has been
        // started.
        QVERIFY(!summary(*m_ann, "ACBL").value("instantTournament").toObject().contains("tourID"));
        // The tournament handed out to play is named, though the summary's is not yet.
        const auto [instant, refused] = call(*m_ann, "getInstantTournament", {{"federation", "ACBL"}});
        QVERIFY(!refused);
        QCOMPARE(instant->value("tournament")["tourID"].toString(), "ACBL-instant");
        // Fetching the instant tournament does not start it, so the summary still leaves out the
        // id.
        QVERIFY(!summary(*m_ann, "ACBL").value("instantTournament").toObject().contains("tourID"));
        QVERIFY(!call(*m_ann, "registerTournamentFederation",
                      {{"federation", "ACBL"}, {"tourID", "ACBL-running"}, {"register", true}})
                     .second);
        const auto [answer, error] = call(*m_ann, "playTournamentFederation",
                                          {{"federation", "ACBL"}, {"tournamentID", "ACBL-running"}});
        QVERIFY(!error);
        // 28 is the ACBL category. The same call for FFB gives 11, so the category must follow the
        // federation code in the request.
        QCOMPARE(answer->value("tableTournament")["tournament"]["categoryID"].toInteger(), 28);
        // Playing with an empty tournamentID is what starts the instant tournament, and the next
        // summary then names it.
        QVERIFY(
            !call(*m_ann, "playTournamentFederation", {{"federation", "ACBL"}, {"tournamentID", ""}}).second);
        QCOMPARE(summary(*m_ann, "ACBL").value("instantTournament")["tourID"].toString(), "ACBL-instant");
    }

    // The accepted characters depend on the federation: FFB takes digits only, ACBL takes letters
    // too, and punctuation is refused with the same 10200.
    void membershipNumber_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("licence");
        QTest::addColumn<qint64>("error");
        QTest::newRow("digits") << "FFB"
                                << "123" << qint64(0);
        QTest::newRow("letters for a digits-only code") << "FFB"
                                                        << "12a4" << qint64(10200);
        QTest::newRow("letters for ACBL") << "ACBL"
                                          << "K123A" << qint64(0);
        QTest::newRow("punctuation for ACBL") << "ACBL"
                                              << "K-123" << qint64(10200);
    }
    void membershipNumber() {
        QFETCH(QString, code);
        QFETCH(QString, licence);
        QFETCH(qint64, error);
        const auto set = call(*m_ann, "setFederationSettings", {{"federation", code}, {"licence", licence}});
        QCOMPARE(set.second ? set.second->code() : 0, error);
        // A refused number must not be stored, so the summary has no licence key at all in that
        // case.
        QCOMPARE(summary(*m_ann, code).contains("licence"), error == 0);
        if (error)
            return;
        QCOMPARE(summary(*m_ann, code).value("licence").toString(), licence);
        // The number of one account is refused to another, and freed by erasing it.
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        // Bob sends the very number that was just accepted for Ann, so the refusal can only be
        // about it being taken. That has its own code, 10202, unlike the 10200 for a malformed
        // one.
        const auto taken = call(*bob, "setFederationSettings", {{"federation", code}, {"licence", licence}});
        QVERIFY(taken.second);
        QCOMPARE(taken.second->code(), qint64(10202));
        // An empty licence is a valid request that erases the number: the key disappears from
        // Ann's summary and Bob's repeated call succeeds.
        QVERIFY(!call(*m_ann, "setFederationSettings", {{"federation", code}, {"licence", ""}}).second);
        QVERIFY(!summary(*m_ann, code).contains("licence"));
        QVERIFY(!call(*bob, "setFederationSettings", {{"federation", code}, {"licence", licence}}).second);
    }

    // A federation's archives are the player's games in its tournaments: every deal they list has
    // its result, and the summary's last tournament is the newest finished row, with its field.
    void archivesAreGamesAndLastTournamentIsTheirs_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("category");
        QTest::newRow("FFB") << "FFB" << qint64(11);
        QTest::newRow("ACBL") << "ACBL" << qint64(28);
    }
    void archivesAreGamesAndLastTournamentIsTheirs() {
        QFETCH(QString, code);
        QFETCH(qint64, category);
        // Falls back to an empty array when the call fails, so the later row count is what proves
        // that the call works.
        const auto archives = [&](LocalClient& c) {
            return LocalServerFixture::call(
                       c, APIService::result, "getTournamentArchives",
                       QJsonObject{{"categoryID", category}, {"offset", 0}, {"count", 100}})
                .first.value_or(QJsonObject())
                .value("archives")
                .toArray();
        };
        // A new player has played none of them.
        QCOMPARE(archives(*m_ann), QJsonArray());
        QVERIFY(!summary(*m_ann, code).contains("lastTournament"));
        // Plays the past tournaments directly on the server for the named account, without going
        // through a client.
        const auto playedBy = [&](const QString& pseudo) {
            m_f->local.federations().playPast(m_f->state().accounts().find(pseudo)->playerID, code);
        };
        playedBy("Ann");
        const QJsonArray rows = archives(*m_ann);
        // The count of 100 asked for above has to be at least kPastTournaments, or this comparison
        // would fail on a shortened page.
        QCOMPARE(rows.size(), local::LocalFederationRoutes::kPastTournaments);
        for (const QJsonValue& row : rows) {
            const QJsonArray deals = row["listPlayedDeals"].toArray();
            QVERIFY(!deals.isEmpty());
            for (const QJsonValue& deal : deals) {
                // Each listed deal is opened through the result service, and the tournament it
                // reports must be the row it was listed under.
                const auto [result, error] = LocalServerFixture::call(
                    *m_ann, APIService::result, "getDealResultSummary",
                    QJsonObject{{"dealID", deal}, {"categoryID", category}, {"nbMaxMostPlayedContracts", 5}});
                QVERIFY2(!error, qPrintable(deal.toString()));
                QCOMPARE(result->value("result")["tournament"]["tourIDstr"].toString(),
                         row["tournamentID"].toString());
            }
        }
        // The newest has just ended: its points are being computed.
        QCOMPARE(rows.first()["masterPoints"].toDouble(), -2.0);
        QVERIFY(rows.first()["finished"].toBool());
        // The summary comes from the tournament service and the rows from the result service, so
        // id, field size and category must agree between the two.
        const QJsonObject last = summary(*m_ann, code).value("lastTournament").toObject();
        QCOMPARE(last["tourIDstr"].toString(), rows.first()["tournamentID"].toString());
        QCOMPARE(last["nbTotalPlayer"].toInteger(), rows.first()["nbPlayers"].toInteger());
        QCOMPARE(last["categoryID"].toInteger(), category);
        const auto [ranking, refused] =
            LocalServerFixture::call(*m_ann, APIService::result, "getResultForTournament",
                                     QJsonObject{{"tournamentIDstr", last["tourIDstr"]},
                                                 {"categoryID", category},
                                                 {"offset", 0},
                                                 {"nbMaxResult", 50},
                                                 {"followed", false},
                                                 {"orderFinished", false}});
        QVERIFY(!refused);
        // totalSize is the size of the whole field, so it can be compared even if the ranking
        // holds more players than the 50 asked for.
        QCOMPARE(ranking->value("resultTournament")["totalSize"].toInteger(),
                 last["nbTotalPlayer"].toInteger());

        // Another player of the same tournaments gets the same boards and joins their field.
        m_f->account("Bob", "pw-2");
        auto bob = m_f->client();
        QVERIFY(m_f->signIn(*bob, "Bob", "pw-2"));
        playedBy("Bob");
        QCOMPARE(archives(*bob).size(), rows.size());
        // Ann's own row must grow by one when Bob plays. With 30 players before, she now sees 31,
        // so both accounts share one tournament and not a copy each.
        QCOMPARE(archives(*m_ann).first()["nbPlayers"].toInteger(),
                 rows.first()["nbPlayers"].toInteger() + 1);
        const QString deal = rows.first()["listPlayedDeals"][0].toString();
        // Collects the distinct card distributions among the finished games of one deal. Exactly
        // one means that the games found share the same cards, and a set left empty would fail
        // too.
        QSet<QString> boards;
        for (const auto& game : m_f->state().games().finished())
            if (game->record.value("dealIDstr").toString() == deal)
                boards.insert(game->record.value("plainDistribution").toString());
        QCOMPARE(boards.size(), 1);
    }

    void unknownCodeRefused() {
        // Calls the end point directly, because summary() would turn the error into an empty
        // object and hide it.
        const auto [answer, error] = call(*m_ann, "getFederationSummary", {{"federation", "XYZ"}});
        QVERIFY(error);
        QVERIFY(!answer);
    }
};

// The test class is declared in this .cpp, so the moc output must be included after it for the
// slots to be found.
QTEST_MAIN(TestLocalFederation)
#include "tst_localfederation.moc"
