#pragma once

#include <QObject>
#include <QPixmap>
#include <QTextCharFormat>
#include <QTextObjectInterface>

class QTextDocument;

namespace qv {

// Draws an inline picture lowered onto the text line: a picture standing on the baseline looks
// too high beside lower-case text. One handler serves every such picture of a document; each
// picture carries its own image, size and offset in its character format.
class CenteredTextAttachmentCell : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 1;

    // The frame the picture is drawn in: moved down by offset, or by a quarter of its height when
    // offset is 0.
    static QRectF drawingFrame(const QRectF& frame, qreal offset);
    // The character format of one picture; size empty means the picture's own size.
    static QTextCharFormat format(const QPixmap& image, const QSizeF& size, qreal offset);
    // Registers a handler owned by the document; once per document is enough.
    static void install(QTextDocument* document);

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    explicit CenteredTextAttachmentCell(QObject* parent);

    enum Property { ImageProperty = QTextFormat::UserProperty + 1, SizeProperty, OffsetProperty };
};

} // namespace qv
