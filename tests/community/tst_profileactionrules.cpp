/*
 * Checks, without any screen, which duel texts and buttons, totals outcome and training state a
 * profile shows for given data. Each slot ending in _data fills a table, and Qt Test runs the slot
 * of the same name once per row: QFETCH reads the inputs and QTEST compares a result with the
 * column it names. Players, duels and partner states are built afresh for each row. The one thing
 * shared between rows is the server time offset in Clock, which expiry sets and then clears.
 */
#include "community/ProfileActionRules.h"

#include "ManualClock.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "records/QVQuaPlayer.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

using Rules = ProfileActionRules;

class TestProfileActionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duelStates_data() {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("pinned");
        const QString remaining = L(QStringLiteral("Remaining time"));
        // Built through L from the same keys rather than spelled out, so the rows follow whatever
        // text the keys yield. Statuses 1 and 4 share this prefix and differ in their button.
        const QString running =
            L(QStringLiteral("Un defi en cours")) + QStringLiteral(". ") + remaining + ": ";
        QTest::newRow("0 none") << qint64(0) << "" << QStringList{"Defier/purple"} << false;
        QTest::newRow("1 to play") << qint64(1) << running << QStringList{"Play/green"} << false;
        QTest::newRow("2 pending") << qint64(2)
                                   << L(QStringLiteral("pendingChallenge")) + QStringLiteral(". ") +
                                          remaining + ": "
                                   << QStringList{} << true;
        // The pseudo stays as written, specifiers and all.
        QTest::newRow("3 received") << qint64(3)
                                    << QStringLiteral("%@ <b>x</b> ") +
                                           L(QStringLiteral("isRequestingDuel")) + " "
                                    << QStringList{"accept/green", "Refuse/red"} << false;
        QTest::newRow("4 played") << qint64(4) << running << QStringList{"Voir/green"} << false;
        // 9 is outside 0 to 4 and must fall back to the same result as status 0, not to an empty
        // set of buttons.
        QTest::newRow("unknown") << qint64(9) << "" << QStringList{"Defier/purple"} << false;
    }
    void duelStates() {
        QFETCH(qint64, status);
        const Rules::DuelState state = Rules::duelState(status, QStringLiteral("%@ <b>x</b>"));
        QTEST(state.prefix, "prefix");
        QStringList buttons;
        // Each button becomes one "titleKey/color" string, so a single list comparison covers the
        // number of buttons, their order, their titles and their colours.
        for (const Rules::DuelButton& b : state.buttons)
            buttons << b.titleKey + QLatin1Char('/') + b.color;
        QTEST(buttons, "buttons");
        QTEST(state.statusPinned, "pinned");
        // Needs no column of its own: the countdown goes with a prefix. Statuses 0 and 9 have
        // neither; status 3 has both, although its prefix does not mention remaining time.
        QCOMPARE(state.countDown, !state.prefix.isEmpty());
    }

    // A duel to play expires on the server's clock; other states and an undated duel stay.
    void expiry_data() {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<double>("serverAhead");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<qint64>("after");
        QTest::newRow("1 passed") << qint64(1) << -1 << 0.0 << true << qint64(0);
        QTest::newRow("1 running") << qint64(1) << 30 << 0.0 << true << qint64(1);
        // The duel ends in 30 s by the local clock, but the server is 60 s ahead and so already 30
        // s past the end: status 1 becomes 0.
        QTest::newRow("1 passed on the server") << qint64(1) << 30 << 60.0 << true << qint64(0);
        // secondsLeft is not used here, since the expirationDate key is left out altogether. A
        // missing date must not be read as one that has passed.
        QTest::newRow("1 undated") << qint64(1) << 0 << 0.0 << false << qint64(1);
        QTest::newRow("3 passed") << qint64(3) << -1 << 0.0 << true << qint64(3);
    }
    void expiry() {
        QFETCH(qint64, status);
        QFETCH(int, secondsLeft);
        QFETCH(double, serverAhead);
        QFETCH(bool, dated);
        ManualClock clock;
        Clock::setServerTimeOffsetProvider([serverAhead] { return serverAhead; });
        QJsonObject read{{"status", status}};
        // The date goes in as milliseconds since the epoch; a value in seconds would land in
        // January 1970 and make each dated duel look expired.
        if (dated)
            read.insert(QStringLiteral("expirationDate"),
                        clock.now().addSecs(secondsLeft).toMSecsSinceEpoch());
        const DuelHistoryPtr history = DuelHistory::fromDictionnary(read);
        QVERIFY(history);
        Rules::applyExpiry(*history);
        // Cleared before the QTEST below, because QTEST returns from the slot on a mismatch and
        // the offset would then stay set for later tests.
        Clock::setServerTimeOffsetProvider({});
        QTEST(history->statusType(), "after");
    }

    void totalsClick_data() {
        QTest::addColumn<qint64>("wins");
        QTest::addColumn<bool>("notPublic");
        QTest::addColumn<qint64>("signedIn");
        QTest::addColumn<int>("outcome");
        QTest::newRow("0/0/0") << qint64(0) << false << qint64(1) << int(Rules::Totals::nothing);
        QTest::newRow("public") << qint64(3) << false << qint64(1) << int(Rules::Totals::list);
        // The signed-in player 1 looks at player 7, whose duels are not public. The next row
        // differs only in the signed-in ID, 7, and gets the list: the setting does not apply to
        // one's own page.
        QTest::newRow("private, other") << qint64(3) << true << qint64(1) << int(Rules::Totals::privateDuels);
        QTest::newRow("private, own") << qint64(3) << true << qint64(7) << int(Rules::Totals::list);
    }
    void totalsClick() {
        QFETCH(qint64, wins);
        QFETCH(bool, notPublic);
        QFETCH(qint64, signedIn);
        QVQuaPlayerPtr p = QVQuaPlayer::create();
        p->setPlayerID(7);
        // The "wins" number is stored as duels lost, so a player with losses alone must still
        // count as having duels.
        p->setNbDuelLost(wins);
        p->setDuelsNotPublic(notPublic);
        QTEST(int(Rules::totalsClick(*p, signedIn)), "outcome");
    }

    void training_data() {
        QTest::addColumn<qint64>("challengeID");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("creator");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("label");
        // Challenge ID -1 decides before the status is looked at: status 1 still gives tag 1 and
        // no label.
        QTest::newRow("ID -1, status 1") << qint64(-1) << qint64(1) << qint64(0) << 1 << "";
        QTest::newRow("under way") << qint64(4) << qint64(2) << qint64(0) << 2 << "unedonneencours";
        // With status 0 the creator decides. The test signs in as 7, so creator 7 gives tag 0, a
        // challenge of one's own, and creator 8 in the next row gives tag 3, one to join.
        QTest::newRow("mine, pending") << qint64(4) << qint64(0) << qint64(7) << 0 << "pending";
        QTest::newRow("his, join") << qint64(4) << qint64(0) << qint64(8) << 3 << "invitationencours";
        QTest::newRow("status 3 leaves it") << qint64(4) << qint64(3) << qint64(8) << -1 << "";
    }
    void training() {
        QFETCH(qint64, challengeID);
        QFETCH(qint64, status);
        QFETCH(qint64, creator);
        TrainingPartnerStatus s;
        s.setChallengeID(challengeID);
        s.setChallengeStatus(status);
        s.setChallengeCreatorID(creator);
        const auto state = Rules::trainingState(&s, 7);
        // A result with no state is mapped to tag -1 and an empty label, which is how the "status
        // 3" row expects "no change" to look.
        QTEST(state ? state->tag : -1, "tag");
        QTEST(state ? state->labelKey : QString(), "label");
        // No partner status at all gives the same tag as challenge ID -1.
        QCOMPARE(Rules::trainingState(nullptr, 7)->tag, 1);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestProfileActionRules)
#include "tst_profileactionrules.moc"
