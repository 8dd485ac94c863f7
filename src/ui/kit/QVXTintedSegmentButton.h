#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>

namespace qv {

// One segment of a tinted segmented control. Its outline depends on its position so that each
// border between two segments is drawn once. Drawn with y growing downwards.
class QVXTintedSegmentButton : public QAbstractButton {
    Q_OBJECT
public:
    enum Position { First = 0, Middle = 1, Last = 2 };

    explicit QVXTintedSegmentButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QColor txtColor() const { return m_txtColor; }
    void setTxtColor(const QColor& color) { m_txtColor = color; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int radius) { m_cornerRadius = radius; }
    bool greenParenthesis() const { return m_greenParenthesis; }
    void setGreenParenthesis(bool on) { m_greenParenthesis = on; }
    // The segment's index in its control.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Title placement: the whole title at point, cut within a box, or split at "(".
    struct TitleLayout {
        QPointF point;
        bool cut = false;
        QRectF box;
        QString head; // before "(", or the whole title
        QString tail; // from "(" on, drawn in light green; empty when not split
        QPointF tailPoint;
    };

    QPainterPath outlinePath(const QSizeF& size) const;
    QPainterPath fillPath(const QSizeF& size) const;
    TitleLayout titleLayout(const QSizeF& size) const;

    QSize sizeHint() const override;
    // The width its title needs to be read whole.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QColor m_txtColor = Qt::white;
    bool m_selected = false;
    int m_position = Middle;
    int m_cornerRadius = 4;
    bool m_greenParenthesis = false;
    int m_tag = 0;
};

} // namespace qv
