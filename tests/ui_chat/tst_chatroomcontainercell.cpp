/*
 * Checks what one row of the room list shows for a given room: title and its colour, badge, last
 * message, date and the spacing before the date. Qt Test calls the fill test once for each row of
 * its data function, each time with a fresh cell that has already shown another room.
 */
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/shell/QVXChatRoomContainerCell.h"

#include <QLabel>
#include <QLocale>
#include <QtTest>

using namespace qv;

namespace {

// A fixed "now" handed to the cell, so the choice between time and date doesn't depend on when the
// test runs.
const QDateTime kNow(QDate(2026, 3, 2), QTime(16, 0));

// Without a date the room gets no last message at all, which is the "no message" case.
ChatRoomPtr roomWith(qint64 unread, bool available, std::optional<QDateTime> messageDate) {
    auto room = std::make_shared<ChatRoom>();
    room->setID(QStringLiteral("r"));
    room->setNameTemplate(QStringLiteral("deal_comment:3"));
    room->setNbUnreadMessages(unread);
    room->setAvailable(available);
    if (messageDate) {
        auto m = std::make_shared<ChatMessage>();
        m->setBody(QStringLiteral("A club lead beats it"));
        m->setDate(messageDate);
        room->setLastMessage(m);
    }
    return room;
}

} // namespace

class TestChatRoomContainerCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fill_data() {
        QTest::addColumn<ChatRoomPtr>("room");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("spacing");
        // Expected texts are formatted with the default locale instead of being written out, so
        // they don't tie the test to one machine's settings.
        const QLocale locale;
        const QDateTime today(kNow.date(), QTime(14, 5));
        const QDateTime yesterday = today.addDays(-1);
        // 12 is above the badge's maximum and becomes "9+". 14:05 falls on the same day as kNow,
        // so the time is shown.
        QTest::newRow("12 unread, today")
            << roomWith(12, true, today) << "9+"
            << "A club lead beats it" << locale.toString(today.time(), QLocale::ShortFormat) << 5;
        QTest::newRow("yesterday") << roomWith(1, true, yesterday) << "1"
                                   << "A club lead beats it"
                                   << locale.toString(yesterday.date(), QLocale::ShortFormat) << 5;
        // The room does have a message from today, yet a closed row shows neither text nor date
        // and drops the spacing to 0.
        QTest::newRow("closed") << roomWith(0, false, today) << ""
                                << ""
                                << "" << 0;
        QTest::newRow("no message") << roomWith(0, true, std::nullopt) << ""
                                    << ""
                                    << "" << 0;
    }
    void fill() {
        QFETCH(ChatRoomPtr, room);
        QVXChatRoomContainerCell cell;
        // A row showing another room first: nothing of it stays.
        cell.fillWithChatroom(roomWith(3, true, kNow), kNow);
        cell.fillWithChatroom(room, kNow);
        QCOMPARE(cell.titleLabel()->text(), *room->displayName());
        // A number of 0 is mapped to an empty string here, standing for a row without a badge.
        QTEST(cell.badge()->number()
                  ? QVXBadgeView::textForNumber(cell.badge()->number(), QVXChatRoomContainerCell::kBadgeMax)
                  : QString(),
              "badge");
        QTEST(cell.lastMessageLabel()->text(), "message");
        QTEST(cell.date()->text(), "date");
        QTEST(cell.dateLeading(), "spacing");
        // Compares two booleans, so it fails both when a closed room isn't grey and when an open
        // one is.
        QCOMPARE(cell.titleLabel()->palette().color(QPalette::WindowText) == QVColors::outlineGrey(),
                 !room->available());
    }
};

QTEST_MAIN(TestChatRoomContainerCell)
#include "tst_chatroomcontainercell.moc"
