#pragma once

#include "ui/chat/RoundedView.h"

#include <QColor>

namespace qv {

// The background of the quote block inside a bubble, with a grey bar along its left edge.
class QVXQuotedMessageBackgroundView : public RoundedView {
    Q_OBJECT
public:
    static constexpr qreal kBarWidth = 10;
    // The bar's grey; also the bubble of deleted messages.
    static QColor barColor() { return QColor::fromRgbF(0.82f, 0.84f, 0.85f); }

    explicit QVXQuotedMessageBackgroundView(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace qv
