/*
 * Checks the rules behind a chat's options screen: which rows a room shows, their text keys, the
 * header height and icon, the valid length of a name, and the counts and grid of the participant
 * editor. Functions ending in _data fill a table, and QTest runs the function of the same name
 * once per table row. Each run builds its own room and passes it to the rules, so no state carries
 * over between rows.
 */
#include "chat/ChatOptionsRules.h"
#include "chat/ChatRoomPicture.h"
#include "platform/Localization.h"

#include <QtTest>

using namespace qv;
using OptionsRules = ChatOptionsRules;
using Row = OptionsRules::Row;
using Type = ChatRoom::ChatRoomType;

Q_DECLARE_METATYPE(QList<qv::ChatOptionsRules::Row>)

class TestChatOptionsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The isAdmin column is both a result and an input: it is the expected answer of isAdmin(),
    // then the value handed on to rows() and to the picture.
    void rows_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("creation");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QList<Row>>("rows");
        QTest::addColumn<QString>("icon"); // the header's picture of a room without one
        // The administrators list stays empty here, so creation alone has to make the user an
        // administrator.
        QTest::newRow("creation") << int(Type::group) << false << true << true
                                  << QList<Row>{Row::headerEdition, Row::numParticipantsSeparator}
                                  << "icon-photo-big";
        QTest::newRow("group administrator")
            << int(Type::group) << true << false << true << QList<Row>{Row::headerEdition,
                                                                       Row::add,
                                                                       Row::remove,
                                                                       Row::admin,
                                                                       Row::notifs,
                                                                       Row::leave,
                                                                       Row::numParticipantsSeparator}
            << "icon-photo-big";
        QTest::newRow("group member")
            << int(Type::group) << false << false << false
            << QList<Row>{Row::header, Row::notifs, Row::leave, Row::numParticipantsSeparator}
            << "icon-group2";
        // User 7 is in the administrators list, yet isAdmin is expected to be false: a team room
        // gives no editing rows, and no leave row either.
        QTest::newRow("team, even its administrator")
            << int(Type::team) << true << false << false
            << QList<Row>{Row::header, Row::notifs, Row::numParticipantsSeparator} << "icon-par-equipe";
        QTest::newRow("private") << int(Type::single) << false << false << false
                                 << QList<Row>{Row::header, Row::notifs, Row::leave,
                                               Row::numParticipantsSeparator}
                                 << "";
    }
    void rows() {
        QFETCH(int, type);
        QFETCH(bool, administrator);
        QFETCH(bool, creation);
        QFETCH(bool, isAdmin);
        QFETCH(QList<Row>, rows);
        QFETCH(QString, icon);
        ChatRoom room;
        // The enum travels as an int, which QTest can store without a further type declaration.
        room.setType(Type(type));
        // 7 is the user id asked about below; without this call nobody is listed.
        if (administrator)
            room.setAdministrators({7});
        QCOMPARE(OptionsRules::isAdmin(room, 7, creation), isAdmin);
        QCOMPARE(OptionsRules::rows(room, isAdmin, creation), rows);
        // The first row decides the height: 180 for headerEdition, 150 for header. Every list in
        // the table has a first element, which first() requires.
        QCOMPARE(OptionsRules::height(rows.first()), isAdmin ? 180.0 : 150.0);
        QCOMPARE(ChatRoomPicture::of(room, isAdmin).iconName(), icon);
    }

    void rowTexts() {
        ChatRoom room;
        // The key names what a tap would do, not the present state: a room that is not muted
        // offers to disable notifications.
        QCOMPARE(OptionsRules::textKey(Row::notifs, room), QStringLiteral("disableNotifications"));
        room.setMuted(true);
        QCOMPARE(OptionsRules::textKey(Row::notifs, room), QStringLiteral("enableNotifications"));
        QCOMPARE(OptionsRules::textKey(Row::leave, room), QStringLiteral("leaveChat"));
        QVERIFY(OptionsRules::textKey(Row::header, room).isEmpty());
        // The key is chosen from the number, then LF puts the number into its text. Zero takes the
        // plural form, and only 1 the singular.
        QCOMPARE(LF(OptionsRules::countKey(0), qint64(0)), QStringLiteral("0 participants"));
        QCOMPARE(LF(OptionsRules::countKey(1), qint64(1)), QStringLiteral("1 participant"));
        QCOMPARE(LF(OptionsRules::countKey(2), qint64(2)), QStringLiteral("2 participants"));
    }

    // Both sides of each limit: 1 and 64 characters pass, 0 and 65 do not.
    void names_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("valid");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("64") << 64 << true;
        QTest::newRow("65") << 65 << false;
    }
    void names() {
        QFETCH(int, length);
        QFETCH(bool, valid);
        QCOMPARE(OptionsRules::isValidName(QString(length, QLatin1Char('n'))), valid);
    }

    void groupCounts_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("people");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gridHeight");
        QTest::addColumn<bool>("confirm");
        const int create = int(OptionsRules::EditMode::create);
        const int administrator = int(OptionsRules::EditMode::administrator);
        QTest::newRow("1") << create << 1 << "1 participant" << 70 << false;
        QTest::newRow("2") << int(OptionsRules::EditMode::edit) << 2 << "2 participants" << 70 << true;
        QTest::newRow("7") << create << 7 << "7 participants" << 70 << true;
        // The eighth person starts a second line of the grid: 7 people fit in 70, 8 need 140. An
        // empty grid still keeps one line of 70.
        QTest::newRow("8") << create << 8 << "8 participants" << 140 << true;
        QTest::newRow("no administrator") << administrator << 0 << "0 administrators" << 70 << false;
        QTest::newRow("1 administrator") << administrator << 1 << "1 administrator" << 70 << false;
        // Confirming depends on the count alone, not on the mode: 0 and 1 are refused, 2 and more
        // accepted.
        QTest::newRow("5 administrators") << administrator << 5 << "5 administrators" << 70 << true;
    }
    void groupCounts() {
        QFETCH(int, mode);
        QFETCH(int, people);
        QFETCH(QString, text);
        QFETCH(int, gridHeight);
        QFETCH(bool, confirm);
        QCOMPARE(LF(OptionsRules::editCountKey(OptionsRules::EditMode(mode), people), qint64(people)), text);
        QCOMPARE(OptionsRules::gridHeight(people), gridHeight);
        QCOMPARE(OptionsRules::canConfirm(people), confirm);
    }
};

QTEST_GUILESS_MAIN(TestChatOptionsRules)
#include "tst_chatoptionsrules.moc"
