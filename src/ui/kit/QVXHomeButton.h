#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>

namespace qv {

// A tile-shaped push button: a white card with a strip of the button's colour over a darker base
// along its lower edge, a centred title and a soft shadow. Pressed it shrinks, darkens and loses
// its shadow; disabled it darkens and fades. Drawn with y growing downwards.
class QVXHomeButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Geometry {
        QRectF rect;
        QRectF base;
        QRectF face;
        QPainterPath card;
        QColor baseColor;
        QColor faceColor;
        QColor cardColor;
        qreal opacity = 1;
        bool shadow = true;
        QPointF titlePoint;
    };

    explicit QVXHomeButton(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int radius);
    float marginLeft() const { return m_marginLeft; }
    void setMarginLeft(float margin);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    Geometry geometryForRect(const QRectF& bounds, bool pressed) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::red;
    QColor m_textColor;
    int m_cornerRadius = 8;
    float m_marginLeft = 0;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};

} // namespace qv
