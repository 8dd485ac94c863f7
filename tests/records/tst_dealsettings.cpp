/*
 * Checks that the criteria for training deals come through reading and writing unchanged, that new
 * criteria take over the player's bidding profile, and that modes, themes and suit lengths outside
 * their range are refused. Most tests read settings from a dictionary, write them with toJSON()
 * and compare the parsed result as a whole, so an extra or missing key fails as surely as a wrong
 * value. The slots rely on two shared settings made once by initTestCase(): the English language
 * and a shared ConventionManager with bidding profile 3.
 */
#include "SessionRecordsFixture.h"

#include "model/ConventionManager.h"
#include "platform/Localization.h"
#include "records/DealSettings.h"

#include <QJsonArray>
#include <QTest>

using namespace qv;
using namespace qv::test;

namespace {

// Parsing the text again makes comparisons independent of key order. Unreadable text ends the run
// with qFatal(), because the QtTest check macros return without a value and so cannot be used in a
// function that returns an object.
QJsonObject written(const DealSettings& settings) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(settings.toJSON(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("unreadable criteria: %s", qPrintable(error.errorString()));
    return doc.object();
}

// One limit of a seat, either its minimum or its maximum. The lengths are given in the order of
// the colour index: 0 is nbS, 1 is nbH, 2 is nbD and 3 is nbC.
QJsonObject bound(int s, int h, int d, int c, int points) {
    return QJsonObject{{"nbS", s}, {"nbH", h}, {"nbD", d}, {"nbC", c}, {"nbPoints", points}};
}

// Lengths from 0 to 13 and points from 0 to 40: the seat that the reader and create() fall back
// on.
const QJsonObject kDefaultSeat{{"mins", bound(0, 0, 0, 0, 0)}, {"maxs", bound(13, 13, 13, 13, 40)}};
const QJsonObject kDefaultSeats{
    {"north", kDefaultSeat}, {"east", kDefaultSeat}, {"south", kDefaultSeat}, {"west", kDefaultSeat}};

} // namespace

class TestDealSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        auto conventions = std::make_unique<ConventionManager>();
        // A profile other than 0 shows that convention() is taken from the shared manager. With 0
        // here, a field that was just left at zero would pass as well.
        conventions->setBidsProfile(3);
        ConventionManager::setShared(std::move(conventions));
    }

    // Read from nothing: the random mode with the player's bidding profile and seats that allow
    // everything; no value string is made up.
    void emptyDictionary() {
        const DealSettingsPtr s = DealSettings::settingsWithDictionary({});
        QCOMPARE(s->selectedMode(), QStringLiteral("TrainingModeRandom"));
        QCOMPARE(s->selectedTrainingTheme(), QString());
        QCOMPARE(s->selectedTrainingThemeIndex(), -1);
        QCOMPARE(s->convention(), 3);
        QVERIFY(!s->convValue() && !s->convValueCards());
        QCOMPARE(s->advancedPlayers()[3].max().valueForColor(2), 13);
        // Comparing the whole object also proves that conventionValue and cardsConventionValue are
        // absent, not written as empty text.
        QCOMPARE(written(*s), (QJsonObject{{"mode", "TrainingModeRandom"},
                                           {"theme", ""},
                                           {"convention", 3},
                                           {"cardsConvention", 0},
                                           {"advancedSettings", kDefaultSeats}}));
        // The text must be compact. This check works because no key or value in these settings
        // contains a space itself.
        QVERIFY(!s->toJSON().contains(' '));
    }

    // A new challenge carries the bidding value string, never a card-play one.
    void newChallengeCriteria() {
        const DealSettingsPtr s = DealSettings::create();
        const ConventionManager& conventions = ConventionManager::shared();
        QCOMPARE(s->convention(), conventions.getBidsProfile());
        // The expected string is asked from the same manager, so this checks that the value is
        // passed on, not what the string contains.
        QCOMPARE(s->convValue(), std::optional<QString>(conventions.getBidsValuesForEngine(true)));
        QCOMPARE(s->conventionCards(), 0);
        const QJsonObject json = written(*s);
        QCOMPARE(json.value("conventionValue").toString(), conventions.getBidsValuesForEngine(true));
        QVERIFY(!json.contains("cardsConventionValue"));
        QCOMPARE(json.value("advancedSettings").toObject(), kDefaultSeats);
    }

    void roundTrip_data() {
        QTest::addColumn<QJsonObject>("criteria");
        // The seats differ in what they hold: both limits, the minimum alone, or nothing. The
        // writer must give each back as it came and not fill in a default limit.
        const QJsonObject seats{
            {"north", QJsonObject{{"mins", bound(1, 2, 3, 4, 12)}, {"maxs", bound(5, 6, 7, 8, 20)}}},
            {"east", kDefaultSeat},
            {"south", QJsonObject{{"mins", bound(0, 0, 0, 0, 15)}}},
            {"west", QJsonObject{}}};
        QTest::newRow("full") << QJsonObject{
            {"mode", "TrainingModeByTheme"}, {"theme", "TrainingThemeLandy"}, {"convention", 7},
            {"conventionValue", "0110"},     {"cardsConvention", 2},          {"cardsConventionValue", "11"},
            {"advancedSettings", seats}};
        QTest::newRow("no value strings") << QJsonObject{{"mode", "TrainingModeAdvanced"},
                                                         {"theme", ""},
                                                         {"convention", 1},
                                                         {"cardsConvention", 0},
                                                         {"advancedSettings", kDefaultSeats}};
    }
    // What the end-of-deal popup resends must be what the finished tournament carried.
    void roundTrip() {
        QFETCH(QJsonObject, criteria);
        const DealSettingsPtr s = DealSettings::settingsWithDictionary(criteria);
        QCOMPARE(written(*s), criteria);
        // Reading the written form once more must change nothing, so criteria can be passed on
        // repeatedly without drifting.
        QCOMPARE(written(*DealSettings::settingsWithDictionary(written(*s))), criteria);
    }

    void seatsAsSent() {
        QJsonObject seats = kDefaultSeats;
        // Here a number sent as text is accepted: "11" reads as 11 points. The suits that are not
        // named read as 0.
        seats.insert("north", QJsonObject{{"mins", QJsonObject{{"nbPoints", "11"}, {"nbS", 4}}}});
        const DealSettingsPtr s = DealSettings::settingsWithDictionary({{"advancedSettings", seats}});
        const SettingsAdvancedPlayer& north = s->advancedPlayers()[0];
        QCOMPARE(north.min().points(), 11);
        QCOMPARE(north.min().valueForColor(0), 4);
        QCOMPARE(north.min().valueForColor(3), 0);
        // Without "maxs" the seat has no upper limit, yet max() still returns an item full of
        // zeros. Those zeros are not a limit, and hasMax() is what tells the two cases apart.
        QVERIFY(!north.hasMax());
        QCOMPARE(north.max().points(), 0);
        QCOMPARE(north.max().valueForColor(1), 0);
        QCOMPARE(north.toDictionary().keys(), QStringList{"mins"});

        // Without all four seats none is taken: the writer always needs four.
        seats.remove("west");
        // With west missing, the 11 points of north are dropped as well and the four seats fall
        // back to their defaults.
        const DealSettingsPtr partial = DealSettings::settingsWithDictionary({{"advancedSettings", seats}});
        QCOMPARE(written(*partial).value("advancedSettings").toObject(), kDefaultSeats);
    }

    void suitLengthsStayInRange() {
        SettingsAdvancedItem item;
        item.setValue(7, 1);
        // A length outside 0 to 13 is ignored, not clamped: 14 does not become 13, and the 7 set
        // before stays.
        for (const qint32 bad : {14, -1})
            item.setValue(bad, 1);
        QCOMPARE(item.valueForColor(1), 7);
        item.setValue(13, 1);
        item.setValue(0, 0);
        QCOMPARE(item.valueForColor(1), 13);
        item.setValue(5, 4); // no such colour
        item.setValue(5, -1);
        // Had a colour of 4 or -1 reached a neighbouring field, it would show here. Only the 13
        // under index 1 is left.
        QCOMPARE(item.toDictionary(), bound(0, 13, 0, 0, 0));
        // Points have no such range check, so 55 is kept although the default maximum is 40.
        item.setPoints(55);
        QCOMPARE(item.points(), 55);
    }

    // The same key goes through three lookups. A key of the wrong kind, such as a theme given to
    // the mode lookup, gives empty text or the index -1.
    void texts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("modeText");
        QTest::addColumn<QString>("themeText");
        QTest::addColumn<qint64>("modeIndex");
        QTest::newRow("by theme") << "TrainingModeByTheme"
                                  << "Deals by theme"
                                  << "" << qint64(3);
        QTest::newRow("random") << "TrainingModeRandom"
                                << "Random deals"
                                << "" << qint64(0);
        // This mode has a text but no index: indexOfMode() answers -1 for it just as for an
        // unknown key.
        QTest::newRow("advanced") << "TrainingModeAdvanced"
                                  << "Advanced criteria"
                                  << "" << qint64(-1);
        QTest::newRow("theme") << "TrainingThemeChelem"
                               << ""
                               << "Slams" << qint64(-1);
        QTest::newRow("empty") << ""
                               << ""
                               << "" << qint64(-1);
        QTest::newRow("unknown") << "TrainingModeNone"
                                 << ""
                                 << "" << qint64(-1);
    }
    void texts() {
        QFETCH(QString, key);
        QTEST(DealSettings::stringForSetting(key), "modeText");
        QTEST(DealSettings::stringForTrainingTheme(key), "themeText");
        QTEST(DealSettings::indexOfMode(key), "modeIndex");
    }

    // Every mode and theme has its own English text.
    void everyKeyHasAText() {
        QStringList texts;
        for (const QString& key : DealSettings::trainingModes() + DealSettings::trainingThemes()) {
            const QString text = DealSettings::trainingModes().contains(key)
                                     ? DealSettings::stringForSetting(key)
                                     : DealSettings::stringForTrainingTheme(key);
            // A text equal to its key would mean that no translation was found.
            QVERIFY2(!text.isEmpty() && text != key, qPrintable(key));
            texts << text;
        }
        texts.removeDuplicates();
        // Two keys sharing one text lower this count once duplicates are gone. Adding a mode or a
        // theme means changing the number too.
        QCOMPARE(texts.size(), 16);
    }

    void modeAndThemeSelection() {
        const DealSettingsPtr s = DealSettings::create();
        s->selectMode(3);
        QCOMPARE(s->selectedMode(), QStringLiteral("TrainingModeByTheme"));
        // An index outside the range leaves the selection as it was. 4 is the first one past the
        // end.
        for (const qint64 outside : {4, -1, 100})
            s->selectMode(outside);
        QCOMPARE(s->selectedMode(), QStringLiteral("TrainingModeByTheme"));
        s->setSelectedTrainingTheme(QStringLiteral("TrainingThemeInterventions"));
        QCOMPARE(s->selectedTrainingThemeIndex(), 11);
        // Themes are found by their key, so a word close to the displayed text Slams has the index
        // -1.
        s->setSelectedTrainingTheme(QStringLiteral("slams"));
        QCOMPARE(s->selectedTrainingThemeIndex(), -1);
    }
};

QTEST_GUILESS_MAIN(TestDealSettings)
#include "tst_dealsettings.moc"
