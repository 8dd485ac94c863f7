/*
 * Checks how a chat room's messages become screen rows, and how tall and how decorated each row
 * is. Messages are built in memory with offsets in milliseconds from one fixed start, grouped by
 * ChatListBuilder into sections and then flattened into rows, and ChatRoomRows is asked about a
 * row by its index in that list. Row 0 is a date row, so message indexes start at 1. Text
 * measuring is a callback that logs its calls in m_widths and m_fonts; tests clear these lists
 * before the call whose log they read.
 */
#include "chat/ChatListBuilder.h"
#include "chat/ChatRoomRows.h"

#include <QtTest>

using namespace qv;

namespace {

constexpr qint64 kMyID = 1;
const QDateTime kStart(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());

// Without an author the message keeps none at all, which is how notices are made here. Messages
// start out read, so bold text appears only where a test turns that off.
ChatMessagePtr rowMessage(const QString& id, const QString& type, std::optional<qint64> author,
                          std::optional<QString> body = QStringLiteral("hello"), qint64 ms = 0) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(id);
    m->setType(type);
    m->setBody(body);
    m->setRead(true);
    m->setDate(kStart.addMSecs(ms));
    if (author) {
        QVPlayerLightPtr p = QVPlayerLight::create();
        p->setPlayerID(*author);
        m->setAuthor(p);
    }
    return m;
}

// Rows as the screen builds them: one run, its date row first.
QList<ChatRow> rowsOf(const QList<ChatMessagePtr>& messages) {
    return ChatListBuilder::buildRows(
        ChatListBuilder::buildSections(messages, ChatListBuilder::kRoomGapSeconds));
}

const QString P = ChatMessage::kTypePlayer;

} // namespace

class TestChatRoomRows : public QObject {
    Q_OBJECT

    // Texts are one 18-point line when short, 100 points tall when long; widths are recorded.
    QList<qreal> m_widths;
    QList<QFont> m_fonts;
    // Fonts go in as plain, bold, italic, and otherFonts tells them apart by their flags. The
    // callback returns the offered width unchanged, so only the length of the text decides the
    // height: up to 20 characters give 18, more give 100. It captures this, so the returned object
    // must not outlive the test object.
    ChatRoomRows rules(qreal width = 600) {
        QFont bold;
        bold.setBold(true);
        QFont italic;
        italic.setItalic(true);
        return ChatRoomRows(width, {QFont(), bold, italic},
                            [this](const QString& text, const QFont& font, qreal w) {
                                m_widths << w;
                                m_fonts << font;
                                return QSizeF(w, text.size() > 20 ? 100 : 18);
                            });
    }

private Q_SLOTS:
    void sections_data() {
        QTest::addColumn<QList<qint64>>("offsetsMs");
        QTest::addColumn<int>("sections");
        // The three messages span 100 s yet stay in one section: the gap counts between
        // neighbours, not from the first message.
        QTest::newRow("50 s gaps") << QList<qint64>{0, 50000, 100000} << 1;
        // Half a second over the minute splits, while exactly 60 s below does not, so the limit is
        // inclusive and fractions of a second must not be cut off before comparing.
        QTest::newRow("60.5 s gap") << QList<qint64>{0, 60500} << 2;
        QTest::newRow("60 s gap") << QList<qint64>{0, 60000} << 1;
    }
    void sections() {
        QFETCH(QList<qint64>, offsetsMs);
        QFETCH(int, sections);
        QList<ChatMessagePtr> list;
        for (qint64 ms : offsetsMs)
            list << rowMessage(QString::number(ms), P, 2, QStringLiteral("x"), ms);
        const auto built = ChatListBuilder::buildSections(list, ChatListBuilder::kRoomGapSeconds);
        QCOMPARE(built.size(), sections);
        // A section carries the date of its first message.
        QCOMPARE(*built.first()->date(), kStart);
    }

    void continuation_data() {
        QTest::addColumn<QList<ChatMessagePtr>>("messages");
        QTest::addColumn<QList<bool>>("flags"); // per message row, in order
        QTest::newRow("same author") << QList<ChatMessagePtr>{rowMessage("a", P, 2),
                                                              rowMessage("b", P, 2, "x", 1)}
                                     << QList<bool>{false, true};
        // 90 s apart, so a date row stands between the two messages and breaks the run although
        // the author is the same.
        QTest::newRow("after a section")
            << QList<ChatMessagePtr>{rowMessage("a", P, 2), rowMessage("b", P, 2, "x", 90000)}
            << QList<bool>{false, false};
        QTest::newRow("after a comment")
            << QList<ChatMessagePtr>{rowMessage("a", ChatMessage::kTypeComment, 2),
                                     rowMessage("b", P, 2, "x", 1)}
            << QList<bool>{false, false};
        QTest::newRow("other author")
            << QList<ChatMessagePtr>{rowMessage("a", P, 3), rowMessage("b", P, 2, "x", 1)}
            << QList<bool>{false, false};
        QTest::newRow("no author") << QList<ChatMessagePtr>{rowMessage("a", P, 2),
                                                            rowMessage("b", P, std::nullopt, "x", 1)}
                                   << QList<bool>{false, false};
        // A moderated message still counts as one of its author's messages, unlike the comment
        // above, which ends the run.
        QTest::newRow("moderated goes on")
            << QList<ChatMessagePtr>{rowMessage("a", ChatMessage::kTypeModerated, 2),
                                     rowMessage("b", P, 2, "x", 1)}
            << QList<bool>{false, true};
    }
    void continuation() {
        QFETCH(QList<ChatMessagePtr>, messages);
        QFETCH(QList<bool>, flags);
        const QList<ChatRow> rows = rowsOf(messages);
        QList<bool> got;
        // Date rows give no message and are skipped, so the flags line up with the messages and
        // not with the row indexes.
        for (qsizetype r = 0; r < rows.size(); ++r)
            if (ChatListBuilder::message(rows.at(r)))
                got << ChatRoomRows::isContinuation(rows, r);
        QCOMPARE(got, flags);
    }

    void heights() {
        // Section row, then: short system, long live, other with game, other without, own without body,
        // a continuing other with a game (no 79 floor).
        auto other = rowMessage("o1", P, 2, QStringLiteral("hi"), 3);
        // The game on a message that starts a run brings in the floor of 79; text and margins
        // alone would give 18 + 10 + 27 = 55.
        other->setGameID(QStringLiteral("g1"));
        auto continuing = rowMessage("o2", P, 2, QStringLiteral("hi"), 4);
        continuing->setGameID(QStringLiteral("g2"));
        const QList<ChatRow> rows =
            rowsOf({rowMessage("s", ChatMessage::kTypeSystem, std::nullopt, QStringLiteral("short"), 0),
                    rowMessage("l", ChatMessage::kTypeLive, std::nullopt, QString(40, QLatin1Char('x')), 1),
                    rowMessage("me", P, kMyID, std::nullopt, 2), other, continuing,
                    rowMessage("o3", P, 3, QStringLiteral("hi"), 5)});
        ChatRoomRows r = rules(600);
        // Row 0 is the date row; the messages follow as 1 to 6 in the order listed above.
        QCOMPARE(r.rowHeight(rows, 0, kMyID), 20.0);
        QCOMPARE(r.rowHeight(rows, 1, kMyID), 37.0); // 18 + 15 below the floor
        m_widths.clear();
        // A 40-character text measures 100, plus the margin of 15; the floor of 37 no longer
        // matters.
        QCOMPARE(r.rowHeight(rows, 2, kMyID), 115.0);
        QCOMPARE(m_widths, QList<qreal>{600 - 5 - 37 - 2});
        // An own message without a body keeps just the margin of 15 and is not raised to the
        // notices' floor of 37.
        QCOMPARE(r.rowHeight(rows, 3, kMyID), 15.0);
        QCOMPARE(r.rowHeight(rows, 4, kMyID), 79.0);
        // Same author as the row above, so 5 is added in place of the 27 that row 6 gets for a new
        // author: 33 against 55.
        QCOMPARE(r.rowHeight(rows, 5, kMyID), 18.0 + 10 + 5);
        QCOMPARE(r.rowHeight(rows, 6, kMyID), 18.0 + 10 + 27);
        // An index past the end yields zero height instead of reading outside the list.
        QCOMPARE(r.rowHeight(rows, 99, kMyID), 0.0);
        // A system notice is measured 70 points narrower than a live one.
        auto longSystem =
            rowMessage("s2", ChatMessage::kTypeSystem, std::nullopt, QString(40, QLatin1Char('x')));
        m_widths.clear();
        r.rowHeight(rowsOf({longSystem}), 1, kMyID);
        QCOMPARE(m_widths, QList<qreal>{600 - 75 - 37 - 2});
    }

    void otherFonts_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("read") << P << true << false << false;
        QTest::newRow("unread") << P << false << true << false;
        QTest::newRow("moderated read") << ChatMessage::kTypeModerated << true << false << true;
        // Unread wins over moderated: the text turns bold and loses the italics.
        QTest::newRow("moderated unread") << ChatMessage::kTypeModerated << false << true << false;
    }
    void otherFonts() {
        QFETCH(QString, type);
        QFETCH(bool, read);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        auto m = rowMessage("o", type, 2);
        m->setRead(read);
        m_fonts.clear();
        m_widths.clear();
        // One call must measure exactly once, with 600 - 50 - 75 - 2 = 473 points to fill.
        rules(600).otherTextSize(*m);
        QCOMPARE(m_fonts.size(), 1);
        QCOMPARE(m_fonts.first().bold(), bold);
        QCOMPARE(m_fonts.first().italic(), italic);
        QCOMPARE(m_widths.first(), 600.0 - 50 - 75 - 2);
    }

    void buttons_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("game");
        QTest::addColumn<bool>("continuation");
        QTest::addColumn<bool>("showTrash");
        QTest::addColumn<bool>("trash");
        QTest::addColumn<bool>("loupe");
        QTest::newRow("trash on") << P << false << false << true << true << false;
        QTest::newRow("trash off") << P << false << false << false << false << false;
        QTest::newRow("moderated, trash on")
            << ChatMessage::kTypeModerated << false << false << true << false << false;
        QTest::newRow("game") << P << true << false << false << false << true;
        // A continuing row loses the loupe, just as it loses the floor of 79 in heights().
        QTest::newRow("game, continuing") << P << true << true << false << false << false;
    }
    void buttons() {
        QFETCH(QString, type);
        QFETCH(bool, game);
        QFETCH(bool, continuation);
        QFETCH(bool, showTrash);
        auto m = rowMessage("o", type, 2);
        if (game)
            m->setGameID(QStringLiteral("g"));
        // QTEST compares with the data column of the given name, so these columns need no QFETCH.
        QTEST(ChatRoomRows::showsTrash(*m, showTrash), "trash");
        QTEST(ChatRoomRows::showsLoupe(*m, continuation), "loupe");
    }

    // Four icon flags come from five messages: the live notice counts as a system row too, and
    // only the player's message is left out. An icon opens each run of notices, and going from
    // system to live does not start a new run.
    void noticeRunIcons() {
        const QList<ChatRow> rows = rowsOf({rowMessage("1", ChatMessage::kTypeSystem, std::nullopt, "a", 0),
                                            rowMessage("2", ChatMessage::kTypeSystem, std::nullopt, "b", 1),
                                            rowMessage("3", ChatMessage::kTypeLive, std::nullopt, "c", 2),
                                            rowMessage("4", P, 2, "d", 3),
                                            rowMessage("5", ChatMessage::kTypeSystem, std::nullopt, "e", 4)});
        QList<bool> icons;
        // Starts after the date row, because the message is dereferenced unchecked. The offsets of
        // 0 to 4 ms keep the list in one section, so no second date row can turn up.
        for (qsizetype r = 1; r < rows.size(); ++r)
            if (ChatRoomRows::isSystem(*ChatListBuilder::message(rows.at(r))))
                icons << ChatRoomRows::showsIcon(rows, r);
        QCOMPARE(icons, (QList<bool>{true, false, false, true}));
    }
};

// Only a core application runs here, so real font metrics are out of reach and measuring has to
// stay with the callback.
QTEST_GUILESS_MAIN(TestChatRoomRows)
#include "tst_chatroomrows.moc"
