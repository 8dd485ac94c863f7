/*
 * Checks how ConventionManager picks, repairs and reads the bidding and card choices. Each side
 * holds a profile number and a string of digits in which position n is the value chosen for
 * convention ID n. Expected strings mostly come from the catalogues through bidsValue and
 * cardsValue, so the tests pin which profile is used rather than its digits. Most tests build
 * their own manager with a fixed country, because defaults depend on the country and the review
 * flag outlasts a call.
 */
#include "model/ConventionManager.h"
#include "platform/Localization.h"

#include <QtTest>

using namespace qv;

namespace {

// Stands for an absent string in the tables, because an empty string is a different input with its
// own row.
const QString kNone = QStringLiteral("<none>");

// Turns the table's marker into an absent value; show() does the reverse, so results can be
// compared as plain text.
std::optional<QString> opt(const QString& s) {
    return s == kNone ? std::nullopt : std::optional<QString>(s);
}
QString show(const std::optional<QString>& s) {
    return s.value_or(kNone);
}

// A manager on the shipped catalogues that believes it runs in the given country.
std::unique_ptr<ConventionManager> makeManager(const QString& country = QStringLiteral("FR")) {
    auto m = std::make_unique<ConventionManager>();
    // The country is captured by value, since the manager keeps the provider after the argument is
    // gone.
    m->setCountryCodeProvider([country] { return country; });
    return m;
}

// Usable just for IDs that the catalogue holds with a string, as the result is dereferenced
// unchecked. The manager is built at the first call and kept for later ones.
QString bidsValue(qint64 profile) {
    static const auto m = makeManager();
    return *m->getBidsProfileWithId(profile)->value();
}
QString cardsValue(qint64 profile) {
    static const auto m = makeManager();
    return *m->getCardsProfileWithId(profile)->value();
}

} // namespace

class TestConventionManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Names and headings are compared as text below, so the language must not depend on the
    // machine.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void staticTables() {
        QCOMPARE(ConventionManager::getDefaultBidsProfile("US"), 2);
        // The country code is matched by case: "us" gets 4, the same as the unknown "00", and not
        // the 2 of "US".
        QCOMPARE(ConventionManager::getDefaultBidsProfile("us"), 4);
        QCOMPARE(ConventionManager::getDefaultBidsProfile("UK"), 8);
        QCOMPARE(ConventionManager::getDefaultBidsProfile("FI"), 17);
        QCOMPARE(ConventionManager::getDefaultBidsProfile("00"), 4);
        QCOMPARE(ConventionManager::getReplacementBidsProfile(27), 26);
        // A profile without a replacement is answered with its own number.
        QCOMPARE(ConventionManager::getReplacementBidsProfile(13), 13);
        QCOMPARE(ConventionManager::getReplacementBidsProfile(29), 2);
        // The scan goes past both ends of the known numbers. 30 is not reported obsolete although
        // it is no known profile, so a false answer does not prove that a profile exists.
        QList<qint64> obsolete;
        for (qint64 n = 0; n <= 30; ++n)
            if (ConventionManager::isObsoleteProfile(n, false))
                obsolete << n;
        QCOMPARE(obsolete, (QList<qint64>{1, 3, 5, 7, 9, 10, 12, 16, 18, 19, 21, 22, 24, 25, 27}));
        // The flag selects the card table, where the same numbers mean other profiles: 3 is
        // obsolete for bids but the free profile for cards.
        QVERIFY(ConventionManager::isObsoleteProfile(4, true));
        QVERIFY(!ConventionManager::isObsoleteProfile(3, true));
        QVERIFY(ConventionManager::isFreeProfileWithProfile(3, true));
        QVERIFY(!ConventionManager::isFreeProfileWithProfile(3, false));
        QVERIFY(ConventionManager::bidsProfileFromRawValue(29));
        QVERIFY(!ConventionManager::bidsProfileFromRawValue(30));
        QVERIFY(!ConventionManager::cardsProfileFromRawValue(0));
    }

    void creationLeavesChoiceUnset() {
        const auto m = makeManager();
        QVERIFY(m->bidsConvention() && m->cardsConvention());
        // -1 means that nothing is chosen yet. needsConventionSelection() is still false in this
        // state, so it cannot be used to detect it.
        QCOMPARE(m->getBidsProfile(), -1);
        QCOMPARE(m->getCardsProfile(), -1);
        QVERIFY(!m->bidsFreeProfile() && !m->cardsFreeProfile());
        QVERIFY(!m->needsConventionSelection() && !m->conventionNeedsReview());
    }

    void initializeDefaults() {
        const auto m = makeManager(QStringLiteral("DE"));
        // Takes the number from the country and copies the profile's string too, without asking
        // for a review.
        m->initializeDefaults();
        QCOMPARE(m->getBidsProfile(), 26);
        QCOMPARE(show(m->bidsFreeProfile()), bidsValue(26));
        QCOMPARE(m->getCardsProfile(), 2);
        QCOMPARE(show(m->cardsFreeProfile()), cardsValue(2));
        QVERIFY(!m->conventionNeedsReview());
    }

    // The first five columns are the input, the other six the outcome. "changed" is the returned
    // value and "review" the manager's flag; a repair can set the first without the second.
    void validation_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<QString>("bv");
        QTest::addColumn<qint64>("c");
        QTest::addColumn<QString>("cv");
        QTest::addColumn<qint64>("bidsProfile");
        QTest::addColumn<QString>("bidsString");
        QTest::addColumn<qint64>("cardsProfile");
        QTest::addColumn<QString>("cardsString");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("review");

        const QString p2 = bidsValue(2), p4 = bidsValue(4), c2 = cardsValue(2);
        QString withLetter = p4;
        // Position 5 is spoilt in one copy and set to 0 in the other, so the row proves that the
        // other digits stay as they were.
        withLetter[5] = QLatin1Char('x');
        QString repaired = p4;
        repaired[5] = QLatin1Char('0');
        // Five characters beyond the required 50, one of them a letter. That x is kept, while an x
        // at position 5 is turned into 0.
        const QString tooLong = p4 + QStringLiteral("12x45");

        QTest::newRow("all in order")
            << "FR" << 2ll << p2 << 2ll << c2 << 2ll << p2 << 2ll << c2 << false << false;
        QTest::newRow("free profiles in order")
            << "FR" << 14ll << p4 << 3ll << "100012" << 14ll << p4 << 3ll << "100012" << false << false;
        // 0 is no profile, so the default for DE, 26, replaces the number, and its string replaces
        // the one given.
        QTest::newRow("0 in DE") << "DE" << 0ll << p2 << 2ll << c2 << 26ll << bidsValue(26) << 2ll << c2
                                 << true << true;
        // bidsProfileFromRawValue accepts 29, but the validation does not and falls back to 4, the
        // default for FR.
        QTest::newRow("29 is out of range")
            << "FR" << 29ll << kNone << 2ll << c2 << 4ll << p4 << 2ll << c2 << true << true;
        QTest::newRow("lower-case country")
            << "us" << 0ll << p4 << 2ll << c2 << 4ll << p4 << 2ll << c2 << true << true;
        // The replacement is taken silently: the result counts as changed, but no review is asked
        // for.
        QTest::newRow("obsolete 7 without review")
            << "FR" << 7ll << bidsValue(8) << 2ll << c2 << 8ll << bidsValue(8) << 2ll << c2 << true << false;
        // A length of 47 is a case of its own: the three missing digits become 011 and no review
        // is needed. Other short strings get zeros and a review, as the next row shows with 30 +
        // 20 = 50.
        QTest::newRow("47 digits get 011") << "FR" << 14ll << p4.left(47) << 2ll << c2 << 14ll
                                           << p4.left(47) + "011" << 2ll << c2 << true << false;
        QTest::newRow("30 digits padded")
            << "FR" << 14ll << p4.left(30) << 2ll << c2 << 14ll << p4.left(30) + QString(20, QLatin1Char('0'))
            << 2ll << c2 << true << true;
        // The number stays 14 and just the string comes from the default for US, profile 2.
        QTest::newRow("free without string takes country default")
            << "US" << 14ll << kNone << 2ll << c2 << 14ll << p2 << 2ll << c2 << true << true;
        // For a profile that is not free the number wins: its catalogue string overrides the one
        // given.
        QTest::newRow("string differs from profile")
            << "FR" << 2ll << p4 << 2ll << c2 << 2ll << p2 << 2ll << c2 << true << false;
        QTest::newRow("cards 6") << "FR" << 2ll << p2 << 6ll << "999999" << 2ll << p2 << 2ll << c2 << true
                                 << true;
        // An empty string for the free card profile is padded to six zeros and needs a review.
        QTest::newRow("cards free empty")
            << "FR" << 2ll << p2 << 3ll << "" << 2ll << p2 << 3ll << "000000" << true << true;
        // A fixed card profile can restore its string from the catalogue, so nothing is lost and
        // no review follows.
        QTest::newRow("cards string not given")
            << "FR" << 2ll << p2 << 1ll << kNone << 2ll << p2 << 1ll << cardsValue(1) << true << false;
        QTest::newRow("letter becomes 0")
            << "FR" << 14ll << withLetter << 2ll << c2 << 14ll << repaired << 2ll << c2 << true << true;
        // Extra characters are kept; with no convention behind them they only ask for a review.
        QTest::newRow("longer string kept")
            << "FR" << 14ll << tooLong << 2ll << c2 << 14ll << tooLong << 2ll << c2 << true << true;
        // A digit beyond the convention's values is not the validation's concern.
        QTest::newRow("digit out of values kept")
            << "FR" << 2ll << p2 << 3ll << "900000" << 2ll << p2 << 3ll << "900000" << false << false;
    }
    void validation() {
        QFETCH(QString, country);
        QFETCH(qint64, b);
        QFETCH(QString, bv);
        QFETCH(qint64, c);
        QFETCH(QString, cv);
        const auto m = makeManager(country);
        const bool changed = m->initializeWithBidsProfile(b, opt(bv), c, opt(cv));
        QTEST(m->getBidsProfile(), "bidsProfile");
        QTEST(show(m->bidsFreeProfile()), "bidsString");
        QTEST(m->getCardsProfile(), "cardsProfile");
        QTEST(show(m->cardsFreeProfile()), "cardsString");
        QTEST(changed, "changed");
        QTEST(m->conventionNeedsReview(), "review");
    }

    void reviewIsNeverCleared() {
        const auto m = makeManager();
        QVERIFY(m->initializeWithBidsProfile(0, bidsValue(4), 2, cardsValue(2)));
        QVERIFY(m->conventionNeedsReview());
        // The second input is in order, so nothing changes, yet the flag raised by the first call
        // stays up. A new manager starts with it down.
        QVERIFY(!m->initializeWithBidsProfile(4, bidsValue(4), 2, cardsValue(2)));
        QVERIFY(m->conventionNeedsReview());
    }

    void profileSelectionAndEngineValues() {
        const auto m = makeManager();
        m->selectProfileWithProfile(2, false);
        // With true the string is given for the free profile and is empty for a fixed one; with
        // false it is given for both.
        QCOMPARE(m->getBidsValuesForEngine(true), QString());
        QCOMPARE(m->getBidsValuesForEngine(false), bidsValue(2));
        m->selectProfileWithProfile(8, false);
        // Going over to the free profile keeps the string in force, so the user's own choices
        // start from profile 8.
        m->selectProfileWithProfile(14, false);
        QCOMPARE(m->getBidsProfile(), 14);
        QCOMPARE(m->getBidsValuesForEngine(true), bidsValue(8));
        QCOMPARE(m->getBidsValuesForEngine(true).size(), ConventionManager::requiredBidsConventionSize());

        // With the string emptied there is nothing to start from, and selecting 14 fills in that
        // of profile 4, the default for FR.
        m->setBidsFreeProfile(QString());
        m->selectProfileWithProfile(14, false);
        QCOMPARE(m->getBidsValuesForEngine(false), bidsValue(4));
        // A number the catalogue lacks keeps the string in force.
        m->selectProfileWithProfile(99, false);
        QCOMPARE(m->getBidsProfile(), 99);
        QCOMPARE(m->getBidsValuesForEngine(false), bidsValue(4));

        QCOMPARE(m->getCardsValuesForEngine(false), QString());
        m->selectProfileWithProfile(3, true);
        // No card string has been set yet, so the free card profile starts from profile 1,
        // although initializeDefaults would choose 2.
        QCOMPARE(m->getCardsValuesForEngine(true), cardsValue(1));
        m->selectProfileWithProfile(5, true);
        QCOMPARE(m->getCardsValuesForEngine(true), QString());
        QCOMPARE(m->getCardsValuesForEngine(false), cardsValue(5));
        QCOMPARE(m->getProfileMatchingValuesWithCards(true)->ID(), 5);
    }

    void readAndWriteOneConvention() {
        const auto m = makeManager();
        const QString before = bidsValue(4);
        m->setBidsFreeProfile(before);
        // ID 3 with value 2 writes the character 2 at position 3 and leaves the rest alone.
        m->selectValueForConventionWithID(3, 2, false);
        QString expected = before;
        expected[3] = QLatin1Char('2');
        QCOMPARE(*m->bidsFreeProfile(), expected);
        QCOMPARE(m->selectedIntValueForConventionWithID(3, false), 2);
        // The digit serves as an index into the convention's values, so 2 names the third of them.
        QCOMPARE(m->selectedValueForConventionWithID(3, false)->name(),
                 m->bidsConvention()->getConventionWithID(3)->values().at(2).name());

        // Nothing happens for an unknown ID or a value that is no single digit.
        m->selectValueForConventionWithID(50, 1, false);
        // 10 would need two characters and shift the position of every later convention.
        m->selectValueForConventionWithID(4, 10, false);
        m->selectValueForConventionWithID(4, -1, false);
        QCOMPARE(*m->bidsFreeProfile(), expected);
        QCOMPARE(m->selectedIntValueForConventionWithID(50, false), -1);

        // A digit beyond the values: no value, but the digit itself is still answered.
        m->selectValueForConventionWithID(0, 9, false);
        QCOMPARE(m->selectedIntValueForConventionWithID(0, false), 9);
        QVERIFY(!m->selectedValueForConventionWithID(0, false));

        // Positions past the end of a short string.
        m->setCardsFreeProfile(QStringLiteral("01"));
        QCOMPARE(m->selectedIntValueForConventionWithID(1, true), 1);
        QCOMPARE(m->selectedIntValueForConventionWithID(2, true), -1);
        // Writing past the end does not lengthen the string; it is ignored, just as reading there
        // gives -1.
        m->selectValueForConventionWithID(2, 1, true);
        QCOMPARE(*m->cardsFreeProfile(), QStringLiteral("01"));
        m->setCardsFreeProfile(std::nullopt);
        QCOMPARE(m->selectedIntValueForConventionWithID(0, true), -1);
    }

    void namesDescriptionsAndFallbacks() {
        const auto m = makeManager();
        // Alone in its group: the heading part only.
        QCOMPARE(m->getBidsConventionProfileNameWithId(8), QStringLiteral("Acol"));
        // Group of several: the whole name.
        QCOMPARE(m->getBidsConventionProfileNameWithId(2), m->getBidsProfileWithId(2)->name());
        // Secures the check above: without a separator in the name, the whole name and its heading
        // part could not be told apart.
        QVERIFY(m->getBidsProfileWithId(2)->name().contains(QStringLiteral(" - ")));
        // Obsolete, in no group: the whole name.
        QCOMPARE(m->getBidsConventionProfileNameWithId(7), m->getBidsProfileWithId(7)->name());
        QCOMPARE(m->getBidsConventionProfileNameWithId(99), L("unsupportedConventionProfile"));
        // Secures the comparisons with this text: if L() answered with the key itself, they would
        // pass even without a translation.
        QVERIFY(L("unsupportedConventionProfile") != QStringLiteral("unsupportedConventionProfile"));
        QCOMPARE(m->getCardsConventionProfileNameWithId(2), m->getCardsProfileWithId(2)->primaryName());

        // An unknown number falls back to the string of profile 5, not to the country's default 4.
        // Cards fall back to profile 2.
        QCOMPARE(m->getValueForBidsConventionProfileWithId(99), bidsValue(5));
        QCOMPARE(m->getValueForBidsConventionProfileWithId(8), bidsValue(8));
        QCOMPARE(m->getValueForCardsConventionProfileWithId(0), cardsValue(2));
        QCOMPARE(m->getDescriptionForBidsConventionProfileWithId(8), m->getBidsProfileWithId(8)->desc());
        QCOMPARE(m->getDescriptionForCardsConventionProfileWithId(9),
                 std::optional<QString>(L("unsupportedConventionProfileMessage")));
    }

    void profileEnumerations() {
        const auto m = makeManager();
        const auto cards = m->getFlatConventionsProfilesWithCardsMode(true);
        // One heading and four profiles. Both kinds share the list as a variant, and std::get
        // throws if an entry is of the other kind.
        QCOMPARE(cards.size(), 5);
        QCOMPARE(std::get<ProfileGroupPtr>(cards.at(0))->title(), L("cardsConventions"));
        QList<qint64> cardIds;
        for (qsizetype i = 1; i < cards.size(); ++i)
            cardIds << std::get<ConventionProfilePtr>(cards.at(i))->ID();
        // The free profile 3 comes last, out of numerical order; the loop starts at 1 to skip the
        // heading.
        QCOMPARE(cardIds, (QList<qint64>{1, 2, 5, 3}));

        const QList<ProfileGroupPtr>& groups = m->getGroupedProfilesWithCardsMode(false);
        QStringList titles;
        QList<qint64> all;
        for (const auto& g : groups) {
            titles << g->title();
            for (const auto& p : g->profiles()) {
                QVERIFY(!ConventionManager::isObsoleteProfile(p->ID(), false));
                QCOMPARE(p->primaryName(), g->title());
                all << p->ID();
            }
        }
        // Obsolete profiles are left out, and the free profile 14 closes the list.
        QCOMPARE(all.size(), 13);
        QCOMPARE(all.last(), 14);
        // The set drops duplicates, so equal sizes prove that no heading occurs twice: profiles
        // that share one are gathered in a single group.
        QCOMPARE(titles.size(), QSet<QString>(titles.begin(), titles.end()).size());
        // Groups come in the order of their first profile.
        QCOMPARE(all.first(), 2);
        const auto flat = m->getFlatConventionsProfilesWithCardsMode(false);
        // The flat list holds the same entries with one extra for each group's heading.
        QCOMPARE(flat.size(), groups.size() + all.size());
        QVERIFY(std::holds_alternative<ProfileGroupPtr>(flat.first()));
    }

    void absentCatalogues() {
        // Unreadable catalogues leave both conventions null and the lists empty, but the manager
        // can still be used.
        ConventionManager m(QStringLiteral("/nonexistent/bids.json"),
                            QStringLiteral("/nonexistent/cards.json"));
        m.setCountryCodeProvider([] { return QStringLiteral("NL"); });
        QVERIFY(!m.bidsConvention() && !m.cardsConvention());
        QVERIFY(m.getGroupedProfilesWithCardsMode(false).isEmpty());
        QVERIFY(m.getFlatConventionsProfilesWithCardsMode(true).isEmpty());
        m.initializeDefaults();
        // The default number needs no catalogue, while the string that belongs to it has no source
        // and stays absent.
        QCOMPARE(m.getBidsProfile(), 20);
        QVERIFY(!m.bidsFreeProfile());
        QCOMPARE(m.getBidsConventionProfileNameWithId(2), L("unsupportedConventionProfile"));
        QVERIFY(!m.getProfileMatchingValuesWithCards(false));

        QVERIFY(m.initializeWithBidsProfile(14, QStringLiteral("12"), 3, std::nullopt));
        QVERIFY(m.conventionNeedsReview());
        // The required lengths do not depend on the catalogues either: 2 digits given plus 48
        // zeros make 50, and an absent card string becomes six zeros.
        QCOMPARE(*m.bidsFreeProfile(), QStringLiteral("12") + QString(48, QLatin1Char('0')));
        QCOMPARE(*m.cardsFreeProfile(), QStringLiteral("000000"));
        QVERIFY(m.initializeWithBidsProfile(14, std::nullopt, 3, QStringLiteral("000000")));
        // An absent bids string would be taken from the country's default profile. With no
        // catalogue it stays absent and is not filled with zeros, although the call still reports
        // a change.
        QVERIFY(!m.bidsFreeProfile());
    }

    void sharedInstance() {
        ConventionManager& a = ConventionManager::shared();
        QCOMPARE(&a, &ConventionManager::shared());
        QVERIFY(a.bidsConvention());
        auto own = makeManager();
        // The address is taken before the move, which leaves own empty.
        ConventionManager* raw = own.get();
        ConventionManager::setShared(std::move(own));
        QCOMPARE(&ConventionManager::shared(), raw);
        // Null drops the manager set above, and the next call to shared() has one with the shipped
        // catalogues again, so no test manager stays behind.
        ConventionManager::setShared(nullptr);
        QVERIFY(ConventionManager::shared().cardsConvention());
    }
};

QTEST_GUILESS_MAIN(TestConventionManager)
#include "tst_conventionmanager.moc"
