/*
 * Checks the rules that turn a tournament's status, flags and texts into what its row shows and
 * which deal opens. The button, band and dealToShow tables feed plain values to one rule call each
 * and compare every part of the answer, while the remaining slots call the rules directly. No slot
 * leaves anything behind for another, so they can run in any order.
 */
#include "federations/FederationRowRules.h"

#include <QtTest>

using namespace qv;
using Rules = FederationRowRules;
using Colour = Rules::Colour;
using Action = Rules::Action;

// The scheduled federation tournament row: its button by status and moment, the friends part and
// the endowment band.
class TestFederationRowRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first five columns are the input of the rule, in the order its braces take them; the
    // last six are the expected answer.
    void button_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("startPassed");
        QTest::addColumn<bool>("endPassed");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("countDown");
        QTest::addColumn<int>("shownStatus");
        // The enums travel as int columns, which spares them a meta-type declaration; button()
        // casts the answer the same way before comparing.
        const auto c = [](Colour v) { return int(v); };
        const auto a = [](Action v) { return int(v); };
        QTest::newRow("not open") << 0 << false << false << false << false << "register" << c(Colour::red)
                                  << a(Action::none) << false << false << 0;
        // Status 1 goes in but 2 is expected back: a registered player whose tournament has
        // started and not ended sees it as running, with a countdown.
        QTest::newRow("registered, running") << 1 << true << true << false << false << "Play"
                                             << c(Colour::green) << a(Action::play) << true << true << 2;
        // Having played changes only the title, from Play to Resume.
        QTest::newRow("registered, running, played")
            << 1 << true << true << false << true << "Resume" << c(Colour::green) << a(Action::play) << true
            << true << 2;
        // Once the end has passed, a status still at 1 gives the same button as before the start:
        // unregister, without countdown.
        QTest::newRow("registered, over")
            << 1 << true << true << true << false << "unregister" << c(Colour::buttonGrey)
            << a(Action::registering) << true << false << 1;
        QTest::newRow("registered, coming")
            << 1 << true << false << false << false << "unregister" << c(Colour::buttonGrey)
            << a(Action::registering) << true << false << 1;
        // Unlike the registered case, Play here still leads to registering and the shown status
        // stays 1.
        QTest::newRow("open, running") << 1 << false << true << false << false << "Play" << c(Colour::green)
                                       << a(Action::registering) << true << true << 1;
        QTest::newRow("open, coming")
            << 1 << false << false << false << false << "register" << c(Colour::buttonGrey)
            << a(Action::registering) << true << false << 1;
        // With status 2 the unregistered player gets the register title and no countdown, though
        // the inputs otherwise match the "open, running" row.
        QTest::newRow("running, not registered")
            << 2 << false << true << false << false << "register" << c(Colour::green)
            << a(Action::registering) << true << false << 2;
        QTest::newRow("over") << 3 << true << true << true << true << "Voir" << c(Colour::green)
                              << a(Action::see) << true << false << 3;
    }
    void button() {
        QFETCH(int, status);
        QFETCH(bool, registered);
        QFETCH(bool, startPassed);
        QFETCH(bool, endPassed);
        QFETCH(bool, played);
        QFETCH(QString, title);
        QFETCH(int, colour);
        QFETCH(int, action);
        QFETCH(bool, enabled);
        QFETCH(bool, countDown);
        QFETCH(int, shownStatus);
        // The braces fill the input by position. Four of the values are bools, so a swapped pair
        // would still compile and only the rows would tell.
        const auto b = Rules::button({status, registered, startPassed, endPassed, played});
        // QVERIFY leaves the slot on failure, so the dereferences below never touch an empty
        // optional.
        QVERIFY(b);
        QCOMPARE(b->titleKey, title);
        QCOMPARE(int(b->colour), colour);
        QCOMPARE(int(b->action), action);
        QCOMPARE(b->enabled, enabled);
        QVERIFY(b->visible);
        QCOMPARE(b->countDown, countDown);
        QCOMPARE(b->status, shownStatus);
    }

    // Two different ways of showing no button: status 4 gives an answer that is hidden, disabled
    // and untitled, while the unknown status 7 gives no answer at all.
    void cancelledAndUnknown() {
        const auto cancelled = Rules::button({4, true, true, false, false});
        QVERIFY(cancelled && !cancelled->visible && !cancelled->enabled && cancelled->titleKey.isEmpty());
        QVERIFY(!Rules::button({7, false, false, false, false}));
    }

    // The result carries its own leading space and parentheses, so it can follow another text
    // directly. No friends gives an empty string, one takes the singular text as it is, and 3
    // replaces %i in the plural.
    void friends() {
        const QString one = QStringLiteral("one friend");
        const QString many = QStringLiteral("%i friends");
        QCOMPARE(Rules::friendsText(0, one, many), QString());
        QCOMPARE(Rules::friendsText(1, one, many), QStringLiteral(" (one friend)"));
        QCOMPARE(Rules::friendsText(3, one, many), QStringLiteral(" (3 friends)"));
    }

    void band_data() {
        QTest::addColumn<bool>("special");
        QTest::addColumn<bool>("endowed");
        QTest::addColumn<QString>("subName");
        QTest::addColumn<bool>("url");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << false << false << "" << false << 1 << "";
        // The tournament's own name replaces the word "special", and either is put in upper case.
        QTest::newRow("special with its name") << true << false << "Grand prix" << false << 1 << "GRAND PRIX";
        QTest::newRow("special without name") << true << false << "" << false << 1 << "SPECIAL";
        // The arrow is expected where the tournament has a page.
        QTest::newRow("endowed with a page")
            << false << true << "" << true << 1 << QStringLiteral("ENDOWED \u2794");
        // Status 4 silences the band even with every other input set.
        QTest::newRow("cancelled") << true << true << "Grand prix" << true << 4 << "";
    }
    void band() {
        QFETCH(bool, special);
        QFETCH(bool, endowed);
        QFETCH(QString, subName);
        QFETCH(bool, url);
        QFETCH(int, status);
        QFETCH(QString, text);
        // An empty subName cell stands for an absent name, so the rule gets nullopt and not an
        // empty string.
        Rules::Band band{special, endowed, subName.isEmpty() ? std::nullopt : std::optional(subName), url,
                         status};
        const auto shown = Rules::bandText(band, QStringLiteral("special"), QStringLiteral("endowed"));
        QCOMPARE(shown.value_or(QString()), text);
        // value_or makes an absent text and an empty one look alike, so this line demands that no
        // text means no value.
        QCOMPARE(shown.has_value(), !text.isEmpty());
    }

    // An absent number and an empty one are treated alike: both make categories 11 and 13 ask.
    void membershipAsked() {
        QVERIFY(Rules::asksForMembership(11, std::nullopt));
        QVERIFY(Rules::asksForMembership(13, QString()));
        QVERIFY(!Rules::asksForMembership(11, QStringLiteral("00000123")));
        // The service's own points need no number.
        QVERIFY(!Rules::asksForMembership(20, std::nullopt));
    }

    void dealToShow_data() {
        QTest::addColumn<QStringList>("played");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fromSee");
        QTest::addColumn<QString>("deal");
        const QStringList two{QStringLiteral("T-D1"), QStringLiteral("T-D2")};
        // Only the pair of status 3 and not coming through see picks the first deal; changing
        // either one, as the next two rows do, picks the last.
        QTest::newRow("over, through play: first") << two << 3 << false << "T-D1";
        QTest::newRow("running, through play: last") << two << 2 << false << "T-D2";
        QTest::newRow("over, through see: last") << two << 3 << true << "T-D2";
        QTest::newRow("nothing played") << QStringList() << 3 << true << "";
    }
    void dealToShow() {
        QFETCH(QStringList, played);
        QFETCH(int, status);
        QFETCH(bool, fromSee);
        QFETCH(QString, deal);
        const auto shown = Rules::dealToShow(QJsonArray::fromStringList(played), status, fromSee);
        QCOMPARE(shown.value_or(QString()), deal);
        // A missing list, as opposed to an empty one, gives no deal; the check does not use the
        // row's data and repeats with each row.
        QVERIFY(!Rules::dealToShow(std::nullopt, 3, true));
    }
};

QTEST_GUILESS_MAIN(TestFederationRowRules)
#include "tst_federationrowrules.moc"
