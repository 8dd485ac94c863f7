#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QVariantMap>

#include <memory>
#include <optional>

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

    // A server notification: line breaks become "<br>" and the HTML is read in the interface family
    // at that size (points) and colour. Empty when nothing can be read.
    static AttributedText fromNotifString(const QString& text, double size, const QColor& color);
    // The HTML document that fromNotifString reads: the style block, then the text.
    static QString notifDocument(const QString& text, double size, const QColor& color);
    // HTML read without loading any resource; only http and https links are kept. Size, colour and
    // family hold over the whole text, whatever the HTML says. None when the text is not valid
    // Unicode.
    static std::optional<AttributedText> htmlAttributedString(const QString& text, const QColor& color,
                                                              double size);
    // "7F3FFF": each of red, green and blue × 255, cut toward zero; none for an invalid colour.
    static std::optional<QString> hexRGB(const QColor& color);

    // Segments between "<b>" and "</b>" in the bold font, the rest in the regular one; the tags
    // that open and close segments are dropped.
    static AttributedText fromBoldMarkup(const QString& text, const QFont& font, const QFont& boldFont,
                                         const QColor& color, Qt::Alignment alignment);
    // Lesson text: attributes "font" (QFont) for the whole text, "boldFont" for "<b>" segments,
    // then picture tags such as "{S}".
    static AttributedText fromMarkupAttributes(const QString& text, const QVariantMap& attributes);
    // Text between open and close gets the "boldFont" attribute when open is "<b>"; afterwards every
    // open and close tag is deleted.
    void applyMarkupTags(const QString& open, const QString& close, const QVariantMap& attributes);
    // Each "{tag}" with a picture becomes that picture: suits (S, H, D, C in any case) stand on the
    // line, other pictures are lowered onto it. Tags without a picture stay as text.
    void replaceSuitTags();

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
    // The text as HTML for a label, its pictures carried inside it.
    QString toHtml() const;
    // Width of the longest line and height of all lines at that width (unlimited when negative).
    QSizeF size(qreal width = -1) const;
    // Wrapped to the rectangle's width from its top left; lines below it are cut.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QTextCharFormat formatAt(int position) const;
    std::unique_ptr<QTextDocument> buildDocument(qreal width, bool picturesInline) const;
    // Replaces [start, end) by the text of with, keeping the formats around it: a range that
    // covered the replaced characters covers the replacement.
    void replaceRange(int start, int end, const AttributedText& with);

    QString m_text;
    QList<QTextLayout::FormatRange> m_formats;
    QList<Attachment> m_attachments;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

} // namespace qv
