/*
 * Holds styled text as a string plus two lists, format ranges and pictures, whose positions index
 * into that string, so an edit to the text has to move both. Input comes through the parsers for
 * HTML, bold markup and lesson tags, which build on append, addFormat and replaceRange. For
 * output, buildDocument cuts the string into runs of one format and fills a QTextDocument, which
 * size, draw and toHtml use. Three rules bind the halves: each object-replacement character has a
 * picture in the list, pictures are sorted by position, and later formats override earlier ones.
 */
#include "ui/kit/AttributedText.h"

#include "platform/QVLog.h"
#include "ui/kit/CenteredTextAttachmentCell.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/UIDefs.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QRgba64>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <cmath>
#include <set>

namespace qv {

namespace {

// Server HTML may name local files or remote pictures; nothing it names is ever read.
class NoResourceDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Shortest text that reads back to the same double, always with a fraction ("13.0", "12.5").
QString cssNumber(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    bool plain = !text.isEmpty();
    for (const QChar c : text)
        plain = plain && (c.isDigit() || c == QLatin1Char('-'));
    if (plain)
        text += QStringLiteral(".0");
    return text;
}

QString withHtmlBreaks(const QString& text) {
    QString html = text;
    // The pair goes first: were the lone line feed replaced before it, the carriage return of each
    // Windows line end would stay behind in the HTML.
    html.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    html.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    return html;
}

QString htmlDocument(const QString& text, const QColor& color, double size) {
    return QStringLiteral("<style>html *{font-size: ") + cssNumber(size) +
           QStringLiteral("pt !important;color: #") + AttributedText::hexRGB(color).value_or(QString()) +
           QStringLiteral(" !important;font-family: -apple-system, Helvetica !important;}</style> ") + text;
}

// Keeps a link only when it leads to a web page; anything else reads as plain text.
void keepWebLinksOnly(QTextCharFormat& format) {
    if (!format.isAnchor())
        return;
    const QUrl url(format.anchorHref());
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return;
    format.clearProperty(QTextFormat::IsAnchor);
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearProperty(QTextFormat::AnchorName);
}

// The pictures of lesson tags: suits and doubles only.
std::optional<QPixmap> imageForTag(const QString& tag) {
    QString bare = tag;
    bare.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    static const QHash<QString, QString> suits{{QStringLiteral("S"), QStringLiteral("s-24-2c")},
                                               {QStringLiteral("H"), QStringLiteral("h-24-2c")},
                                               {QStringLiteral("D"), QStringLiteral("d-24-2c")},
                                               {QStringLiteral("C"), QStringLiteral("c-24-2c")}};
    if (const auto it = suits.constFind(bare); it != suits.constEnd())
        return ImageRegistry::named(*it, QSizeF(16, 16));
    if (bare == QLatin1String("X") || bare == QLatin1String("XX"))
        return ImageRegistry::named(bare, QSizeF(22, 22));
    return std::nullopt;
}

} // namespace

AttributedText::AttributedText(const QString& text, const QTextCharFormat& format) {
    append(text, format);
}

QString AttributedText::notifDocument(const QString& text, double size, const QColor& color) {
    return htmlDocument(withHtmlBreaks(text), color, size);
}

AttributedText AttributedText::fromNotifString(const QString& text, double size, const QColor& color) {
    return htmlAttributedString(withHtmlBreaks(text), color, size).value_or(AttributedText());
}

// Lets Qt parse the HTML into a throwaway document, then copies its text run by run into a new
// value. Bold, italics, underlines and web links survive the copy; pictures, sizes, families and
// text colours do not.
std::optional<AttributedText> AttributedText::htmlAttributedString(const QString& text, const QColor& color,
                                                                   double size) {
    const QString html = htmlDocument(text, color, size);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // Encoding is lazy in Qt: storing the result in a QByteArray is what runs it, so hasError
    // means something only after this line. The stateless flag makes half a surrogate pair at the
    // end an error instead of a remainder kept for a next call.
    const QByteArray bytes = utf8.encode(html);
    if (utf8.hasError()) {
        QVLog::error(QStringLiteral("error:  the text is not valid Unicode"));
        return std::nullopt;
    }
    const QFont font = UIDefs::fontOfSize(float(size));
    NoResourceDocument document;
    document.setDefaultFont(font);
    // Qt reads no style block: the size, colour and family are laid over every run below.
    document.setHtml(QString::fromUtf8(bytes));

    AttributedText result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Paragraphs are joined by a line feed, so none is added before the first. Break tags
        // inside a paragraph do not split it; they come through as line separators in the fragment
        // text.
        if (block != document.begin())
            result.append(QStringLiteral("\n"));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.charFormat().isImageFormat())
                continue;
            QTextCharFormat format = fragment.charFormat();
            keepWebLinksOnly(format);
            // Headings and font tags set a point size or a relative step. Both are removed so that
            // the pixel size set next is the only size left on the run.
            format.clearProperty(QTextFormat::FontPointSize);
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
            format.setFontFamilies(QStringList{UIDefs::familyName()});
            format.setForeground(color);
            QString piece = fragment.text();
            piece.remove(QChar::ObjectReplacementCharacter);
            result.append(piece, format);
        }
    }
    return result;
}

std::optional<QString> AttributedText::hexRGB(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    // Colours held in another model, such as HSV, are converted first, and alpha is dropped. An
    // 8-bit 127 is stored here as 127 × 257 = 32639, and 32639 × 255 / 65535 gives 127 back.
    const QRgba64 rgb = color.toRgb().rgba64();
    // Integer arithmetic so that 8-bit components come back exactly.
    const auto byte = [](quint16 v) { return int(quint32(v) * 255u / 65535u); };
    return QStringLiteral("%1%2%3")
        .arg(byte(rgb.red()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.green()), 2, 16, QLatin1Char('0'))
        .arg(byte(rgb.blue()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Scans once from left to right and takes tags in pairs. For a, then b between tags, then c, it
// appends a regular, b bold and c regular. Matching is case-sensitive. A closing tag outside a
// segment and an opening tag inside one stay in the text as characters, and an unclosed segment
// runs bold to the end.
AttributedText AttributedText::fromBoldMarkup(const QString& text, const QFont& font, const QFont& boldFont,
                                              const QColor& color, Qt::Alignment alignment) {
    static const QString open = QStringLiteral("<b>");
    static const QString close = QStringLiteral("</b>");
    QTextCharFormat regular;
    regular.setFont(font);
    regular.setForeground(color);
    QTextCharFormat bold = regular;
    bold.setFont(boldFont);

    AttributedText result;
    result.setAlignment(alignment);
    qsizetype position = 0;
    const qsizetype length = text.size();
    while (position < length) {
        const qsizetype opening = text.indexOf(open, position);
        if (opening < 0) {
            result.append(text.mid(position), regular);
            break;
        }
        result.append(text.mid(position, opening - position), regular);
        position = opening + open.size();
        const qsizetype closing = text.indexOf(close, position);
        if (closing < 0) {
            result.append(text.mid(position), bold);
            break;
        }
        result.append(text.mid(position, closing - position), bold);
        position = closing + close.size();
    }
    return result;
}

// The base font is laid over the whole text first and the bold ranges are added after it, so they
// win where they overlap. Attributes other than these two fonts are not read, and a missing font
// becomes a default-constructed QFont.
AttributedText AttributedText::fromMarkupAttributes(const QString& text, const QVariantMap& attributes) {
    QTextCharFormat format;
    format.setFont(attributes.value(QStringLiteral("font")).value<QFont>());
    AttributedText result(text, format);
    result.applyMarkupTags(QStringLiteral("<b>"), QStringLiteral("</b>"), attributes);
    result.replaceSuitTags();
    return result;
}

void AttributedText::applyMarkupTags(const QString& open, const QString& close,
                                     const QVariantMap& attributes) {
    // An empty tag would be found at every position without shortening the text, and the deleting
    // loop below would not end.
    if (open.isEmpty() || close.isEmpty())
        return;
    const bool bold = open == QLatin1String("<b>");
    QTextCharFormat boldFormat;
    if (bold)
        boldFormat.setFont(attributes.value(QStringLiteral("boldFont")).value<QFont>());
    qsizetype position = 0;
    // This pass only records ranges and leaves the text alone, so found positions stay valid; the
    // tags are deleted afterwards and replaceRange shrinks the ranges. For a, bold bc, d the range
    // is [1, 6); deleting the opening tag makes it [1, 3), exactly bc.
    while (position < m_text.size()) {
        const qsizetype start = m_text.indexOf(open, position);
        if (start < 0)
            break;
        const qsizetype inner = start + open.size();
        qsizetype stop = m_text.indexOf(close, inner);
        if (stop < 0)
            stop = m_text.size();
        if (stop > inner && bold)
            addFormat(boldFormat, int(start), int(stop - start));
        // The closing tag is passed over by the next search.
        position = stop;
    }
    for (const QString& tag : {open, close}) {
        for (qsizetype at = m_text.indexOf(tag); at >= 0; at = m_text.indexOf(tag, at))
            replaceRange(int(at), int(at + tag.size()), AttributedText());
    }
}

void AttributedText::replaceSuitTags() {
    qsizetype position = 0;
    while (position < m_text.size()) {
        const qsizetype open = m_text.indexOf(QLatin1Char('{'), position);
        if (open < 0)
            break;
        const qsizetype close = m_text.indexOf(QLatin1Char('}'), open + 1);
        if (close < 0)
            break;
        const QString tag = m_text.mid(open + 1, close - open - 1);
        const std::optional<QPixmap> image = tag.isEmpty() ? std::nullopt : imageForTag(tag);
        if (!image || image->isNull()) {
            position = close + 1;
            continue;
        }
        static const QStringList suits{QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("D"),
                                       QStringLiteral("C")};
        AttributedText picture;
        if (suits.contains(tag.toUpper()))
            picture.appendImage(*image);
        else
            picture.appendCenteredImage(*image);
        // The picture carries no format of its own. Ranges that covered the tag now cover the
        // picture, so it sits in the font of the surrounding text.
        replaceRange(int(open), int(close + 1), picture);
        // The tag has shrunk to one character, so the search goes on right behind it: in x{S}y the
        // picture takes position 1 and the search resumes at y, position 2.
        position = open + 1;
    }
}

void AttributedText::replaceRange(int start, int end, const AttributedText& with) {
    start = qBound(0, start, length());
    end = qBound(start, end, length());
    const int n = with.length();
    const int removed = end - start;
    // Replacing [2, 5) by one character turns [0, 10) into [0, 8), [3, 4) into [2, 3) and [5, 7)
    // into [3, 5). Ranges in front stay, ranges that reach into the replaced part stretch over the
    // whole replacement, and ranges behind move by n minus removed.
    const auto mapStart = [&](int s) { return s <= start ? s : (s < end ? start : s - removed + n); };
    const auto mapEnd = [&](int e) { return e <= start ? e : (e <= end ? start + n : e - removed + n); };

    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange r : std::as_const(m_formats)) {
        const int s = mapStart(r.start);
        const int e = mapEnd(r.start + r.length);
        // A range whose characters were all deleted without replacement has come to zero length
        // and is dropped.
        if (e > s) {
            r.start = s;
            r.length = e - s;
            formats.append(r);
        }
    }
    // Added last, so the formats of the inserted text win over those around it.
    for (QTextLayout::FormatRange r : with.m_formats) {
        r.start += start;
        formats.append(r);
    }
    QList<Attachment> attachments;
    for (Attachment a : std::as_const(m_attachments)) {
        if (a.position >= start && a.position < end)
            continue;
        if (a.position >= end)
            a.position += n - removed;
        attachments.append(a);
    }
    for (Attachment a : with.m_attachments) {
        a.position += start;
        attachments.append(a);
    }
    // Inserted pictures were added at the end of the list. buildDocument walks the list once from
    // front to back and would pass over pictures that are out of order.
    std::stable_sort(attachments.begin(), attachments.end(),
                     [](const Attachment& a, const Attachment& b) { return a.position < b.position; });
    m_text.replace(start, removed, with.m_text);
    m_formats = formats;
    m_attachments = attachments;
}

void AttributedText::append(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty())
        return;
    const int start = length();
    // A replacement character from outside would stand for a picture that does not exist.
    QString clean = text;
    clean.replace(QChar::ObjectReplacementCharacter, QChar::ReplacementCharacter);
    m_text += clean;
    if (!format.isEmpty())
        m_formats.append({start, int(clean.size()), format});
}

void AttributedText::append(const AttributedText& other) {
    const int start = length();
    m_text += other.m_text;
    for (QTextLayout::FormatRange r : other.m_formats) {
        r.start += start;
        m_formats.append(r);
    }
    for (Attachment a : other.m_attachments) {
        a.position += start;
        m_attachments.append(a);
    }
}

void AttributedText::appendImage(const QPixmap& image, const QSizeF& size, const QTextCharFormat& format) {
    const int start = length();
    m_text += QChar::ObjectReplacementCharacter;
    m_attachments.append({start, image, size, false, 0});
    if (!format.isEmpty())
        m_formats.append({start, 1, format});
}

void AttributedText::appendCenteredImage(const QPixmap& image, const QSizeF& size, qreal offset,
                                         const QTextCharFormat& format) {
    appendImage(image, size, format);
    m_attachments.last().centered = true;
    m_attachments.last().offset = offset;
}

void AttributedText::addFormat(const QTextCharFormat& format, int start, int length) {
    start = qBound(0, start, this->length());
    const int end = length < 0 ? this->length() : qBound(start, start + length, this->length());
    if (end > start)
        m_formats.append({start, end - start, format});
}

QFont AttributedText::defaultFont() {
    return UIDefs::fontOfSize(12);
}

// Merges the ranges over the position in list order, property by property: a later range that sets
// only a font replaces the font and keeps the colour of an earlier one. Starting from the default
// font gives the result a font even where no range reaches.
QTextCharFormat AttributedText::formatAt(int position) const {
    QTextCharFormat f;
    f.setFont(defaultFont());
    for (const QTextLayout::FormatRange& r : m_formats)
        if (position >= r.start && position < r.start + r.length)
            f.merge(r.format);
    return f;
}

std::unique_ptr<QTextDocument> AttributedText::toDocument(qreal width) const {
    return buildDocument(width, false);
}

QString AttributedText::toHtml() const {
    return buildDocument(-1, true)->toHtml();
}

std::unique_ptr<QTextDocument> AttributedText::buildDocument(qreal width, bool picturesInline) const {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(defaultFont());
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    CenteredTextAttachmentCell::install(doc.get());

    // Runs break wherever a format range starts or ends, and around every picture.
    std::set<int> cuts{0, length()};
    for (const QTextLayout::FormatRange& r : m_formats) {
        cuts.insert(qBound(0, r.start, length()));
        cuts.insert(qBound(0, r.start + r.length, length()));
    }
    // A picture gets a cut on both sides, so it is a run of its own. With five characters, a
    // format over [1, 4) and a picture at 2, the cuts are 0, 1, 2, 3, 4 and 5; the set sorts them
    // and drops duplicates.
    for (const Attachment& a : m_attachments) {
        cuts.insert(a.position);
        cuts.insert(a.position + 1);
    }

    QTextCursor cursor(doc.get());
    QTextBlockFormat block;
    block.setAlignment(m_alignment);
    cursor.setBlockFormat(block);
    int attachment = 0;
    // Each pair of neighbouring cuts bounds one run. An empty text has the single cut 0 and yields
    // no run.
    for (auto it = cuts.begin(); it != cuts.end() && std::next(it) != cuts.end(); ++it) {
        const int start = *it;
        const int end = *std::next(it);
        // No range starts or ends inside a run, so the format of its first character holds for all
        // of it.
        const QTextCharFormat f = formatAt(start);
        while (attachment < m_attachments.size() && m_attachments.at(attachment).position < start)
            ++attachment;
        if (attachment < m_attachments.size() && m_attachments.at(attachment).position == start) {
            const Attachment& a = m_attachments.at(attachment);
            const QSizeF size = a.size.isEmpty() ? a.image.deviceIndependentSize() : a.size;
            if (picturesInline) {
                // A label reads HTML into a document of its own, so each picture travels inside
                // its address.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                a.image.save(&buffer, "PNG");
                QTextImageFormat image;
                image.merge(f);
                image.setName(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
                image.setWidth(size.width());
                image.setHeight(size.height());
                if (a.centered)
                    image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cursor.insertImage(image);
            } else if (a.centered) {
                QTextCharFormat object = CenteredTextAttachmentCell::format(a.image, size, a.offset);
                // The object's format is made apart from the run's, so the font is put on it by
                // hand; the run's other properties are not carried over.
                object.setFont(f.font());
                cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
            } else {
                const QString name = QStringLiteral("attachment:%1").arg(attachment);
                doc->addResource(QTextDocument::ImageResource, QUrl(name), a.image);
                QTextImageFormat image;
                image.merge(f);
                image.setName(name);
                image.setWidth(size.width());
                image.setHeight(size.height());
                cursor.insertImage(image);
            }
            continue;
        }
        cursor.insertText(m_text.mid(start, end - start), f);
    }
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        c.setBlockFormat(block);
    }
    doc->setTextWidth(width);
    return doc;
}

QSizeF AttributedText::size(qreal width) const {
    const auto doc = toDocument(width);
    // An empty document still has the height of one line, so an empty text is answered apart.
    if (isEmpty())
        return {0, 0};
    return {doc->idealWidth(), doc->size().height()};
}

void AttributedText::draw(QPainter& painter, const QRectF& rect) const {
    if (isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const auto doc = toDocument(rect.width());
    painter.save();
    painter.translate(rect.topLeft());
    // Drawing starts at the origin after the translation, so the clip is given in the same
    // coordinates. It only narrows a clip the caller has set.
    const QRectF clip(QPointF(0, 0), rect.size());
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Colour for runs whose format sets none; without it they would take the text colour of the
    // application palette.
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = clip;
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace qv
