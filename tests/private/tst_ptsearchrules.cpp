/*
 * Checks the rules behind the private tournament search: when a typed text starts a search, how
 * filter choices turn into request values and button titles, how the country list is built, and
 * how a favourite change spreads over a list of runs. The tests call static functions of
 * PTSearchRules and compare plain values, so no window or server takes part. The choice lists feed
 * both the request and the title lookup, so the tests walk them entry by entry to keep the two in
 * step.
 */
#include "OptionalColumns.h"
#include "platform/Localization.h"
#include "private/PTSearchRules.h"

#include <QtTest>

using namespace qv;
using Action = PTSearchRules::Action;

namespace {

// Gives each run a properties object of its own, so two runs with the same propertiesID still hold
// separate follower counts and each has to be updated.
PrivateTournamentPtr searchRun(const QString& propertiesID, bool favorite, qint64 followers) {
    auto t = std::make_shared<PrivateTournament>();
    auto p = std::make_shared<PrivateTournamentProperties>();
    p->setPropertiesID(propertiesID);
    p->setNbPlayersFavorite(followers);
    t->setProperties(p);
    t->setFavorite(favorite);
    return t;
}

} // namespace

class TestPTSearchRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void searchText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("button");
        QTest::newRow("empty") << QString() << int(Action::noResults) << false;
        // Two letters fall short of the minimum of three. An empty text is a case of its own,
        // noResults rather than tooShort.
        QTest::newRow("two") << QStringLiteral("Cl") << int(Action::tooShort) << false;
        QTest::newRow("three") << QStringLiteral("Clu") << int(Action::load) << true;
        // Three letters, one of them built from two code points.
        QTest::newRow("combined letters count once")
            << QStringLiteral("Cle\u0301") << int(Action::load) << true;
        QTest::newRow("two letters in four units")
            << QStringLiteral("e\u0301e\u0301") << int(Action::tooShort) << false;
    }
    // The button has to agree with the action: in these rows it is enabled exactly where the
    // action is load.
    void searchText() {
        QFETCH(QString, text);
        QFETCH(int, action);
        QFETCH(bool, button);
        QCOMPARE(int(PTSearchRules::searchAction(text)), action);
        QCOMPARE(PTSearchRules::searchButtonEnabled(text), button);
    }

    // Every entry of a popover stores a value that the request sends and that titles its button.
    void filtersToRequestAndTitle() {
        for (const PTSearchRules::Choice& c : PTSearchRules::dealsChoices()) {
            PTSearchRules::Filters f;
            // An invalid value means the filter stays unset. Calling toString() on it below gives
            // an empty text, which is what the request must then carry.
            if (c.value.isValid())
                f.deals = c.value.toString();
            QCOMPARE(PTSearchRules::request(QString(), f).nbDeals, c.value.toString());
            QCOMPARE(PTSearchRules::dealsTitleKey(f.deals), std::optional<QString>(c.key));
        }
        // Numbers the request must carry, by position in the popover, so 2 comes before 1. An
        // unset ranking is sent as 0.
        const QList<qint64> sent = {0, 2, 1};
        const QList<PTSearchRules::Choice> rankings = PTSearchRules::rankingsChoices();
        // A size mismatch ends the test here, which also keeps sent[i] inside its bounds in the
        // loop.
        QCOMPARE(rankings.size(), sent.size());
        for (int i = 0; i < rankings.size(); ++i) {
            PTSearchRules::Filters f;
            if (rankings[i].value.isValid())
                f.rankings = rankings[i].value.toLongLong();
            QCOMPARE(PTSearchRules::request(QString(), f).rankingType, sent[i]);
            QCOMPARE(PTSearchRules::rankingsTitleKey(f.rankings), std::optional<QString>(rankings[i].key));
        }
        for (const PTSearchRules::Choice& c : PTSearchRules::accessChoices()) {
            PTSearchRules::Filters f;
            if (c.value.isValid())
                f.access = c.value.toString();
            QCOMPARE(PTSearchRules::request(QString(), f).accessRule, c.value.toString());
            QCOMPARE(PTSearchRules::accessTitleKey(f.access), std::optional<QString>(c.key));
        }
        // The value sent has a hyphen where the catalogue key has underscores, so the two texts
        // are not interchangeable.
        QCOMPARE(PTSearchRules::dealsChoices().at(3).value.toString(), QStringLiteral("10-20"));
        QCOMPARE(PTSearchRules::dealsChoices().at(3).key, QStringLiteral("num_10_20"));
    }

    void openFiltersSendNothing() {
        const PTSearchRules::Request r = PTSearchRules::request(QString(), {});
        QCOMPARE(r, (PTSearchRules::Request{QString(), QString(), 0, QString(), QString(), false}));
        PTSearchRules::Filters f;
        f.country = QStringLiteral("BE");
        f.favorite = true;
        const PTSearchRules::Request c = PTSearchRules::request(QStringLiteral("Club"), f);
        QCOMPARE(c.search, QStringLiteral("Club"));
        QCOMPARE(c.countryCode, QStringLiteral("BE"));
        QVERIFY(c.favorite);
    }

    // A value that no entry offers gives no key at all, rather than the key of the open choice. An
    // unset ranking is different: it does have a key, All.
    void unlistedValueKeepsTitle() {
        QVERIFY(!PTSearchRules::dealsTitleKey(QStringLiteral("5-20")));
        QVERIFY(!PTSearchRules::rankingsTitleKey(qint64(3)));
        QVERIFY(!PTSearchRules::accessTitleKey(QStringLiteral("Password")));
        QCOMPARE(PTSearchRules::rankingsTitleKey(std::nullopt),
                 std::optional<QString>(QStringLiteral("All")));
    }

    void countryList() {
        // ZZ has an empty name, and FR and FX share one, so six codes must shrink to four items.
        const QHash<QString, QString> names = {{QStringLiteral("FR"), QStringLiteral("France")},
                                               {QStringLiteral("BE"), QStringLiteral("Belgium")},
                                               {QStringLiteral("AX"), QStringLiteral("\u00C5land")},
                                               {QStringLiteral("ZZ"), QString()},
                                               {QStringLiteral("FX"), QStringLiteral("France")},
                                               {QStringLiteral("AL"), QStringLiteral("Albania")}};
        const auto nameOf = [&](const QString& code) { return names.value(code); };
        const QStringList codes = {QStringLiteral("FR"), QStringLiteral("BE"), QStringLiteral("AX"),
                                   QStringLiteral("ZZ"), QStringLiteral("FX"), QStringLiteral("AL")};
        const PTSearchRules::Countries c = PTSearchRules::countries(codes, nameOf, QStringLiteral("BE"));
        // Plain order puts the accented name last; a later code of the same name wins; no name, no item.
        QCOMPARE(c.names, (QStringList{QStringLiteral("Albania"), QStringLiteral("Belgium"),
                                       QStringLiteral("France"), QStringLiteral("\u00C5land")}));
        // The codes run one entry longer than the names because an empty code leads them. The name
        // at index i belongs to the code at i + 1: France at 2 pairs with FX at 3.
        QCOMPARE(c.sortedCountryCodes, (QStringList{QString(), QStringLiteral("AL"), QStringLiteral("BE"),
                                                    QStringLiteral("FX"), QStringLiteral("AX")}));
        // The index counts in sortedCountryCodes, where BE stands at 2, and not in names, where
        // Belgium stands at 1.
        QCOMPARE(c.selectedIndex, 2);
        QCOMPARE(PTSearchRules::countries(codes, nameOf, QStringLiteral("00")).selectedIndex, -1);
        // An empty code selects nothing, even though the list itself starts with an empty code.
        QCOMPARE(PTSearchRules::countries(codes, nameOf, QString()).selectedIndex, -1);
    }

    void favouriteReachesEveryRunOfTheSettings() {
        // The null entry checks that a missing run is passed over without being counted.
        const QList<PrivateTournamentPtr> runs = {searchRun(QStringLiteral("S1"), false, 4),
                                                  searchRun(QStringLiteral("S2"), false, 1),
                                                  searchRun(QStringLiteral("S1"), false, 4), nullptr};
        // Two runs carry S1, so the result is 2. Each of them goes from 4 followers to 5, while
        // the S2 run keeps its 1.
        QCOMPARE(PTSearchRules::updateFavorite(runs, true, QStringLiteral("S1")), 2);
        QVERIFY(runs[0]->favorite() && runs[2]->favorite() && !runs[1]->favorite());
        QCOMPARE(runs[0]->properties()->nbPlayersFavorite(), 5);
        QCOMPARE(runs[2]->properties()->nbPlayersFavorite(), 5);
        QCOMPARE(runs[1]->properties()->nbPlayersFavorite(), 1);
        // Taking the favourite away lowers the count again, from 5 to 4, so switching on and off
        // cancels out.
        QCOMPARE(PTSearchRules::updateFavorite(runs, false, QStringLiteral("S1")), 2);
        QCOMPARE(runs[0]->properties()->nbPlayersFavorite(), 4);
        QCOMPARE(PTSearchRules::updateFavorite(runs, true, QStringLiteral("S9")), 0);
    }
};

QTEST_GUILESS_MAIN(TestPTSearchRules)
#include "tst_ptsearchrules.moc"
