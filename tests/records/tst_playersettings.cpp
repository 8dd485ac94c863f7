/*
 * Checks how player settings are written to JSON text and read back, and when reading makes them
 * save themselves again. Each settings object is attached to a recording session that collects the
 * saved texts, so an empty list proves that nothing was written. Reading clears the dirty flag,
 * has the shared convention catalogue validate the conventions and fills in missing notification
 * preferences. If either step had to repair something, the completed text is saved once. Many
 * tests therefore start from a full, valid text and alter one key, so that a save can only come
 * from that key.
 */
#include "SessionRecordsFixture.h"

#include "records/PlayerSettings.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// The tests share the ConventionManager singleton, and one of them changes its selection flag.
// That is why conventions are installed before every test, while the language is set once.
class TestPlayerSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }
    void init() { installConventions(); }

    void freshTextHoldsDefaults() {
        RecordingSession hooks;
        PlayerSettings settings;
        hooks.attach(settings);
        const QJsonObject o = parse(settings.toString());
        QCOMPARE(o.value("cardBackIndex").toInteger(), 6);
        QCOMPARE(o.value("autoCollectTricks").toDouble(), 2.0);
        QCOMPARE(o.value("animationSpeed").toDouble(), 1.0);
        QCOMPARE(o.value("tableBrightness").toDouble(), 0.5);
        QCOMPARE(o.value("effectsVolume").toDouble(), 0.5);
        QCOMPARE(o.value("cardGame").toString(), QStringLiteral("us"));
        // Reading a missing key as text would also give an empty string, so the type is checked
        // first: the key must be present and hold text.
        QVERIFY(o.value("conventionFreeProfile").isString());
        QCOMPARE(o.value("conventionFreeProfile").toString(), QString());
        QCOMPARE(o.value("convention").toInteger(), 4);
        QCOMPARE(o.value("conventionCards").toInteger(), 2);
        QCOMPARE(o.value("conventionBidsFreeProfile").toString(),
                 ConventionManager::shared().getBidsValuesForEngine(false));
        // Two empty texts would satisfy the comparison above, so this makes sure the catalogue
        // really supplied bids.
        QVERIFY(!o.value("conventionBidsFreeProfile").toString().isEmpty());
        QCOMPARE(o.value("notifications").toObject().value("pushMessages").toString(), QStringLiteral("all"));
        QCOMPARE(o.value("notifications").toObject().size(), 13);
        // Neither claimEnabled nor the dirty flag is written. The exact sizes, 13 preferences and
        // 27 keys, also catch a key added or lost by accident and have to be adjusted along with
        // the format.
        QVERIFY(!o.contains("claimEnabled"));
        QVERIFY(!o.contains("dirty"));
        QCOMPARE(o.size(), 27);
        QVERIFY(hooks.saves.isEmpty());
    }

    void roundTripGivesTheSameText() {
        RecordingSession hooks;
        PlayerSettings original;
        hooks.attach(original);
        // The values set here differ from the defaults where the fresh text shows one, so a key
        // that is skipped in either direction cannot go unnoticed.
        original.setCardBackIndex(3);
        original.setCardGame(QStringLiteral("fr_4c"));
        original.setEffectsVolume(0.1f);
        original.setAutoCollectTricks(0.1f);
        original.setPlayVoices(true);
        original.setInvertNS(false);
        original.setCardPlayMode(2);
        original.setClaimEnabled(false);
        original.notifications()->setPushDuelRequests(QStringLiteral("friends"));
        original.notifications()->setReceiveChatFromFriendsOnly(true);
        const QString text = original.toString();
        // The float must be written as 0.1 and not as its widened double, 0.10000000149.... The
        // closing comma in the pattern proves that the number ends there.
        QVERIFY(text.contains(QLatin1String("\"effectsVolume\":0.1,")));

        PlayerSettings copy;
        hooks.attach(copy);
        // Marked dirty first, so that the check below shows reading to have cleared the flag.
        copy.setDirty(true);
        QVERIFY(copy.updateWithDictionaryString(text));
        QCOMPARE(parse(copy.toString()), parse(text));
        QVERIFY(!copy.dirty());
        QVERIFY(copy.claimEnabled()); // never travels
        QCOMPARE(copy.effectsVolume(), 0.1f);
        // Valid conventions and complete preferences: nothing to save back.
        QVERIFY(hooks.saves.isEmpty());
    }

    void emptyObjectOnlyValidatesConventions() {
        RecordingSession hooks;
        PlayerSettings settings;
        hooks.attach(settings);
        settings.setDirty(true);
        settings.setCardBackIndex(9);
        const QString before = settings.toString();
        // Absent keys keep their values: the card back stays 9 and the notifications are
        // unchanged. The convention is the exception, since a missing one is read as profile 0 and
        // then repaired to 4.
        QVERIFY(settings.updateWithDictionaryString(QStringLiteral("{}")));
        QVERIFY(!settings.dirty());
        QCOMPARE(settings.cardBackIndex(), quint64(9));
        // Profile 0 is no profile: the catalogue repairs it, and the repaired text is saved.
        QCOMPARE(hooks.saves.size(), 1);
        QCOMPARE(parse(hooks.saves.first()).value("convention").toInteger(), 4);
        QCOMPARE(parse(before).value("notifications"), parse(settings.toString()).value("notifications"));
    }

    void invalidTextChangesNothing() {
        RecordingSession hooks;
        PlayerSettings settings;
        hooks.attach(settings);
        settings.setDirty(true);
        const QString before = settings.toString();
        // The first text is cut off and the second is valid JSON but not an object. Both must be
        // refused before anything is touched, so even the dirty flag stays set and no save
        // follows.
        QVERIFY(!settings.updateWithDictionaryString(QStringLiteral("{\"cardBackIndex\": 2")));
        QVERIFY(!settings.updateWithDictionaryString(QStringLiteral("[1, 2]")));
        QCOMPARE(settings.toString(), before);
        QVERIFY(settings.dirty());
        QVERIFY(hooks.saves.isEmpty());
    }

    void conventionAreDefaultSetsTheSelectionFlag() {
        RecordingSession hooks;
        PlayerSettings settings;
        hooks.attach(settings);
        QJsonObject o = parse(settings.toString());
        // The flag is raised first, so the two outcomes can be told apart: without the key it
        // stays raised, and with the key set to false it is lowered.
        ConventionManager::shared().setNeedsConventionSelection(true);
        o.remove("conventionAreDefault");
        settings.updateWithDictionary(o);
        QVERIFY(ConventionManager::shared().needsConventionSelection());
        o.insert("conventionAreDefault", false);
        settings.updateWithDictionary(o);
        QVERIFY(!ConventionManager::shared().needsConventionSelection());
        QVERIFY(hooks.saves.isEmpty());
    }

    // When pushTournament is missing it is derived from the older keys: true if
    // pushFavoritePrivateTournaments is true, false if that and pushTeams are both false. The
    // result is then saved.
    void notificationPreferences_data() {
        QTest::addColumn<QJsonValue>("notifications");
        QTest::addColumn<bool>("pushTournament");
        QTest::addColumn<bool>("pushTeams");
        QTest::addColumn<QString>("pushMessages");
        QTest::addColumn<bool>("saved");

        const QJsonObject old = qv::test::json(R"({"pushTeams": false, "pushFavoritePrivateTournaments": true,
                                          "pushMessages": "friends"})");
        QTest::newRow("object without pushTournament")
            << QJsonValue(old) << true << false << "friends" << true;
        // The preferences may also arrive as JSON text inside a string, and must give the same
        // result as the object.
        QTest::newRow("same object as text") << QJsonValue(QString::fromUtf8(QJsonDocument(old).toJson()))
                                             << true << false << "friends" << true;
        QTest::newRow("neither push set")
            << QJsonValue(qv::test::json(R"({"pushTeams": false, "pushFavoritePrivateTournaments": false})"))
            << false << false << "all" << true;
        // Other keys, such as pushFavoritePrivateTournaments, are still missing in this row, but
        // their absence alone causes no save.
        QTest::newRow("complete")
            << QJsonValue(
                   qv::test::json(R"({"pushTeams": true, "pushTournament": false, "pushMessages": "none"})"))
            << false << true << "none" << false;
        QTest::newRow("without pushTeams")
            << QJsonValue(qv::test::json(R"({"pushTournament": false})")) << false << true << "all" << true;
        // Unreadable text leaves the defaults in place, and these are saved so that the stored
        // form becomes valid.
        QTest::newRow("text that is no JSON")
            << QJsonValue(QStringLiteral("{pushTeams")) << true << true << "all" << true;
    }

    void notificationPreferences() {
        QFETCH(QJsonValue, notifications);
        QFETCH(bool, pushTournament);
        QFETCH(bool, pushTeams);
        QFETCH(QString, pushMessages);
        QFETCH(bool, saved);

        RecordingSession hooks;
        PlayerSettings settings;
        hooks.attach(settings);
        // Starting from the complete fresh text keeps the conventions valid, so a recorded save
        // can only stem from the notifications.
        QJsonObject o = parse(settings.toString());
        o.insert("notifications", notifications);
        settings.updateWithDictionary(o);
        QVERIFY(settings.notificationsStored());
        QCOMPARE(settings.notifications()->pushTournament(), pushTournament);
        QCOMPARE(settings.notifications()->pushTeams(), pushTeams);
        QCOMPARE(settings.notifications()->pushMessages().value_or("<none>"), pushMessages);
        QCOMPARE(hooks.saves.size(), saved ? 1 : 0);
        if (saved)
            QCOMPARE(parse(hooks.saves.first()), parse(settings.toString()));
    }

    // In the push mask bit 1 is quavindel, bit 2 covers both friend requests and messages, and bit
    // 4 is duels. So 5, which is 4 + 1, gives "1 0 none all". For subscriptions bit 1 is the
    // newsletter and bit 2 the report. For friends only bit 1 counts, so 2 gives 0.
    void masks_data() {
        QTest::addColumn<int>("push");
        QTest::addColumn<int>("subscription");
        QTest::addColumn<int>("friends");
        QTest::addColumn<QString>(
            "expected"); // quavindel friendRequests messages duels newsletter report results

        QTest::newRow("push 6") << 6 << 0 << 1 << "0 1 all all 0 0 1";
        QTest::newRow("push 0") << 0 << 3 << 0 << "0 0 none none 1 1 0";
        QTest::newRow("push 7") << 7 << 2 << 1 << "1 1 all all 0 1 1";
        QTest::newRow("push 5") << 5 << 1 << 2 << "1 0 none all 1 0 0";
    }

    void masks() {
        QFETCH(int, push);
        QFETCH(int, subscription);
        QFETCH(int, friends);
        QFETCH(QString, expected);
        // A fresh object has some preferences on, such as messages at "all", so a cleared bit must
        // actively switch its preference off, as the "push 0" row shows.
        NotificationsSettings n;
        n.updateWithPushMask(push);
        n.updateWithSubscriptionMask(subscription);
        n.updateWithFriendsMask(friends);
        // Each arg() call fills the lowest marker left, so the calls must keep the order of the
        // columns. The two texts go in together as %3 and %4.
        const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                .arg(int(n.pushQuavindelNotifs()))
                                .arg(int(n.pushFriendRequests()))
                                .arg(n.pushMessages().value_or("-"), n.pushDuelRequests().value_or("-"))
                                .arg(int(n.newsletter()))
                                .arg(int(n.endOfPeriodReport()))
                                .arg(int(n.notifyResultsToFriends()));
        QCOMPARE(got, expected);
    }

    void absentTextsAreLeftOut() {
        NotificationsSettings n;
        n.setPushMessages(std::nullopt);
        const QJsonObject o = n.toDictionary();
        // An absent text drops its key instead of being written as null, which leaves 12 of the 13
        // keys.
        QCOMPARE(o.size(), 12);
        QVERIFY(!o.contains("pushMessages"));
        QCOMPARE(o.value("pushFavoritePrivateTournaments"), QJsonValue(true));
    }
};

// The tests need no GUI application, and the moc output has to be included after the class it
// belongs to.
QTEST_GUILESS_MAIN(TestPlayerSettings)
#include "tst_playersettings.moc"
