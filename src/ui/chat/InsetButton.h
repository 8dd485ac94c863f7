#pragma once

#include <QColor>
#include <QPushButton>

namespace qv {

// A borderless button whose natural size is its title's plus fixed paddings (added once each, not
// per side). It paints its own plate, so a badge can be one button.
class InsetButton : public QPushButton {
    Q_OBJECT
public:
    explicit InsetButton(QWidget* parent = nullptr);
    explicit InsetButton(const QRect& frame, QWidget* parent = nullptr);

    qreal horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(qreal padding);
    qreal verticalPadding() const { return m_verticalPadding; }
    void setVerticalPadding(qreal padding);

    // The plate: none while the colour is invalid.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    Qt::Alignment titleAlignment() const { return m_titleAlignment; }
    void setTitleAlignment(Qt::Alignment alignment);

    // The title's own size in the button's font.
    QSize titleSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_horizontalPadding = 0;
    qreal m_verticalPadding = 0;
    QColor m_backgroundColor;
    qreal m_cornerRadius = 0;
    QColor m_titleColor = Qt::black;
    Qt::Alignment m_titleAlignment = Qt::AlignCenter;
};

} // namespace qv
