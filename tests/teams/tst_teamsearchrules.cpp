/*
 * Checks the rules for typed text in the team and player searches and in team creation: the sorted
 * country list, when typing starts a search, which player query is sent, and the limits on names
 * and descriptions, along with the percentage text. Lengths are counted in characters as a reader
 * sees them, not in UTF-16 units, and several rows use combining accents or emoji to tell the two
 * apart.
 */
#include "teams/TeamCountryList.h"
#include "teams/TeamSearchRules.h"
#include "teams/TeamTextRules.h"

#include <QHash>
#include <QTest>

using namespace qv;

using Action = TeamSearchRules::Action;
Q_DECLARE_METATYPE(TeamSearchRules::Typing)

// What the team search, the team creation and the player search decide about what is typed.
class TestTeamSearchRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countryList() {
        // Two names differ only in case, one is used twice, and two start with accented letters;
        // "XX" is not among the codes.
        const QHash<QString, QString> names{{"AA", "beta"}, {"BB", "Alpha"}, {"CC", "alpha"}, {"DD", "Éire"},
                                            {"EE", "Zulu"}, {"FF", "beta"},  {"GG", "ábc"}};
        const TeamCountryList list({"AA", "BB", "CC", "DD", "EE", "FF", "GG", "XX"},
                                   [&](const QString& code) -> std::optional<QString> {
                                       // A code without a name is left out of the list, as XX
                                       // shows: eight codes go in and six names come out, since AA
                                       // also gives way to FF.
                                       if (!names.contains(code))
                                           return std::nullopt;
                                       return names.value(code);
                                   });
        // "beta" twice: the later code wins. Case apart, plain code-point order: accented letters last.
        QCOMPARE(list.names(), QStringList({"Alpha", "alpha", "beta", "Zulu", "ábc", "Éire"}));
        QCOMPARE(list.sortedCountryCodes(), QStringList({"BB", "CC", "FF", "EE", "GG", "DD"}));
        // Entry 0 is the place before the first country and has no code, so entry n maps to the
        // sorted code at n - 1: entry 1 is BB and entry 6 is DD. Entries outside that range give
        // none either.
        QCOMPARE(list.codeForEntry(0), std::nullopt);
        QCOMPARE(list.codeForEntry(-1), std::nullopt);
        QCOMPARE(list.codeForEntry(1), QStringLiteral("BB"));
        QCOMPARE(list.codeForEntry(6), QStringLiteral("DD"));
        QCOMPARE(list.codeForEntry(7), std::nullopt);
    }

    void typing_data() {
        QTest::addColumn<bool>("players");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TeamSearchRules::Typing>("expected");
        QTest::newRow("teams empty") << false << "" << TeamSearchRules::Typing{Action::searchNow, false};
        // The team search needs 5 characters to arm the timer and enable the button; at 4 the
        // action is keep.
        QTest::newRow("teams 4") << false << "Aces" << TeamSearchRules::Typing{Action::keep, false};
        QTest::newRow("teams 5") << false << "Aces!" << TeamSearchRules::Typing{Action::armTimer, true};
        // Each e with its combining accent takes two units but counts as one character, so this
        // stays below 5.
        QTest::newRow("teams 4 accented letters in 8 units")
            << false << QStringLiteral("e\u0301e\u0301e\u0301e\u0301")
            << TeamSearchRules::Typing{Action::keep, false};
        QTest::newRow("players empty") << true << "" << TeamSearchRules::Typing{Action::searchNow, false};
        // The player search needs 4 characters, and below that the list is cleared rather than
        // kept.
        QTest::newRow("players 1") << true << "a" << TeamSearchRules::Typing{Action::clearList, false};
        QTest::newRow("players 3") << true << "abc" << TeamSearchRules::Typing{Action::clearList, false};
        QTest::newRow("players 4") << true << "abcd" << TeamSearchRules::Typing{Action::armTimer, true};
        // Each thumb with its skin tone takes 4 UTF-16 units: 12 units in all, but only 3
        // characters.
        QTest::newRow("players 3 emoji") << true << QStringLiteral("👍🏽👍🏽👍🏽")
                                         << TeamSearchRules::Typing{Action::clearList, false};
    }
    void typing() {
        QFETCH(bool, players);
        QFETCH(QString, text);
        QFETCH(TeamSearchRules::Typing, expected);
        const auto got =
            players ? TeamSearchRules::playerSearchTyping(text) : TeamSearchRules::teamSearchTyping(text);
        QCOMPARE(int(got.action), int(expected.action));
        QCOMPARE(got.buttonEnabled, expected.buttonEnabled);
    }

    void playerQuery() {
        using Q = TeamSearchRules::PlayerQuery;
        // Friends: nothing typed or chosen filters them.
        QCOMPARE(TeamSearchRules::playerQuery(true, "ab", QStringLiteral("FR")),
                 Q({QString(), true, QString()}));
        // Empty text gives an unfiltered query, while three characters give none, in step with the
        // typing rules above.
        QCOMPARE(TeamSearchRules::playerQuery(false, "", std::nullopt), Q({QString(), false, QString()}));
        QCOMPARE(TeamSearchRules::playerQuery(false, "abc", QStringLiteral("FR")), std::nullopt);
        QCOMPARE(TeamSearchRules::playerQuery(false, "abcd", QStringLiteral("FR")),
                 Q({QStringLiteral("abcd"), false, QStringLiteral("FR")}));
    }

    void names_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("longEnough");
        const QString a32(32, QLatin1Char('a'));
        QTest::newRow("33rd letter cut") << a32 + "b" << a32 << true << true;
        QTest::newRow("exclamation") << "Aces!"
                                     << "Aces!" << false << true;
        QTest::newRow("accents digits marks")
            << QStringLiteral("Équipe 9 e\u0301") << QStringLiteral("Équipe 9 e\u0301") << true << true;
        QTest::newRow("the five extras") << "a '-_&b"
                                         << "a '-_&b" << true << true;
        // An emoji as 32nd character stays whole, then is refused.
        const QString emoji = QStringLiteral("👍🏽");
        // The cut counts the emoji as one character: 31 letters plus its 4 units give 35 units,
        // and it is not split.
        QTest::newRow("emoji at 32") << QString(31, QLatin1Char('a')) + emoji + "b"
                                     << QString(31, QLatin1Char('a')) + emoji << false << true;
        // Blanks at the ends stay in the text but do not count towards the minimum of 5.
        QTest::newRow("4 with blanks") << "  Aces  "
                                       << "  Aces  " << true << false;
        QTest::newRow("5 with blanks") << " Acess "
                                       << " Acess " << true << true;
    }
    void names() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, allowed);
        QFETCH(bool, longEnough);
        // The checks run on the cut text, so what lies beyond kNameMax cannot get a name refused.
        const QString cut = TeamTextRules::leftCharacters(typed, TeamTextRules::kNameMax);
        QCOMPARE(cut, kept);
        QCOMPARE(TeamTextRules::nameAllowed(cut), allowed);
        QCOMPARE(TeamTextRules::nameLongEnough(cut), longEnough);
    }

    void descriptionLength_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("letters") << QStringLiteral("a");
        QTest::newRow("combining accents") << QStringLiteral("e\u0301\u0302");
        QTest::newRow("emoji with modifier") << QStringLiteral("👍🏽");
        // Three emoji held together by two joiners take 8 units: 255 such families make 2040 units
        // and still fit.
        QTest::newRow("family") << QStringLiteral("👨‍👩‍👧");
    }
    void descriptionLength() {
        QFETCH(QString, unit);
        const QString d255 = unit.repeated(255);
        QCOMPARE(TeamTextRules::characterCount(d255), 255);
        QVERIFY(TeamTextRules::descriptionFits(d255));
        QVERIFY(!TeamTextRules::descriptionFits(d255 + unit));
    }

    void performance() {
        // Two decimals are written even for 0 and 100.
        QCOMPARE(TeamTextRules::performanceText(100), QStringLiteral("100.00%"));
        QCOMPARE(TeamTextRules::performanceText(99.5), QStringLiteral("99.50%"));
        QCOMPARE(TeamTextRules::performanceText(0), QStringLiteral("0.00%"));
    }
};

QTEST_GUILESS_MAIN(TestTeamSearchRules)
#include "tst_teamsearchrules.moc"
