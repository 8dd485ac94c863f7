#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QTextLayout>

#include <optional>

namespace qv {

// A line or block of plain text on the table centre: a label, a trick counter or the message.
// It turns about its centre; the underline runs along its lower edge in the text colour.
class CenterTextItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit CenterTextItem(QGraphicsItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    std::optional<QColor> textColor() const { return m_color; }
    void setTextColor(const std::optional<QColor>& color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool wrap);
    bool underline() const { return m_underline; }
    void setUnderline(bool on);
    static constexpr qreal kUnderlineThickness = 2.0;

    // The lines' bounds in item coordinates, narrower than the frame for a short text.
    QRectF textRect();
    QSizeF size() const { return m_size; }
    // The unrotated rectangle in the parent's coordinates.
    QRectF frame() const { return QRectF(pos(), m_size); }
    void setFrame(const QRectF& frame);
    int tag() const { return data(0).toInt(); }
    void setTag(int tag) { setData(0, tag); }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void layOut();

    QString m_text;
    QFont m_font;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_wrap = false;
    bool m_underline = false;
    QSizeF m_size;
    // Laid out once per change, as the painter would lay out the text at each paint.
    QTextLayout m_layout;
    QRectF m_textRect; // the lines' bounds in item coordinates
    bool m_laidOut = false;
};

} // namespace qv
