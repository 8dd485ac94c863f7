/*
 * Checks the pure decisions behind writing a chat message: whether an edit is allowed, cut or
 * sent, when sending is enabled, how tall the input grows, what a locally made message holds, when
 * the list follows a new message and how a quote looks. Apart from the local copy test, the tests
 * come in pairs: Qt Test runs the slot ending in _data first, then calls its partner once per row.
 * No state passes between tests. The local copy test also hands its result to the message options
 * and read marks code, because both must treat such a message differently from one the server
 * knows.
 */
#include "chat/ChatComposeRules.h"
#include "chat/ChatReadMarks.h"
#include "chat/MessageOptions.h"

#include <QtTest>

// QTest::addColumn and QFETCH carry values in a QVariant, which needs the type known to the
// meta-type system; the corners column of the quote style table relies on this.
Q_DECLARE_METATYPE(qv::RoundedCorners)

using namespace qv;
using Rules = ChatComposeRules;
using Outcome = Rules::Change::Outcome;

class TestChatComposeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typing_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("replacementSize"); // -1: none
        QTest::addColumn<bool>("flagAfter");

        // The limit exercised is 1024 UTF-16 units, so this text leaves room for exactly one more.
        // QString::size() counts units, not visible characters, which is why one emoji takes two.
        const QString full1023(1023, QLatin1Char('a'));
        QTest::newRow("return sends") << "hi" << 2 << 0 << "\n"
                                      << false << int(Outcome::refuseAndSend) << -1 << false;
        // A newline sends only when the flag is off. With the flag on it is kept as text, and that
        // uses the flag up: it is false afterwards.
        QTest::newRow("newline button") << "hi" << 2 << 0 << "\n"
                                        << true << int(Outcome::allow) << -1 << false;
        QTest::newRow("typing clears flag")
            << "hi" << 2 << 0 << "x" << true << int(Outcome::allow) << -1 << false;
        QTest::newRow("deletion") << "hi" << 1 << 1 << "" << false << int(Outcome::allow) << -1 << false;
        QTest::newRow("paste to 1024")
            << full1023 << 1023 << 0 << "b" << false << int(Outcome::allow) << -1 << false;
        // The insertion goes in at the front, so the whole is "bc" plus 1023 letters, 1025 units.
        // The replacement is its first 1024 units: the last letter of the old text goes, not the
        // pasted part.
        QTest::newRow("paste to 1025")
            << full1023 << 0 << 0 << "bc" << false << int(Outcome::refuse) << 1024 << false;
        // The current text is already full at 1024 units. Taking out 5 and putting in 5 leaves
        // 1024, so the limit has to be judged on the resulting size, not on the current size plus
        // the insertion.
        QTest::newRow("replacing keeps size")
            << full1023 + "z" << 0 << 5 << "12345" << false << int(Outcome::allow) << -1 << false;
        // 1023 units then a two-unit emoji: the cut keeps the pair whole by dropping it.
        QTest::newRow("emoji at the cut") << full1023 << 1023 << 0 << QStringLiteral("\U0001F600") << false
                                          << int(Outcome::refuse) << 1023 << false;
    }
    void typing() {
        QFETCH(QString, current);
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(QString, inserted);
        QFETCH(bool, flag);
        QFETCH(int, outcome);
        QFETCH(int, replacementSize);
        QFETCH(bool, flagAfter);
        // The flag is passed as a variable because the call may change it; the comparison with
        // flagAfter below reads the value it left behind.
        const Rules::Change change = Rules::decideChange(current, position, removed, inserted, flag);
        QCOMPARE(int(change.outcome), outcome);
        QCOMPARE(change.replacement ? int(change.replacement->size()) : -1, replacementSize);
        QCOMPARE(flag, flagAfter);
        // A cut must be a prefix of the text the edit would have produced, so that text is rebuilt
        // here from the same position, removed count and insertion. The last unit must not be a
        // high surrogate, as that would be half of a character.
        if (change.replacement) {
            QString whole = current;
            whole.replace(position, removed, inserted);
            QVERIFY(whole.startsWith(*change.replacement));
            QVERIFY(!change.replacement->back().isHighSurrogate());
        }
    }

    void sendButton_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("spaces and newlines") << "  \n \t\n" << false << false;
        QTest::newRow("text") << " a " << false << true;
        QTest::newRow("picture alone") << "" << true << true;
    }
    void sendButton() {
        QFETCH(QString, text);
        QFETCH(bool, picture);
        QFETCH(bool, enabled);
        QCOMPARE(Rules::sendEnabled(text, picture), enabled);
    }

    void inputHeight_data() {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<qreal>("textHeight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("scroller");
        // An empty input has its own height: 17 gives 21 here, while the other rows fit the text
        // height plus 2, rounded up and held at 300. So 17.2 gives 19.2 and then 20, and 298.5
        // gives 300.5, which is over the limit and brings the scroller.
        QTest::newRow("empty") << true << 17.0 << 21.0 << false;
        QTest::newRow("one line") << false << 17.2 << 20.0 << false;
        QTest::newRow("growing") << false << 120.0 << 122.0 << false;
        QTest::newRow("just fits") << false << 298.0 << 300.0 << false;
        QTest::newRow("past the most") << false << 298.5 << 300.0 << true;
    }
    void inputHeight() {
        QFETCH(bool, empty);
        QFETCH(qreal, textHeight);
        QFETCH(qreal, height);
        QFETCH(bool, scroller);
        const Rules::InputHeight h = Rules::inputHeight(empty, textHeight);
        QCOMPARE(h.height, height);
        QCOMPARE(h.scroller, scroller);
    }

    // The local copy stands for the message until the server's copy comes, and nothing of it that
    // is local reaches the server.
    void localCopy() {
        auto quote = std::make_shared<ChatMessage>();
        quote->setID(QStringLiteral("m-7"));
        const QVPlayerLightPtr me = QVPlayerLight::fromDictionary({{"playerID", 3}, {"pseudo", "alice"}});
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        Rules::Draft draft{me, "Hello", "ABC-1", "chat/x", 640.7, std::nullopt, "room-1", quote, at};
        const ChatMessagePtr m = Rules::localCopy(draft);
        QVERIFY(Rules::isLocalID(m->ID()));
        QVERIFY(m->ID() != Rules::localCopy({me, "", "ABC-2", {}, {}, {}, {}, {}, at})->ID());
        QCOMPARE(m->tempID(), std::optional<QString>("ABC-1"));
        QCOMPARE(m->author(), me);
        QCOMPARE(m->body(), std::optional<QString>("Hello"));
        QCOMPARE(m->type(), ChatMessage::kTypePlayer);
        QCOMPARE(m->date(), std::optional<QDateTime>(at));
        QCOMPARE(m->chatroomID(), QStringLiteral("room-1"));
        QCOMPARE(m->quotedMessage(), quote);
        QCOMPARE(m->mediaID(), std::optional<QString>("chat/x"));
        // One side alone gives no size.
        QVERIFY(!m->mediaWidth() && !m->mediaHeight());
        // Both sides are now known, and the fractions are dropped, not rounded: 640.7 gives 640
        // and 480.2 gives 480. The earlier copy m was built before this and keeps no size.
        draft.height = 480.2;
        const ChatMessagePtr sized = Rules::localCopy(draft);
        QCOMPARE(sized->mediaSize(), std::optional<QString>("640x480"));
        QVERIFY(!m->distributionStatus());
        QVERIFY(!m->read());

        QCOMPARE(Rules::serverID(quote), std::optional<QString>("m-7"));
        QCOMPARE(Rules::serverID(m), std::nullopt);
        QCOMPARE(Rules::serverID(nullptr), std::nullopt);
        // Copy and Cancel only, even for the author in a room.
        QCOMPARE(MessageOptions::entries(*m, true, true),
                 (QList<MessageOptions::Entry>{MessageOptions::Entry::copy, MessageOptions::Entry::cancel}));
        // Never a read candidate, though unread and whole on screen.
        QCOMPARE(ChatReadMarks::bestUnread({{0, 40, m}}, 100), std::nullopt);
        // Only the ID is set here, and the same row becomes a candidate: whether a message counts
        // as local hangs on its ID.
        m->setID(QStringLiteral("m-8"));
        QVERIFY(ChatReadMarks::bestUnread({{0, 40, m}}, 100));
    }

    void following_data() {
        QTest::addColumn<bool>("hadLast");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("threshold");
        QTest::addColumn<bool>("shorter");
        QTest::addColumn<bool>("atBottom");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("follows");
        QTest::newRow("at the end, other") << true << 500.0 << 480.0 << false << false << false << true;
        QTest::newRow("was at bottom, other") << true << 100.0 << 480.0 << false << true << false << true;
        // The top is short of the threshold, 100 against 480, and the list was not at the bottom,
        // so someone else's message must not move what is being read. The next row differs just in
        // own, which is enough to follow.
        QTest::newRow("scrolled up, other") << true << 100.0 << 480.0 << false << false << false << false;
        QTest::newRow("scrolled up, own") << true << 100.0 << 480.0 << false << false << true << true;
        QTest::newRow("short list") << true << 0.0 << -50.0 << true << false << false << true;
        QTest::newRow("first message") << false << 0.0 << 10.0 << false << false << false << false;
    }
    void following() {
        QFETCH(bool, hadLast);
        QFETCH(qreal, top);
        QFETCH(qreal, threshold);
        QFETCH(bool, shorter);
        QFETCH(bool, atBottom);
        QFETCH(bool, own);
        QFETCH(bool, follows);
        QCOMPARE(Rules::followsNewMessage({hadLast, top, threshold, shorter, atBottom}, own), follows);
    }

    void quoteStyle_data() {
        QTest::addColumn<int>("author");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("white");
        QTest::addColumn<qreal>("nameHeight");
        QTest::addColumn<RoundedCorners>("corners");
        const QColor blue = QColor::fromRgbF(0.23f, 0.51f, 0.69f);
        const QColor grey = QColor::fromRgbF(0.82f, 0.84f, 0.85f);
        QTest::newRow("own") << int(Rules::QuotedAuthor::signedIn) << true << blue << true << 18.0
                             << RoundedCorners{true, true, true, false};
        QTest::newRow("other") << int(Rules::QuotedAuthor::other) << true << QColor(Qt::white) << false
                               << 18.0 << RoundedCorners{};
        // Without an author there is no name to make room for, so the name height is 0. The next
        // row expects the same style with nobody signed in.
        QTest::newRow("no author") << int(Rules::QuotedAuthor::none) << true << grey << false << 0.0
                                   << RoundedCorners{};
        QTest::newRow("no author, nobody signed in")
            << int(Rules::QuotedAuthor::none) << false << grey << false << 0.0 << RoundedCorners{};
        QTest::newRow("nobody signed in") << int(Rules::QuotedAuthor::other) << false << QColor(Qt::white)
                                          << false << 18.0 << RoundedCorners{false, true, true, true};
    }
    void quoteStyle() {
        QFETCH(int, author);
        QFETCH(bool, signedIn);
        QFETCH(QColor, fill);
        QFETCH(bool, white);
        QFETCH(qreal, nameHeight);
        QFETCH(RoundedCorners, corners);
        const Rules::QuoteStyle style = Rules::quoteStyle(Rules::QuotedAuthor(author), signedIn);
        QCOMPARE(style.fill, fill);
        QCOMPARE(style.whiteText, white);
        QCOMPARE(style.nameHeight, nameHeight);
        QVERIFY(style.corners == corners);
    }
};

// The checks use value types such as QColor, which need no window system, so a QCoreApplication is
// enough. The moc file is included after it because the class with Q_OBJECT is declared in this
// source file.
QTEST_GUILESS_MAIN(TestChatComposeRules)
#include "tst_chatcomposerules.moc"
