/*
 * Checks how chatrooms and server language codes become two lists, one of rooms to open and one of
 * languages to add, plus the flags that go with them. The helpers build rooms from short strings
 * and turn the resulting items back into strings, so a row states input and expected output as
 * plain text. Table tests take their rows from the slot with the same name plus _data. The last
 * test reads preferences through UserDefaults and switches to a temporary store first.
 */
#include "live/LiveDisplaySettings.h"
#include "live/LiveLanguages.h"
#include "platform/UserDefaults.h"

#include <QtTest>

using namespace qv;

namespace {

// Each row reads "language:id", while the QVTVChat constructor takes the id first, hence value(1)
// before value(0). value() gives an empty string for a missing part, so "en" makes a room with the
// language en and an empty id.
QList<QVTVChatPtr> rooms(const QStringList& rows) {
    QList<QVTVChatPtr> out;
    for (const QString& row : rows) {
        const QStringList parts = row.split(QLatin1Char(':'));
        out << std::make_shared<QVTVChat>(parts.value(1), parts.value(0));
    }
    return out;
}

// Names from a small table; "xx" has none.
std::optional<QString> name(const QString& code) {
    static const QHash<QString, QString> names{
        {"en", "english"}, {"fr", "french"}, {"de", "german"}, {"zh-Hant", "chinese - traditional"}};
    // contains() is asked first because value() alone would give an empty string for an unknown
    // code, and that would be a present name rather than no name.
    return names.contains(code) ? std::optional(names.value(code)) : std::nullopt;
}

// Joining title and room id as "French=R1" lets one list comparison check the order, the title and
// the room behind each item.
QStringList titles(const LiveLanguages& lists) {
    QStringList out;
    for (const auto& item : lists.rooms)
        out << item.title + QLatin1Char('=') + item.room->chatroomID().value_or(QString());
    return out;
}

QStringList additions(const LiveLanguages& lists) {
    QStringList out;
    for (const auto& item : lists.additions)
        out << item.title + QLatin1Char('=') + item.code;
    return out;
}

} // namespace

class TestLiveLanguages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lists_data() {
        QTest::addColumn<QStringList>("chatrooms");
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<bool>("canComment");
        QTest::addColumn<QStringList>("roomItems");
        QTest::addColumn<QStringList>("addItems");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<bool>("addItem");
        QTest::addColumn<bool>("enabled");

        // Room items follow the order of the chatrooms, not of the server list. Of en, de and fr
        // only de has no room, so it alone is left to add.
        QTest::newRow("room order, commentator")
            << QStringList{"fr:R1", "en:R2"} << QStringList{"en", "de", "fr"} << true
            << QStringList{"French=R1", "English=R2"} << QStringList{"German=de"} << QStringList{"de"} << true
            << true;
        // The unnamed room takes no item, and the next item still opens its own room.
        QTest::newRow("unnamed language skipped")
            << QStringList{"xx:R1", "en:R2"} << QStringList{"xx", "de", "en"} << true
            << QStringList{"English=R2"} << QStringList{"German=de"} << QStringList{"xx", "de"} << true
            << true;
        QTest::newRow("script of a chinese code")
            << QStringList{"zh-Hant:R9"} << QStringList{} << false << QStringList{"Chinese - Traditional=R9"}
            << QStringList{} << QStringList{} << false << true;
        QTest::newRow("no room, commentator")
            << QStringList{} << QStringList{"en"} << true << QStringList{} << QStringList{"English=en"}
            << QStringList{"en"} << true << true;
        // Same lists as the row above, but a reader can't add a language: addItem is false, and
        // with no room to open either, the button is disabled.
        QTest::newRow("no room, reader") << QStringList{} << QStringList{"en"} << false << QStringList{}
                                         << QStringList{"English=en"} << QStringList{"en"} << false << false;
        // Commenting is allowed, yet addItem is false because no server language remains without a
        // room.
        QTest::newRow("every server language has a room")
            << QStringList{"en:R1", "fr:R2"} << QStringList{"fr", "en"} << true
            << QStringList{"English=R1", "French=R2"} << QStringList{} << QStringList{} << false << true;
        QTest::newRow("rooms without id or language are left out")
            << QStringList{"en", ":R2", "fr:R3"} << QStringList{} << false << QStringList{"French=R3"}
            << QStringList{} << QStringList{} << false << true;
    }
    void lists() {
        QFETCH(QStringList, chatrooms);
        QFETCH(QStringList, server);
        QFETCH(bool, canComment);
        QList<QVTVChatPtr> held = rooms(chatrooms);
        // "en" gives a room without an id, ":R2" one without a language.
        for (const QVTVChatPtr& room : held) {
            // An empty string would still count as a present id or language, so it becomes
            // nullopt. The rooms are shared pointers, so the change reaches the objects in held
            // that build() is given.
            if (room->chatroomID() && room->chatroomID()->isEmpty())
                room->setChatroomID(std::nullopt);
            if (room->lng() && room->lng()->isEmpty())
                room->setLng(std::nullopt);
        }
        // The table lookup takes the place of ICU names, which keeps the titles independent of the
        // locale. It gives lower-case names, so the capitals in the expected titles come from
        // build().
        const LiveLanguages lists = LiveLanguages::build(held, server, canComment, &name);
        QTEST(titles(lists), "roomItems");
        QTEST(additions(lists), "addItems");
        QTEST(lists.langAvailable, "available");
        QTEST(lists.addItem, "addItem");
        QTEST(lists.buttonEnabled(), "enabled");
    }

    void roomForLanguage_data() {
        QTest::addColumn<QStringList>("chatrooms");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("room");
        QTest::newRow("the later of two") << QStringList{"fr:R1", "en:R2", "fr:R3"} << "fr"
                                          << "R3";
        QTest::newRow("none in the language") << QStringList{"en:R2"} << "fr"
                                              << "";
        QTest::newRow("exact text only") << QStringList{"fr-CA:R1"} << "fr"
                                         << "";
        QTest::newRow("no language code") << QStringList{"fr:R1"} << ""
                                          << "";
    }
    void roomForLanguage() {
        QFETCH(QStringList, chatrooms);
        QFETCH(QString, code);
        // An empty code column means no language code at all and is passed as nullopt.
        const QVTVChatPtr room = LiveLanguages::roomForLanguage(
            rooms(chatrooms), code.isEmpty() ? std::nullopt : std::optional(code));
        QTEST(room ? room->chatroomID().value_or(QString()) : QString(), "room");
    }

    // ICU names in the user's language.
    void names_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("french in english") << "fr" << QByteArray("en_US") << "French";
        // The name keeps the lower case that French uses; languageName() doesn't capitalize it.
        QTest::newRow("german in french") << "de" << QByteArray("fr_FR") << "allemand";
        QTest::newRow("unknown code") << "xx" << QByteArray("en_US") << "";
        QTest::newRow("empty code") << "" << QByteArray("en_US") << "";
    }
    void names() {
        QFETCH(QString, code);
        QFETCH(QByteArray, locale);
        QTEST(LiveLanguages::languageName(code, locale).value_or(QString()), "name");
    }
    void chineseScripts() {
        const std::optional<QString> plain = LiveLanguages::plainLanguageName("zh-Hant", "en_US");
        const std::optional<QString> named = LiveLanguages::languageName("zh-Hant", "en_US");
        QCOMPARE(plain.value_or(QString()), QStringLiteral("Chinese"));
        // Only the prefix is compared, because the wording of the script comes from ICU data. The
        // size check then proves that some text follows the dash.
        QVERIFY(named && named->startsWith(QStringLiteral("Chinese - ")));
        QVERIFY(named->size() > QStringLiteral("Chinese - ").size());
        QVERIFY(*LiveLanguages::languageName("zh-Hans", "en_US") != *named);
        // A script without a name leaves the language alone.
        QCOMPARE(LiveLanguages::languageName("zh-Qqqq", "en_US").value_or(QString()),
                 QStringLiteral("Chinese"));
    }
    void languageCodeAndCapitals() {
        QCOMPARE(LiveLanguages::languageCode("fr_FR").value_or(QString()), QStringLiteral("fr"));
        QCOMPARE(LiveLanguages::languageCode("de").value_or(QString()), QStringLiteral("de"));
        QVERIFY(!LiveLanguages::languageCode("C"));
        QCOMPARE(LiveLanguages::capitalized(QStringLiteral("chinese - traditional")),
                 QStringLiteral("Chinese - Traditional"));
        // Letters after the first of a word are lowered too.
        QCOMPARE(LiveLanguages::capitalized(QStringLiteral("sUISSE allemand")),
                 QStringLiteral("Suisse Allemand"));
    }

    void displaySettings_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("cards");
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("cards") << QVariant(QStringLiteral("cards")) << true;
        // The stored text must match exactly, so a capital letter is enough to miss the cards
        // type.
        QTest::newRow("capital Cards") << QVariant(QStringLiteral("Cards")) << false;
        QTest::newRow("a number") << QVariant(1) << false;
        QTest::newRow("diagram") << QVariant(QStringLiteral("diagram")) << false;
    }
    void displaySettings() {
        QFETCH(QVariant, stored);
        // Must come before the first read or write. Each row expects displayPlayedCards() to start
        // false although the row before it has set it to true, so the temporary store has to start
        // empty each time.
        UserDefaults::useTemporaryStore();
        if (stored.isValid())
            UserDefaults::standard().setObject(qvtvDisplayTypeKey, stored);
        QTEST(LiveDisplaySettings::displayType() == QVXTVLiveDisplayType::cards, "cards");
        QVERIFY(!LiveDisplaySettings::displayPlayedCards());
        LiveDisplaySettings::setDisplayPlayedCards(true);
        QVERIFY(LiveDisplaySettings::displayPlayedCards());
    }
};

QTEST_GUILESS_MAIN(TestLiveLanguages)
#include "tst_livelanguages.moc"
