/*
 * Checks the catalog of game mode cards: which cards each page holds and in what order, their
 * texts, their badge numbers and their "new" mark. cardsForPage() is driven by a page number and a
 * context whose second field is the optional lesson language and whose third is the country. Pages
 * 0, 1 and 3 are used, the last being the federations, whose badges must add up to the single
 * federal card on page 0. Cards are often picked by position, so a change of card order affects
 * several tests.
 */
#include "modes/GameModeCatalog.h"

#include "federations/MasterPointsHelper.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "records/TournamentBadges.h"

#include <QtTest>

using namespace qv;

namespace {

// Keeps the card order, so comparing the result checks the order as well as the texts.
QStringList titles(const QList<GameModeCard>& cards) {
    QStringList out;
    for (const GameModeCard& c : cards)
        out << c.title;
    return out;
}

} // namespace

class TestGameModeCatalog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Unlike initTestCase(), init() runs before each test function and each of its table rows. It
    // matters for newMark(), which writes flags into the store.
    void init() {
        UserDefaults::useTemporaryStore();
        Localization::shared().setLanguage(QStringLiteral("en"));
    }

    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QVariant>("linLng");
        QTest::addColumn<QStringList>("titleKeys");
        QTest::addColumn<QList<int>>("actions");
        using A = GameModeCard::Action;
        QTest::newRow("tournaments") << 0 << QVariant()
                                     << QStringList{"RankingTournaments", "DayTournament", "teamChampionship",
                                                    "federalTournaments"}
                                     << QList<int>{int(A::Serie), int(A::Timezone), int(A::TeamChampionship),
                                                   int(A::Federations)};
        // easyTournaments and defierleselites share the ChallengeSerie action, so only the titles
        // tell whether these two are in the right order.
        QTest::newRow("practice without lessons")
            << 1 << QVariant()
            << QStringList{"donneslibres", "easyTournaments", "defierleselites", "CommentedTournaments",
                           "privateTournaments"}
            << QList<int>{int(A::Training), int(A::ChallengeSerie), int(A::ChallengeSerie),
                          int(A::CommentedDeals), int(A::PrivateTournaments)};
        // A lesson language adds one card, learnBridge, in second place and moves the others down
        // by one.
        QTest::newRow("practice with a one-book course")
            << 1 << QVariant(QStringLiteral("EN"))
            << QStringList{"donneslibres",    "learnBridge",          "easyTournaments",
                           "defierleselites", "CommentedTournaments", "privateTournaments"}
            << QList<int>{int(A::Training),       int(A::LinHome),        int(A::ChallengeSerie),
                          int(A::ChallengeSerie), int(A::CommentedDeals), int(A::PrivateTournaments)};
    }
    void pages() {
        QFETCH(int, page);
        QFETCH(QVariant, linLng);
        QFETCH(QStringList, titleKeys);
        QFETCH(QList<int>, actions);
        GameModeCatalog::Context context{QStringLiteral("3"), std::nullopt, QStringLiteral("IT")};
        // An invalid QVariant in the table means no lesson language and leaves the optional empty,
        // which differs from an empty string.
        if (linLng.isValid())
            context.linLng = linLng.toString();
        const QList<GameModeCard> cards = GameModeCatalog::cardsForPage(page, context);
        QStringList expected;
        for (const QString& key : titleKeys)
            expected << L(key);
        QCOMPARE(titles(cards), expected);
        QList<int> got;
        for (const GameModeCard& c : cards)
            got << int(c.action);
        QCOMPARE(got, actions);
    }

    void lessonsCardTexts() {
        GameModeCatalog::Context context{QString(), QStringLiteral("SW"), QString()};
        const GameModeCard lessons = GameModeCatalog::cardsForPage(1, context).at(1);
        // The interface language is English here, yet the card is in Swedish: its texts follow the
        // lesson language of the context.
        QCOMPARE(lessons.title, QStringLiteral("Kom igång med bridge"));
        QVERIFY(lessons.descr.startsWith(QStringLiteral("Återupptäck")));
        QVERIFY(lessons.badgeCounters.isEmpty());
        TournamentBadges badges;
        // Every counter is set to 4, so a lessons card that picked up any of them would show a
        // number other than 0.
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            badges.setCounter(TournamentBadges::Counter(c), 4);
        QCOMPARE(GameModeCatalog::badgeValue(lessons, badges), 0);
    }

    void badges() {
        TournamentBadges badges;
        // Each counter gets a different value, 1, 2, 3 and so on, so a card wired to the wrong
        // counter fails the comparison.
        for (int c = 0; c < TournamentBadges::CounterCount; ++c)
            badges.setCounter(TournamentBadges::Counter(c), c + 1);
        const GameModeCatalog::Context context{QString(), std::nullopt, QString()};
        const QList<GameModeCard> federations = GameModeCatalog::cardsForPage(3, context);
        qint64 sum = 0;
        for (const GameModeCard& c : federations) {
            const auto counter = GameModeCatalog::counterForCategory(c.argument);
            // The optional must hold a counter before it is dereferenced below; a federation
            // category without one stops the test here.
            QVERIFY(counter);
            QCOMPARE(GameModeCatalog::badgeValue(c, badges), badges.counter(*counter));
            sum += GameModeCatalog::badgeValue(c, badges);
        }
        const GameModeCard federal = GameModeCatalog::cardsForPage(0, context).at(3);
        // The federal card has to show the total of all federation cards. A federation added to
        // page 3 but not counted on page 0 would make the two differ as soon as its counter is
        // above zero.
        QCOMPARE(GameModeCatalog::badgeValue(federal, badges), sum);
        QCOMPARE(GameModeCatalog::badgeValue(GameModeCatalog::cardsForPage(0, context).at(1), badges),
                 badges.timezone());
    }

    void federationOrder_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QList<qint64>>("start");
        QTest::newRow("CA") << "CA" << QList<qint64>{20, 28, 11};
        QTest::newRow("FR") << "FR" << QList<qint64>{20, 11, 28};
        QTest::newRow("IT") << "IT" << QList<qint64>{20, 28, 11};
        // SE and SW must give the same order. Category 30 moves up to second place for them,
        // whereas in the other countries it stays among the rest.
        QTest::newRow("SE") << "SE" << QList<qint64>{20, 30, 28, 11};
        QTest::newRow("SW") << "SW" << QList<qint64>{20, 30, 28, 11};
    }
    void federationOrder() {
        QFETCH(QString, country);
        QFETCH(QList<qint64>, start);
        const QList<qint64> order = GameModeCatalog::federationOrder(country);
        QCOMPARE(order.mid(0, start.size()), start);
        // The others keep the collection order.
        QList<qint64> rest{18, 30, 31, 24, 27, 19, 25, 14, 13, 23, 26, 17, 21};
        // Of the leading categories only 30 occurs in this list, so the other removals do nothing.
        // That leaves 13 entries after a start of 3, or 12 after a start of 4: 16 in total either
        // way.
        for (qint64 c : start)
            rest.removeAll(c);
        // Comparing the whole tail also catches a category that is missing, repeated or added.
        QCOMPARE(order.mid(start.size()), rest);
    }

    void federationCards() {
        const GameModeCatalog::Context context{QString(), std::nullopt, QStringLiteral("FR")};
        // With country FR the order begins 20, 11, 28, so category 11 is at index 1. For IT the
        // same index would give 28.
        const GameModeCard ffb = GameModeCatalog::cardsForPage(3, context).at(1);
        QCOMPARE(ffb.argument, 11);
        QCOMPARE(ffb.title, MasterPointsHelper::titleForCategory(11));
        QCOMPARE(ffb.iconName, QStringLiteral("logo-ffb"));
        QCOMPARE(*ffb.newKeys, QStringList{QStringLiteral("NEW_FFB")});
        QCOMPARE(ffb.action, GameModeCard::Action::MastersPoints);
    }

    void newMark_data() {
        QTest::addColumn<QVariant>("keys");
        QTest::addColumn<QStringList>("yes");
        QTest::addColumn<QStringList>("no");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no keys") << QVariant() << QStringList() << QStringList() << false;
        QTest::newRow("empty keys") << QVariant(QStringList()) << QStringList() << QStringList() << false;
        // A key that was never stored counts as not seen, so the mark shows.
        QTest::newRow("absent key") << QVariant(QStringList{"NEW_TEAMS"}) << QStringList() << QStringList()
                                    << true;
        QTest::newRow("seen") << QVariant(QStringList{"NEW_TEAMS"}) << QStringList{"NEW_TEAMS"}
                              << QStringList() << false;
        // One unseen key is enough to show the mark, and a stored false counts the same as an
        // absent key.
        QTest::newRow("one of two stored NO") << QVariant(QStringList{"NEW_FFB", "NEW_FSB"})
                                              << QStringList{"NEW_FFB"} << QStringList{"NEW_FSB"} << true;
        QTest::newRow("all seen") << QVariant(QStringList{"NEW_FFB", "NEW_FSB"})
                                  << QStringList{"NEW_FFB", "NEW_FSB"} << QStringList() << false;
    }
    void newMark() {
        QFETCH(QVariant, keys);
        QFETCH(QStringList, yes);
        QFETCH(QStringList, no);
        QFETCH(bool, shown);
        // Keys in neither list are not written at all, which is how the "absent key" row differs
        // from a stored NO.
        for (const QString& k : yes)
            UserDefaults::standard().setBool(k, true);
        for (const QString& k : no)
            UserDefaults::standard().setBool(k, false);
        // Keeps "no keys" apart from "empty keys": the first passes an empty optional, the second
        // a list without entries. Neither may show the mark.
        const std::optional<QStringList> list =
            keys.isValid() ? std::optional<QStringList>(keys.toStringList()) : std::nullopt;
        QCOMPARE(GameModeCatalog::showsNew(list, UserDefaults::standard()), shown);
    }
};

QTEST_GUILESS_MAIN(TestGameModeCatalog)
#include "tst_gamemodecatalog.moc"
