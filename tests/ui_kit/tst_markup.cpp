/*
 * Checks how marked-up strings become AttributedText: notifications from HTML, texts with bold
 * tags, and lessons that also hold suit symbols. The tests read the result through formatAt(),
 * which gives the style at one position, and runs(), which turns a text into short strings that
 * show where bold starts and stops. The last test lays out one sample of each kind on a TextSheet
 * and saves a picture of it.
 */
#include "Screenshot.h"
#include "ui/kit/AttributedText.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;

namespace {

// Ranges may overlap, so those covering the position are merged in list order, and a later one
// wins where both set the same property. A range ends before start + length. A position that no
// range covers gives an empty format.
QTextCharFormat formatAt(const AttributedText& text, int position) {
    QTextCharFormat f;
    for (const QTextLayout::FormatRange& r : text.formats())
        if (position >= r.start && position < r.start + r.length)
            f.merge(r.format);
    return f;
}

// Runs of equal boldness, written "text|b" or "text|r".
QStringList runs(const AttributedText& text) {
    QStringList out;
    QString current;
    bool currentBold = false;
    for (int i = 0; i < text.length(); ++i) {
        const bool bold = formatAt(text, i).font().bold();
        // A change of boldness closes the run gathered so far. The test for empty keeps the first
        // character from closing a run that does not exist, so neighbouring bold parts such as A
        // and B come out as one "AB|b".
        if (!current.isEmpty() && bold != currentBold) {
            out << current + (currentBold ? QStringLiteral("|b") : QStringLiteral("|r"));
            current.clear();
        }
        current += text.text().at(i);
        currentBold = bold;
    }
    // The last run has no change after it to close it. An empty text leaves nothing here and gives
    // an empty list.
    if (!current.isEmpty())
        out << current + (currentBold ? QStringLiteral("|b") : QStringLiteral("|r"));
    return out;
}

// The attributes given to applyMarkupTags() and fromMarkupAttributes(): one font for plain text
// and one for text between bold tags, both of size 15.
QVariantMap lessonAttributes() {
    return {{QStringLiteral("font"), UIDefs::fontOfSize(15)},
            {QStringLiteral("boldFont"), UIDefs::boldFontOfSize(15)}};
}

// Shows styled texts one under the other, as a screen would.
class TextSheet : public QWidget {
public:
    void add(const AttributedText& text) { m_texts.append(text); }
    // Must measure with the same width and gaps as paintEvent(), or the sheet would cut off its
    // last text. Each text adds its height and a gap, the last one too: two texts 30 high give 40
    // + 2 × 48 = 136.
    QSize sizeHint() const override {
        qreal h = 2 * kMargin;
        for (const AttributedText& t : m_texts)
            h += t.size(kWidth - 2 * kMargin).height() + kGap;
        return QSize(kWidth, int(std::ceil(h)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QVColors::lightBackground());
        qreal y = kMargin;
        for (const AttributedText& t : m_texts) {
            const QSizeF size = t.size(kWidth - 2 * kMargin);
            // The rectangle is 1 taller than the measured text, while y moves on by the measured
            // height and the gap. The extra space stays inside the gap and never reaches the next
            // text.
            t.draw(p, QRectF(kMargin, y, kWidth - 2 * kMargin, size.height() + 1));
            y += size.height() + kGap;
        }
    }

private:
    static constexpr int kWidth = 420;
    static constexpr qreal kMargin = 20;
    static constexpr qreal kGap = 18;
    QList<AttributedText> m_texts;
};

} // namespace

class TestMarkup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notifDocument();
    void hexRGB_data();
    void hexRGB();
    void notificationStyleHoldsEverywhere();
    void notificationLoadsNoResource();
    void notificationKeepsWebLinksOnly();
    void boldMarkup_data();
    void boldMarkup();
    void markupTags_data();
    void markupTags();
    void suitTags();
    void lessonText();
    void gallery();
};

// The style goes in front of the message and is marked !important, so that it wins over the
// message's own. "\r\n" becomes a single <br>, not two, and the size is written with one decimal.
// The second case compares only the start of the document.
void TestMarkup::notifDocument() {
    QCOMPARE(AttributedText::notifDocument(QStringLiteral("Hello\r\nWorld"), 13, Qt::white),
             QStringLiteral("<style>html *{font-size: 13.0pt !important;color: #FFFFFF !important;"
                            "font-family: -apple-system, Helvetica !important;}</style> Hello<br>World"));
    QVERIFY(AttributedText::notifDocument(QStringLiteral("a\nb"), 12.5, Qt::black)
                .startsWith(QStringLiteral("<style>html *{font-size: 12.5pt !important;color: #000000 ")));
}

void TestMarkup::hexRGB_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<std::optional<QString>>("hex");
    // Each channel is multiplied by 255 and cut: 0.5 gives 127.5, then 127, or 7F; 0.25 gives
    // 63.75, then 63, or 3F.
    QTest::newRow("cut, not rounded")
        << QColor::fromRgbF(0.5f, 0.25f, 1.0f) << std::optional<QString>("7F3FFF");
    QTest::newRow("white") << QColor(Qt::white) << std::optional<QString>("FFFFFF");
    QTest::newRow("8-bit exact") << QColor(18, 52, 86) << std::optional<QString>("123456");
    // Guards the cut: 128 / 255 × 255 can come out just under 128 in floating point and would then
    // drop to 7F.
    QTest::newRow("mid grey") << QColor(128, 128, 128) << std::optional<QString>("808080");
    QTest::newRow("invalid") << QColor() << std::optional<QString>();
}

void TestMarkup::hexRGB() {
    QFETCH(QColor, color);
    QFETCH(std::optional<QString>, hex);
    QCOMPARE(AttributedText::hexRGB(color), hex);
}

// The message asks for its own size, colour and font, and all three must lose to those of the
// caller. Bold is the exception: it carries meaning and stays. The line break becomes U+2028, a
// single character that keeps both lines in one paragraph.
void TestMarkup::notificationStyleHoldsEverywhere() {
    const AttributedText text = AttributedText::fromNotifString(
        QStringLiteral(
            "<span style=\"font-size:40pt;color:red;font-family:Courier\">Hello</span>\r\n<b>World</b>"),
        13, Qt::white);
    QCOMPARE(text.text(), QStringLiteral("Hello\u2028World"));
    for (int i = 0; i < text.length(); ++i) {
        const QFont font = formatAt(text, i).font();
        QCOMPARE(font.pixelSize(), 13);
        // value(0) gives an empty string when no family is set, so the test fails there instead of
        // reading past the list.
        QCOMPARE(font.families().value(0), UIDefs::familyName());
        QCOMPARE(formatAt(text, i).foreground().color(), QColor(Qt::white));
    }
    QVERIFY(!formatAt(text, 0).font().bold());
    QVERIFY(formatAt(text, text.length() - 1).font().bold());
}

// The picture and the style sheet are real files, and each step that writes them is checked. Were
// they missing, nothing could be loaded and the test would pass without proving anything.
void TestMarkup::notificationLoadsNoResource() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QVERIFY(picture.save(png));
    const QString css = dir.filePath(QStringLiteral("s.css"));
    QFile sheet(css);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("* { font-weight: bold; font-style: italic; }");
    // Closing writes the buffered text to disk, where a reader could find it.
    sheet.close();

    // Read by a plain document, this style sheet would make the text bold and italic.
    const AttributedText text = AttributedText::fromNotifString(
        QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
                       "<body><img src=\"%2\">Hi<img src=\"file:%2\"></body></html>")
            .arg(css, png),
        13, Qt::black);
    // The picture is named both by its plain path and as a file: URL. Neither may leave an
    // attachment or a placeholder character in the text.
    QCOMPARE(text.text(), QStringLiteral("Hi"));
    QVERIFY(text.attachments().isEmpty());
    QVERIFY(!formatAt(text, 0).font().bold());
    QVERIFY(!formatAt(text, 0).font().italic());
}

// A link that is not kept loses its target but not its words. In "web file js" the three words
// start at 0, 4 and 9, the positions checked below.
void TestMarkup::notificationKeepsWebLinksOnly() {
    const AttributedText text = AttributedText::fromNotifString(
        QStringLiteral("<a href=\"https://example.org/news\">web</a> <a href=\"file:///etc/hosts\">file</a> "
                       "<a href=\"javascript:alert(1)\">js</a>"),
        13, Qt::black);
    QCOMPARE(text.text(), QStringLiteral("web file js"));
    QVERIFY(formatAt(text, 0).isAnchor());
    QCOMPARE(formatAt(text, 0).anchorHref(), QStringLiteral("https://example.org/news"));
    QVERIFY(!formatAt(text, 4).isAnchor());
    QVERIFY(!formatAt(text, 9).isAnchor());
}

// A tag that is never closed makes the rest bold, and an empty pair leaves no trace. A closing tag
// with no opening one stays in the text as typed; applyMarkupTags(), tested further down, removes
// it instead.
void TestMarkup::boldMarkup_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("middle") << "Tap <b>Play</b> now" << QStringList{"Tap |r", "Play|b", " now|r"};
    QTest::newRow("first") << "<b>Bold</b> rest" << QStringList{"Bold|b", " rest|r"};
    QTest::newRow("no tags") << "Plain text" << QStringList{"Plain text|r"};
    QTest::newRow("never closed") << "<b>open" << QStringList{"open|b"};
    QTest::newRow("two in a row") << "<b>A</b><b>B</b>" << QStringList{"AB|b"};
    QTest::newRow("empty bold") << "a<b></b>b" << QStringList{"ab|r"};
    QTest::newRow("stray closing tag shows") << "a</b>b" << QStringList{"a</b>b|r"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestMarkup::boldMarkup() {
    QFETCH(QString, markup);
    QFETCH(QStringList, expected);
    const AttributedText text = AttributedText::fromBoldMarkup(
        markup, UIDefs::fontOfSize(13), UIDefs::boldFontOfSize(13), Qt::darkGray, Qt::AlignCenter);
    QCOMPARE(runs(text), expected);
    QCOMPARE(text.alignment(), Qt::AlignCenter);
    // An empty text has no character whose colour could be read, though its alignment is still
    // set.
    if (!text.isEmpty())
        QCOMPARE(formatAt(text, 0).foreground().color(), QColor(Qt::darkGray));
}

void TestMarkup::markupTags_data() {
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("closed") << "x <b>y</b> z" << QStringList{"x |r", "y|b", " z|r"};
    QTest::newRow("never closed") << "x <b>y" << QStringList{"x |r", "y|b"};
    QTest::newRow("two") << "<b>a</b>-<b>b</b>" << QStringList{"a|b", "-|r", "b|b"};
    QTest::newRow("empty pair") << "<b></b>x" << QStringList{"x|r"};
    QTest::newRow("stray closing tag goes") << "a</b>b" << QStringList{"ab|r"};
}

// The text is blue before the tags are applied. The fonts must be added to that style without
// replacing it, so each character left after the tags are gone is still blue.
void TestMarkup::markupTags() {
    QFETCH(QString, markup);
    QFETCH(QStringList, expected);
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    AttributedText text(markup, blue);
    text.applyMarkupTags(QStringLiteral("<b>"), QStringLiteral("</b>"), lessonAttributes());
    QCOMPARE(runs(text), expected);
    // What was styled before keeps its style.
    for (int i = 0; i < text.length(); ++i)
        QCOMPARE(formatAt(text, i).foreground().color(), QColor(Qt::blue));
}

// Each known tag shrinks to one U+FFFC character, and an attachment holds the image and its
// position in the new text. In "{S}{X}" the second tag starts at 3 in the source but its position
// is 1. Only {X} is centred.
void TestMarkup::suitTags() {
    AttributedText made(QStringLiteral("4{S} made"));
    made.replaceSuitTags();
    QCOMPARE(made.text(), QStringLiteral("4\uFFFC made"));
    QCOMPARE(made.attachments().size(), 1);
    QCOMPARE(made.attachments().at(0).position, 1);
    QVERIFY(!made.attachments().at(0).centered);
    // Measured in device-independent units, so the result is the same on a high-density screen.
    QCOMPARE(made.attachments().at(0).image.deviceIndependentSize(), QSizeF(16, 16));

    AttributedText doubled(QStringLiteral("{S}{X}"));
    doubled.replaceSuitTags();
    QCOMPARE(doubled.text(), QStringLiteral("\uFFFC\uFFFC"));
    QCOMPARE(doubled.attachments().size(), 2);
    QVERIFY(doubled.attachments().at(1).centered);
    QCOMPARE(doubled.attachments().at(1).position, 1);

    // Empty braces, an unknown letter, a brace that is never closed and an empty text all stay as
    // they are.
    for (const QString& kept :
         {QStringLiteral("{} and {Q} stay"), QStringLiteral("open { only"), QString()}) {
        AttributedText text(kept);
        text.replaceSuitTags();
        QCOMPARE(text.text(), kept);
        QVERIFY(text.attachments().isEmpty());
    }
}

// Bold tags and suit tags in one call. Each suit leaves one character behind, and the plain part
// before "king" is run 0, so the bold word is run 1.
void TestMarkup::lessonText() {
    const AttributedText text = AttributedText::fromMarkupAttributes(
        QStringLiteral("Lead the <b>king</b> of {H}, then {C}."), lessonAttributes());
    QCOMPARE(text.text(), QStringLiteral("Lead the king of \uFFFC, then \uFFFC."));
    QCOMPARE(runs(text).value(1), QStringLiteral("king|b"));
    QCOMPARE(text.attachments().size(), 2);
    QCOMPARE(formatAt(text, 0).font().pixelSize(), 15);
}

// Puts the three kinds of text under each other to be looked at in the saved picture; the lesson
// sample also has a suit inside a bold part.
void TestMarkup::gallery() {
    TextSheet sheet;
    AttributedText title(QStringLiteral("Notification"));
    QTextCharFormat heading;
    heading.setFont(UIDefs::boldFontOfSize(13));
    heading.setForeground(QVColors::textOnBackground());
    title.addFormat(heading);
    sheet.add(title);
    sheet.add(AttributedText::fromNotifString(
        QStringLiteral("Your team <b>Les As</b> plays tonight.\r\nThe draw is on "
                       "<a href=\"https://example.org/draw\">the team page</a>; good luck!"),
        14, QVColors::textOnBackground()));
    AttributedText lessonTitle(QStringLiteral("Lesson"));
    lessonTitle.addFormat(heading);
    sheet.add(lessonTitle);
    sheet.add(AttributedText::fromMarkupAttributes(
        QStringLiteral("With {S} K Q J 10 and {H} A 4, open <b>1{S}</b>. When partner doubles {X}, "
                       "count your <b>winners</b> first."),
        lessonAttributes()));
    sheet.add(AttributedText::fromBoldMarkup(QStringLiteral("Tap <b>Play</b> to start the next deal."),
                                             UIDefs::fontOfSize(14), UIDefs::boldFontOfSize(14),
                                             QVColors::textOnBackground(), Qt::AlignCenter));
    // No layout holds the sheet, so it has to take its own size before it is drawn.
    sheet.resize(sheet.sizeHint());
    test::saveScreenshot(&sheet, QStringLiteral("kit_markup"));
    QVERIFY(sheet.sizeHint().height() > 100);
}

QTEST_MAIN(TestMarkup)
#include "tst_markup.moc"
