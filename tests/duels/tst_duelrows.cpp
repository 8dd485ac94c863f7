/*
 * Checks how a duel's history record turns into a list row, and the small rules around that list:
 * the random opponent button, when to reload, and the player's list of duels. row() builds a
 * record from a status, an opponent, an expiry and a reset request; DuelRowLook::of reads it and
 * returns buttons, texts and countdown as plain values. Expiry and reset request can override the
 * stored status in what is shown, so the tests vary them separately. The reload test changes one
 * summary step by step, and its lines depend on their order.
 */
#include "duels/DuelPageRules.h"
#include "duels/DuelRowLook.h"
#include "duels/MatchMakingLook.h"
#include "duels/PlayerDuelsRows.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"

#include <QJsonObject>
#include <QLocale>
#include <QtTest>

using namespace qv;
using Look = DuelRowLook;
using Color = DuelRowLook::Color;
using RowAction = DuelRowLook::Action;

namespace {

// With none the record has no expirationDate at all, which is a different case from a date that
// has passed.
enum class Expiry { none, future, past };

DuelHistoryPtr row(qint64 status, qint64 opponent = 42, Expiry expiry = Expiry::future, qint64 reset = 0) {
    // The name contains markup so that texts() can show it is put into the sentence as it stands.
    QJsonObject o{{"player2", QJsonObject{{"playerID", opponent}, {"pseudo", "<b>bob</b>"}}},
                  {"status", status},
                  {"resetRequest", reset},
                  {"playerDuelIDstr", "d1"}};
    if (expiry != Expiry::none) {
        // One hour either way leaves a wide margin, as these dates are compared with the real
        // clock while the test runs.
        const qint64 shift = expiry == Expiry::future ? 3600 : -3600;
        o.insert("expirationDate",
                 double(QDateTime::currentDateTimeUtc().addSecs(shift).toMSecsSinceEpoch()));
    }
    return DuelHistory::fromDictionnary(o);
}

// Ends in a colon and a space because the remaining time is written after it.
QString prefix(const char* what) {
    return L(QString::fromLatin1(what)) + QStringLiteral(". ") + L(QStringLiteral("Remaining time")) +
           QStringLiteral(": ");
}

} // namespace

class TestDuelRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void states_data() {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("opponent");
        QTest::addColumn<int>("expiry");
        // The status the row is shown with, which can differ from the one stored: an expired 1 or
        // 2 is shown as 0.
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<int>("action1");
        QTest::addColumn<int>("action2");
        QTest::addColumn<int>("action3");
        QTest::addColumn<QString>("title3");
        QTest::addColumn<bool>("countsDown");
        QTest::addColumn<bool>("trash");
        const auto add = [](const char* name, qint64 status, qint64 opponent, Expiry expiry, qint64 shown,
                            RowAction a1, RowAction a2, RowAction a3, const QString& title3, bool countsDown,
                            bool trash) {
            QTest::newRow(name) << status << opponent << int(expiry) << shown << int(a1) << int(a2) << int(a3)
                                << title3 << countsDown << trash;
        };
        const RowAction none = RowAction::none;
        add("no duel", 0, 42, Expiry::none, 0, none, none, RowAction::challenge, L("Defier"), false, true);
        // The robot, opponent -2, gets its own challenge title and no trash, where a human
        // opponent in the same state can be removed.
        add("robot, no duel", 0, -2, Expiry::none, 0, none, none, RowAction::challenge, L("challengeUlvane"),
            false, false);
        add("to play", 1, 42, Expiry::future, 1, none, none, RowAction::play, L("Play"), true, false);
        add("sent", 2, 42, Expiry::future, 2, none, none, none, QString(), true, false);
        // A received challenge is the one state here with two answers. It shows no countdown even
        // though its expiry lies ahead.
        add("received", 3, 42, Expiry::future, 3, RowAction::acceptDuel, RowAction::refuseDuel, none,
            QString(), false, false);
        add("waiting", 4, 42, Expiry::future, 4, none, none, RowAction::see, L("Voir"), true, false);
        // Once expired, the row equals "no duel" in full: status 0, the challenge button, no
        // countdown, and the trash back.
        add("to play, expired", 1, 42, Expiry::past, 0, none, none, RowAction::challenge, L("Defier"), false,
            true);
        add("sent, expired", 2, 42, Expiry::past, 0, none, none, RowAction::challenge, L("Defier"), false,
            true);
        add("robot to play, expired", 1, -2, Expiry::past, 0, none, none, RowAction::challenge,
            L("challengeUlvane"), false, false);
        // Only states 1 and 2 fall back.
        add("waiting, expired", 4, 42, Expiry::past, 4, none, none, RowAction::see, L("Voir"), true, false);
        // A missing expiry is not an expired one: the status and button stay as they are, and just
        // the countdown goes.
        add("to play, no expiry", 1, 42, Expiry::none, 1, none, none, RowAction::play, L("Play"), false,
            false);
        add("sent, no expiry", 2, 42, Expiry::none, 2, none, none, none, QString(), false, false);
    }
    void states() {
        QFETCH(qint64, status);
        QFETCH(qint64, opponent);
        QFETCH(int, expiry);
        const DuelHistoryPtr history = row(status, opponent, Expiry(expiry));
        const Look look = Look::of(*history);
        QTEST(look.status, "shown");
        QTEST(int(look.button1.action), "action1");
        QTEST(int(look.button2.action), "action2");
        QTEST(int(look.button3.action), "action3");
        // A button is visible exactly when it has an action, so the two must be changed together.
        QCOMPARE(look.button1.visible, look.button1.action != RowAction::none);
        QCOMPARE(look.button3.visible, look.button3.action != RowAction::none);
        // A hidden button's title is left unchecked; the rows without a third button have an empty
        // string there as a filler.
        if (look.button3.visible)
            QTEST(look.button3.title, "title3");
        QTEST(look.countDownEnd.has_value(), "countsDown");
        // The countdown's text and end date are either both set or both absent, so a view may test
        // one of them.
        QCOMPARE(look.countDownPrefix.has_value(), look.countDownEnd.has_value());
        QTEST(look.trashShown, "trash");
        // Both layout flags follow the shown status, not the stored one: "sent, expired" is stored
        // as 2 but shown as 0, so its button is not collapsed.
        QCOMPARE(look.button3Collapsed, look.status == 2);
        QCOMPARE(look.button3OnFirstLine, look.status == 1);
        // The record is not changed by being looked at.
        QCOMPARE(history->statusType(), status);
    }

    void texts() {
        const Look toPlay = Look::of(*row(1));
        QCOMPARE(*toPlay.countDownPrefix, prefix("Un defi en cours"));
        // The sentence appears in one place: in the countdown prefix when there is an expiry,
        // otherwise in text, as the status 1 row without expiry shows below.
        QVERIFY(toPlay.text.isEmpty());
        QCOMPARE(*Look::of(*row(2)).countDownPrefix, prefix("pendingChallenge"));
        QCOMPARE(*Look::of(*row(4)).countDownPrefix, prefix("Un defi en cours"));
        QCOMPARE(Look::of(*row(3)).text, QStringLiteral("<b>bob</b> ") + L("isRequestingDuel"));
        QCOMPARE(Look::of(*row(1, 42, Expiry::none)).text, L("Un defi en cours"));
        QVERIFY(!Look::hasExpired(*row(1, 42, Expiry::none)));

        const Look received = Look::of(*row(3));
        QCOMPARE(received.button1.title, L("accept"));
        QCOMPARE(received.button1.color, Color::green);
        QCOMPARE(received.button2.title, L("Refuse"));
        QCOMPARE(received.button2.color, Color::red);
        // The third button's colour goes with its action: purple to challenge, green to play.
        QCOMPARE(Look::of(*row(0)).button3.color, Color::purple);
        QCOMPARE(Look::of(*row(1)).button3.color, Color::green);
    }

    // A reset request shows its two answers over any state, and never the trash.
    void resetRequest_data() {
        QTest::addColumn<qint64>("status");
        for (qint64 s = 0; s <= 4; ++s)
            QTest::addRow("state %lld", s) << s;
    }
    void resetRequest() {
        QFETCH(qint64, status);
        // Both kinds of opponent are tried because the human one would show the trash in state 0,
        // and the request has to suppress it.
        for (const qint64 opponent : {qint64(42), qint64(-2)}) {
            // The past expiry would turn states 1 and 2 into 0 and offer a challenge; the reset
            // request, value 2, has to win over that too.
            const Look look = Look::of(*row(status, opponent, Expiry::past, 2));
            QVERIFY(look.resetRequest);
            QCOMPARE(look.button1.action, RowAction::acceptReset);
            QCOMPARE(look.button2.action, RowAction::refuseReset);
            QVERIFY(!look.button3.visible);
            QVERIFY(!look.button3Collapsed);
            QVERIFY(!look.trashShown);
            QVERIFY(!look.countDownEnd);
            QCOMPARE(look.text, QStringLiteral("<b>bob</b> ") + L("wantsToResetDuelHistory"));
        }
    }

    void matchMaking() {
        // The end date of the search is the whole state: without one the button is idle, with one
        // it is pressed and offers to cancel.
        const MatchMakingLook idle = MatchMakingLook::of(std::nullopt);
        QVERIFY(!idle.pressed);
        QCOMPARE(idle.title, L("FindRandomPlayer"));
        QVERIFY(!idle.pattern && !idle.endDate);

        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(60);
        const MatchMakingLook searching = MatchMakingLook::of(end);
        QVERIFY(searching.pressed);
        QCOMPARE(searching.endDate, end);
        QVERIFY(!searching.title.contains(QStringLiteral(" -")));
        // The " -" in the translated title becomes a line break, which splits the button text over
        // two lines. The countdown pattern is that same string.
        QCOMPARE(searching.title, L("CancelSearch").replace(QStringLiteral(" -"), QStringLiteral("\n")));
        QCOMPARE(searching.pattern, searching.title);
    }

    void reloads() {
        // The first argument is the page held, the second the one the last reload brought. With no
        // page there is nothing to show, so it must be loaded.
        QVERIFY(DuelPageRules::needsReload(nullptr, nullptr));
        auto page = std::make_shared<DuelSummary>();
        QVERIFY(!DuelPageRules::needsReload(page, nullptr));
        page->setDirty(true);
        // A dirty page is reloaded even when it is the one just brought, unlike the offset case
        // below.
        QVERIFY(DuelPageRules::needsReload(page, page));
        // Cleared first so that the offset of 10 is the sole reason left for a reload.
        page->setDirty(false);
        page->setOffset(10);
        QVERIFY(DuelPageRules::needsReload(page, nullptr));
        // The page the reload brought is not asked again for its offset.
        QVERIFY(!DuelPageRules::needsReload(page, page));
    }

    void playerDuelsList() {
        // An empty list has no rows at all; otherwise there is one row more than there are
        // opponents, so 50 opponents make 51 rows.
        QCOMPARE(PlayerDuelsRows::rowCount(0), 0);
        QCOMPARE(PlayerDuelsRows::rowCount(1), 2);
        QCOMPARE(PlayerDuelsRows::rowCount(50), 51);
        // The extra row comes first, which shifts the opponents by one: row 1 is opponent 0. Row 0
        // has no opponent to look up.
        QCOMPARE(PlayerDuelsRows::opponentIndex(1), 0);
        // The count is written as plain digits, while the total uses the locale's digit grouping,
        // "1,234" in US English. Taking the expected total from QLocale keeps the check valid
        // under other locales.
        QCOMPARE(PlayerDuelsRows::count(1234), QStringLiteral("1234"));
        QCOMPARE(PlayerDuelsRows::total(1234), QLocale().toString(1234));
    }
};

// Supplies main(). The moc file is included below because the Q_OBJECT class is defined in this
// .cpp and not in a header.
QTEST_MAIN(TestDuelRows)
#include "tst_duelrows.moc"
