#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>

#include <memory>

class QPainter;
class QTextDocument;

namespace qv {

// The kit's one styled text: characters, character formats over ranges, and inline pictures that
// each stand for one object-replacement character of the text. Built by our own code only; text
// from outside enters as plain characters and is never read as markup.
class AttributedText {
public:
    struct Attachment {
        int position = 0;
        QPixmap image;
        QSizeF size;           // empty: the picture's own size
        bool centered = false; // lowered onto the text line
        qreal offset = 0;      // how far a centred picture goes down; 0: a quarter of its height
    };

    AttributedText() = default;
    // The text is taken character for character; format applies to all of it.
    explicit AttributedText(const QString& text, const QTextCharFormat& format = {});

    const QString& text() const { return m_text; }
    // Later ranges win over earlier ones where they overlap.
    const QList<QTextLayout::FormatRange>& formats() const { return m_formats; }
    const QList<Attachment>& attachments() const { return m_attachments; }
    int length() const { return int(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }

    void append(const QString& text, const QTextCharFormat& format = {});
    void append(const AttributedText& other);
    // A picture standing on the baseline.
    void appendImage(const QPixmap& image, const QSizeF& size = {}, const QTextCharFormat& format = {});
    // A picture lowered onto the text line by offset (0: a quarter of its height).
    void appendCenteredImage(const QPixmap& image, const QSizeF& size = {}, qreal offset = 0,
                             const QTextCharFormat& format = {});
    // Merges format over [start, start + length); length −1 runs to the end.
    void addFormat(const QTextCharFormat& format, int start = 0, int length = -1);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    // Characters without a font get this one.
    static QFont defaultFont();

    // A document holding the text, laid out at width (unlimited when negative).
    std::unique_ptr<QTextDocument> toDocument(qreal width = -1) const;
    // Width of the longest line and height of all lines at that width (unlimited when negative).
    QSizeF size(qreal width = -1) const;
    // Wrapped to the rectangle's width from its top left; lines below it are cut.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QTextCharFormat formatAt(int position) const;

    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
    QList<Attachment> m_attachments;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace qv
