/*
 * Reads player records from JSON with PlayerInfo::playerInfoFromDictionary and checks both the
 * record and its effects outside it. Reading fills in the record alone; the shared convention
 * catalogue and the saves change only when a session adopts the record. A RecordingSession
 * collects the saves, so a test can tell whether adopting asked for one and what it held. Because
 * the catalogue is shared by all tests, it is installed again before each test and each data row.
 */
#include "SessionRecordsFixture.h"

#include "records/PlayerInfo.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// A settings text the catalogue takes as it is, so that only the record itself may ask for a save.
// A complete settings text as a session writes fresh settings: on the catalogue's default choice.
QJsonObject validSettings() {
    // The lambda fetches the shared catalogue when it is called, not when it is created. Tests
    // take this complete text and remove or replace single keys, so that each one differs in just
    // what it is about.
    PlayerSettings fresh;
    fresh.attach([]() -> ConventionManager& { return ConventionManager::shared(); }, {});
    return parse(fresh.toString());
}

// A player dictionary carries its settings as JSON text inside a string, not as a nested object,
// so changed settings must be turned into text before they are put in.
QString text(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Holds just enough for profileIsComplete to say yes. The birth date is one day after the epoch,
// because 0 would count as missing.
QJsonObject completeProfile() {
    return qv::test::json(
        R"({"sex": 1, "firstName": "Ann", "lastName": "Lee", "town": "Lyon", "description": "Hi",
                    "countryCode": "FR", "birthdate": 86400000})");
}

} // namespace

class TestPlayerInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, whereas init below runs before every test function and every
    // data row.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    void init() { installConventions(); }

    void initialValues() {
        // Declared before the records so that it outlives them: locals are destroyed in reverse
        // order.
        RecordingSession hooks;
        const auto made = PlayerInfo::create();
        QCOMPARE(made->playerID(), -1);
        QVERIFY(made->emailValid());
        QVERIFY(made->settings());

        const auto read = PlayerInfo::playerInfoFromDictionary({});
        QCOMPARE(read->playerID(), -1);
        QVERIFY(!read->pseudo() && !read->email() && !read->profile() && !read->stats());
        // The two ways of making a record differ here: create() starts with a valid email, while a
        // dictionary without the key means that it isn't valid.
        QVERIFY(!read->emailValid());
        QCOMPARE(read->pushMask(), 7);
        QCOMPARE(read->subscriptionMask(), 0);
        QCOMPARE(read->notificationFriendMask(), 1);
        QVERIFY(read->replayEnabled());
        QVERIFY(!read->pseudoChange());
        QCOMPARE(read->credentialMask(), quint64(0));
        QVERIFY(read->settings());
    }

    void readsEveryKey() {
        RecordingSession hooks;
        // The values differ from the defaults wherever a default could hide a key that wasn't
        // read: friendMask 0 against 1, and replayEnabled false against true. The player ID is
        // 2^53 + 1, which a double can't hold exactly.
        const auto p = PlayerInfo::playerInfoFromDictionary(qv::test::json(
            R"({"playerID": 9007199254740993, "pseudo": "ann", "mail": "a@b.c", "subscriptionMask": 3,
                     "friendMask": 0, "pseudoChange": true, "mailValid": true, "replayEnabled": false,
                     "stat": {"nbDealPlayed": 12}, "profile": {"serie": "S3"}})"));
        QCOMPARE(p->playerID(), Q_INT64_C(9007199254740993));
        QCOMPARE(p->pseudo().value_or(""), QStringLiteral("ann"));
        QCOMPARE(p->email().value_or(""), QStringLiteral("a@b.c"));
        QCOMPARE(p->subscriptionMask(), 3);
        QCOMPARE(p->notificationFriendMask(), 0);
        QVERIFY(p->pseudoChange() && p->emailValid() && !p->replayEnabled());
        QCOMPARE(p->stats()->nbDealPlayed(), 12);
        QVERIFY(p->stats()->hasPlayedAtLeastOneDeal());
        QCOMPARE(p->profile()->serie(), QStringLiteral("S3"));
        QVERIFY(!PlayerInfo::playerInfoFromDictionary(qv::test::json(R"({"stat": {"nbDealPlayed": 0}})"))
                     ->stats()
                     ->hasPlayedAtLeastOneDeal());
    }

    // A missing or null mask means 7, but an explicit 0 is kept as 0. Treating 0 as missing would
    // switch back on what the player had turned off.
    void pushMask_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<int>("pushMask");
        QTest::newRow("missing") << "{}" << 7;
        QTest::newRow("null") << R"({"pushMask": null})" << 7;
        QTest::newRow("zero") << R"({"pushMask": 0})" << 0;
        QTest::newRow("two") << R"({"pushMask": 2})" << 2;
        QTest::newRow("numeric text") << R"({"pushMask": "5"})" << 5;
    }

    void pushMask() {
        QFETCH(QString, dictionary);
        QFETCH(int, pushMask);
        RecordingSession hooks;
        QCOMPARE(PlayerInfo::playerInfoFromDictionary(parse(dictionary))->pushMask(), pushMask);
    }

    // A set bit means that the credential is lacking. Mask 5 has bits 1 and 4, so pseudo and
    // password are lacking and email is present; mask 2 is the reverse. Without a mask, all three
    // count as present.
    void credentials_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<bool>("pseudo");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("password");
        QTest::newRow("missing") << "{}" << true << true << true;
        QTest::newRow("5") << R"({"credentialsMask": 5})" << false << true << false;
        QTest::newRow("2") << R"({"credentialsMask": 2})" << true << false << true;
        // 4294967303 is 2^32 + 7. The bit above the low three must not disturb them, so all three
        // credentials are lacking.
        QTest::newRow("7 and higher bits") << R"({"credentialsMask": 4294967303})" << false << false << false;
    }

    void credentials() {
        QFETCH(QString, dictionary);
        QFETCH(bool, pseudo);
        QFETCH(bool, email);
        QFETCH(bool, password);
        RecordingSession hooks;
        const auto p = PlayerInfo::playerInfoFromDictionary(parse(dictionary));
        QCOMPARE(p->hasPseudo(), pseudo);
        QCOMPARE(p->hasEmail(), email);
        QCOMPARE(p->hasPassword(), password);
    }

    void profileIsComplete_data() {
        QTest::addColumn<QJsonObject>("dictionary");
        QTest::addColumn<bool>("complete");

        // Starts from the complete profile and changes one key, so a row that expects false has a
        // single cause. An undefined value stands for an absent key. The mask is cast because
        // QJsonValue takes a qint64 but has no constructor for quint64.
        const auto with = [](const char* key, const QJsonValue& value, quint64 credentials = 0) {
            QJsonObject profile = completeProfile();
            if (value.isUndefined())
                profile.remove(QLatin1String(key));
            else
                profile.insert(QLatin1String(key), value);
            return QJsonObject{{"profile", profile}, {"credentialsMask", qint64(credentials)}};
        };
        QTest::newRow("complete") << with("sex", 1) << true;
        // The profile itself stays complete in this row and the next; the lacking credentials
        // alone make the answer false.
        QTest::newRow("credentials 5") << with("sex", 1, 5) << false;
        QTest::newRow("no password") << with("sex", 1, 4) << false;
        QTest::newRow("no profile") << QJsonObject() << false;
        QTest::newRow("country 00") << with("countryCode", "00") << false;
        QTest::newRow("birth at the epoch") << with("birthdate", 0) << false;
        QTest::newRow("no birth date") << with("birthdate", QJsonValue(QJsonValue::Undefined)) << false;
        // A negative birth date is a real date before 1970 and is accepted. Only 0 and a missing
        // key count as no date.
        QTest::newRow("birth before 1970") << with("birthdate", -86400000) << true;
        QTest::newRow("sex 0") << with("sex", 0) << false;
        QTest::newRow("empty last name") << with("lastName", "") << false;
        QTest::newRow("no first name") << with("firstName", QJsonValue(QJsonValue::Undefined)) << false;
        QTest::newRow("empty town") << with("town", "") << false;
        QTest::newRow("empty description") << with("description", "") << false;
    }

    void profileIsComplete() {
        QFETCH(QJsonObject, dictionary);
        QFETCH(bool, complete);
        RecordingSession hooks;
        QCOMPARE(PlayerInfo::playerInfoFromDictionary(dictionary)->profileIsComplete(), complete);
    }

    void withoutSettingsTheCatalogueAsksForAChoice() {
        RecordingSession hooks;
        for (const char* dictionary : {"{}", R"({"settings": null})"}) {
            // The first pass leaves its choice in the shared catalogue, so the second must start
            // afresh. Clearing the flag next makes sure that a true found later was set by
            // adopting the record.
            installConventions();
            ConventionManager::shared().setNeedsConventionSelection(false);
            const auto p = hooks.adopt(PlayerInfo::playerInfoFromDictionary(qv::test::json(dictionary)));
            QVERIFY(ConventionManager::shared().needsConventionSelection());
            QCOMPARE(ConventionManager::shared().getBidsProfile(), 4);
            QCOMPARE(ConventionManager::shared().getCardsProfile(), 2);
            QCOMPARE(p->settings()->cardBackIndex(), quint64(6));
        }
        // Falling back to the defaults, bids profile 4 and cards profile 2, isn't a change by the
        // player and must not be saved.
        QVERIFY(hooks.saves.isEmpty());
    }

    void storedConventionsReachTheCatalogue() {
        RecordingSession hooks;
        QJsonObject settings = validSettings();
        // The profile number and its free-profile value are set as a pair, the value being taken
        // from the catalogue for the same number 2.
        settings.insert("convention", 2);
        settings.insert("conventionBidsFreeProfile",
                        *ConventionManager::shared().getValueForBidsConventionProfileWithId(2));
        settings.insert("conventionAreDefault", false);
        settings.insert("cardBackIndex", 1);
        // Set against the expected result: the text says that the conventions aren't the default,
        // so adopting it must clear this flag.
        ConventionManager::shared().setNeedsConventionSelection(true);
        const auto p = hooks.adopt(PlayerInfo::playerInfoFromDictionary({{"settings", text(settings)}}));
        QCOMPARE(ConventionManager::shared().getBidsProfile(), 2);
        QVERIFY(!ConventionManager::shared().needsConventionSelection());
        QCOMPARE(p->settings()->cardBackIndex(), quint64(1));
        QVERIFY(hooks.saves.isEmpty());

        // A text without the flag leaves it as it was.
        settings.remove("conventionAreDefault");
        ConventionManager::shared().setNeedsConventionSelection(true);
        hooks.adopt(PlayerInfo::playerInfoFromDictionary({{"settings", text(settings)}}));
        QVERIFY(ConventionManager::shared().needsConventionSelection());
    }

    void missingPreferencesComeFromTheMasksAndAreSaved() {
        RecordingSession hooks;
        QJsonObject settings = validSettings();
        // With the notifications missing from otherwise complete settings, the three masks are the
        // only source for them.
        settings.remove("notifications");
        const auto p = hooks.adopt(PlayerInfo::playerInfoFromDictionary(
            {{"settings", text(settings)}, {"pushMask", 1}, {"subscriptionMask", 2}, {"friendMask", 0}}));
        // pushMask 1 keeps just its lowest bit, so the general notifications stay on while friend
        // requests, messages and duels go off. subscriptionMask 2 is binary 10: newsletter off,
        // period report on. friendMask 0 stops results going to friends.
        const auto& n = *p->settings()->notifications();
        QVERIFY(n.pushQuavindelNotifs());
        QVERIFY(!n.pushFriendRequests());
        QCOMPARE(n.pushMessages().value_or(""), QStringLiteral("none"));
        QCOMPARE(n.pushDuelRequests().value_or(""), QStringLiteral("none"));
        QVERIFY(!n.newsletter() && n.endOfPeriodReport() && !n.notifyResultsToFriends());
        // One save is expected, and it must contain the same preferences that the record now
        // holds, so the masks need not be consulted for them again.
        QCOMPARE(hooks.saves.size(), 1);
        QCOMPARE(parse(hooks.saves.first()).value("notifications").toObject(), n.toDictionary());
    }

    void storedPreferencesWin() {
        RecordingSession hooks;
        QJsonObject settings = validSettings();
        // pushMask is 0 below and would turn messages to "none", so reading "friends" back proves
        // that the stored object was used and not the mask.
        settings.insert(
            "notifications",
            qv::test::json(R"({"pushTeams": true, "pushTournament": true, "pushMessages": "friends"})"));
        const auto p = hooks.adopt(
            PlayerInfo::playerInfoFromDictionary({{"settings", text(settings)}, {"pushMask", 0}}));
        QCOMPARE(p->settings()->notifications()->pushMessages().value_or(""), QStringLiteral("friends"));
        // This key isn't in the stored object. It still comes out true, so the gap is filled from
        // the default and not from the mask of 0.
        QVERIFY(p->settings()->notifications()->pushQuavindelNotifs());
        QVERIFY(hooks.saves.isEmpty());

        // An unreadable text is left alone: defaults, no save.
        const auto unreadable =
            hooks.adopt(PlayerInfo::playerInfoFromDictionary({{"settings", "{oops"}, {"pushMask", 0}}));
        QCOMPARE(unreadable->settings()->notifications()->pushMessages().value_or(""), QStringLiteral("all"));
        QVERIFY(hooks.saves.isEmpty());
    }

    // Reading acts on nothing, whoever is signed in: the catalogue and the server hear of what the
    // settings ask only once a session takes the record (here, of another player than the one
    // signed in, whose settings it would not keep).
    void readingActsOnNothing() {
        RecordingSession hooks;
        hooks.player = PlayerInfo::create();
        hooks.player->setPlayerID(6);
        QJsonObject settings = validSettings();
        settings.remove("notifications");
        // 14 differs from the 4 in the settings text, so an early write to the catalogue would
        // show in the checks before the first adopt.
        ConventionManager::shared().setBidsProfile(14);
        ConventionManager::shared().setNeedsConventionSelection(false);
        const auto withText = PlayerInfo::playerInfoFromDictionary(
            {{"playerID", 5}, {"settings", text(settings)}, {"pushMask", 1}});
        const auto without = PlayerInfo::playerInfoFromDictionary({{"playerID", 5}});
        QVERIFY(hooks.saves.isEmpty());
        QCOMPARE(ConventionManager::shared().getBidsProfile(), 14);
        QVERIFY(!ConventionManager::shared().needsConventionSelection());

        // Adopting the record triggers both delayed effects at once: the save of the preferences
        // built from the mask, and the move of the catalogue from profile 14 to 4.
        hooks.adopt(withText);
        QCOMPARE(hooks.saves.size(), 1);
        QCOMPARE(ConventionManager::shared().getBidsProfile(), 4);
        hooks.adopt(without);
        QVERIFY(ConventionManager::shared().needsConventionSelection());
    }

    // No RecordingSession exists here and nothing adopts the record. The preferences are still
    // worked out from pushMask 0 while reading, so messages are "none" even though there is nobody
    // to take the save.
    void withoutASessionTheSaveIsDropped() {
        QJsonObject settings = validSettings();
        settings.remove("notifications");
        const auto p = PlayerInfo::playerInfoFromDictionary({{"settings", text(settings)}, {"pushMask", 0}});
        QCOMPARE(p->settings()->notifications()->pushMessages().value_or(""), QStringLiteral("none"));
    }

    // Reading the same dictionary twice must share nothing between the records: settings, profile
    // and statistics are separate objects, and changing the second record leaves the first at 3
    // deals with replay on.
    void recordsAreDistinct() {
        RecordingSession hooks;
        const QJsonObject d =
            qv::test::json(R"({"playerID": 5, "stat": {"nbDealPlayed": 3}, "profile": {}})");
        const auto a = PlayerInfo::playerInfoFromDictionary(d);
        const auto b = PlayerInfo::playerInfoFromDictionary(d);
        QVERIFY(a != b);
        QVERIFY(a->settings() != b->settings() && a->profile() != b->profile() && a->stats() != b->stats());
        b->stats()->setNbDealPlayed(4);
        b->setReplayEnabled(false);
        QCOMPARE(a->stats()->nbDealPlayed(), 3);
        QVERIFY(a->replayEnabled());
    }
};

// A main function with QCoreApplication only, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestPlayerInfo)
#include "tst_playerinfo.moc"
