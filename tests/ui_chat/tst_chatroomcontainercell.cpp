/*
 * Fills chat list cells with rooms built by hand, without a server or a session, and checks first
 * their texts and then their layout. Each test runs once per row of its _data function, and the
 * present moment is passed in as a constant, so today and yesterday mean the same on any date. The
 * layout test takes its height from the same rules object it puts to the test, and needs the cell
 * shown before positions can be read.
 */
#include "chat/ChatBubbleSizes.h"
#include "chat/ChatRoomContainerRules.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXChatRoomContainerCell.h"
#include "ui/shell/QVXChatRoomContainerViewController.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QtTest>

#include <cmath>

using namespace qv;

namespace {

// Fixed at four in the afternoon, so the messages of 14:05 and 13:00 on the same date lie in the
// past.
const QDateTime kNow(QDate(2026, 3, 2), QTime(16, 0));

// The date decides whether there is a message at all: without one the room has no last message and
// the body is ignored, rather than getting an undated message.
ChatRoomPtr roomWith(qint64 unread, bool available, std::optional<QDateTime> messageDate,
                     const QString& nameTemplate = QStringLiteral("deal_comment:3"),
                     const QString& body = QStringLiteral("A club lead beats it")) {
    auto room = std::make_shared<ChatRoom>();
    room->setID(QStringLiteral("r"));
    room->setNameTemplate(nameTemplate);
    room->setNbUnreadMessages(unread);
    room->setAvailable(available);
    if (messageDate) {
        auto m = std::make_shared<ChatMessage>();
        m->setBody(body);
        m->setDate(messageDate);
        room->setLastMessage(m);
    }
    return room;
}

} // namespace

class TestChatRoomContainerCell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Figures and times as the C locale writes them, whatever the machine's.
    void initTestCase() {
        // The font goes in once, before a cell is built, because narrowestList measures texts in
        // pixels.
        UIDefs::installApplicationFont();
        QLocale::setDefault(QLocale::c());
    }
    // The default locale is global to the process, so it is put back at the end.
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // The column names are looked up as strings by QFETCH and QTEST in fill, so the two functions
    // must be changed together.
    void fill_data() {
        QTest::addColumn<ChatRoomPtr>("room");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("spacing");
        // Takes the default set in initTestCase, so the expected date below is written in the C
        // locale too.
        const QLocale locale;
        // The 33 seconds are there to be noticed: a format that kept them would give 14:05:33
        // instead of 14:05.
        const QDateTime today(kNow.date(), QTime(14, 5, 33));
        const QDateTime yesterday = today.addDays(-1);
        // The short time style: hours and minutes, without the seconds of the C locale's form.
        QTest::newRow("12 unread, today") << roomWith(12, true, today) << "9+"
                                          << "A club lead beats it"
                                          << "14:05" << 5;
        // A day back, the cell shows the date in place of the time.
        QTest::newRow("yesterday") << roomWith(1, true, yesterday) << "1"
                                   << "A club lead beats it"
                                   << locale.toString(yesterday.date(), QLocale::ShortFormat) << 5;
        // This room does have a message of today. Being closed is what empties the message and the
        // date and takes the spacing to 0.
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
        // A number of zero is read as an empty badge. Others go through the badge's own
        // shortening, so 12 is compared as 9+.
        QTEST(cell.badge()->number()
                  ? QVXBadgeView::textForNumber(cell.badge()->number(), QVXChatRoomContainerCell::kBadgeMax)
                  : QString(),
              "badge");
        QTEST(cell.lastMessageLabel()->text(), "message");
        QTEST(cell.date()->text(), "date");
        QTEST(cell.dateLeading(), "spacing");
        // Compares two truth values, so it fails both for a closed room that is not grey and for
        // an open one that is.
        QCOMPARE(cell.titleLabel()->palette().color(QPalette::WindowText) == QVColors::outlineGrey(),
                 !room->available());
    }

    // In the list at its narrowest, beside the menu of an 800 x 600 window, a tournament room's
    // name reads whole beside its badge, and the time and the message share the next lines
    // without overlapping it or each other, within the row's height.
    void narrowestList_data() {
        QTest::addColumn<ChatRoomPtr>("room");
        const QDateTime today(kNow.date(), QTime(13, 0, 53));
        QTest::newRow("general, today") << roomWith(3, true, today, QStringLiteral("general"));
        QTest::newRow("deal 12, today")
            << roomWith(2, true, today, QStringLiteral("deal_comment:12"),
                        QStringLiteral("Comments on deal 12 are open to the players who finished it."));
        // Here the date line holds a date instead of a time, which needs its own room.
        QTest::newRow("deal 12, yesterday")
            << roomWith(1, true, today.addDays(-1), QStringLiteral("deal_comment:12"));
    }
    void narrowestList() {
        QFETCH(ChatRoomPtr, room);
        const int width = QVXChatRoomContainerViewController::kMinListWidth;
        QVXChatRoomContainerCell cell;
        cell.fillWithChatroom(room, kNow);
        // The text is measured against the list width less what the date takes beside the message,
        // so the height allows for the lines lost to the date.
        const qreal height = ChatRoomContainerRules::rowHeight(
            *room, width - QVXChatRoomContainerCell::dateRoomBesideMessage(*room, kNow),
            UIDefs::fontOfSize(16), &ChatBubbleSizes::measureText);
        // Rounded up, since a height of 71.2 cut to 71 could clip the last line. The size is fixed
        // before showing, so the positions read later belong to it.
        cell.setFixedSize(width, int(std::ceil(height)));
        cell.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cell));
        QLabel* title = cell.titleLabel();
        // Reads the text as displayed after any shortening. Equality with the full name means
        // nothing was cut.
        QCOMPARE(ElidedLabel::shownIn(title), *room->displayName());
        QVERIFY(!cell.date()->text().isEmpty());
        QVERIFY(QFontMetrics(cell.date()->font()).horizontalAdvance(cell.date()->text()) <=
                cell.date()->width());
        const QRect badge(cell.badge()->geometry());
        // QRect's right() is the last pixel inside, so a title from 10 with a width of 90 ends at
        // 99 and may touch a badge starting at 100.
        QVERIFY(title->geometry().right() < badge.left());
        QVERIFY(!cell.date()->geometry().intersects(title->geometry()));
        QVERIFY(!cell.date()->geometry().intersects(badge));
        QVERIFY(cell.rect().contains(cell.date()->geometry()));
        // A message longer than the row's rule allows ends its last whole line in an ellipsis.
        QLabel* message = cell.lastMessageLabel();
        const QString body = *room->lastMessage()->body();
        // The shown text is either the whole body or a beginning of it: with the ellipsis chopped
        // off, the rest must match the start of the body.
        QVERIFY(message->text() == body ||
                (message->text().endsWith(QChar(0x2026)) && body.startsWith(message->text().chopped(1))));
        // A hidden message takes no space, so its position is checked only when it is shown.
        if (message->isVisible()) {
            QVERIFY(!message->geometry().intersects(cell.date()->geometry()));
            // Uses the height the wrapped text needs, not the label's own, so a label squeezed
            // smaller than its text is caught too.
            QVERIFY2(message->y() + message->heightForWidth(message->width()) <= cell.height(),
                     qPrintable(QStringLiteral("%1 high in %2")
                                    .arg(message->heightForWidth(message->width()))
                                    .arg(cell.height())));
        }
    }
};

QTEST_MAIN(TestChatRoomContainerCell)
#include "tst_chatroomcontainercell.moc"
