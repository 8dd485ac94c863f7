/*
 * Checks the rules that shape one chat message on screen: the mask for its rounded corners, the
 * links in its text, the buttons of its options popup and the height of its picture. Qt Test runs
 * a slot once for each row of the slot with the same name plus _data, and QFETCH looks the columns
 * up by name, so slot names, column names and types have to match. The corner mask test has no
 * table and loops over its inputs itself.
 */
#include "chat/ChatLinkFinder.h"
#include "chat/ChatPicture.h"
#include "chat/MessageOptions.h"
#include "chat/RoundedCorners.h"

#include <QtTest>

using namespace qv;
using Entry = MessageOptions::Entry;

// Table columns store values through Qt's meta-type system, so the list types are declared to it,
// at global scope, before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(QList<qv::ChatLink>)
Q_DECLARE_METATYPE(QList<qv::MessageOptions::Entry>)

class TestChatMessageRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With one flag off, the mask loses one bit. With none off, or two or more, the full 15 is
    // expected: 0b1100 still gives 15.
    void cornerMaskOverAllFlagSets() {
        for (int bits = 0; bits < 16; ++bits) {
            // Flags fill from the lowest bit up, so 0b1110 means that just the first field is
            // false.
            const RoundedCorners c{bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)};
            int expected = 15;
            if (bits == 0b1110)
                expected = 11; // top-left square
            else if (bits == 0b1101)
                expected = 7;
            else if (bits == 0b1011)
                expected = 14;
            else if (bits == 0b0111)
                expected = 13;
            QCOMPARE(c.cornerMask(), expected);
        }
    }

    void quoteCorners_data() {
        QTest::addColumn<bool>("mine");
        QTest::addColumn<int>("quotedMine"); // -1: no quoted author
        QTest::addColumn<int>("mask");
        // A quote of my message gives 13 whoever quotes it; someone else quoting another's message
        // gives 11.
        QTest::newRow("other quotes mine") << false << 1 << 13;
        QTest::newRow("other quotes other") << false << 0 << 11;
        QTest::newRow("mine quotes other") << true << 0 << 15;
        QTest::newRow("mine quotes mine") << true << 1 << 13;
        QTest::newRow("no quoted author") << false << -1 << 15;
    }
    void quoteCorners() {
        QFETCH(bool, mine);
        QFETCH(int, quotedMine);
        QFETCH(int, mask);
        // The int column carries three states: -1 becomes nullopt, 0 false and 1 true.
        const auto quoted = quotedMine < 0 ? std::nullopt : std::optional<bool>(quotedMine == 1);
        QCOMPARE(RoundedCorners::forQuote(mine, quoted).cornerMask(), mask);
    }

    void links_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ChatLink>>("links");
        QTest::newRow("http") << "see http://a.org/x now" << QList<ChatLink>{{4, 14, "http://a.org/x"}};
        QTest::newRow("https") << "https://a.org" << QList<ChatLink>{{0, 13, "https://a.org"}};
        // The length counts the visible text, 9 characters, although the address to open is longer
        // by its added scheme.
        QTest::newRow("www opens as http") << "go www.a.org" << QList<ChatLink>{{3, 9, "http://www.a.org"}};
        QTest::newRow("ftp stays text") << "ftp://a.org" << QList<ChatLink>{};
        QTest::newRow("javascript stays text") << "javascript:alert(1)" << QList<ChatLink>{};
        QTest::newRow("javascript with an address inside") << "javascript:http://a.org" << QList<ChatLink>{};
        QTest::newRow("file stays text") << "file:///etc/passwd" << QList<ChatLink>{};
        // Searching for the first occurrence would put both links at 0. The second starts at 14: 9
        // characters of address plus 5 for " and ".
        QTest::newRow("twice, each where it stands")
            << "www.a.org and www.a.org"
            << QList<ChatLink>{{0, 9, "http://www.a.org"}, {14, 9, "http://www.a.org"}};
        // Paired parentheses inside the address stay, while the one closing "(see" and the comma
        // are left out.
        QTest::newRow("trailing punctuation")
            << "(see https://a.org/p_(1)), ok." << QList<ChatLink>{{5, 19, "https://a.org/p_(1)"}};
        QTest::newRow("sentence end") << "at http://a.org." << QList<ChatLink>{{3, 12, "http://a.org"}};
        // The emoji is a surrogate pair in QString, so with the space the link starts at 3.
        // Counting UTF-8 bytes would give 5, counting code points 2.
        QTest::newRow("emoji before: UTF-16 units")
            << QString::fromUtf8("\xF0\x9F\x98\x80 http://a.org") << QList<ChatLink>{{3, 12, "http://a.org"}};
        QTest::newRow("scheme alone") << "http:// and www." << QList<ChatLink>{};
        QTest::newRow("inside a word") << "xhttp://a.org" << QList<ChatLink>{};
        QTest::newRow("markup around")
            << "<a href=\"http://a.org\">x</a>" << QList<ChatLink>{{9, 12, "http://a.org"}};
    }
    void links() {
        QFETCH(QString, text);
        QFETCH(QList<ChatLink>, links);
        QCOMPARE(ChatLinkFinder::links(text), links);
    }

    // The 19.106 edge cases: own/other × text × quoting × room.
    void optionsButtons_data() {
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("quoting");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QList<Entry>>("buttons");
        // The lists are compared position by position, so button order counts too. Once a message
        // quotes another, quote disappears and cancel no longer comes first.
        QTest::newRow("own text in a room")
            << true << "hi" << false << true
            << QList<Entry>{Entry::cancel, Entry::quote, Entry::copy, Entry::remove};
        QTest::newRow("own text quoting")
            << true << "hi" << true << true << QList<Entry>{Entry::remove, Entry::cancel, Entry::copy};
        QTest::newRow("own picture without text")
            << true << "" << false << true << QList<Entry>{Entry::cancel, Entry::remove};
        QTest::newRow("own text without room")
            << true << "hi" << false << false << QList<Entry>{Entry::cancel, Entry::quote, Entry::copy};
        QTest::newRow("other text") << false << "hi" << false << true
                                    << QList<Entry>{Entry::cancel, Entry::quote, Entry::copy};
        QTest::newRow("other text quoting")
            << false << "hi" << true << true << QList<Entry>{Entry::copy, Entry::cancel};
        QTest::newRow("other without text: no popup") << false << "" << false << true << QList<Entry>{};
    }
    void optionsButtons() {
        QFETCH(bool, own);
        QFETCH(QString, body);
        QFETCH(bool, quoting);
        QFETCH(bool, room);
        QFETCH(QList<Entry>, buttons);
        ChatMessage m;
        m.setAuthor(QVPlayerLight::create());
        m.setBody(body);
        if (quoting)
            m.setQuotedMessage(std::make_shared<ChatMessage>());
        QCOMPARE(MessageOptions::buttons(MessageOptions::entries(m, own, room)), buttons);
    }

    void pictureHeight_data() {
        QTest::addColumn<std::optional<qint64>>("w");
        QTest::addColumn<std::optional<qint64>>("h");
        QTest::addColumn<qreal>("height");
        // Heights follow from a width of 200: 200 * 600 / 1200 = 100. A zero, negative or absent
        // width gives 200 instead of a division.
        QTest::newRow("1200x600") << std::optional<qint64>(1200) << std::optional<qint64>(600) << 100.0;
        QTest::newRow("600x1200") << std::optional<qint64>(600) << std::optional<qint64>(1200) << 400.0;
        QTest::newRow("zero width") << std::optional<qint64>(0) << std::optional<qint64>(480) << 200.0;
        QTest::newRow("negative") << std::optional<qint64>(-5) << std::optional<qint64>(3) << 200.0;
        QTest::newRow("absent") << std::optional<qint64>() << std::optional<qint64>(3) << 200.0;
        // Extreme shapes are held between 25 and 800: 1x8192 would otherwise give 200 * 8192 =
        // 1638400, and 8192x1 about 0.02.
        QTest::newRow("a sender's sliver, very tall")
            << std::optional<qint64>(1) << std::optional<qint64>(8192) << 800.0;
        QTest::newRow("a sender's sliver, very wide")
            << std::optional<qint64>(8192) << std::optional<qint64>(1) << 25.0;
    }
    void pictureHeight() {
        QFETCH(std::optional<qint64>, w);
        QFETCH(std::optional<qint64>, h);
        QFETCH(qreal, height);
        QCOMPARE(ChatPicture::pictureHeight(w, h), height);
    }
};

QTEST_MAIN(TestChatMessageRules)
#include "tst_chatmessagerules.moc"
