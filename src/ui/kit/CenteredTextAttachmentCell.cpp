/*
 * Makes pictures part of a text document through Qt's text object interface. format() packs image,
 * size and offset into a character format; the layout then asks intrinsicSize() for the room to
 * reserve, and drawObject() reads the same properties back to paint. A document needs install()
 * before its pictures can be drawn.
 */
#include "ui/kit/CenteredTextAttachmentCell.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace qv {

CenteredTextAttachmentCell::CenteredTextAttachmentCell(QObject* parent)
    : QObject(parent) {}

QRectF CenteredTextAttachmentCell::drawingFrame(const QRectF& frame, qreal offset) {
    // intrinsicSize() does not count this shift: a picture 20 high with offset 0 is painted 5
    // below the room reserved for it.
    return frame.translated(0, offset != 0 ? offset : frame.height() / 4);
}

QTextCharFormat CenteredTextAttachmentCell::format(const QPixmap& image, const QSizeF& size, qreal offset) {
    QTextCharFormat f;
    f.setObjectType(kObjectType);
    f.setProperty(ImageProperty, image);
    // isEmpty() is also true when just one side is zero or less, so a half-given size falls back
    // too.
    f.setProperty(SizeProperty, size.isEmpty() ? image.deviceIndependentSize() : size);
    f.setProperty(OffsetProperty, offset);
    return f;
}

void CenteredTextAttachmentCell::install(QTextDocument* document) {
    auto* layout = document->documentLayout();
    if (layout->handlerForObject(kObjectType))
        return;
    layout->registerHandler(kObjectType, new CenteredTextAttachmentCell(document));
}

QSizeF CenteredTextAttachmentCell::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    return format.property(SizeProperty).toSizeF();
}

void CenteredTextAttachmentCell::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                            const QTextFormat& format) {
    const QPixmap image = format.property(ImageProperty).value<QPixmap>();
    if (image.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(drawingFrame(rect, format.doubleProperty(OffsetProperty)), image,
                        QRectF(image.rect()));
    painter->restore();
}

} // namespace qv
