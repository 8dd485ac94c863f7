/*
 * Checks the rules behind the settings screens without opening a window: row layout, the wording
 * of modes and delays, the cycling of card faces and backs, and which stored field a switch or
 * choice writes. Most tests are pairs: the _data function fills a table, and the function of the
 * same name runs once per row, with QFETCH reading the columns by name and type. The toggle tests
 * compare a settings dictionary before and after one write, and nothing but the named field may
 * differ. Tests that write build their own PlayerSettings, so rows do not depend on each other.
 */
#include "platform/Localization.h"
#include "records/PlayerSettings.h"
#include "settings/GameSettingsChoices.h"
#include "settings/SettingsNotifications.h"
#include "settings/SettingsWindowRows.h"
#include "settings/SwitchPageRows.h"

#include <QtTest>

using namespace qv;

using Choices = GameSettingsChoices;
using Page = SwitchPageRows::Page;

// Qt Test finds the private slots through the meta-object and runs initTestCase first, then the
// tests in order of declaration. A slot ending in _data is run as the table of its test, not as a
// test.
class TestSettingsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected texts include English literals such as "After 1 second", so the language is
    // fixed here, before any _data function calls L().
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    // Which rows select, their heights and the help anchor each page carries.
    void windowRows_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("item");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("first header") << 0 << false << 54 << "&q=setting";
        QTest::newRow("bidding conventions") << 1 << true << 48 << "&q=card_games";
        QTest::newRow("card-play conventions") << 2 << true << 48 << "&q=card_games";
        QTest::newRow("game settings") << 3 << true << 48 << "&q=setting";
        QTest::newRow("second header") << 5 << false << 54 << "&q=setting";
        QTest::newRow("privacy") << 8 << true << 48 << "&q=setting";
        // Rows run from 0 to 8, so -1 and 9 lie just outside on either side. Both must get a
        // header's answers: not selectable, height 54 and the general anchor.
        QTest::newRow("no selection") << -1 << false << 54 << "&q=setting";
        QTest::newRow("past the end") << 9 << false << 54 << "&q=setting";
    }
    void windowRows() {
        QFETCH(int, row);
        QFETCH(bool, item);
        QFETCH(int, height);
        QFETCH(QString, anchor);
        QCOMPARE(SettingsWindowRows::count(), 9);
        QCOMPARE(SettingsWindowRows::isItem(row), item);
        QCOMPARE(SettingsWindowRows::height(row), height);
        QCOMPARE(SettingsWindowRows::helpAnchor(row), anchor);
    }

    void modeAndDelayTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Builds the expected text from the same localisation key, so these rows check which key a
        // mode picks and not its wording.
        const auto cap = [](const char* key) { return Choices::capitalised(L(QString::fromLatin1(key))); };
        QTest::newRow("mode 0") << Choices::cardPlayModeText(0) << cap("cardPlayMode0");
        QTest::newRow("mode 2") << Choices::cardPlayModeText(2) << cap("cardPlayMode2");
        QTest::newRow("mode 3") << Choices::cardPlayModeText(3) << L("Error");
        QTest::newRow("never") << Choices::delayText(0.0f) << L("Never");
        QTest::newRow("0.1 as a float") << Choices::delayText(0.1f) << L("immediately");
        // Narrowing the double 0.1 gives the same float as 0.1f, so both rows must match.
        // Comparing the float with the double 0.1 directly would fail, because the two differ in
        // their last digits.
        QTest::newRow("0.1 as a double") << Choices::delayText(float(0.1)) << L("immediately");
        QTest::newRow("1 second") << Choices::delayText(1.0f) << QStringLiteral("After 1 second");
        QTest::newRow("2 seconds") << Choices::delayText(2.0f) << QStringLiteral("After 2 seconds");
        QTest::newRow("3 seconds") << Choices::delayText(3.0f) << QStringLiteral("After 3 seconds");
        // A delay between two choices is not rounded to a neighbour: 2.5 gives neither 2 nor 3
        // seconds, and 0.2 is not "immediately".
        QTest::newRow("2.5") << Choices::delayText(2.5f) << L("Error");
        QTest::newRow("0.2") << Choices::delayText(0.2f) << L("Error");
        // List position and seconds differ by one here: position 2 holds 1 second and position 3
        // holds 2 seconds.
        QTest::newRow("popover 1") << Choices::delayChoices().at(2).buttonText
                                   << QStringLiteral("After 1 second");
        QTest::newRow("popover 2") << Choices::delayChoices().at(3).buttonText
                                   << QStringLiteral("After 2 seconds");
    }
    void modeAndDelayTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
        // Two empty texts would pass the comparison above, so an empty result is refused
        // separately.
        QVERIFY(!text.isEmpty());
    }

    // Face sets and backs go round both ways; an unknown face text matches nothing.
    void cycles() {
        // faceIndex returns an optional that is dereferenced unchecked here, so both face texts
        // must be known ones. "fr" follows "us-4c", and stepping back from "fr" must return to it.
        QCOMPARE(Choices::faceSets().at(Choices::stepFace(*Choices::faceIndex("us-4c"), 1)).cardGame,
                 QStringLiteral("fr"));
        QCOMPARE(Choices::faceSets().at(Choices::stepFace(*Choices::faceIndex("fr"), -1)).cardGame,
                 QStringLiteral("us-4c"));
        QCOMPARE(Choices::faceIndex("fr_4c"), std::nullopt);
        QCOMPARE(Choices::stepFace(0, 1), 1);
        // Ten backs, 0 to 9: 9 + 1 wraps to 0 and 0 - 1 wraps to 9. In plain unsigned arithmetic 0
        // - 1 would give a huge number instead.
        QCOMPARE(Choices::stepBack(9, 1), quint64(0));
        QCOMPARE(Choices::stepBack(0, -1), quint64(9));
        QCOMPARE(Choices::stepBack(4, -1), quint64(3));
        QCOMPARE(Choices::backImage(9), QStringLiteral("classicback"));
        // Stepping wraps, but looking up an image does not: 10 is past the last back and gives an
        // empty name.
        QCOMPARE(Choices::backImage(10), QString());
    }

    // Each toggle tag writes its own field (and only it) and names what the table must hear. "Show
    // the total number of tricks" is on when results are not written against the contract.
    void gameToggles_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("10") << 10 << "confirmPlayedCards"
                            << "" << false;
        QTest::newRow("11") << 11 << "autoPlaySingleCard"
                            << "" << false;
        QTest::newRow("12") << 12 << "invertNS" << kSettingsInvertNSChanged << false;
        QTest::newRow("13") << 13 << "levFrenchDisplay"
                            << "" << true;
        QTest::newRow("14") << 14 << "displayBidsAdvices"
                            << "" << false;
        QTest::newRow("15") << 15 << "playerBlink"
                            << "" << false;
        QTest::newRow("16") << 16 << "alert"
                            << "" << false;
        QTest::newRow("17") << 17 << "displaySouthInLine" << kSettingsSouthDisplayChanged << false;
        // An empty field marks a tag that setToggle must reject, returning false and changing no
        // setting.
        QTest::newRow("unknown") << 18 << ""
                                 << "" << false;
    }
    void gameToggles() {
        QFETCH(int, tag);
        QFETCH(QString, field);
        QFETCH(QString, notification);
        QFETCH(bool, inverted);
        // Both values are tried because a field whose default already equals one of them would
        // pass even if nothing were written.
        for (const bool on : {true, false}) {
            PlayerSettings settings;
            const QJsonObject before = settings.toDictionary();
            // A marker that no row expects: setToggle must overwrite it even when there is nothing
            // to announce, or the comparison with the empty text fails.
            QString posted = QStringLiteral("unset");
            QCOMPARE(Choices::setToggle(settings, tag, on, &posted), !field.isEmpty());
            QCOMPARE(posted, notification);
            const QJsonObject after = settings.toDictionary();
            // A key that appears only after the write fails too, since its earlier value reads as
            // undefined.
            for (auto it = after.begin(); it != after.end(); ++it)
                if (it.key() != field)
                    QCOMPARE(it.value(), before.value(it.key()));
            if (!field.isEmpty()) {
                // The inequality flips the value for inverted rows: tag 13 switched on must store
                // false (true != true), while tag 10 switched on stores true. Reading back through
                // toggle() undoes the flip.
                QCOMPARE(after.value(field).toBool(), on != inverted);
                QCOMPARE(Choices::toggle(settings, tag), on);
            }
        }
    }

    // The switch pages: each tag writes its field of the settings text and nothing else.
    void switchToggles_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("field"); // "notifications.x" for the preferences
        QTest::newRow("sounds 0") << int(Page::sounds) << 0 << "playSounds";
        QTest::newRow("sounds 1") << int(Page::sounds) << 1 << "playMusic";
        QTest::newRow("sounds 2") << int(Page::sounds) << 2 << "playVoices";
        QTest::newRow("mails 1") << int(Page::mails) << 1 << "notifications.endOfPeriodReport";
        QTest::newRow("mails 2") << int(Page::mails) << 2 << "notifications.commercialEmails";
        QTest::newRow("push 4") << int(Page::push) << 4 << "notifications.pushTournament";
        QTest::newRow("privacy 0") << int(Page::privacy) << 0 << "notifications.receiveDuelsFromFriendsOnly";
        QTest::newRow("privacy 2") << int(Page::privacy) << 2 << "notifications.notifyResultsToFriends";
        // Tag 2 of the push page holds a text choice, so writing it as a switch must leave all
        // fields as they were.
        QTest::newRow("push 2 is a choice") << int(Page::push) << 2 << "";
    }
    void switchToggles() {
        QFETCH(int, page);
        QFETCH(int, tag);
        QFETCH(QString, field);
        // Lifts the nested preferences to the top level under dotted keys, so "pushTournament"
        // inside "notifications" becomes "notifications.pushTournament". Left nested, one changed
        // preference would make the whole "notifications" object differ. take() removes that
        // object so it is not compared as well.
        const auto flat = [](const PlayerSettings& s) {
            QJsonObject all = s.toDictionary();
            const QJsonObject notifs = all.take("notifications").toObject();
            for (auto it = notifs.begin(); it != notifs.end(); ++it)
                all.insert("notifications." + it.key(), it.value());
            return all;
        };
        for (const bool on : {true, false}) {
            PlayerSettings settings;
            const QJsonObject before = flat(settings);
            SwitchPageRows::setValue(settings, Page(page), tag, on);
            const QJsonObject after = flat(settings);
            for (auto it = after.begin(); it != after.end(); ++it)
                if (it.key() != field)
                    QCOMPARE(it.value(), before.value(it.key()));
            if (!field.isEmpty()) {
                QCOMPARE(after.value(field).toBool(), on);
                QCOMPARE(SwitchPageRows::value(settings, Page(page), tag), on);
            }
        }
    }

    void pushChoices_data() {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<QString>("shown");
        QTest::newRow("all") << "all" << L("Always");
        QTest::newRow("friends") << "friends" << L("friendsOnly");
        QTest::newRow("none") << "none" << L("Never");
        // Stored texts match by exact case, so "All" is as unknown as an absent value, and both
        // show the error text.
        QTest::newRow("other case") << "All" << L("Error");
        QTest::newRow("absent") << "-" << L("Error");
    }
    void pushChoices() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const std::optional<QString> value = stored == "-" ? std::nullopt : std::optional(stored);
        QCOMPARE(SwitchPageRows::choiceText(value), shown);
        PlayerSettings settings;
        settings.notifications()->setPushDuelRequests(value);
        // choice() hands back the stored value untouched, even "All" or none; only choiceText()
        // turns those into the error text.
        QCOMPARE(SwitchPageRows::choice(settings, 3), value);
        // Choosing must replace whatever was there, including an absent or unknown value.
        SwitchPageRows::setChoice(settings, 3, QStringLiteral("friends"));
        QCOMPARE(settings.toDictionary().value("notifications").toObject().value("pushDuelRequests"),
                 QJsonValue("friends"));
        // Tag 2 reads a different field: it still gives its default "all" after tag 3 was set to
        // "friends".
        QCOMPARE(SwitchPageRows::choice(settings, 2), std::optional<QString>(QStringLiteral("all")));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
