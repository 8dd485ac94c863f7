/*
 * Checks that a catalogue of conventions is decoded from JSON, searched and encoded back as the
 * client expects. The fixture tests load bids_small.json afresh through Conventions::fromFile, so
 * they share no document, and the table-driven ones take file or catalogue names from the matching
 * _data slot. Console output is part of the checked behaviour: a StdoutCapture is opened before
 * the call under test, and finish() hands back what was printed. The language is set once for the
 * whole run, while the log level is set to 0 after each test.
 */
#include "StdoutCapture.h"

#include "model/ConventionManager.h"
#include "model/Conventions.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QtTest>

using namespace qv;

namespace {

// The macro has to expand to a string literal, because it is joined to the folder name at compile
// time. The closing slash lets tests append a bare file name.
const QString kData = QStringLiteral(QV_TEST_DATA_DIR "/conventions/");

// Keeps the ids as text and in document order, so one comparison checks both membership and order.
// The numeric ID() would hide details here: "+4" would read as 4 and "five" as -1.
QStringList profileIds(const Conventions& c) {
    QStringList ids;
    for (const auto& p : c.profiles())
        ids << p->id();
    return ids;
}

} // namespace

class TestConventions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test, so each document below is loaded with English
    // in force.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    // Runs after each test even when it failed. A failing QCOMPARE leaves its test at once, so a
    // reset at the end of badIdLogsOnEveryUse could be skipped and the raised level would leak
    // into later tests.
    void cleanup() { QVLog::setLogLevelWithLevel(0); }

    void loadsFixtureAndRewritesTokens() {
        test::StdoutCapture out;
        const ConventionsPtr c = Conventions::fromFile(kData + "bids_small.json", false);
        QVERIFY(c);
        // An accepted document must load without printing anything.
        QCOMPARE(out.finish(), QString());
        QCOMPARE(c->title(), QStringLiteral("Small \u2660 catalogue"));
        QCOMPARE(c->groups().size(), 2);
        const ConventionPtr first = c->getConventionWithGroupIndex(0, 0);
        QCOMPARE(first->name(), QStringLiteral("1NT range"));
        const ConventionPtr second = c->getConventionWithGroupIndex(0, 1);
        QCOMPARE(second->name(), QStringLiteral("2\u2663 \u2665 \u2666 opening"));
        // Title and names arrive with suit symbols, yet the description keeps its literal #s: the
        // rewriting does not reach descriptions.
        QCOMPARE(second->desc(), std::optional<QString>(QStringLiteral("Strong #s")));
        QCOMPARE(second->type(), std::optional<QString>(QStringLiteral("choice")));
        // Optional members: missing and null both give none.
        QVERIFY(!first->type() && !first->desc());
        QVERIFY(!first->values().at(1).desc());
        QVERIFY(!c->getConventionWithGroupIndex(0, 2)->values().at(0).name());
        const ConventionProfilePtr two = c->getProfileWithID(2);
        QCOMPARE(two->shortDescription(), std::optional<QString>(QStringLiteral("Short")));
        QCOMPARE(two->desc(), std::optional<QString>(QStringLiteral("Long")));
        QVERIFY(!c->getProfileWithID(4)->value());
    }

    void freeProfileMovedToEnd() {
        const ConventionsPtr bids = Conventions::fromFile(kData + "bids_small.json", false);
        // With false, the profile with ID 14 goes behind the others, although the file lists it
        // first. The remaining profiles keep their file order.
        QCOMPARE(profileIds(*bids), QStringList({"2", "+4", "five", "14"}));
        // The card-play free profile (3) is not in this file: file order stays.
        const ConventionsPtr cards = Conventions::fromFile(kData + "bids_small.json", true);
        QCOMPARE(profileIds(*cards), QStringList({"14", "2", "+4", "five"}));
    }

    // Each row names a file and says what is wrong with it. One bad entry has to discard the
    // document as a whole, not just the entry.
    void rejectsWholeDocument_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("profile id is a number") << "wrong_type_profile_id.json";
        QTest::newRow("required name is null") << "null_required_name.json";
        QTest::newRow("values missing") << "missing_values.json";
        // A missing or null optional member is accepted, but one that is present with the wrong
        // JSON type is an error.
        QTest::newRow("optional of wrong type") << "wrong_type_optional.json";
        QTest::newRow("profile is no object") << "wrong_type_profile.json";
        QTest::newRow("not UTF-8") << "not_utf8.json";
        QTest::newRow("not JSON") << "not_json.json";
    }
    void rejectsWholeDocument() {
        QFETCH(QString, file);
        test::StdoutCapture out;
        QVERIFY(!Conventions::fromFile(kData + file, false));
        const QString text = out.finish();
        QVERIFY2(text.startsWith(QStringLiteral("error: ")), qPrintable(text));
        // A single newline means a single report, however deep in the document the fault was
        // found.
        QCOMPARE(text.count(QLatin1Char('\n')), 1);
    }

    // Absence is not an error: the result is null as for a rejected document, but nothing is
    // printed, so a caller may probe for a catalogue.
    void missingResourceIsSilent() {
        test::StdoutCapture out;
        QVERIFY(!Conventions::fromResource(QStringLiteral("no_such_catalogue"), false));
        QVERIFY(!Conventions::fromFile(kData + "absent.json", false));
        QCOMPARE(out.finish(), QString());
    }

    void idsAndLookups() {
        const ConventionsPtr c = Conventions::fromFile(kData + "bids_small.json", false);
        // Flat order runs across groups: 3 conventions, then 4.
        QCOMPARE(c->getPositionOfConventionWithID(3), std::optional<qint64>(3));
        QCOMPARE(c->getPositionOfConventionWithID(6), std::optional<qint64>(6));
        QCOMPARE(c->getPositionOfConventionWithID(-5), std::optional<qint64>(5));
        // IDs are matched, not positions: there is a convention at position 2, but its ID is 7, so
        // looking for ID 2 finds nothing.
        QCOMPARE(c->getPositionOfConventionWithID(2), std::nullopt);
        // Duplicate IDs: the first in flat order wins.
        QCOMPARE(c->getPositionOfConventionWithID(7), std::optional<qint64>(2));
        QCOMPARE(c->getConventionWithID(7)->name(), QStringLiteral("Seven"));
        QVERIFY(!c->getConventionWithID(42));
        // The lookup compares numbers, so 4 finds the profile written as "+4", whose text id stays
        // unchanged.
        QCOMPARE(c->getProfileWithID(4)->id(), QStringLiteral("+4"));

        // The bounds are 2 groups with 3 and 4 conventions. One past the end and negative indexes
        // both give null instead of reading outside the lists.
        QVERIFY(!c->getConventionWithGroupIndex(2, 0));
        QVERIFY(!c->getConventionWithGroupIndex(-1, 0));
        QVERIFY(!c->getConventionWithGroupIndex(0, 3));
        QVERIFY(!c->getConventionWithGroupIndex(1, -1));
        QCOMPARE(c->getConventionWithGroupIndex(1, 3)->name(), QStringLiteral("Six"));

        const ConventionPtr seven = c->getConventionWithID(7);
        QVERIFY(!seven->getValueWithIndex(-1));
        QVERIFY(!seven->getValueWithIndex(3));
        QCOMPARE(seven->getValueWithIndex(2)->name(), std::optional<QString>(QStringLiteral("b")));
        QCOMPARE(
            seven->description(),
            QStringLiteral("Seven\nno description\nvalues count 3\nnil\nOptional(\"a\")\nOptional(\"b\")"));
    }

    void badIdLogsOnEveryUse() {
        const ConventionsPtr c = Conventions::fromFile(kData + "bids_small.json", false);
        // Index 2 is "five" only because loading has moved 14 to the end; in file order it would
        // be at index 3.
        const ConventionProfilePtr broken = c->profiles().at(2);
        QVERIFY(broken);
        QVERIFY(broken->id() == QStringLiteral("five"));
        // The level is raised and the capture opened after loading, so the output can hold nothing
        // but the lines of the two ID() calls.
        QVLog::setLogLevelWithLevel(1);
        test::StdoutCapture out;
        QCOMPARE(broken->ID(), -1);
        // The second call must log again: the failed conversion is not remembered, and each call
        // answers -1.
        QCOMPARE(broken->ID(), -1);
        QCOMPARE(out.finish(), QStringLiteral("Convention Profile id is not Int Broken\n"
                                              "Convention Profile id is not Int Broken\n"));
    }

    void profileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::newRow("one separator") << "Acol - Weak"
                                       << "Acol"
                                       << "Weak";
        QTest::newRow("no separator") << "Custom"
                                      << "Custom"
                                      << "Custom";
        // Only the first two parts count; "C" is dropped.
        QTest::newRow("two separators") << "A - B - C"
                                        << "A"
                                        << "B";
        // The separator is a hyphen with a blank on both sides, so a hyphen inside a word does not
        // split the name.
        QTest::newRow("hyphen without blanks") << "Two-over-one"
                                               << "Two-over-one"
                                               << "Two-over-one";
    }
    void profileNames() {
        QFETCH(QString, name);
        const ConventionProfile p(QStringLiteral("1"), name, QStringLiteral("s"), {}, {}, {});
        QTEST(p.primaryName(), "primary");
        QTEST(p.secondaryName(), "secondary");
    }

    void encodesBackWithoutAbsentMembers() {
        const ConventionsPtr c = Conventions::fromFile(kData + "bids_small.json", false);
        const QJsonObject json = c->toJson();
        // toJson writes profiles in their rearranged order, which puts "+4" at index 1. An absent
        // value must leave no key at all, not a null.
        const QJsonObject profile = json.value("profiles").toArray().at(1).toObject();
        QCOMPARE(profile.value("id").toString(), QStringLiteral("+4"));
        QVERIFY(!profile.contains("value"));
        QCOMPARE(json.value("profiles").toArray().at(0).toObject().value("description").toString(),
                 QStringLiteral("Long"));
        // What was written decodes again to the same document.
        const ConventionsPtr again = Conventions::fromJson(QJsonDocument(json).toJson());
        QVERIFY(again);
        QCOMPARE(again->toJson(), json);
    }

    // The rest of the client relies on these properties of the shipped catalogues.
    void shippedCatalogues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cards");
        // The size is the number of conventions over all groups, and also the length of each
        // profile's value text.
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("profiles");
        QTest::newRow("bidding") << "conventions_bids" << false << 50
                                 << QList<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15,
                                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 14};
        QTest::newRow("card play") << "conventions_cards" << true << 6 << QList<int>{1, 2, 4, 5, 3};
    }
    void shippedCatalogues() {
        QFETCH(QString, name);
        QFETCH(bool, cards);
        QFETCH(int, size);
        QFETCH(QList<int>, profiles);
        test::StdoutCapture out;
        const ConventionsPtr c = Conventions::fromResource(name, cards);
        QVERIFY(c);
        QCOMPARE(out.finish(), QString());

        QList<ConventionPtr> flat;
        for (const auto& g : c->groups())
            flat << g->conventions();
        QCOMPARE(flat.size(), size);
        for (qsizetype p = 0; p < flat.size(); ++p) {
            // The ID of a convention equals its flat position, so the same number can index the
            // list and a profile's value text.
            QCOMPARE(flat.at(p)->ID(), p);
            QVERIFY(!flat.at(p)->values().isEmpty());
            // A choice is stored as one decimal digit, 0 to 9, so a convention with more than ten
            // values could not be encoded.
            QVERIFY(flat.at(p)->values().size() <= 10);
            // A remaining # would be a token that was not rewritten on loading.
            QVERIFY(!flat.at(p)->name().contains(QLatin1Char('#')));
        }

        QList<int> ids;
        for (const auto& profile : c->profiles()) {
            ids << int(profile->ID());
            // This check must come before the optional is read on the next line; on failure the
            // macro leaves the test.
            QVERIFY2(profile->value(), qPrintable(profile->name()));
            const QString value = *profile->value();
            QCOMPARE(value.size(), size);
            for (qsizetype p = 0; p < value.size(); ++p) {
                QVERIFY(value.at(p).isDigit());
                // The digit at position p is a zero-based index into the values of convention p.
                // With 3 values the digits 0, 1 and 2 are allowed, and 3 would point past the end.
                QVERIFY2(value.at(p).digitValue() < flat.at(p)->values().size(),
                         qPrintable(QStringLiteral("profile %1 position %2").arg(profile->id()).arg(p)));
            }
            QVERIFY(profile->desc() && profile->shortDescription());
        }
        // Lists are compared in order, so this also proves that the free profile, 14 or 3, comes
        // last.
        QCOMPARE(ids, profiles);
    }
};

QTEST_GUILESS_MAIN(TestConventions)
#include "tst_conventions.moc"
