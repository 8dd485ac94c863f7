#include "ui/kit/AttributedText.h"

#include "ui/kit/CenteredTextAttachmentCell.h"
#include "ui/kit/UIDefs.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <set>

namespace qv {

AttributedText::AttributedText(const QString& text, const QTextCharFormat& format) {
    append(text, format);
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

QTextCharFormat AttributedText::formatAt(int position) const {
    QTextCharFormat f;
    f.setFont(defaultFont());
    for (const QTextLayout::FormatRange& r : m_formats)
        if (position >= r.start && position < r.start + r.length)
            f.merge(r.format);
    return f;
}

std::unique_ptr<QTextDocument> AttributedText::toDocument(qreal width) const {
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
    for (const Attachment& a : m_attachments) {
        cuts.insert(a.position);
        cuts.insert(a.position + 1);
    }

    QTextCursor cursor(doc.get());
    QTextBlockFormat block;
    block.setAlignment(m_alignment);
    cursor.setBlockFormat(block);
    int attachment = 0;
    for (auto it = cuts.begin(); it != cuts.end() && std::next(it) != cuts.end(); ++it) {
        const int start = *it;
        const int end = *std::next(it);
        const QTextCharFormat f = formatAt(start);
        while (attachment < m_attachments.size() && m_attachments.at(attachment).position < start)
            ++attachment;
        if (attachment < m_attachments.size() && m_attachments.at(attachment).position == start) {
            const Attachment& a = m_attachments.at(attachment);
            const QSizeF size = a.size.isEmpty() ? a.image.deviceIndependentSize() : a.size;
            if (a.centered) {
                QTextCharFormat object = CenteredTextAttachmentCell::format(a.image, size, a.offset);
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
    const QRectF clip(QPointF(0, 0), rect.size());
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = clip;
    doc->documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace qv
