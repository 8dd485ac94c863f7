/*
 * Checks the rules that turn messages into a chat list: grouping by time gaps, flattening into
 * rows, sizes of bubbles and rows, and the choice of the message to mark as read. Messages are
 * built in memory, with no server or controller. Dates are offsets from one fixed UTC time, and
 * text is measured by a simple function with round numbers, so the expected values can be worked
 * out by hand. Most tests are tables whose rows hold the input and the expected result.
 */
#include "chat/ChatBubbleSizes.h"
#include "chat/ChatListBuilder.h"
#include "chat/ChatReadMarks.h"

#include <QtTest>

#include <cmath>

using namespace qv;

namespace {

// The zero point of the dates, in UTC, so that the results do not depend on the time zone of the
// machine.
const QDateTime kTen(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

// Both date and body can be absent, which is not the same as an empty body. The type is that of a
// player's message; tests for live or system messages change it afterwards.
ChatMessagePtr listMessage(const QString& id, const std::optional<QDateTime>& date,
                           const std::optional<QString>& body = QStringLiteral("text")) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(id);
    m->setDate(date);
    m->setBody(body);
    m->setType(ChatMessage::kTypePlayer);
    return m;
}

QVPlayerLightPtr author(qint64 id, const QString& pseudo) {
    QVPlayerLightPtr p = QVPlayerLight::create();
    p->setPlayerID(id);
    p->setPseudo(pseudo);
    return p;
}

// A measurer with round numbers: 7 points a character in the body font, 6 in the quote font,
// none for a zero-width break, 20 points a line, wrapped at the width.
QSizeF measure(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty())
        return {0, 0};
    // Sixty characters in the body font are 420 points. At a width of 370.2 that is 1.13 lines,
    // rounded up to two, so the result is 370.2 by 40. Words are not looked at, so a line may end
    // anywhere.
    const qreal natural = (text.size() - text.count(QChar(0x200B))) * (font.pixelSize() == 12 ? 6 : 7);
    if (natural <= width)
        return {natural, 20};
    return {width, 20 * std::ceil(natural / width)};
}

QFont fontOf(int pixels) {
    QFont f;
    // The size has to be set in pixels, because measure() tells the two fonts apart by
    // pixelSize(), which is -1 for a font sized in points.
    f.setPixelSize(pixels);
    return f;
}

ChatBubbleSizes sizes(qreal width) {
    // The second font is the quote font, and its 12 pixels are the value that measure() tests for.
    // Changing it here alone would measure quotes at 7 points a character.
    return ChatBubbleSizes(width, fontOf(16), fontOf(12), measure);
}

QList<int> sectionSizes(const QList<ChatSectionPtr>& sections) {
    QList<int> out;
    for (const ChatSectionPtr& s : sections)
        out << int(s->messages().size());
    return out;
}

} // namespace

class TestChatListRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seconds after 10:00:00, given out of order; -1 is a message without date.
    void sections_data() {
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("firstDateSeconds");
        // The gap is taken between neighbours, not from the start of the section: in order, the
        // messages are 599 seconds apart twice, so all three stay together although they span 1198
        // seconds.
        QTest::newRow("gaps under ten minutes chain")
            << QList<int>{1198, 0, 599} << 600 << QList<int>{3} << 0;
        QTest::newRow("ten minutes and a second") << QList<int>{601, 0} << 600 << QList<int>{1, 1} << 0;
        QTest::newRow("exactly ten minutes") << QList<int>{600, 0} << 600 << QList<int>{2} << 0;
        // With a gap of 60, the step from 0 to 61 splits and the step of 59 from 61 to 120 does
        // not, which gives sections of one and two.
        QTest::newRow("room gap of a minute") << QList<int>{0, 61, 120} << 60 << QList<int>{1, 2} << 0;
        QTest::newRow("undated first, alone") << QList<int>{30, -1} << 600 << QList<int>{1, 1} << -1;
        QTest::newRow("no messages") << QList<int>{} << 600 << QList<int>{} << 0;
    }
    void sections() {
        QFETCH(QList<int>, seconds);
        QFETCH(int, gap);
        QFETCH(QList<int>, sizes);
        QFETCH(int, firstDateSeconds);
        QList<ChatMessagePtr> list;
        for (int s : seconds)
            list << listMessage(QString::number(s), s < 0 ? std::nullopt : std::optional(kTen.addSecs(s)));
        const QList<ChatSectionPtr> out = ChatListBuilder::buildSections(list, gap);
        QCOMPARE(sectionSizes(out), sizes);
        // Ends here for an empty list, since first() below needs at least one section.
        if (out.isEmpty()) {
            QVERIFY(ChatListBuilder::buildRows(out).isEmpty());
            return;
        }
        const std::optional<QDateTime> first = out.first()->date();
        QCOMPARE(first, firstDateSeconds < 0 ? std::nullopt : std::optional(kTen.addSecs(firstDateSeconds)));
        for (const ChatSectionPtr& s : out) {
            // A section carries the date of its earliest message. The loop below reads dates
            // without a check, which works because the undated message is alone in its section and
            // the loop starts at the second message.
            QCOMPARE(s->date(), s->messages().first()->date());
            for (qsizetype i = 1; i < s->messages().size(); ++i)
                QVERIFY(!(*s->messages().at(i)->date() < *s->messages().at(i - 1)->date()));
        }
    }

    void rowsAndLookups() {
        const ChatMessagePtr a = listMessage("a", kTen);
        const ChatMessagePtr b = listMessage("b", kTen.addSecs(60));
        const ChatMessagePtr c = listMessage("c", kTen.addSecs(3600));
        // The messages are handed over newest first. The step from a to b is 60 seconds and the
        // one from b to c 3540, so c starts a second section and the rows are date, a, b, date, c.
        const std::optional<QList<ChatSectionPtr>> sections =
            ChatListBuilder::buildSections({c, b, a}, ChatListBuilder::kConversationGapSeconds);
        const std::optional<QList<ChatRow>> rows = ChatListBuilder::buildRows(*sections);
        QCOMPARE(rows->size(), 5);
        QList<bool> groups;
        // Runs from one before the first row to one past the last, so an index outside the list
        // must give false rather than read beyond it.
        for (qsizetype r = -1; r <= rows->size(); ++r)
            groups << ChatListBuilder::isGroupRow(rows, r);
        QCOMPARE(groups, (QList<bool>{false, true, false, false, true, false, false}));
        QCOMPARE(ChatListBuilder::message(rows->at(4)), c);
        // The same section object is a row and an element of the list.
        QCOMPARE(ChatListBuilder::section(rows->at(3)), sections->at(1));

        QCOMPARE(ChatListBuilder::firstMessageID(sections), std::optional<QString>("a"));
        QCOMPARE(ChatListBuilder::lastMessage(sections), c);
        QCOMPARE(ChatListBuilder::rowOfMessageWithID(rows, "b"), std::optional<qsizetype>(2));
        // An unknown ID gives row 0, as does an empty list, so the result does not tell whether
        // the message was found. When there is no list at all, there is no row either.
        QCOMPARE(ChatListBuilder::rowOfMessageWithID(rows, "zz"), std::optional<qsizetype>(0));
        QCOMPARE(ChatListBuilder::rowOfMessageWithID(std::nullopt, "a"), std::nullopt);
        QCOMPARE(ChatListBuilder::rowOfMessageWithID(QList<ChatRow>{}, "a"), std::optional<qsizetype>(0));
        QVERIFY(!ChatListBuilder::isGroupRow(std::nullopt, 0));
        QCOMPARE(ChatListBuilder::firstMessageID(QList<ChatSectionPtr>{}), std::nullopt);
        QVERIFY(!ChatListBuilder::lastMessage(std::nullopt));
    }

    // Live bodies get one presentation selector after each suit, however often rows are built.
    void suitRewriteTwice() {
        // Covers a bare suit, one that already has its selector and two suits side by side. The
        // second must not get another selector, and the diamond must get its own before the club
        // follows.
        const QString heart = QStringLiteral("1\u2665 2\u2660\uFE0F 3\u2666\u2663");
        const QString once = QStringLiteral("1\u2665\uFE0F 2\u2660\uFE0F 3\u2666\uFE0F\u2663\uFE0F");
        const ChatMessagePtr live = listMessage("l", kTen, heart);
        live->setType(ChatMessage::kTypeLive);
        const ChatMessagePtr bare = listMessage("n", kTen.addSecs(1), std::nullopt);
        bare->setType(ChatMessage::kTypeLive);
        const ChatMessagePtr player = listMessage("p", kTen.addSecs(2), heart);
        const QList<ChatSectionPtr> sections = ChatListBuilder::buildSections({live, bare, player}, 600);
        ChatListBuilder::buildRows(sections);
        QCOMPARE(*live->body(), once);
        // The rewrite changes the message's own body, so the second run starts from text that is
        // already rewritten and has to leave it as it is.
        ChatListBuilder::buildRows(sections);
        QCOMPARE(*live->body(), once);
        // A live message without a body ends up with an empty one, so callers see a present body
        // after the rows are built. The player's message with the same suits is not touched.
        QCOMPARE(bare->body(), std::optional<QString>(QString()));
        QCOMPARE(*player->body(), heart);
    }

    // Runs of yesterday and today, the present fixed at 15:00.
    void shortDates() {
        const QDateTime now(QDate(2026, 3, 2), QTime(15, 0), Qt::UTC);
        // These are 09:00 and 12:00 yesterday, then 10:00 and 13:00 today, far enough apart to
        // give four sections. Only the last one is short: it is of today and follows another
        // section of today. The second also follows one of its own day, but that day is over.
        const QList<QDateTime> starts{now.addSecs(-30 * 3600), now.addSecs(-27 * 3600),
                                      now.addSecs(-5 * 3600), now.addSecs(-2 * 3600)};
        QList<ChatMessagePtr> list;
        for (const QDateTime& d : starts)
            list << listMessage(d.toString(Qt::ISODate), d);
        const std::optional<QList<ChatSectionPtr>> sections = ChatListBuilder::buildSections(list, 600);
        QCOMPARE(sections->size(), 4);
        QList<bool> shortDate;
        for (const ChatSectionPtr& s : *sections)
            shortDate << ChatListBuilder::usesShortDateForSection(sections, *s, now, QTimeZone::utc());
        QCOMPARE(shortDate, (QList<bool>{false, false, false, true}));
        // A section that is not in the list gets the full date even though it is dated today,
        // because it has no place among the others to be judged by.
        ChatSection stranger;
        stranger.setDate(now);
        QVERIFY(!ChatListBuilder::usesShortDateForSection(sections, stranger, now, QTimeZone::utc()));
        QVERIFY(!ChatListBuilder::usesShortDateForSection(std::nullopt, *sections->last(), now,
                                                          QTimeZone::utc()));
    }

    // A list 600 wide: text width 370.2 for the own side, 325.2 for another player's.
    void bubbleSizes_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("quotedAuthor");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QSizeF>("size");
        // The picture's size comes from the message's width and height alone, and the result is
        // the same on both sides, unlike long text, whose width limit depends on the side.
        QTest::newRow("picture 400 x 300")
            << QString() << QString() << QString() << true << false << QSizeF(230, 190);
        QTest::newRow("picture beside another")
            << QString() << QString() << QString() << true << true << QSizeF(230, 190);
        // Five characters are 35 by 20 points, and a plain bubble adds 30 to both, which gives 65
        // by 50.
        QTest::newRow("short text") << "hello" << QString() << QString() << false << false << QSizeF(65, 50);
        const QString longText(60, QLatin1Char('x'));
        QTest::newRow("long own text")
            << longText << QString() << QString() << false << false << QSizeF(370.2 + 30, 70);
        QTest::newRow("long text of another")
            << longText << QString() << QString() << false << true << QSizeF(325.2 + 30, 70);
        // The author's 15 characters take 105 points, more than the quote's 12 or the text's 14,
        // so the name sets the width: 25 + 105 + 20 + 10 = 160. The height is 97, with one line
        // each for text and quote.
        QTest::newRow("quote author wider")
            << "ok"
            << "hi"
            << "A long nickname" << false << false << QSizeF(25 + 105 + 20 + 10, 30 + 20 + 20 + 27);
        // The quote's 19 characters at 6 points are 114 and set the width, but the height counts
        // 40 for it, two lines: the line it is wrapped in is narrower than 114.
        QTest::newRow("quote wider than text") << "ok"
                                               << "a much longer quote" << QString() << false << false
                                               << QSizeF(25 + 114 + 20 + 10, 30 + 20 + 40 + 27);
        // Text and quote are the same words, 98 and 84 points wide. The quote with its 25 makes
        // 109, which is more than the text, so the 25 is added, but to the wider 98: 25 + 98 + 20
        // + 10 = 153.
        QTest::newRow("quote nearly as wide as text") << "a short answer"
                                                      << "a short answer" << QString() << false << false
                                                      << QSizeF(25 + 98 + 20 + 10, 30 + 20 + 20 + 27);
        // The quote with its 25 comes to 139, one point less than the text's 140, so the text
        // alone sets the width and no 25 is added. The quote still wraps to two lines.
        QTest::newRow("quote wrapped in its narrower line")
            << "a fairly long answer"
            << "a much longer quote" << QString() << false << false
            << QSizeF(140 + 20 + 10, 30 + 20 + 40 + 27);
        QTest::newRow("text wider than quote")
            << "a fairly long answer"
            << "hi"
            << "Al" << false << false << QSizeF(140 + 20 + 10, 30 + 20 + 20 + 27);
    }
    void bubbleSizes() {
        QFETCH(QString, body);
        QFETCH(QString, quoted);
        QFETCH(QString, quotedAuthor);
        QFETCH(bool, picture);
        QFETCH(bool, other);
        QFETCH(QSizeF, size);
        // In these rows an empty string means that the part is missing, so a picture row gets a
        // message with no body at all, not one with an empty body.
        const ChatMessagePtr m = listMessage("m", kTen, body.isEmpty() ? std::nullopt : std::optional(body));
        if (picture) {
            m->setMediaID(QStringLiteral("pic"));
            m->setMediaWidth(400);
            m->setMediaHeight(300);
        }
        if (!quoted.isEmpty()) {
            const ChatMessagePtr q = listMessage("q", kTen, quoted);
            if (!quotedAuthor.isEmpty())
                q->setAuthor(author(5, quotedAuthor));
            m->setQuotedMessage(q);
        }
        const QSizeF got = sizes(600).bubbleSize(*m, other);
        // Compared with a small tolerance, because sums such as 370.2 + 30 are not exact in
        // binary. The message prints the size that was found, which a bare condition would not
        // show.
        QVERIFY2(qAbs(got.width() - size.width()) < 1e-6 && qAbs(got.height() - size.height()) < 1e-6,
                 qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())));
    }

    // Only a word wider than the width gets breaks, one between each two of its characters, never
    // inside a surrogate pair; the text read without them is the text written.
    void breakableText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breaks");
        QTest::newRow("short words") << QStringLiteral("a few short words") << 0;
        QTest::newRow("long word") << QStringLiteral("ok ") + QString(80, QLatin1Char('x')) +
                                          QStringLiteral(" ok")
                                   << 79;
        // Forty emoji are 80 UTF-16 units but 40 characters, so 39 breaks are expected; counting
        // units would give 79 and cut the surrogate pairs apart.
        QTest::newRow("long word of emoji") << QStringLiteral("\U0001F600").repeated(40) << 39;
    }
    void breakableText() {
        QFETCH(QString, text);
        QFETCH(int, breaks);
        const QString shown = ChatBubbleSizes::breakableText(text, fontOf(16), 200);
        QCOMPARE(int(shown.count(QChar(0x200B))), breaks);
        // The breaks are for display only: with them taken out, the text must be unchanged, spaces
        // included.
        QCOMPARE(QString(shown).remove(QChar(0x200B)), text);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(!(shown.at(i) == QChar(0x200B) && shown.at(i - 1).isHighSurrogate()));
    }

    void rowHeights_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<qreal>("height");
        const QString longText(100, QLatin1Char('x'));
        QTest::newRow("separator") << "section" << QString() << qreal(20);
        // The three rows without visible text give 30, the same as a single line of 20 plus 10, so
        // a system row never shrinks to nothing. The blank body matters because measuring it would
        // not give an empty size.
        QTest::newRow("system without body") << "system-none" << QString() << qreal(30);
        QTest::newRow("system empty") << "system" << QString() << qreal(30);
        QTest::newRow("system blank") << "system"
                                      << " \n " << qreal(30);
        QTest::newRow("system short") << "system"
                                      << "joined" << qreal(30);
        // 700 points wrapped at 600 - 102 = 498: two lines.
        QTest::newRow("system long") << "system" << longText << qreal(50);
        // The 50 is the bubble height of the same word in the bubble test. A message on the
        // others' side is 26 higher.
        QTest::newRow("own") << "own"
                             << "hello" << qreal(50);
        // Nobody's own: on the others' side.
        QTest::newRow("no author") << "anonymous"
                                   << "hello" << qreal(50 + 26);
        QTest::newRow("another player") << "other"
                                        << "hello" << qreal(50 + 26);
    }
    void rowHeights() {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(qreal, height);
        constexpr qint64 me = 7;
        ChatRow row;
        // A row holds either a section or a message, and the height depends on which. The
        // "anonymous" kind matches none of the branches below, so its message is left without an
        // author.
        if (kind == QLatin1String("section")) {
            row = std::make_shared<ChatSection>();
        } else {
            const ChatMessagePtr m = listMessage(
                "m", kTen, kind == QLatin1String("system-none") ? std::nullopt : std::optional(body));
            if (kind.startsWith(QLatin1String("system")))
                m->setType(ChatMessage::kTypeSystem);
            if (kind == QLatin1String("own"))
                m->setAuthor(author(me, "me"));
            if (kind == QLatin1String("other"))
                m->setAuthor(author(8, "you"));
            row = m;
        }
        QCOMPARE(sizes(600).rowHeight(row, me), height);
    }

    // Rows as (top, height, minutes after 10:00 or -1 for a date row, -2 for undated, read flag).
    void readCandidates_data() {
        QTest::addColumn<QList<QList<qreal>>>("rows");
        QTest::addColumn<qreal>("listHeight");
        QTest::addColumn<QString>("sent");
        // The second row ends at 80. In a list 79 high it is cut by a whole point and does not
        // count, so row 0 is chosen; at 79.5 half a point is missing, which is allowed.
        QTest::newRow("last row cut by a point")
            << QList<QList<qreal>>{{0, 40, 1, 0}, {40, 40, 2, 0}} << qreal(79) << "0";
        QTest::newRow("last row cut by half a point")
            << QList<QList<qreal>>{{0, 40, 1, 0}, {40, 40, 2, 0}} << qreal(79.5) << "1";
        QTest::newRow("height not whole")
            << QList<QList<qreal>>{{0, 40, 1, 0}, {40, 40.5, 2, 0}} << qreal(200) << "0";
        QTest::newRow("equal dates: the later probe")
            << QList<QList<qreal>>{{0, 40, 3, 0}, {40, 40, 3, 0}} << qreal(100) << "1";
        QTest::newRow("latest date wins over order")
            << QList<QList<qreal>>{{0, 40, 9, 0}, {40, 40, 3, 0}} << qreal(100) << "0";
        // None of the three can be chosen: the first is a date row, the second is already read and
        // the third has no date to compare.
        QTest::newRow("read and undated rows are skipped")
            << QList<QList<qreal>>{{0, 20, -1, 0}, {20, 40, 5, 1}, {60, 40, -2, 0}} << qreal(100) << "";
        // The first row has the later date, 8 against 2, but starts one point above the list, so
        // the second is chosen. The rule for cut rows thus holds at the top too.
        QTest::newRow("top row cut by a point")
            << QList<QList<qreal>>{{-1, 40, 8, 0}, {39, 40, 2, 0}} << qreal(100) << "1";
        // The newest row at the very bottom counts, also when a tall input leaves the list short.
        QList<QList<qreal>> tall;
        // The rows are 50 high and start at -400, so the last one begins at 150 and ends at 200,
        // exactly the height of the list. It is also the latest, which makes a missed bottom row
        // show up as an older ID.
        for (int k = 0; k < 12; ++k)
            tall << QList<qreal>{qreal(-400 + 50 * k), 50, qreal(k), 0};
        QTest::newRow("bottom row of a full list") << tall << qreal(200) << "11";
        // A row taller than the list: read once its end is shown.
        QTest::newRow("taller than the list, its end not shown")
            << QList<QList<qreal>>{{0, 40, 1, 1}, {40, 300, 2, 0}} << qreal(200) << "";
        // Here the row runs from -260 to 200, so its start is far outside, yet it counts. A row
        // that cannot fit as a whole would otherwise never be marked as read.
        QTest::newRow("taller than the list, its end at the bottom")
            << QList<QList<qreal>>{{-300, 40, 1, 0}, {-260, 460, 2, 0}} << qreal(200) << "1";
    }
    void readCandidates() {
        QFETCH(QList<QList<qreal>>, rows);
        QFETCH(qreal, listHeight);
        QFETCH(QString, sent);
        QList<ChatReadMarks::Row> list;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QList<qreal>& r = rows.at(i);
            ChatMessagePtr m;
            // A minute value of -1 leaves the message null, which is how a date row is passed in,
            // while -2 makes a message without a date. The ID is the row's index, so the expected
            // result names a row.
            if (r.at(2) != -1) {
                m = listMessage(QString::number(i), r.at(2) == -2
                                                        ? std::nullopt
                                                        : std::optional(kTen.addSecs(qint64(r.at(2)) * 60)));
                m->setRead(r.at(3) != 0);
            }
            list << ChatReadMarks::Row{r.at(0), r.at(1), m};
        }
        const std::optional<MessageIDAndDate> best = ChatReadMarks::bestUnread(list, listHeight);
        QCOMPARE(best ? best->ID : QString(), sent);
    }
};

// Fonts are used here, and QFont needs a GUI application object, so the variant without a GUI
// would not do.
QTEST_MAIN(TestChatListRules)
#include "tst_chatlistrules.moc"
