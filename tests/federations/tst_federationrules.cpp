/*
 * Checks the rules behind choosing a federation and a club: which child view to show, how a search
 * filters the federations, the lines written for each, the state of the club list after a page and
 * when the club form may be sent. Small helpers build federations from JSON or from short rows and
 * reduce a list to its IDs, so results compare as plain strings. The last slot covers the country
 * order, which comes from EnvInfo.
 */
#include "federations/FederationRules.h"
#include "model/EnvInfo.h"

#include <QJsonDocument>
#include <QTest>

using namespace qv;
using Child = FederationRules::Child;
using Lines = FederationRules::Lines;
using ClubListState = FederationRules::ClubListState;

// These types are used as test columns, so the meta-type system has to know them; the macros sit
// before the class and outside the anonymous namespace.
Q_DECLARE_METATYPE(qv::FederationRules::Child)
Q_DECLARE_METATYPE(qv::FederationRules::Lines)
Q_DECLARE_METATYPE(qv::FederationRules::ClubListState)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace {

// The localized country name is set apart from the JSON, so a row can have a country code without
// a name, or the reverse.
FederationPtr federation(const char* json, std::optional<QString> countryName = std::nullopt) {
    FederationPtr f = Federation::fromDictionary(QJsonDocument::fromJson(json).object());
    f->setLocalizedCountryName(std::move(countryName));
    return f;
}

// ID, short name, name and country name of each federation, "-" for an absent country.
QList<FederationPtr> listOf(const QList<QStringList>& rows) {
    QList<FederationPtr> out;
    for (const QStringList& row : rows) {
        FederationPtr f = Federation::fromDictionary(
            QJsonObject{{"ID", row.at(0)}, {"shortName", row.at(1)}, {"name", row.at(2)}});
        // The setter is skipped for "-", which leaves the name absent instead of storing a dash
        // that a search could match.
        if (row.at(3) != QLatin1String("-"))
            f->setLocalizedCountryName(row.at(3));
        out.append(f);
    }
    return out;
}

// A federation without an ID shows up as "?", so it still takes its place in the comparison and
// cannot vanish unnoticed.
QStringList ids(const QList<FederationPtr>& list) {
    QStringList out;
    for (const FederationPtr& f : list)
        out << f->ID().value_or(QStringLiteral("?"));
    return out;
}

} // namespace

class TestFederationRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void childFor_data() {
        QTest::addColumn<bool>("federation");
        QTest::addColumn<bool>("club");
        QTest::addColumn<bool>("inFederationEdit");
        QTest::addColumn<bool>("inClubEdit");
        QTest::addColumn<Child>("child");
        // Every combination, so that no flag is read where it should not be.
        for (int bits = 0; bits < 16; ++bits) {
            // Each bit of the counter is one flag. For example 11 is 1 + 2 + 8: federation, club
            // and club edit, which expects the club selector.
            const bool f = bits & 1, c = bits & 2, fe = bits & 4, ce = bits & 8;
            // Federation edit outranks the rest, and a club without a federation still leads to
            // the federation selector. Club edit matters only when both are chosen, where it turns
            // status into the club selector.
            const Child child = f && c && !fe && !ce ? Child::status
                                : f && !fe           ? Child::clubSelector
                                                     : Child::federationSelector;
            QTest::addRow("fed%d club%d fedEdit%d clubEdit%d", f, c, fe, ce) << f << c << fe << ce << child;
        }
    }
    void childFor() {
        QFETCH(bool, federation);
        QFETCH(bool, club);
        QFETCH(bool, inFederationEdit);
        QFETCH(bool, inClubEdit);
        QFETCH(Child, child);
        QCOMPARE(FederationRules::childFor(federation, club, inFederationEdit, inClubEdit), child);
    }

    void filter_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        // The empty search returns the list untouched, so ID 1 appears twice; the searches below
        // expect each ID once.
        QTest::newRow("empty keeps all and duplicates") << "" << QStringList{"1", "2", "1", "3", "4"};
        QTest::newRow("case by lower-casing both sides") << "fed" << QStringList{"1", "2"};
        QTest::newRow("upper-case search") << "FED" << QStringList{"1", "2"};
        // The search is not trimmed: a space matches "Bridge Club", "Bridge again" and "Catalan
        // Bridge", and the first two share ID 1.
        QTest::newRow("spaces match only fields with spaces") << " " << QStringList{"1", "3"};
        QTest::newRow("country name alone") << "spain" << QStringList{"3"};
        QTest::newRow("no country name, no country match") << "nowhere" << QStringList{};
        // Three entries match, with IDs 1, 1 and 3; the second 1 is dropped and the order of the
        // list is kept.
        QTest::newRow("duplicate once at its first place") << "bridge" << QStringList{"1", "3"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void filter() {
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        // The third entry repeats ID 1 under other names, which lets the rows tell duplicates that
        // are kept from those that are merged.
        const QList<FederationPtr> all = listOf({{"1", "FED", "Bridge Club", "France"},
                                                 {"2", "Fed", "Other", "-"},
                                                 {"1", "XYZ", "Bridge again", "-"},
                                                 {"3", "ACB", "Catalan Bridge", "Spain"},
                                                 {"4", "WBF", "World", "-"}});
        // The fetched local variable hides the helper of the same name, so the leading colons are
        // needed to reach the function.
        QCOMPARE(::ids(FederationRules::filter(all, search)), ids);
    }

    void lines_data() {
        QTest::addColumn<FederationPtr>("federation");
        QTest::addColumn<std::optional<QString>>("localeName");
        QTest::addColumn<Lines>("row");
        QTest::addColumn<Lines>("block");
        QTest::newRow("country name")
            << federation(R"({"shortName": "FFB", "name": "French", "countryCode": "FR"})", "France")
            << std::optional<QString>("France") << Lines{"France", "FFB - French"}
            << Lines{"France", "FFB - French"};
        // The only row where the two layouts differ: the selector row leads with ACB and leaves
        // the country out, while the block treats it like any other federation.
        QTest::newRow("ACB keeps its short name in a row only")
            << federation(R"({"shortName": "ACB", "name": "Catalan", "countryCode": "ES"})", "Spain")
            << std::optional<QString>("Spain") << Lines{"ACB", "Catalan"} << Lines{"Spain", "ACB - Catalan"};
        QTest::newRow("no country name")
            << federation(R"({"shortName": "WBF", "name": "World"})") << std::optional<QString>()
            << Lines{"WBF", "World"} << Lines{"WBF", "World"};
        // A country code alone is not enough; without a name for it the lines are those of a
        // federation with no country.
        QTest::newRow("a code the locale does not name")
            << federation(R"({"shortName": "XX", "name": "Nowhere", "countryCode": "QQ"})")
            << std::optional<QString>() << Lines{"XX", "Nowhere"} << Lines{"XX", "Nowhere"};
        // The joining dash belongs to the short name and goes away with it.
        QTest::newRow("no dash without a short name")
            << federation(R"({"name": "Only name", "countryCode": "FR"})", "France")
            << std::optional<QString>("France") << Lines{"France", "Only name"}
            << Lines{"France", "Only name"};
    }
    void lines() {
        QFETCH(FederationPtr, federation);
        QFETCH(std::optional<QString>, localeName);
        QFETCH(Lines, row);
        QFETCH(Lines, block);
        // The selector row reads the country name stored in the federation, whereas the block is
        // handed the name as an argument.
        QCOMPARE(FederationRules::selectorRowLines(*federation), row);
        QCOMPARE(FederationRules::federationLines(*federation, localeName), block);
    }

    void clubLine() {
        ClubPtr club = Club::fromDictionary(QJsonObject{{"name", "Les As"}});
        // The dictionary says nothing about validation, and that counts as validated: only an
        // explicit false adds the pending note.
        QCOMPARE(FederationRules::clubLine(*club, "pending"), QStringLiteral("Les As"));
        club->setValidated(false);
        QCOMPARE(FederationRules::clubLine(*club, "pending"), QStringLiteral("Les As ( pending )"));
        // The club is still unvalidated here, yet without a name the whole line is empty and the
        // note does not stand alone.
        club->setName(std::nullopt);
        QCOMPARE(FederationRules::clubLine(*club, "pending"), QString());
    }

    void clubListAfterPage_data() {
        QTest::addColumn<std::optional<qsizetype>>("received");
        QTest::addColumn<QString>("search");
        QTest::addColumn<ClubListState>("state");
        QTest::newRow("clubs") << std::optional<qsizetype>(100) << "bridge" << ClubListState{};
        QTest::newRow("none, empty search")
            << std::optional<qsizetype>(0) << "" << ClubListState{false, {}, true};
        // The fruitless search text is kept in the state; with an empty search there is none to
        // keep.
        QTest::newRow("none for a search")
            << std::optional<qsizetype>(0) << "zzz" << ClubListState{true, QStringLiteral("zzz"), true};
        // An absent count means the page failed. It gives the default state, the same as a page
        // with clubs, and not the state for zero clubs.
        QTest::newRow("failure") << std::optional<qsizetype>() << "zzz" << ClubListState{};
    }
    void clubListAfterPage() {
        QFETCH(std::optional<qsizetype>, received);
        QFETCH(QString, search);
        QFETCH(ClubListState, state);
        QCOMPARE(FederationRules::clubListAfterPage(received, search), state);
    }

    void canSendClub_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("enabled");
        const QStringList full{"Club", "1 Street", "Paris", "75001", "IDF"};
        QTest::newRow("all and a country") << full << "FR" << true;
        // The texts are tested for emptiness without trimming, so a single space in each is
        // enough.
        QTest::newRow("spaces count") << QStringList{" ", " ", " ", " ", " "} << "FR" << true;
        // The code "00" stands for no country chosen and blocks sending even when all texts are
        // filled.
        QTest::newRow("no country") << full << "00" << false;
        QStringList missing = full;
        // Changing the copy detaches it from full, so the rows above keep their five texts.
        missing[4].clear();
        QTest::newRow("an empty state") << missing << "FR" << false;
    }
    void canSendClub() {
        QFETCH(QStringList, texts);
        QFETCH(QString, country);
        QFETCH(bool, enabled);
        QCOMPARE(FederationRules::canSendClub(texts, country), enabled);
    }

    // The form's country list: names compared as plain texts, codes without a name left out.
    void countryOrder() {
        const QHash<QString, QString> names{
            {"FR", "France"}, {"AT", "Österreich"}, {"DE", "Allemagne"}, {"BE", "belgique"}};
        // Returning nullopt for an unknown code is what drops it, so however many codes EnvInfo
        // goes through, only the four named ones remain.
        const QStringList codes = EnvInfo::getSortedCountryCodes([&names](const QString& code) {
            return names.contains(code) ? std::optional(names.value(code)) : std::nullopt;
        });
        // Plain comparison follows character codes: capital A and F come before the small b of
        // belgique, and Ö comes after them all. A locale-aware sort would place them differently.
        QCOMPARE(codes, (QStringList{"DE", "FR", "BE", "AT"}));
    }
};

QTEST_GUILESS_MAIN(TestFederationRules)
#include "tst_federationrules.moc"
