/*
 * Fills the cells of a chat room with hand-made messages and checks what comes out: colours,
 * corners, quotes, links, pictures, emoji and the calls made to the host. Most tests build a
 * message with message(), turn it into a cell with filled(), which lets cellFor() choose the
 * class, and read the cell's widgets; several then fill the same cell again, because a reused cell
 * must not keep anything of its former message. One ChatCellHostStub serves them all and records
 * calls as strings, emptied before each test. The emoji tests draw into an image and look for
 * coloured pixels.
 */
#include "ChatCellHostStub.h"
#include "Screenshot.h"

#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "ui/chat/EmojiPalette.h"
#include "ui/chat/QVImageAttachmentCell.h"
#include "ui/chat/QVXMessageBackgroundView.h"
#include "ui/chat/QVXMultiChatRoomCellLeft.h"
#include "ui/chat/QVXMultiChatRoomCellMessage.h"
#include "ui/chat/QVXMultiChatRoomCellRight.h"
#include "ui/chat/QVXMultiChatRoomGroupCell.h"
#include "ui/chat/QVXMultiChatRoomImageCellLeft.h"
#include "ui/chat/QVXMultiChatRoomImageCellRight.h"
#include "ui/chat/QVXQuotedMessageBackgroundView.h"
#include "ui/kit/EmojiFont.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXURLImageView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/ChatMessageTextField.h"
#include "ui/shell/MessageTextField.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// This id is given to the chat controller in initTestCase(), which makes messages by this author
// the user's own; cellFor() and message() go by the same constant.
constexpr qint64 kMe = 1;
constexpr qint64 kOther = 2;

QVPlayerLightPtr authorNamed(qint64 id, const QString& pseudo) {
    QVPlayerLightPtr p = QVPlayerLight::create();
    p->setPlayerID(id);
    p->setPseudo(pseudo);
    return p;
}

// An author id of zero or less leaves the message without any author, which several tests ask for
// by passing -1. Otherwise the id also decides the name: alice for kMe, bob for any other.
ChatMessagePtr message(const QString& id, qint64 author, const QString& body,
                       const QString& type = ChatMessage::kTypePlayer) {
    auto m = std::make_shared<ChatMessage>();
    m->setID(id);
    m->setType(type);
    m->setBody(body);
    if (author > 0)
        m->setAuthor(authorNamed(author, author == kMe ? QStringLiteral("alice") : QStringLiteral("bob")));
    return m;
}

// Noto's spade and club are a dark grey with a slight tint; a monochrome glyph in black has none.
bool hasColour(const QImage& image) {
    // Black, white and the greys between them have saturation 0, so smoothed letter edges do not
    // count. The threshold also lets a slight tint pass as grey: (100, 100, 98) gives about 5 and
    // is ignored, (100, 100, 94) gives about 15 and counts as colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).hsvSaturation() > 12)
                return true;
    return false;
}

// The order of the questions matters: a system message is a system row even with a picture, and a
// picture is asked about before the side. Without an author the left-hand class is taken, for
// pictures as for text. The cell has no parent, so the caller owns it.
QVXMultiChatRoomCellBase* cellFor(const ChatMessagePtr& m) {
    QVXMultiChatRoomCellBase* cell = nullptr;
    if (m->type() == ChatMessage::kTypeSystem)
        cell = new QVXMultiChatRoomCellMessage;
    else if (m->mediaID())
        cell = m->author() && m->author()->playerID() == kMe
                   ? static_cast<QVXMultiChatRoomCellBase*>(new QVXMultiChatRoomImageCellRight)
                   : new QVXMultiChatRoomImageCellLeft;
    else if (m->author() && m->author()->playerID() == kMe)
        cell = new QVXMultiChatRoomCellRight;
    else
        cell = new QVXMultiChatRoomCellLeft;
    return cell;
}

} // namespace

class TestMessageCells : public QObject {
    Q_OBJECT

    ChatCellHostStub m_host;

    // Sets message and host before filling, so the cell has both by the time it is drawn up. The
    // tests put the returned pointer into a unique_ptr; the host is a member of the test object
    // and outlives these cells.
    QVXMultiChatRoomCellBase* filled(const ChatMessagePtr& m) {
        QVXMultiChatRoomCellBase* cell = cellFor(m);
        cell->setMessage(m);
        cell->setVc(&m_host);
        cell->fillWithMessage(m);
        return cell;
    }

private Q_SLOTS:
    // Runs once before all tests. The language is fixed so that texts do not depend on the
    // machine, and the controller must know its player before the first cell is filled, since own
    // and foreign messages look different.
    void initTestCase() {
        Localization::shared().setLanguage(QStringLiteral("en"));
        QVChatController::shared().initializeWithPlayerID(kMe);
        m_host.room = std::make_shared<ChatRoom>();
    }
    // Drops the shared controller while the application object still exists, not during static
    // destruction after main().
    void cleanupTestCase() { QVChatController::resetShared(); }
    // Runs before every test and every data row, which is why the tests can compare the whole list
    // of calls and not just its last entry.
    void init() { m_host.calls.clear(); }

    void textFieldPadding() {
        const MessageTextFieldCell cell;
        QCOMPARE(cell.padding(), 2.0);
        // The padding moves the left edge and leaves the right one: x goes from 0 to 2 and the
        // width from 100 to 98, so the rectangle still ends at 100. Vertically nothing changes.
        QCOMPARE(cell.insetRect(QRectF(0, 5, 100, 20)), QRectF(2, 5, 98, 20));
        MessageTextField field;
        QVERIFY(!field.isEditing());
        QCOMPARE(field.contentsMargins().left(), 2);
    }

    // The look table, row by row.
    void look_data() {
        QTest::addColumn<ChatMessagePtr>("m");
        QTest::addColumn<QColor>("bubble");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("italic");
        // The corners are bits of one number. 15 has all four set, 11 lacks the bit worth 4 and 13
        // the bit worth 2, so foreign and own bubbles each leave out a different corner, while
        // deleted and system messages leave out none.
        QTest::addColumn<int>("mask");
        const QColor grey = QVXQuotedMessageBackgroundView::barColor();
        QTest::newRow("other") << message("1", kOther, "hi") << QColor(Qt::white)
                               << QVColors::textOnBackground() << false << 11;
        QTest::newRow("other deleted") << message("2", kOther, "gone", ChatMessage::kTypeDeleted) << grey
                                       << QVColors::textOnBackground() << true << 15;
        QTest::newRow("own") << message("3", kMe, "hi") << QVXMultiChatRoomCellBase::ownBubbleColor()
                             << QColor(Qt::white) << false << 13;
        QTest::newRow("own deleted") << message("4", kMe, "gone", ChatMessage::kTypeDeleted) << grey
                                     << QVColors::textOnBackground() << true << 15;
        QTest::newRow("system") << message("5", -1, "rules", ChatMessage::kTypeSystem) << grey
                                << QVColors::textOnBackground() << true << 15;
    }
    void look() {
        QFETCH(ChatMessagePtr, m);
        QFETCH(QColor, bubble);
        QFETCH(QColor, text);
        QFETCH(bool, italic);
        QFETCH(int, mask);
        std::unique_ptr<QVXMultiChatRoomCellBase> cell(filled(m));
        QCOMPARE(cell->backgroundView()->color(), bubble);
        QCOMPARE(cell->messageLabel()->palette().color(QPalette::WindowText), text);
        QCOMPARE(cell->messageLabel()->font().italic(), italic);
        // The smaller size goes together with italics: deleted and system messages use 14 pixels,
        // ordinary ones 16.
        QCOMPARE(cell->messageLabel()->font().pixelSize(), italic ? 14 : 16);
        QCOMPARE(cell->backgroundView()->cornerMask(), mask);
        // No row of the table sets a quote or a distribution status, so both parts must stay out
        // of sight.
        QVERIFY(cell->isQuoteCollapsed());
        QVERIFY(cell->distributionStatus()->isHidden());
    }

    // Quote blocks: shown with or without author; an empty quoted text or a message without author
    // collapses it. The system row shows the quote corners.
    void quoteBlock() {
        // A system message normally has no author; this one gets bob, because without an author on
        // the outer message the quote would be collapsed.
        const ChatMessagePtr quoted = message("q", kMe, "original");
        ChatMessagePtr m = message("s", kOther, "answer", ChatMessage::kTypeSystem);
        m->setQuotedMessage(quoted);
        std::unique_ptr<QVXMultiChatRoomCellBase> cell(filled(m));
        QVERIFY(!cell->isQuoteCollapsed());
        QCOMPARE(cell->quotedPlayer()->text(), QStringLiteral("alice"));
        QCOMPARE(cell->quotedLabel()->text(), QStringLiteral("original"));
        // The same kind of row has 15 in the look table. The quote with its author changes it to
        // 13, and once the quoted author is gone it is 15 again.
        QCOMPARE(cell->backgroundView()->cornerMask(), 13);

        // The message holds the same quoted object through a shared pointer, so taking the author
        // away here is seen by the next fill without setting the quote again.
        quoted->setAuthor(nullptr);
        cell->fillWithMessage(m);
        QVERIFY(!cell->isQuoteCollapsed());
        QVERIFY(cell->quotedPlayer()->isHidden());
        QCOMPARE(cell->backgroundView()->cornerMask(), 15);

        // Reused for a message whose quote has no text: no block at all.
        ChatMessagePtr next = message("t", kOther, "again", ChatMessage::kTypeSystem);
        next->setQuotedMessage(message("q2", kOther, ""));
        cell->fillWithMessage(next);
        QVERIFY(cell->isQuoteCollapsed());
        // Hiding the block is not enough: the former quote's text has to be gone from the label
        // too.
        QVERIFY(cell->quotedLabel()->text().isEmpty());
        // Here the quote itself is complete, with author and text; the missing author of the outer
        // message alone collapses it.
        ChatMessagePtr anonymous = message("u", -1, "x", ChatMessage::kTypeSystem);
        anonymous->setQuotedMessage(message("q3", kOther, "text"));
        cell->fillWithMessage(anonymous);
        QVERIFY(cell->isQuoteCollapsed());
    }

    // Bodies are shown as typed; links are ours, each where it stands, readable on both bubbles.
    void bodiesAndLinks() {
        std::unique_ptr<QVXMultiChatRoomCellBase> left(filled(message("1", kOther, "<b>x</b> <img src=a>")));
        QCOMPARE(left->messageLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(left->messageLabel()->text(), QStringLiteral("<b>x</b> <img src=a>"));
        QCOMPARE(left->messageLabel()->textInteractionFlags(), Qt::NoTextInteraction);

        const QString twice = QStringLiteral("<i>see</i> www.a.org & www.a.org javascript:alert(1)");
        left->fillWithMessage(message("2", kOther, twice));
        QCOMPARE(left->messageLabel()->textFormat(), Qt::RichText);
        QCOMPARE(left->messageLabel()->shownLinks(), (QStringList{"http://www.a.org", "http://www.a.org"}));
        // Links need rich text, and in rich text the typed tags would take effect. They therefore
        // have to be escaped before the link markup is added.
        QVERIFY(left->messageLabel()->text().contains("&lt;i&gt;see&lt;/i&gt;"));
        QVERIFY(!left->messageLabel()->text().contains("<i>"));
        QVERIFY(left->messageLabel()->textInteractionFlags() & Qt::LinksAccessibleByMouse);
        // On the white bubble links take a darker shade of the own bubble's colour, on the own
        // bubble they are white. Counting the colour in the markup gives 2, once for each link.
        const QString blue = QVXMultiChatRoomCellBase::ownBubbleColor().darker(125).name();
        QCOMPARE(left->messageLabel()->text().count(blue), 2);

        std::unique_ptr<QVXMultiChatRoomCellBase> right(filled(message("3", kMe, twice)));
        QCOMPARE(right->messageLabel()->text().count("color:#ffffff"), 2);
        QVERIFY(!right->messageLabel()->text().contains("background"));

        // Empty body: collapsed, and a reuse with text brings it back.
        right->fillWithMessage(message("4", kMe, ""));
        QVERIFY(right->isMessageCollapsed());
        right->fillWithMessage(message("5", kMe, "back"));
        QVERIFY(!right->isMessageCollapsed());
        // This label showed links as rich text two fills ago, so the format has to be set afresh
        // by each fill and not just when links appear.
        QCOMPARE(right->messageLabel()->textFormat(), Qt::PlainText);
    }

    // The status has three states: none known, sent and failed. The first must not be mistaken for
    // the last.
    void failedStatusAsksForResend_data() {
        QTest::addColumn<std::optional<bool>>("status");
        QTest::newRow("absent") << std::optional<bool>();
        QTest::newRow("sent") << std::optional<bool>(true);
        QTest::newRow("failed") << std::optional<bool>(false);
    }
    void failedStatusAsksForResend() {
        QFETCH(std::optional<bool>, status);
        ChatMessagePtr m = message("f", kMe, "lost");
        m->setDistributionStatus(status);
        std::unique_ptr<QVXMultiChatRoomCellBase> cell(filled(m));
        // Comparing optionals keeps the states apart: an empty one is not equal to one holding
        // false, so the absent status gives no resend button.
        const bool failed = status == std::optional<bool>(false);
        QCOMPARE(!cell->distributionStatus()->isHidden(), failed);
        if (failed) {
            QVERIFY(!cell->distributionStatus()->icon().isNull());
            cell->distributionStatus()->click();
            // The host receives the id of the failed message, here f, so it can tell which one to
            // send again.
            QCOMPARE(m_host.calls, QStringList{"resend:f"});
        }
    }

    // The zone reaches 60 points past the bubble toward the button; another player's bare picture
    // never offers it.
    void hoverShowsTheOptionsButton() {
        std::unique_ptr<QVXMultiChatRoomCellBase> left(filled(message("1", kOther, "hi")));
        // The bubble's geometry is the result of a layout, so the cell is sized and shown before
        // it is read.
        left->resize(700, 80);
        left->show();
        QVERIFY(QTest::qWaitForWindowExposed(left.get()));
        const QRect bubble = left->backgroundView()->geometry();
        QCOMPARE(left->hoverZone(), bubble.adjusted(0, 0, 60, 0));
        left->updateHover(bubble.center());
        QVERIFY(!left->optionsBtn()->isHidden());
        // With a bubble from x 10 and 100 wide, right() is 109 and the zone ends at 169: the point
        // 50 further, 159, is inside, and the one 70 further, 179, is outside.
        left->updateHover(QPoint(bubble.right() + 50, bubble.center().y()));
        QVERIFY(!left->optionsBtn()->isHidden());
        left->updateHover(QPoint(bubble.right() + 70, bubble.center().y()));
        QVERIFY(left->optionsBtn()->isHidden());

        std::unique_ptr<QVXMultiChatRoomCellBase> right(filled(message("2", kMe, "hi")));
        right->resize(700, 80);
        right->show();
        // On the own side the zone grows by the same 60 to the left; the right edge stays with the
        // bubble.
        QCOMPARE(right->hoverZone(), right->backgroundView()->geometry().adjusted(-60, 0, 0, 0));

        ChatMessagePtr picture = message("3", kOther, "");
        picture->setMediaID(QStringLiteral("p/1"));
        std::unique_ptr<QVXMultiChatRoomCellBase> bare(filled(picture));
        bare->resize(700, 300);
        bare->show();
        bare->updateHover(bare->backgroundView()->geometry().center());
        QVERIFY(bare->optionsBtn()->isHidden());
        // A message without author counts as one's own.
        ChatMessagePtr anonymous = message("4", -1, "");
        anonymous->setMediaID(QStringLiteral("p/2"));
        // The cell remains the left-hand picture class chosen for bob's message. That the button
        // now appears is thus due to the message's missing author and not to another kind of cell.
        bare->setMessage(anonymous);
        bare->fillWithMessage(anonymous);
        bare->updateHover(bare->backgroundView()->geometry().center());
        QVERIFY(!bare->optionsBtn()->isHidden());
    }

    // The picture keeps its proportions at 200 wide; without a usable size it is square.
    void pictureCells() {
        ChatMessagePtr m = message("1", kOther, "");
        m->setMediaID(QStringLiteral("pic/one"));
        m->setMediaWidth(1200);
        m->setMediaHeight(600);
        std::unique_ptr<QVXMultiChatRoomCellBase> cell(filled(m));
        // The cast relies on cellFor(), which makes a picture cell for any message with a mediaID
        // that is not a system message.
        auto* picture = static_cast<QVXMultiChatRoomImageCellBase*>(cell.get());
        // The height follows from the width of 200: 200 * 600 / 1200 = 100.
        QCOMPARE(picture->imageH(), 100);
        QVERIFY(picture->imageURLView()->urlString()->endsWith("/w_600/v1/pic/one"));
        QVERIFY(cell->isMessageCollapsed());
        QCOMPARE(cell->backgroundView()->cornerMask(), 11);
        ChatMessagePtr zero = message("2", kOther, "caption");
        zero->setMediaID(QStringLiteral("pic/two"));
        zero->setMediaWidth(0);
        zero->setMediaHeight(480);
        cell->fillWithMessage(zero);
        // A width of 0 cannot serve as divisor, so the given height of 480 is ignored as well and
        // the picture becomes 200 by 200.
        QCOMPARE(picture->imageH(), 200);
        QVERIFY(!cell->isMessageCollapsed());

        // No picture id: a click does nothing.
        cell->setMessage(message("3", kOther, "x"));
        // The cell was last filled with a picture and now gets a message without one; the click
        // has to go by the message and open no popup.
        picture->onPicture();
        QVERIFY(!QVXMainWindowController::wController().popupShown());
    }

    // Every emoji the palette offers, in a message's font, comes from a font that draws it: none
    // falls to the missing-glyph box.
    void emojiHaveGlyphs_data() {
        QTest::addColumn<QString>("character");
        // Rows are named after the first code point in hexadecimal, for instance 2665 for a heart,
        // which keeps the names readable in a log without an emoji font.
        for (const QString& c : EmojiPalette::characters())
            QTest::newRow(qPrintable(QString::number(c.toUcs4().constFirst(), 16))) << c;
    }
    void emojiHaveGlyphs() {
        QFETCH(QString, character);
        // A text layout picks substitute fonts for characters the wanted font lacks, and so shows
        // which font is really used. It must have a line before glyphRuns() returns anything.
        QTextLayout layout(character, UIDefs::fontOfSize(16));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        // A character can be split over several runs with different fonts. Index 0 is a font's
        // missing-glyph entry, and the message on failure names the font concerned.
        for (const QGlyphRun& run : runs)
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
    }

    // Each palette emoji, drawn in its button's font, comes from the colour font: a monochrome
    // glyph drawn in black has no saturated pixel.
    void paletteEmojiInColour_data() {
        QTest::addColumn<QString>("character");
        for (const QString& c : EmojiPalette::characters())
            QTest::newRow(qPrintable(QString::number(c.toUcs4().constFirst(), 16))) << c;
    }
    void paletteEmojiInColour() {
        QFETCH(QString, character);
        // Without such a font no glyph could bring colour, and the row would fail because of the
        // machine and not because of the palette.
        if (EmojiFont::colourFamily().isEmpty())
            QSKIP("no colour emoji font installed");
        EmojiPalette palette;
        QToolButton* button = nullptr;
        // The button is found by its text so that the drawing below uses the font the palette
        // really gave it, not one set up by the test.
        for (QToolButton* b : palette.findChildren<QToolButton*>())
            if (b->text() == character)
                button = b;
        QVERIFY(button);
        // Background and pen are white and black, neither of which has any saturation, so a
        // coloured pixel can come from the glyph alone.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(button->font());
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, character);
        painter.end();
        QVERIFY(hasColour(image));
    }

    // Emoji in a bubble, and in the text it quotes, draw in colour among the letters and links; a
    // text without emoji, or with a suit in text style, stays plain text.
    void bubbleEmojiInColour_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("quoted");
        // Adds each body as an own message and once more as a quoted text. A body with a link gets
        // the first row alone, its quoted form being left out.
        const auto rows = [](const char* name, const QString& body, bool colour, bool link = false) {
            QTest::newRow(name) << body << colour << false;
            if (!link)
                QTest::newRow(qPrintable(QStringLiteral("quoted ") + QLatin1String(name)))
                    << body << colour << true;
        };
        // U+FE0F after the suit asks for its emoji form. The row with the text-style suit has the
        // same heart without it and must show no colour.
        rows("heart in words", QStringLiteral("well \u2665\ufe0f played"), true);
        rows("spade and club", QStringLiteral("1\u2660\ufe0f 2\u2663\ufe0f"), true);
        rows("face", QString::fromUcs4(U"ok \U0001F600"), true);
        rows("beside a link", QStringLiteral("\u2666\ufe0f www.a.org"), true, true);
        rows("text-style suit", QStringLiteral("1\u2665 3NT"), false);
        rows("plain", QStringLiteral("3NT = 10 tricks"), false);
    }
    void bubbleEmojiInColour() {
        QFETCH(QString, body);
        QFETCH(bool, colour);
        QFETCH(bool, quoted);
        if (EmojiFont::colourFamily().isEmpty())
            QSKIP("no colour emoji font installed");
        // For the quoted rows the body moves into bob's message and the bubble itself says
        // something plain, so the emoji stands in the quote and nowhere else.
        ChatMessagePtr m = message("1", kMe, quoted ? QStringLiteral("answer") : body);
        if (quoted)
            m->setQuotedMessage(message("q", kOther, body));
        std::unique_ptr<QVXMultiChatRoomCellBase> cell(filled(m));
        QLabel* label = cell->messageLabel();
        if (quoted) {
            label = cell->quotedLabel();
            QVERIFY(!cell->isQuoteCollapsed());
            // Its own dark text would count as colour.
            ViewUtils::setPaletteColor(label, QPalette::WindowText, Qt::white);
            // Rich text is used just where an emoji needs it; otherwise the label holds the body
            // unchanged.
            QCOMPARE(label->textFormat(), colour ? Qt::RichText : Qt::PlainText);
            if (!colour)
                QCOMPARE(label->text(), body);
        } else {
            // The own bubble's text and links are white: on white, only colour glyphs show.
            QCOMPARE(cell->messageLabel()->typedText(), body);
            if (!colour)
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // The cell is never shown here, so the label is given its natural size by hand. With
        // DrawChildren as the only flag the widget's own background is not painted, and the white
        // of the image stays behind the text.
        label->resize(label->sizeHint());
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label->render(&image, {}, {}, QWidget::DrawChildren);
        QCOMPARE(hasColour(image), colour);
    }

    void attachmentItem() {
        QVImageAttachmentCell item;
        QCOMPARE(item.size(), QSize(80, 70));
        QCOMPARE(item.imageView()->geometry(), QRect(0, 0, 70, 70));
        QVERIFY(item.deleteBtn());
        // The button ends at 55 + 25 = 80, flush with the item's right edge, and covers the last
        // 15 pixels of the 70 wide picture.
        QCOMPARE(item.deleteBtn()->geometry(), QRect(55, 0, 25, 25));
        item.deleteBtn()->click();
        // The first click comes before any host is set: it must do no harm and leave no call. The
        // second, with the host in place, is reported once.
        QVERIFY(m_host.calls.isEmpty());
        item.setParentHost(&m_host);
        item.deleteBtn()->click();
        QCOMPARE(m_host.calls, QStringList{"attachment:none"});
    }
};

QTEST_MAIN(TestMessageCells)
#include "tst_messagecells.moc"
